/*
 * Keeps the number in m_value and records user edits in m_typed. commit parses the text only when
 * m_typed is set, so showing a value through the pattern never rounds the stored double. Keys are
 * filtered before QLineEdit sees them, and leaving the field commits it and emits left.
 */
#include "calc/CalculatorEdit.h"

#include "platform/CzFormat.h"
#include "widgets/FocusLeave.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace trasovnik {

CalculatorEdit::CalculatorEdit(QString pattern, QWidget* parent)
    : QLineEdit(parent), m_pattern(std::move(pattern))
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::textEdited, this, [this] { m_typed = true; });
    showValue();
}

void CalculatorEdit::setValue(double value)
{
    m_value = value;
    m_typed = false;
    showValue();
}

bool CalculatorEdit::commit()
{
    if (!m_typed)
        return false;
    // Text that cannot be read becomes 0. setValue clears m_typed and shows the parsed value
    // through the pattern.
    setValue(fmt::parseNumber(text()).value_or(0.0));
    return true;
}

void CalculatorEdit::showValue()
{
    setText(fmt::formatNumber(m_value, m_pattern));
}

void CalculatorEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        focusNextChild();
        return;
    }
    const QString typed = event->text();
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    // Shortcuts, digits, empty text and non-printing keys such as arrows and Backspace go to
    // QLineEdit unchanged.
    if (command || typed.isEmpty() || !typed.at(0).isPrint() || typed.at(0).isDigit()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (typed == u"," || typed == u".") {
        // Both keys give the decimal comma, and only one comma fits in a number.
        const QString comma = fmt::czechLocale().decimalPoint();
        // A second comma is let in only when the selection it replaces holds the existing one.
        if (!text().contains(comma) || selectedText().contains(comma)) {
            insert(comma);
            m_typed = true;
        }
    }
    // Anything else printable (a minus sign, letters, blanks) has no place in these values.
}

void CalculatorEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A focus change that leavesControl does not count as leaving keeps the typed text pending.
    if (!leavesControl(*event))
        return;
    commit();
    emit left();
}

} // namespace trasovnik
