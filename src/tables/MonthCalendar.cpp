/*
 * Draws as many month pages as fit the widget, in rows and columns. The first shown month is
 * m_first and the layout comes from calendar::monthsThatFit. Each page has a title, day names and
 * six week rows, optionally with week numbers. Keys and clicks change m_selected through
 * setSelectedDate, which scrolls the range so the selected month stays in view and announces the
 * new date. Painting and hit testing share the same cell geometry.
 */
#include "tables/MonthCalendar.h"

#include "tables/CalendarMonths.h"

#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

constexpr int Margin = 8;

QString monthTitle(QDate month)
{
    const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
    return czech.standaloneMonthName(month.month(), QLocale::LongFormat) + u' ' +
           QString::number(month.year());
}

} // namespace

MonthCalendar::MonthCalendar(QWidget* parent)
    : QWidget(parent), m_first(calendar::monthOf(QDate(2000, 1, 1))), m_selected(m_first)
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void MonthCalendar::setFirstMonth(QDate day)
{
    if (!day.isValid())
        return;
    m_first = calendar::monthOf(day);
    update();
}

void MonthCalendar::setSelectedDate(QDate day)
{
    if (!day.isValid() || day == m_selected)
        return;
    m_selected = day;
    const QDate month = calendar::monthOf(day);
    // With six months shown from January and July selected, m_first becomes February, so July is
    // the last month in view.
    if (month < m_first)
        m_first = month;
    else if (month > lastMonth())
        m_first = month.addMonths(1 - monthCount());
    update();
    emit selectedDateChanged(day);
}

void MonthCalendar::setWeekNumbersShown(bool shown)
{
    if (shown == m_weekNumbers)
        return;
    m_weekNumbers = shown;
    // The size hints depend on the extra column, so the layout is told to ask again.
    updateGeometry();
    update();
}

void MonthCalendar::scrollMonths(int months)
{
    m_first = m_first.addMonths(months);
    update();
}

int MonthCalendar::cellWidth() const
{
    // A cell is as wide as three digits, plus room around them.
    return fontMetrics().horizontalAdvance(u"000"_s) + 6;
}

int MonthCalendar::cellHeight() const
{
    return fontMetrics().height() + 6;
}

QSize MonthCalendar::monthSize() const
{
    // Week numbers take one more column, drawn before Monday.
    const int columnsOfDays = 7 + (m_weekNumbers ? 1 : 0);
    // The title, the day names and six weeks.
    return {columnsOfDays * cellWidth() + 2 * Margin, 8 * cellHeight() + 2 * Margin};
}

QSize MonthCalendar::sizeHint() const
{
    const QSize month = monthSize();
    // Prefers room for three months across and two down.
    return {month.width() * 3, month.height() * 2};
}

QSize MonthCalendar::minimumSizeHint() const
{
    return monthSize();
}

int MonthCalendar::columns() const
{
    const QSize month = monthSize();
    return calendar::monthsThatFit(width(), height(), month.width(), month.height()).columns;
}

int MonthCalendar::monthCount() const
{
    const QSize month = monthSize();
    return calendar::monthsThatFit(width(), height(), month.width(), month.height()).months();
}

QRect MonthCalendar::monthRect(int index) const
{
    const QSize month = monthSize();
    const int perRow = columns();
    // The months stand in the middle of the width they leave.
    const int left = std::max(0, (width() - perRow * month.width()) / 2);
    return {QPoint(left + (index % perRow) * month.width(), (index / perRow) * month.height()),
            month};
}

void MonthCalendar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
    const int cw = cellWidth();
    const int ch = cellHeight();
    // With week numbers shown, the day columns move right by one cell.
    const int offset = m_weekNumbers ? cw : 0;
    QFont bold = font();
    bold.setBold(true);
    const QPalette& colours = palette();
    for (int index = 0; index < monthCount(); ++index) {
        const QDate month = m_first.addMonths(index);
        const QRect area = monthRect(index).adjusted(Margin, Margin, -Margin, -Margin);
        painter.setFont(bold);
        painter.setPen(colours.color(QPalette::Text));
        painter.drawText(QRect(area.left(), area.top(), area.width(), ch), Qt::AlignCenter,
                         monthTitle(month));
        painter.setFont(font());
        const int namesTop = area.top() + ch;
        for (int day = 1; day <= 7; ++day)
            painter.drawText(QRect(area.left() + offset + (day - 1) * cw, namesTop, cw, ch),
                             Qt::AlignCenter, czech.dayName(day, QLocale::ShortFormat));
        painter.setPen(colours.color(QPalette::Mid));
        painter.drawLine(area.left() + offset, namesTop + ch - 1, area.right(), namesTop + ch - 1);
        const QList<QDate> days = calendar::pageDays(month);
        for (int i = 0; i < days.size(); ++i) {
            const QDate day = days[i];
            const int week = i / 7;
            const QRect cell(area.left() + offset + (i % 7) * cw, namesTop + ch * (week + 1), cw,
                             ch);
            // A week gets a number only if its first or last day lies in the month, so weeks
            // wholly outside it stay blank.
            if (m_weekNumbers && i % 7 == 0 &&
                (day.month() == month.month() || days[i + 6].month() == month.month())) {
                painter.setPen(colours.color(QPalette::PlaceholderText));
                painter.drawText(QRect(area.left(), cell.top(), cw, ch), Qt::AlignCenter,
                                 QString::number(calendar::weekNumber(day)));
            }
            // Days of the neighbouring months fill the page but are not drawn.
            if (day.month() != month.month())
                continue;
            if (day == m_selected) {
                painter.fillRect(cell,
                                 colours.brush(hasFocus() ? QPalette::Active : QPalette::Inactive,
                                               QPalette::Highlight));
                painter.setPen(colours.color(QPalette::HighlightedText));
            } else {
                painter.setPen(colours.color(QPalette::Text));
            }
            painter.drawText(cell, Qt::AlignCenter, QString::number(day.day()));
        }
    }
}

void MonthCalendar::keyPressEvent(QKeyEvent* event)
{
    QDate to;
    switch (event->key()) {
    case Qt::Key_Left:
        to = m_selected.addDays(-1);
        break;
    case Qt::Key_Right:
        to = m_selected.addDays(1);
        break;
    case Qt::Key_Up:
        to = m_selected.addDays(-7);
        break;
    case Qt::Key_Down:
        to = m_selected.addDays(7);
        break;
    case Qt::Key_PageUp:
        // QDate::addMonths keeps a valid date: 31 January goes to the last day of February.
        to = m_selected.addMonths(-1);
        break;
    case Qt::Key_PageDown:
        to = m_selected.addMonths(1);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    setSelectedDate(to);
    event->accept();
}

QDate MonthCalendar::dayAt(QPoint point) const
{
    const int cw = cellWidth();
    const int ch = cellHeight();
    const int offset = m_weekNumbers ? cw : 0;
    for (int index = 0; index < monthCount(); ++index) {
        const QRect area = monthRect(index).adjusted(Margin, Margin, -Margin, -Margin);
        if (!area.contains(point))
            continue;
        const int column = (point.x() - area.left() - offset) / cw;
        // The title and the day names take the first two rows. With a cell height of 20, a point
        // 45 below the top is in week row 0.
        const int row = (point.y() - area.top()) / ch - 2;
        // Points left of the day columns are rejected here, since integer division would put them
        // into column 0.
        if (point.x() < area.left() + offset || column > 6 || row < 0 || row > 5)
            return {};
        const QDate month = m_first.addMonths(index);
        const QDate day = calendar::pageDays(month).at(row * 7 + column);
        // A click on a day of a neighbouring month selects nothing.
        return day.month() == month.month() ? day : QDate();
    }
    return {};
}

void MonthCalendar::mousePressEvent(QMouseEvent* event)
{
    // Focus is taken first so that the selection paints in the active colour.
    setFocus(Qt::MouseFocusReason);
    if (const QDate day = dayAt(event->position().toPoint()); day.isValid())
        setSelectedDate(day);
}

} // namespace trasovnik
