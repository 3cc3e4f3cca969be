/*
 * Asks through Prompts only when notAgain reports the kind's flag clear, and otherwise answers yes
 * at once; kinds 1..2 map to array slots 0..1.
 */
#include "platform/QuestionCheck.h"

#include "platform/Prompts.h"

namespace trasovnik {

QuestionCheck::QuestionCheck(Prompts& prompts) : m_prompts(prompts) {}

bool QuestionCheck::QuestCheck(const QString& text, int kind)
{
    const bool checked = notAgain(kind);
    if (checked)
        return true;
    const CheckedAnswer answer = m_prompts.questionWithCheck(text, checked);
    if (validKind(kind))
        m_notAgain[std::size_t(kind - 1)] = answer.dontAskAgain;
    return answer.yes;
}

bool QuestionCheck::notAgain(int kind) const
{
    return validKind(kind) && m_notAgain[std::size_t(kind - 1)];
}

} // namespace trasovnik
