/*
 * Helpers for the trip date dialog: the date kept on closing, the Czech weekday headings and the
 * text shown for the selected day.
 */
#include "tables/DatePick.h"

#include "platform/CzFormat.h"

using namespace Qt::StringLiterals;

namespace trasovnik {

QDate dateAfterClosing(bool picked, QDate selected, QDate remembered)
{
    return picked ? selected : remembered;
}

QString weekdayHeading(Qt::DayOfWeek day)
{
    static const QString headings[] = {u"Po"_s, u"Út"_s, u"St"_s, u"Čt"_s,
                                       u"Pá"_s, u"So"_s, u"Ne"_s};
    // Qt numbers the days from Monday = 1 to Sunday = 7, so Monday takes the first heading.
    return headings[static_cast<int>(day) - 1];
}

QString selectedDateText(QDate date)
{
    return date.isValid() ? fmt::formatDate(date, u"d.M. yyyy (dddd)") : QString();
}

} // namespace trasovnik
