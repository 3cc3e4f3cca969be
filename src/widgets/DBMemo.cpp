/*
 * Mirrors one field of a DataSet through a FieldLink: a change on the link refreshes the text,
 * typing marks the document modified, and flush writes the typed text back. Flush runs when the
 * focus leaves for another control or when the link asks for an update. m_refreshing stops
 * limitLength from trimming while the code itself sets the text. The length limit applies only to
 * Text fields with a positive size.
 */
#include "widgets/DBMemo.h"

#include "widgets/FocusLeave.h"

#include <QFocusEvent>
#include <QTextCursor>

#include <algorithm>

namespace trasovnik {

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    connect(&m_link, &FieldLink::changed, this, &DBMemo::onChanged);
    connect(&m_link, &FieldLink::storeError, this, &DBMemo::storeError);
    connect(&m_link, &FieldLink::updateRequested, this, [this] { flush(); });
    connect(this, &QPlainTextEdit::textChanged, this, &DBMemo::limitLength);
    refresh();
}

void DBMemo::bind(DataSet* dataSet, QStringView fieldName)
{
    m_link.bind(dataSet, fieldName);
}

bool DBMemo::isTyped() const
{
    return document()->isModified();
}

void DBMemo::onChanged(FieldLink::Change change)
{
    // When editing starts after the user has already typed, the typed text is kept and only the
    // read-only state follows the link.
    if (change == FieldLink::Change::EditingStarted && isTyped()) {
        setReadOnly(!m_link.canModify());
        return;
    }
    refresh();
}

void DBMemo::refresh()
{
    QString text;
    if (const auto field = m_link.field())
        text = field->editText();
    m_refreshing = true;
    if (text != toPlainText())
        setPlainText(text);
    m_refreshing = false;
    // Clearing the modified flag after the text is set means a refresh never counts as typing, so
    // flush skips it.
    document()->setModified(false);
    setReadOnly(!m_link.canModify());
}

void DBMemo::limitLength()
{
    if (m_refreshing)
        return;
    const FieldDef* def = m_link.fieldDef();
    if (!def || def->type != FieldType::Text || def->size <= 0)
        return;
    // characterCount counts the paragraph separator after the last line too.
    const int excess = document()->characterCount() - 1 - def->size;
    if (excess <= 0)
        return;
    // What went over the limit was just typed or pasted before the cursor.
    QTextCursor cursor = textCursor();
    const int before = cursor.position();
    cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor,
                        std::min(excess, before));
    cursor.removeSelectedText();
    // Whatever still exceeds the size is cut from the end of the text.
    if (document()->characterCount() - 1 > def->size) {
        cursor.movePosition(QTextCursor::End);
        cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor,
                            document()->characterCount() - 1 - def->size);
        cursor.removeSelectedText();
    }
}

bool DBMemo::flush()
{
    if (!isTyped())
        return true;
    if (!m_link.canModify()) {
        refresh();
        return true;
    }
    const QString typed = toPlainText();
    if (m_link.write([&typed](Field& field) { field.setAsString(typed); }))
        return true;
    // The failed text goes back in and stays marked modified, so it stays unwritten and a later
    // flush tries again.
    m_refreshing = true;
    setPlainText(typed);
    m_refreshing = false;
    document()->setModified(true);
    return false;
}

void DBMemo::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    // Only a focus loss that leavesControl accepts writes the text.
    if (!leavesControl(*event))
        return;
    flush();
}

} // namespace trasovnik
