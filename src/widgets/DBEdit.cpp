#include "widgets/DBEdit.h"

#include "platform/CzFormat.h"
#include "widgets/FocusLeave.h"
#include "widgets/TextWidths.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace trasovnik {

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent)
{
    connect(&m_link, &FieldLink::changed, this, &DBEdit::onChanged);
    connect(&m_link, &FieldLink::storeError, this, &DBEdit::storeError);
    connect(&m_link, &FieldLink::updateRequested, this, [this] { flush(); });
    refresh();
}

void DBEdit::bind(DataSet* dataSet, QStringView fieldName)
{
    m_link.bind(dataSet, fieldName);
}

void DBEdit::onChanged(FieldLink::Change change)
{
    // The DataSet going into edit state for another control's value must not wipe out what
    // the user has half typed here.
    if (change == FieldLink::Change::EditingStarted && isModified()) {
        setReadOnly(!m_link.canModify());
        return;
    }
    refresh();
}

void DBEdit::applyFieldDef(const FieldDef* def)
{
    const QString mask = def ? def->editMask : QString();
    if (mask != m_appliedMask) {
        m_appliedMask = mask;
        m_mask = EditMask(mask);
        setInputMask(m_mask.inputMask());
        fitToMask(*this);
    }
    if (m_mask.isEmpty()) {
        const bool sized = def && def->type == FieldType::Text && def->size > 0;
        setMaxLength(sized ? def->size : 32767);
    }
}

void DBEdit::refresh()
{
    applyFieldDef(m_link.fieldDef());
    QString shown;
    if (const auto field = m_link.field())
        shown = hasFocus() || m_alwaysEditText || !m_mask.isEmpty() ? field->editText()
                                                                    : field->displayText();
    setText(shown); // also clears the modified flag
    if (!hasFocus())
        setCursorPosition(0); // a text longer than the box shows its beginning
    setReadOnly(!m_link.canModify());
}

void DBEdit::setAlwaysEditText(bool always)
{
    m_alwaysEditText = always;
    if (!isModified())
        refresh();
}

QString DBEdit::typedText() const
{
    return m_mask.isEmpty() ? text() : m_mask.fieldText(displayText());
}

bool DBEdit::flush()
{
    if (!isModified())
        return true;
    if (!m_link.canModify()) {
        refresh();
        return true;
    }
    const QString typed = typedText();
    // displayText keeps the blanks of a mask, so the text comes back exactly as it was.
    const QString shown = m_mask.isEmpty() ? text() : displayText();
    const int cursor = cursorPosition();
    if (m_link.write([&typed](Field& field) { field.setAsString(typed); }))
        return true;
    setText(shown);
    setCursorPosition(cursor);
    setModified(true);
    return false;
}

void DBEdit::focusInEvent(QFocusEvent* event)
{
    // From the display text to the edit text; also when the window comes back with the
    // focus here, which it may have got while showing the display text.
    const auto field = m_link.field();
    if (field && !isModified() && typedText() != field->editText())
        refresh();
    QLineEdit::focusInEvent(event);
}

void DBEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (!leavesControl(*event))
        return;
    flush();
    if (!isModified())
        refresh(); // back to the display text
}

void DBEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    const bool plainKey =
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (m_filters == NoCharFilter || typed.size() != 1 || !typed[0].isPrint() || !plainKey) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QChar c = typed[0];
    if ((m_filters & NoMinus) && c == u'-') {
        event->accept();
        return;
    }
    if ((m_filters & DecimalComma) && (c == u'.' || c == u','))
        c = fmt::czechLocale().decimalPoint().at(0);
    if (m_filters & DigitsOnly) {
        if (c == u',' && m_mask.isLiteral(u'.'))
            c = u'.';
        if (!c.isDigit() && !m_mask.isLiteral(c)) {
            event->accept();
            return;
        }
    }
    if (c == typed[0]) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const int key = c.unicode() < 0x80 ? int(c.toUpper().unicode()) : event->key();
    QKeyEvent replaced(event->type(), key, event->modifiers(), QString(c), event->isAutoRepeat(),
                       ushort(event->count()));
    QLineEdit::keyPressEvent(&replaced);
    event->setAccepted(replaced.isAccepted());
}

} // namespace trasovnik
