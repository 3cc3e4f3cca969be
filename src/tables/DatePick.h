#pragma once

#include <QDate>
#include <QString>

namespace trasovnik {

// The trip date after the date dialog closes: the picked day, or the date the trip had when
// the dialog opened (an invalid date means the trip had none and stays empty).
QDate dateAfterClosing(bool picked, QDate selected, QDate remembered);

// The heading of a weekday column of the date dialog's calendar ("Po" ... "Ne").
QString weekdayHeading(Qt::DayOfWeek day);

// The selected day as the date dialog shows it under its calendar ("1.3. 2000 (středa)").
QString selectedDateText(QDate date);

} // namespace trasovnik
