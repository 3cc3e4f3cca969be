#pragma once

#include <QDate>
#include <QList>

namespace trasovnik {

// The arithmetic of a calendar that shows whole months side by side, weeks starting on
// Monday; without widgets.
namespace calendar {

// The first day of the month that holds day.
QDate monthOf(QDate day);
// The 42 days (six weeks, Monday first) of the page that shows a month: the last days of
// the month before, the month, the first days of the month after.
QList<QDate> pageDays(QDate month);
// The ISO week number of the week that starts on monday.
int weekNumber(QDate monday);
// How many whole months fit: columns and rows, never fewer than one of each.
struct Fit
{
    int columns = 1;
    int rows = 1;
    int months() const { return columns * rows; }
};
Fit monthsThatFit(int areaWidth, int areaHeight, int monthWidth, int monthHeight);

} // namespace calendar

} // namespace trasovnik
