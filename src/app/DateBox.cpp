/*
 * A date field built from a masked line edit and a drop-down button in one row. The edit holds the
 * text, and the typed form is turned into a date only through fmt::formatDateEdit and
 * fmt::parseDate. So setDate() and date() are the one path between a QDate and the text, and
 * takeDate() adds the refusal through Prompts. The button opens a popup calendar that is made anew
 * on each click and deleted when it closes. A clicked day goes back through setDate(), and from
 * there to the textChanged signal relayed from the edit.
 */
#include "app/DateBox.h"

#include "platform/Clock.h"
#include "platform/CzFormat.h"
#include "platform/Prompts.h"
#include "widgets/TextWidths.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTextCharFormat>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace trasovnik {

DateBox::DateBox(QWidget* parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_button(new QToolButton(this))
{
    m_edit->setObjectName(u"edit"_s);
    // Digits only; a typed full stop moves past the next one of the mask, so "1.5.1999" can be
    // typed as it is written.
    m_edit->setInputMask(u"99.99.9999; "_s);
    fitToMask(*m_edit);
    m_button->setObjectName(u"dropDown"_s);
    m_button->setArrowType(Qt::DownArrow);
    // The button never takes the focus, so a click on it leaves the caret in the edit.
    m_button->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    // Focusing the box, by tab or by setFocus(), lands in the edit.
    setFocusProxy(m_edit);
    // The edit's signal is relayed, so setText(), setDate() and a day clicked in the calendar all
    // reach listeners the same way typing does.
    connect(m_edit, &QLineEdit::textChanged, this, &DateBox::textChanged);
    connect(m_button, &QToolButton::clicked, this, &DateBox::dropDown);
}

QString DateBox::text() const
{
    return m_edit->text();
}

void DateBox::setText(const QString& text)
{
    m_edit->setText(text);
}

void DateBox::setDate(QDate date)
{
    m_edit->setText(date.isValid() ? fmt::formatDateEdit(date) : QString());
}

std::optional<QDate> DateBox::date() const
{
    return fmt::parseDate(m_edit->text());
}

std::optional<QDate> DateBox::takeDate(Prompts& prompts)
{
    const std::optional<QDate> typed = date();
    if (!typed) {
        prompts.plainMessage(invalidDateText());
        // Selecting the whole text after the message lets the next keystrokes replace the refused
        // date instead of adding to it.
        m_edit->setFocus();
        m_edit->selectAll();
    }
    return typed;
}

QString DateBox::invalidDateText()
{
    return u"Zadejte platné datum."_s;
}

void DateBox::dropDown()
{
    // Qt::Popup makes the calendar a top-level window despite its parent. WA_DeleteOnClose frees
    // it when it closes, whether by a click on a day or by a click outside.
    auto* calendar = new QCalendarWidget(this);
    calendar->setWindowFlags(Qt::Popup);
    calendar->setAttribute(Qt::WA_DeleteOnClose);
    calendar->setObjectName(u"calendar"_s);
    calendar->setLocale(fmt::czechLocale());
    calendar->setFirstDayOfWeek(Qt::Monday);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    QTextCharFormat weekend;
    weekend.setForeground(Qt::red);
    calendar->setWeekdayTextFormat(Qt::Saturday, weekend);
    calendar->setWeekdayTextFormat(Qt::Sunday, weekend);
    const std::optional<QDate> shown = date();
    // A date that is empty or half typed opens the calendar on today instead.
    calendar->setSelectedDate(shown ? *shown : Clock::today());
    connect(calendar, &QCalendarWidget::clicked, this, [this, calendar](QDate date) {
        setDate(date);
        calendar->close();
        m_edit->setFocus();
    });
    // A top-level popup is placed in screen coordinates, so the box's bottom-left corner is mapped
    // to global coordinates to set it just below the box.
    calendar->move(mapToGlobal(QPoint(0, height())));
    calendar->show();
}

} // namespace trasovnik
