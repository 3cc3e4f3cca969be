#pragma once

#include <QDialog>

#include <cstdint>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QStandardItemModel;
class QTreeView;

namespace trasovnik {

class DataSet;
class DateBox;
class Prompts;

// "Historie změn": the rows of the logbook's history, newest first (Kdy, Kdo, Co, Jízda,
// Změny), of the whole logbook or of one trip, narrowed to a period and a user. It only shows:
// the rows are read through DataSet::history and worded by history::HistoryText. Made at the
// first use and kept for the run, so that a period chosen stays for the next trip looked at.
class THistorie : public QDialog
{
    Q_OBJECT

public:
    THistorie(const DataSet& tab, Prompts& prompts, QWidget* parent = nullptr);

    // The history of the whole logbook (no record) or of one trip, read anew. The period
    // stays as chosen, and so does the user while this history has one of that name. Throws
    // StoreError when the history cannot be read.
    void showHistoryOf(std::optional<std::int64_t> record);

    // Reads the rows again for the choices as they are; a failure is told through the prompts
    // and leaves the list empty. A period whose date is not yet whole leaves the list as it is.
    void refresh();

private:
    void fill();
    QString chosenUser() const;

    const DataSet& m_tab;
    Prompts& m_prompts;
    std::optional<std::int64_t> m_record;
    // The first row of the trip shown: rows of its id before it are of a trip deleted since.
    std::int64_t m_since = 0;
    QStandardItemModel* m_model;
    DateBox* m_from;
    DateBox* m_to;
    QComboBox* m_user;
    QTreeView* m_list;
    QLabel* m_count;
    QPushButton* m_close;
};

} // namespace trasovnik
