/*
 * Pure time, date and distance arithmetic for the trip form, all in whole minutes of a day. Times
 * and durations are parsed and formatted through fmt's Czech formats. An unreadable input gives no
 * result or "00:00", so the form keeps what it shows. Spin steps are 30 minutes for times and
 * durations, one day for dates and one km for distances.
 */
#include "entry/TripTimes.h"

#include "platform/CzFormat.h"

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

constexpr int spinMinutes = 30;
constexpr int secondsPerMinute = 60;

// Seconds are dropped, so every comparison and difference is in whole minutes.
int minutesOf(QTime time)
{
    return time.hour() * 60 + time.minute();
}

QString zeroDuration()
{
    return u"00:00"_s;
}

// The arrival's own "00:00" means "not set yet" for the duration and the question.
bool isMidnightText(QStringView text)
{
    return text.trimmed() == u"00:00";
}

} // namespace

QString durationFromTimes(QStringView departure, QStringView arrival)
{
    if (isMidnightText(arrival))
        return zeroDuration();
    const auto from = fmt::parseTime(departure);
    const auto to = fmt::parseTime(arrival);
    if (!from || !to)
        return zeroDuration();
    // For example, departure 08:15 and arrival 10:05 give 605 − 495 = 110 minutes, formatted as
    // "01:50". Departure 22:00 and arrival 01:00 give 60 − 1320, which is negative, so the result
    // is "00:00".
    const int difference = minutesOf(*to) - minutesOf(*from);
    if (difference < 0)
        return zeroDuration();
    // Both times lie within one day, so the difference is at most 1439 minutes, and the hour stays
    // below 24 and the QTime stays valid.
    return fmt::formatTime(QTime(difference / 60, difference % 60));
}

bool departureAfterArrival(QStringView departure, QStringView arrival)
{
    if (isMidnightText(arrival))
        return false;
    const auto from = fmt::parseTime(departure);
    const auto to = fmt::parseTime(arrival);
    return from && to && minutesOf(*to) < minutesOf(*from);
}

std::optional<QTime> arrivalFromDuration(std::optional<QTime> departure, QStringView duration)
{
    const auto length = fmt::parseTime(duration);
    if (!length)
        return std::nullopt;
    // QTime::addSecs wraps around midnight, as a time of day should.
    return departure.value_or(QTime(0, 0)).addSecs(minutesOf(*length) * secondsPerMinute);
}

QTime spinTime(std::optional<QTime> time, SpinDirection direction)
{
    const QTime current = time.value_or(QTime(0, 0));
    if (direction == SpinDirection::Up)
        return current.addSecs(spinMinutes * secondsPerMinute);
    // For example, 00:20 stays 00:20, while 00:45 steps down to 00:15.
    if (minutesOf(current) < spinMinutes)
        return current;
    return current.addSecs(-spinMinutes * secondsPerMinute);
}

QDate spinDate(const QDate& date, SpinDirection direction, const QDate& today)
{
    const QDate current = date.isValid() ? date : today;
    return current.addDays(direction == SpinDirection::Up ? 1 : -1);
}

std::optional<QString> spinDuration(QStringView duration, SpinDirection direction)
{
    const auto length = fmt::parseTime(duration);
    if (!length)
        return std::nullopt;
    // The duration is read as a time of day, so "00:20" cannot step down, and "23:45" stepping up
    // wraps to "00:15".
    if (direction == SpinDirection::Down && minutesOf(*length) < spinMinutes)
        return std::nullopt;
    const int step = direction == SpinDirection::Up ? spinMinutes : -spinMinutes;
    return fmt::formatTime(length->addSecs(step * secondsPerMinute));
}

double spinDistance(std::optional<double> distance, SpinDirection direction)
{
    if (direction == SpinDirection::Up)
        return distance.value_or(0.0) + 1.0;
    const double current = distance && *distance > 0.0 ? *distance : 0.0;
    // For example, 3.2 steps down to 2.2, while 0.5 and 1.0 both become 0, not a negative or a
    // tiny fraction.
    return current > 1.0 ? current - 1.0 : 0.0;
}

std::optional<double> distanceFromOdometer(QStringView start, QStringView end)
{
    const auto endReading = fmt::parseNumber(end);
    if (!endReading)
        return std::nullopt;
    double startReading = 0.0;
    // An empty start box skips parsing; a start box with text in it that is not a number blocks
    // the result instead of counting as 0.
    if (!start.trimmed().isEmpty()) {
        const auto typed = fmt::parseNumber(start);
        if (!typed)
            return std::nullopt;
        startReading = *typed;
    }
    const double distance = *endReading - startReading;
    // For example, start "1000" and end "1250,5" give 250.5; an end below the start gives 0.
    return distance > 0.0 ? distance : 0.0;
}

} // namespace trasovnik
