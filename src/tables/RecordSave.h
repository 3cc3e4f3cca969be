#pragma once

#include <QString>

namespace trasovnik {

class DataSet;
class Prompts;

// "OK" of a dialog that edits the current record of a table in place and needs one field
// filled in (the vehicle's registration number, the driver's name).
class RecordSave
{
public:
    enum class Result {
        Close,    // nothing was changed, or the record was posted
        Required, // the required field is empty: the message was shown, nothing posted
        Failed,   // the store refused the post: its text was shown, the record stays edited
    };

    RecordSave(DataSet& table, QStringView requiredField, QString requiredMessage,
               Prompts& prompts);

    Result save();

private:
    DataSet& m_table;
    QString m_field;
    QString m_message;
    Prompts& m_prompts;
};

} // namespace trasovnik
