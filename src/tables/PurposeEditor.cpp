/*
 * Keeps a private copy of a list of purposes and changes it through prompts. The copy goes back
 * only through the callbacks that start stores. close passes the whole list to the hand-back
 * callback. choose does the same and then passes the selected entry to the pick callback. An empty
 * callback is skipped, so calls made before start change only the copy.
 */
#include "tables/PurposeEditor.h"

#include "platform/Prompts.h"

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {
const QString caption = u"Účel"_s;
const QString selectFirst = u"Nejdříve vyberte položku !"_s;
} // namespace

PurposeEditor::PurposeEditor(Prompts& prompts) : m_prompts(prompts) {}

void PurposeEditor::start(const QStringList& list, HandBack handBack, Pick pick)
{
    m_list = list;
    m_handBack = std::move(handBack);
    m_pick = std::move(pick);
}

int PurposeEditor::add()
{
    const std::optional<QString> typed = m_prompts.input(caption, {}, {});
    if (!typed)
        return -1;
    m_list.append(*typed);
    return int(m_list.size()) - 1;
}

bool PurposeEditor::change(int row)
{
    if (!selected(row)) {
        m_prompts.message(selectFirst);
        return false;
    }
    const std::optional<QString> typed = m_prompts.input(caption, {}, m_list[row]);
    if (!typed)
        return false;
    m_list[row] = *typed;
    return true;
}

void PurposeEditor::remove(int row)
{
    if (selected(row))
        m_list.removeAt(row);
}

bool PurposeEditor::choose(int row)
{
    // The list is handed back before the row is checked, so even a refused choose delivers the
    // edits made so far.
    close();
    if (!selected(row)) {
        m_prompts.message(selectFirst);
        return false;
    }
    if (m_pick)
        m_pick(m_list[row]);
    return true;
}

void PurposeEditor::close()
{
    if (m_handBack)
        m_handBack(m_list);
}

} // namespace trasovnik
