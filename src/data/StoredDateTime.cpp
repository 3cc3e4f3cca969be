/*
 * Reads and writes the file's fixed-width date and time texts by hand. readDate checks the shape
 * and the calendar, then turns the date into a Julian day by integer arithmetic; readTime gives
 * minutes since midnight. dateText goes back through QDate, and timeText through division.
 */
#include "data/StoredDateTime.h"

namespace trasovnik::stored {

namespace {

bool digitsAt(std::string_view s, std::size_t from, std::size_t count, int& value)
{
    value = 0;
    // No bounds are checked here; the callers check the text's length first.
    for (std::size_t i = from; i < from + count; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        value = value * 10 + (s[i] - '0');
    }
    return true;
}

char digit(int value)
{
    return char('0' + value);
}

} // namespace

bool readDate(std::string_view s, std::int64_t& julianDay)
{
    int y, m, d;
    if (s.size() != 10 || s[4] != '-' || s[7] != '-' || !digitsAt(s, 0, 4, y) ||
        !digitsAt(s, 5, 2, m) || !digitsAt(s, 8, 2, d))
        return false;
    // Day count from the civil date (valid for the Gregorian calendar, years 1-9999).
    static constexpr int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // February gets 29 days only in leap years: 2000 is one, 1900 is not.
    if (y < 1 || m < 1 || m > 12 || d < 1 || d > monthDays[m - 1] + (m == 2 && leap ? 1 : 0))
        return false;
    // a is 1 for January and February, which counts them as months 11 and 12 of the year before,
    // so a leap day falls at the end.
    const int a = (14 - m) / 12;
    const std::int64_t yy = std::int64_t(y) + 4800 - a;
    const int mm = m + 12 * a - 3;
    // For example, 2000-01-01 gives a=1, yy=6799 and mm=10, so 1+306+2481635+1699-67+16-32045 =
    // 2451545.
    julianDay = d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
    return true;
}

bool readTime(std::string_view s, std::int64_t& minutes)
{
    int h, m;
    if (s.size() != 5 || s[2] != ':' || !digitsAt(s, 0, 2, h) || !digitsAt(s, 3, 2, m) || h > 23 ||
        m > 59)
        return false;
    minutes = h * 60 + m;
    return true;
}

std::array<char, 10> dateText(std::int64_t julianDay)
{
    int y = 0, m = 0, d = 0;
    QDate::fromJulianDay(julianDay).getDate(&y, &m, &d);
    // The year is written from its thousands digit down, which fills four characters for years
    // 1-9999, the range holdsDate allows.
    return {digit(y / 1000),
            digit(y / 100 % 10),
            digit(y / 10 % 10),
            digit(y % 10),
            '-',
            digit(m / 10),
            digit(m % 10),
            '-',
            digit(d / 10),
            digit(d % 10)};
}

std::array<char, 5> timeText(std::int64_t minutes)
{
    // For example, 605 minutes gives h=10 and m=5, written as "10:05".
    const int h = int(minutes / 60), m = int(minutes % 60);
    return {digit(h / 10), digit(h % 10), ':', digit(m / 10), digit(m % 10)};
}

} // namespace trasovnik::stored
