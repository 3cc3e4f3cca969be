#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

#include <optional>

// Czech number, date and time texts as the application shows and reads them, whatever the
// system locale is.
namespace trasovnik::fmt {

// The locale every text of the application is made with (Czech, Czechia).
QLocale czechLocale();

// Formats with one of the number patterns in use: "0", "0.0", "0.00", "0.000" and the same
// with a leading "," (",0.00"), which asks for thousands separators. An empty pattern gives
// the general form of floatToText. The value is rounded as roundDecimal does.
QString formatNumber(double value, QStringView pattern);

// A message as the detail in parentheses of another message: without its own final full stop,
// so that "Chyba (… souboru.)." never ends in doubled punctuation.
QString asDetail(const QString& message);

// The value rounded half away from zero to the given decimals, as the decimal number it stands
// for (its shortest text) reads: 1.005 gives 1.01 and 9.3875 gives 9.388, although the
// nearest doubles lie just below them. Infinite and NaN values come back as they are.
double roundDecimal(double value, int decimals);

// The general float-to-text form: at most 15 significant digits, no trailing zeros, decimal
// comma, no grouping (2 -> "2", 2.5 -> "2,5").
QString floatToText(double value);

// Reads a number typed with a decimal comma or point; blanks around it are allowed, grouping
// is not. Empty or malformed text gives nothing.
std::optional<double> parseNumber(QStringView text);

// Two-digit years are read in the window 1950-2049.
int expandTwoDigitYear(int year);

// Reads "d.m.yyyy" or "d.m.yy", with or without leading zeros and blanks after the dots.
std::optional<QDate> parseDate(QStringView text);

// Reads "h:mm" as a time of day (hours 0-23, minutes 0-59).
std::optional<QTime> parseTime(QStringView text);

// Date with a Qt pattern in Czech ("dd.MM.yy (ddd)" -> "05.02.00 (so)").
QString formatDate(QDate date, QStringView pattern);
// "05.02.00 (so)"
QString formatDateShort(QDate date);
// "5. 2. 2000 (sobota)"
QString formatDateLong(QDate date);
// "05.02.2000", the form date edits show and filters take.
QString formatDateEdit(QDate date);
// "08:05"
QString formatTime(QTime time);

} // namespace trasovnik::fmt
