/*
 * Runs a rate table's post, cancel and delete. Each StoreError becomes a message through the
 * prompts instead of leaving the method.
 */
#include "tables/RateTableEditor.h"

#include "data/DataSet.h"
#include "data/StoreError.h"
#include "platform/Prompts.h"

namespace trasovnik {

RateTableEditor::RateTableEditor(DataSet& table, Prompts& prompts, QString deleteQuestion)
    : m_table(table), m_prompts(prompts), m_deleteQuestion(std::move(deleteQuestion))
{}

bool RateTableEditor::ok()
{
    // With no open edit there is nothing to store or drop, so the dialog may close at once.
    if (!m_table.isActive() || !m_table.isEditing())
        return true;
    try {
        if (m_table.isModified())
            m_table.post();
        else
            m_table.cancel();
    } catch (const StoreError& error) {
        m_prompts.message(error.text());
        return false;
    }
    return true;
}

void RateTableEditor::remove()
{
    if (!m_prompts.question(m_deleteQuestion))
        return;
    try {
        m_table.remove();
    } catch (const StoreError& error) {
        m_prompts.message(error.text());
    }
}

} // namespace trasovnik
