#pragma once

#include "data/LogbookTotals.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QLineEdit;

namespace trasovnik {

class DataSet;
class Registry;

// The totals window (" Součty"): a small tool window of the main window (above it, below the
// application's dialogs and message boxes) that shows the sums of the trips in the logbook's
// current view. Showing it leaves the keyboard focus where it was. Its position (not its size)
// is kept in the registry section "Okna".
class TResults : public QDialog
{
    Q_OBJECT

public:
    TResults(DataSet& tab, Registry& registry, QWidget* parent = nullptr);

    // Recomputes the five boxes; zeros when no logbook is open, nothing while hidden.
    // Returns false when summing failed (the boxes keep their texts). While a trip is being
    // edited nothing is summed either (walking would post or drop it) and it returns true;
    // with Auto ticked the post that ends the edit recomputes.
    bool recompute();
    // After a post or a delete: the boxes follow the change alone (its old values out, its
    // new ones in), which costs the same for any size of logbook. When the sums shown are not
    // those of the view the change started from, everything is summed again as recompute does.
    void followChange();
    // "Sčítat automaticky" (ticked at start; not stored).
    bool isAuto() const;

    // Stores the window's position.
    void savePosition();
    // Whether a usable position was stored by an earlier run (and taken).
    bool hasStoredPosition() const { return m_positionStored; }

protected:
    // The sums of the logbook's view; nothing while it is closed or a trip is being edited.
    // Virtual so that tests can make summing fail.
    virtual std::optional<LogbookTotals> computeTotals(DataSet& tab);

    void showEvent(QShowEvent* event) override;

private:
    void restorePosition();
    void showTotals(const LogbookTotals& totals);

    DataSet& m_tab;
    Registry& m_registry;
    QLineEdit* m_km;
    QLineEdit* m_fare;
    QLineEdit* m_other;
    QLineEdit* m_meal;
    QLineEdit* m_total;
    QCheckBox* m_auto;
    bool m_positionStored = false;
    // The sums shown, kept exactly so that posts and deletes can be followed one by one.
    RunningTotals m_running;
};

} // namespace trasovnik
