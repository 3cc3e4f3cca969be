#pragma once

// The text forms in which a table file keeps dates ("YYYY-MM-DD") and times of day ("HH:MM"),
// read and written without building a QDate or QTime per value, because opening a logbook
// reads one of each for every trip.

#include <QDate>

#include <array>
#include <cstdint>
#include <string_view>

namespace trasovnik::stored {

// A date as its Julian day; false for any other text or a day the calendar does not have.
bool readDate(std::string_view text, std::int64_t& julianDay);
// A time of day as minutes since midnight; false for any other text.
bool readTime(std::string_view text, std::int64_t& minutes);

// Whether the file can keep the date: its text has four digits of year.
inline bool holdsDate(const QDate& date)
{
    return date.isValid() && date.year() >= 1 && date.year() <= 9999;
}

std::array<char, 10> dateText(std::int64_t julianDay);
std::array<char, 5> timeText(std::int64_t minutes);

} // namespace trasovnik::stored
