/*
 * Formats and parses Czech numbers, dates and times through one shared Czech locale. Number
 * formatting first rounds with roundDecimal, which works on the shortest decimal text of the value
 * instead of scaling by powers of ten. Date and time parsing share a splitter that accepts only
 * plain digit groups, then apply their own digit-count and range checks.
 */
#include "platform/CzFormat.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace trasovnik::fmt {

QLocale czechLocale()
{
    static const QLocale locale(QLocale::Czech, QLocale::CzechRepublic);
    return locale;
}

QString formatNumber(double value, QStringView pattern)
{
    if (pattern.isEmpty())
        return floatToText(value);
    const bool grouped = pattern.startsWith(u',');
    const qsizetype dot = pattern.indexOf(u'.');
    // The decimals are the characters after the dot: "0.00" gives 2, ",0.000" gives 3 and "0"
    // gives 0.
    const int decimals = dot < 0 ? 0 : int(pattern.size() - dot - 1);

    QLocale locale = czechLocale();
    locale.setNumberOptions(grouped ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    value = roundDecimal(value, decimals);
    // A value that rounds to zero shows without a minus sign.
    if (value == 0.0)
        value = 0.0;
    return locale.toString(value, 'f', decimals);
}

QString asDetail(const QString& message)
{
    QString detail = message.trimmed();
    if (detail.endsWith(u'.') && !detail.endsWith(u"..."))
        detail.chop(1);
    return detail;
}

double roundDecimal(double value, int decimals)
{
    if (!std::isfinite(value) || decimals < 0)
        return value;
    // The shortest text that reads back as the value is the decimal number the user sees
    // and means; rounding its digits avoids the binary error of value * 10^decimals.
    const QString text = QString::number(std::abs(value), 'f', QLocale::FloatingPointShortest);
    const qsizetype dot = text.indexOf(u'.');
    // There is nothing to round when the text has no more decimals than asked for.
    if (dot < 0 || text.size() - dot - 1 <= decimals)
        return value;
    QString digits = text.left(dot) + text.mid(dot + 1, decimals);
    // Rounding looks at the first dropped digit, and a carry turns trailing 9s into 0s and can add
    // a leading digit. For example, 9.96 at one decimal gives the digits "99", then "100", then
    // 10.0.
    if (text.at(dot + 1 + decimals) >= u'5') {
        qsizetype i = digits.size() - 1;
        while (i >= 0 && digits.at(i) == u'9')
            digits[i--] = u'0';
        if (i < 0)
            digits.prepend(u'1');
        else
            digits[i] = QChar(digits.at(i).unicode() + 1);
    }
    if (decimals > 0)
        digits.insert(digits.size() - decimals, u'.');
    // The sign was left out of the text and is put back here, so -1.005 rounds to -1.01.
    return std::copysign(digits.toDouble(), value);
}

QString floatToText(double value)
{
    QLocale locale = czechLocale();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    if (value == 0.0)
        return u"0"_s;
    return locale.toString(value, 'g', 15);
}

std::optional<double> parseNumber(QStringView text)
{
    QString s = text.trimmed().toString();
    if (s.isEmpty())
        return std::nullopt;
    // Commas become points, so the C locale reads either decimal separator.
    s.replace(u',', u'.');
    bool ok = false;
    const double value = QLocale::c().toDouble(s, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

int expandTwoDigitYear(int year)
{
    if (year < 0 || year > 99)
        return year;
    return year < 50 ? 2000 + year : 1900 + year;
}

namespace {

// Splits text into whole numbers separated by one separator character; blanks around the
// parts are allowed. Returns false for anything else.
bool splitNumbers(QStringView text, QChar separator, int expected, int* parts, int* digits)
{
    const auto pieces = text.split(separator);
    if (pieces.size() != expected)
        return false;
    for (int i = 0; i < expected; ++i) {
        const QStringView piece = pieces[i].trimmed();
        // At most four digits per part, which also keeps toInt from overflowing.
        if (piece.isEmpty() || piece.size() > 4)
            return false;
        for (QChar c : piece) {
            if (c < u'0' || c > u'9')
                return false;
        }
        parts[i] = piece.toInt();
        digits[i] = int(piece.size());
    }
    return true;
}

} // namespace

std::optional<QDate> parseDate(QStringView text)
{
    int parts[3];
    int digits[3];
    if (!splitNumbers(text.trimmed(), u'.', 3, parts, digits))
        return std::nullopt;
    // Day and month take one or two digits, the year one, two or four. Three year digits are
    // refused, so "1.2.123" fails, while "1.2.5" reads as 2005.
    if (digits[0] > 2 || digits[1] > 2 || digits[2] == 3)
        return std::nullopt;
    const int year = digits[2] <= 2 ? expandTwoDigitYear(parts[2]) : parts[2];
    // QDate checks the calendar, so 31.2.2020 or 29.2.2023 gives nothing.
    const QDate date(year, parts[1], parts[0]);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QTime> parseTime(QStringView text)
{
    int parts[2];
    int digits[2];
    if (!splitNumbers(text.trimmed(), u':', 2, parts, digits))
        return std::nullopt;
    // The leading zero is optional: "8:05" and "08:5" both read as 08:05.
    if (digits[0] > 2 || digits[1] > 2 || parts[0] > 23 || parts[1] > 59)
        return std::nullopt;
    return QTime(parts[0], parts[1]);
}

QString formatDate(QDate date, QStringView pattern)
{
    if (!date.isValid())
        return {};
    return czechLocale().toString(date, pattern);
}

QString formatDateShort(QDate date)
{
    return formatDate(date, u"dd.MM.yy (ddd)");
}

QString formatDateLong(QDate date)
{
    return formatDate(date, u"d. M. yyyy (dddd)");
}

QString formatDateEdit(QDate date)
{
    return formatDate(date, u"dd.MM.yyyy");
}

QString formatTime(QTime time)
{
    if (!time.isValid())
        return {};
    return time.toString(u"hh:mm");
}

} // namespace trasovnik::fmt
