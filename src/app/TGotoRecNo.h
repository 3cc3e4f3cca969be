#pragma once

#include <QDialog>

class QPushButton;
class QSpinBox;

namespace trasovnik {

class DataSet;
class Prompts;

// " Položka ": a small tool window that moves the logbook to the trip whose number is typed,
// while the user goes on working in the main window. Made once and kept for the run.
class TGotoRecNo : public QDialog
{
    Q_OBJECT

public:
    // A move the logbook refuses (a trip being written that cannot be stored) is told through
    // prompts.
    TGotoRecNo(DataSet& tab, Prompts& prompts, QWidget* parent = nullptr);

    // Moves the logbook to the trip whose number is typed, or to the nearest there is.
    void goToTypedTrip();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DataSet& m_tab;
    Prompts& m_prompts;
    QSpinBox* Spin;
    QPushButton* m_close;
};

} // namespace trasovnik
