#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <QTime>

#include <optional>

// The arithmetic behind the trip form's times, duration, spin buttons and distance. Nothing
// here touches a widget or the logbook: the form reads its texts and fields, calls these and
// writes back what they return.
namespace trasovnik {

enum class SpinDirection { Up, Down };

// The duration ("Delka", "hh:mm") of a trip from the departure and arrival texts. The form
// passes each time from its edit when that edit has the focus, else from the field (an
// empty field as an empty text). Anything unreadable, the mask's empty "  :  ", an arrival
// of "00:00" and an arrival earlier than the departure all give "00:00", so a trip over
// midnight has no duration.
QString durationFromTimes(QStringView departure, QStringView arrival);

// Whether leaving the departure or arrival field asks if the departure after the arrival is
// meant: both times are readable, the arrival is not "00:00" and it is earlier than the
// departure.
bool departureAfterArrival(QStringView departure, QStringView arrival);

// The arrival for a duration typed by hand: departure plus duration as a time of day,
// wrapping past midnight. An empty departure counts as 00:00. Nothing when the duration is
// not a time; the arrival is then left as it is.
std::optional<QTime> arrivalFromDuration(std::optional<QTime> departure, QStringView duration);

// One step of the departure or arrival spin button (30 minutes). An empty field starts at
// 00:00. Up wraps past midnight; down never goes below 00:00 and leaves an earlier time than
// 00:30 as it is.
QTime spinTime(std::optional<QTime> time, SpinDirection direction);

// One step of the date spin button (a day). An empty date starts from today.
QDate spinDate(const QDate& date, SpinDirection direction, const QDate& today);

// One step of the duration spin button (30 minutes) on the duration's text. Nothing when the
// text is unreadable or a step down would go below 00:00: then neither the duration nor the
// meal allowance changes. Up wraps past midnight like the time of day it is read as.
std::optional<QString> spinDuration(QStringView duration, SpinDirection direction);

// One step of the distance spin button (1 km). Up counts an empty distance as 0; down turns
// an empty or negative distance into 0 and never goes below 0.
double spinDistance(std::optional<double> distance, SpinDirection direction);

// The distance from the odometer readings typed into the start box ("TachBegin") and the end
// box ("TachEnd"): end minus start, never below 0. An empty start box counts as 0. Nothing
// while either text is not a number (an empty end box included, as while it is being
// retyped): the distance then stays as it was. The start reading is the form's own: it is
// not stored and the form keeps it from one trip to the next while the application runs.
std::optional<double> distanceFromOdometer(QStringView start, QStringView end);

} // namespace trasovnik
