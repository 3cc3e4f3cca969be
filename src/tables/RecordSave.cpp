/*
 * Stores the table's edited record only when one named field is not empty. The outcome comes back
 * as a Result that tells the dialog whether to close. Any StoreError becomes a message and Failed.
 */
#include "tables/RecordSave.h"

#include "data/DataSet.h"
#include "data/StoreError.h"
#include "platform/Prompts.h"

namespace trasovnik {

RecordSave::RecordSave(DataSet& table, QStringView requiredField, QString requiredMessage,
                       Prompts& prompts)
    : m_table(table), m_field(requiredField.toString()), m_message(std::move(requiredMessage)),
      m_prompts(prompts)
{}

RecordSave::Result RecordSave::save()
{
    try {
        if (!m_table.isActive() || !m_table.isEditing())
            return Result::Close;
        if (!m_table.isModified()) {
            // An untouched record (a new one never filled in) is not stored.
            m_table.cancel();
            return Result::Close;
        }
        // The check runs only on a modified record, so an untouched new record with an empty field
        // closes without the message.
        if (m_table.field(m_field).asString().isEmpty()) {
            m_prompts.message(m_message);
            return Result::Required;
        }
        m_table.post();
    } catch (const StoreError& error) {
        m_prompts.message(error.text());
        return Result::Failed;
    }
    return Result::Close;
}

} // namespace trasovnik
