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
    static const QString headings[] = {u"Mo"_s, u"Tu"_s, u"We"_s, u"Th"_s,
                                       u"Fr"_s, u"Sa"_s, u"Su"_s};
    return headings[static_cast<int>(day) - 1];
}

QString selectedDateText(QDate date)
{
    return date.isValid() ? fmt::formatDate(date, u"d.M. yyyy (dddd)") : QString();
}

} // namespace trasovnik
