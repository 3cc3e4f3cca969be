#pragma once

#include <QString>

namespace trasovnik {

class DataSet;
class Prompts;

// The commands of a rate table's dialog, without the dialog: "OK" stores the row being
// edited, "Vymazat" deletes the current row after the table's own question. Store errors are
// shown in the message box where they happen.
class RateTableEditor
{
public:
    RateTableEditor(DataSet& table, Prompts& prompts, QString deleteQuestion);

    // "OK": posts a changed row and drops an unchanged one (a new row the user never filled
    // in is not stored). True when the dialog may close; a post the store refuses is shown
    // and the row stays being edited, to be corrected.
    bool ok();
    // "Vymazat": asks the question; on yes deletes the current row (an empty table's error
    // is shown).
    void remove();

    DataSet& table() const { return m_table; }

private:
    DataSet& m_table;
    Prompts& m_prompts;
    QString m_deleteQuestion;
};

} // namespace trasovnik
