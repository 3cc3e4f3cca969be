/*
 * Plain functions on QDate that give a Monday-first calendar page its days, week numbers and how
 * many months fit.
 */
#include "tables/CalendarMonths.h"

#include <algorithm>

namespace trasovnik::calendar {

QDate monthOf(QDate day)
{
    return QDate(day.year(), day.month(), 1);
}

QList<QDate> pageDays(QDate month)
{
    const QDate first = monthOf(month);
    // Monday is 1, so the page starts dayOfWeek - 1 days before the first.
    const QDate start = first.addDays(1 - first.dayOfWeek());
    QList<QDate> days;
    days.reserve(42);
    // Six weeks always cover a month: one of 31 days starting on Sunday needs 6 + 31 = 37 of the
    // 42 days.
    for (int i = 0; i < 42; ++i)
        days << start.addDays(i);
    return days;
}

int weekNumber(QDate monday)
{
    return monday.weekNumber();
}

Fit monthsThatFit(int areaWidth, int areaHeight, int monthWidth, int monthHeight)
{
    Fit fit;
    // A size of zero or less keeps the default of one and avoids dividing by zero; area 1000 and
    // month 300 give 3 columns.
    if (monthWidth > 0)
        fit.columns = std::max(1, areaWidth / monthWidth);
    if (monthHeight > 0)
        fit.rows = std::max(1, areaHeight / monthHeight);
    return fit;
}

} // namespace trasovnik::calendar
