// Czech number, date and time texts: what the program shows and what it reads back.

#include "platform/CzFormat.h"

#include <QTest>

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;
using namespace trasovnik;

namespace {

// Shows a double with every digit, for failure messages.
QByteArray exact(double value)
{
    // 17 significant digits tell any two doubles apart, so a failure message shows the value
    // actually produced, not a rounded copy that could look equal to the expected one.
    return QByteArray::number(value, 'g', 17);
}

} // namespace

class TestCzFormat : public QObject
{
    Q_OBJECT

private slots:
    void formatNumber_data();
    void formatNumber();
    void floatToText_data();
    void floatToText();
    void parseNumber_data();
    void parseNumber();
    void numberRoundTrip_data();
    void numberRoundTrip();

    void expandTwoDigitYear_data();
    void expandTwoDigitYear();
    void parseDate_data();
    void parseDate();
    void formatDates_data();
    void formatDates();
    void dateRoundTrip();

    void parseTime_data();
    void parseTime();
    void formatTime_data();
    void formatTime();
};

// ---- numbers --------------------------------------------------------------------------------

void TestCzFormat::formatNumber_data()
{
    // A pattern here is an optional leading comma for thousand grouping, then 0, then optionally a
    // point with one 0 for each decimal place shown.
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    // Plain patterns: decimal comma, no grouping even for large values.
    QTest::newRow("0 whole") << 42.0 << u"0"_s << u"42"_s;
    // With no decimal places the value is rounded to a whole number: 41.6 gives 42.
    QTest::newRow("0 rounds") << 41.6 << u"0"_s << u"42"_s;
    QTest::newRow("0 large") << 1234567.0 << u"0"_s << u"1234567"_s;
    QTest::newRow("0.0") << 12.34 << u"0.0"_s << u"12,3"_s;
    QTest::newRow("0.0 pads") << 7.0 << u"0.0"_s << u"7,0"_s;
    QTest::newRow("0.00") << 3.14159 << u"0.00"_s << u"3,14"_s;
    QTest::newRow("0.00 large") << 1234567.891 << u"0.00"_s << u"1234567,89"_s;
    QTest::newRow("0.00 negative") << -12.5 << u"0.00"_s << u"-12,50"_s;
    QTest::newRow("0.000") << 3.5 << u"0.000"_s << u"3,500"_s;
    QTest::newRow("0.000 rounds") << 2.71828 << u"0.000"_s << u"2,718"_s;

    // Grouped patterns: thousands separated by a no-break space.
    QTest::newRow(",0 small") << 999.0 << u",0"_s << u"999"_s;
    // The group separator is U+00A0, not an ordinary space; parseNumber refuses both forms, so
    // grouped text is for display and cannot be read back.
    QTest::newRow(",0 thousand") << 1000.0 << u",0"_s << u"1\u00A0000"_s;
    QTest::newRow(",0 million") << 1234567.0 << u",0"_s << u"1\u00A0234\u00A0567"_s;
    // Rounding happens before grouping: 999.6 becomes 1000, which then gets a separator.
    QTest::newRow(",0 rounds into a group") << 999.6 << u",0"_s << u"1\u00A0000"_s;
    QTest::newRow(",0.0") << 123456.78 << u",0.0"_s << u"123\u00A0456,8"_s;
    QTest::newRow(",0.00") << 1234567.891 << u",0.00"_s << u"1\u00A0234\u00A0567,89"_s;
    QTest::newRow(",0.00 negative") << -1234.5 << u",0.00"_s << u"-1\u00A0234,50"_s;
    QTest::newRow(",0.00 small") << 12.5 << u",0.00"_s << u"12,50"_s;
    // 4321.0625 is exact in binary, so the third decimal is a true tie and goes up to 063.
    QTest::newRow(",0.000") << 4321.0625 << u",0.000"_s << u"4\u00A0321,063"_s;
    QTest::newRow(",0.000 zero") << 0.0 << u",0.000"_s << u"0,000"_s;

    // Exact binary halves round away from zero.
    QTest::newRow("half 0.125") << 0.125 << u"0.00"_s << u"0,13"_s;
    // 0.125 and 0.375 are exact in binary, so these are real ties; rounding half to even would
    // give 0,12 for the first, so these rows tell the two rules apart.
    QTest::newRow("half 0.375") << 0.375 << u"0.00"_s << u"0,38"_s;
    QTest::newRow("half 2.5") << 2.5 << u"0"_s << u"3"_s;
    // Away from zero holds for negatives too: -2.5 gives -3, not -2.
    QTest::newRow("half -2.5") << -2.5 << u"0"_s << u"-3"_s;
    QTest::newRow("half 0.0625") << 0.0625 << u",0.000"_s << u"0,063"_s;

    // Rounding follows the decimal number the value stands for, not the double just below it.
    QTest::newRow("rate 9.3875") << 9.3875 << u"0.000"_s << u"9,388"_s;
    QTest::newRow("rate 8.1555") << 8.1555 << u"0.000"_s << u"8,156"_s;
    // 1.005 is stored as a double slightly below 1.005, so rounding the stored binary value would
    // give 1,00; the expected 1,01 requires rounding the decimal value.
    QTest::newRow("1.005") << 1.005 << u"0.00"_s << u"1,01"_s;
    QTest::newRow("8.5025 stays") << 8.5025 << u"0.000"_s << u"8,503"_s;
    QTest::newRow("-1.005") << -1.005 << u"0.00"_s << u"-1,01"_s;
    // A decimal value truly below the half still rounds down: 1.0049 gives 1,00, so the rule does
    // not round every near-half upward.
    QTest::newRow("1.0049 down") << 1.0049 << u"0.00"_s << u"1,00"_s;
    QTest::newRow("2.675") << 2.675 << u"0.00"_s << u"2,68"_s;
    // The carry runs through every digit: 9.9995 gives 10,000, one more integer digit than the
    // value had.
    QTest::newRow("carry 9.9995") << 9.9995 << u"0.000"_s << u"10,000"_s;
    // 999.95 carries to 1000,0, and the new thousand gets its separator.
    QTest::newRow("carry 999.95 grouped") << 999.95 << u",0.0"_s << u"1\u00A0000,0"_s;
    // As a double, 0.1 + 0.2 is 0.30000000000000004; two decimals give 0,30.
    QTest::newRow("sum 0.1+0.2") << 0.1 + 0.2 << u"0.00"_s << u"0,30"_s;
    QTest::newRow("tiny 1e-9") << 1e-9 << u"0.000"_s << u"0,000"_s;
    // 123456789.125 is exact in binary; the tie in the third decimal rounds away from zero to ,13,
    // and no grouping appears without a leading comma.
    QTest::newRow("large 123456789.125") << 123456789.125 << u"0.00"_s << u"123456789,13"_s;

    // A value that rounds to zero shows without a minus sign.
    QTest::newRow("-0.001 0.00") << -0.001 << u"0.00"_s << u"0,00"_s;
    // -0.4 rounds to 0, shown as "0", never "-0".
    QTest::newRow("-0.4 0") << -0.4 << u"0"_s << u"0"_s;
    QTest::newRow("-0.04 ,0.0") << -0.04 << u",0.0"_s << u"0,0"_s;
    QTest::newRow("-0.0004 ,0.000") << -0.0004 << u",0.000"_s << u"0,000"_s;
    // Negative zero itself also shows no sign.
    QTest::newRow("-0.0 0.00") << -0.0 << u"0.00"_s << u"0,00"_s;
    // -0.006 rounds to -0,01, which is not zero, so the minus stays.
    QTest::newRow("-0.006 0.00 keeps sign") << -0.006 << u"0.00"_s << u"-0,01"_s;

    // No pattern: the general form.
    QTest::newRow("empty pattern") << 2.5 << QString() << u"2,5"_s;
    // Like floatToText: no grouping, and a whole value shows no decimal part.
    QTest::newRow("empty pattern whole") << 1234567.0 << QString() << u"1234567"_s;
}

void TestCzFormat::formatNumber()
{
    QFETCH(double, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(fmt::formatNumber(value, pattern), expected);
}

void TestCzFormat::floatToText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("whole") << 2.0 << u"2"_s;
    QTest::newRow("half") << 2.5 << u"2,5"_s;
    QTest::newRow("four decimals") << 6.0675 << u"6,0675"_s;
    QTest::newRow("no grouping") << 1234567.5 << u"1234567,5"_s;
    // At most 15 significant digits are shown, so the noise in the 17th digit of
    // 0.30000000000000004 is cut and the text is 0,3.
    QTest::newRow("15 significant digits") << 0.1 + 0.2 << u"0,3"_s;
    // A 15-digit whole number is exactly at the limit and is shown in full.
    QTest::newRow("15 digits kept") << 123456789012345.0 << u"123456789012345"_s;
    QTest::newRow("15 digits with fraction") << 1234.56789012345 << u"1234,56789012345"_s;
    QTest::newRow("zero") << 0.0 << u"0"_s;
    QTest::newRow("negative zero") << -0.0 << u"0"_s;
    QTest::newRow("negative") << -12.25 << u"-12,25"_s;
    QTest::newRow("small") << 0.000123 << u"0,000123"_s;
    QTest::newRow("no trailing zeros") << 10.5 << u"10,5"_s;
    QTest::newRow("hundred") << 100.0 << u"100"_s;
}

void TestCzFormat::floatToText()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(fmt::floatToText(value), expected);
}

void TestCzFormat::parseNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("expected");

    QTest::newRow("decimal comma") << u"3,5"_s << true << 3.5;
    QTest::newRow("decimal point") << u"3.5"_s << true << 3.5;
    QTest::newRow("blanks around") << u" 3,5 "_s << true << 3.5;
    QTest::newRow("tab and newline around") << u"\t3,5\n"_s << true << 3.5;
    QTest::newRow("negative whole") << u"-2"_s << true << -2.0;
    QTest::newRow("negative comma") << u"-0,25"_s << true << -0.25;
    QTest::newRow("zero") << u"0"_s << true << 0.0;
    QTest::newRow("several decimals") << u"6,0675"_s << true << 6.0675;

    // A null or blank text is refused rather than read as zero.
    QTest::newRow("empty") << QString() << false << 0.0;
    QTest::newRow("blanks only") << u"   "_s << false << 0.0;
    QTest::newRow("letters") << u"abc"_s << false << 0.0;
    // Only whitespace around the number is trimmed; any blank inside it is refused, with or
    // without a no-break space.
    QTest::newRow("grouped with space") << u"1 000"_s << false << 0.0;
    QTest::newRow("grouped with no-break space") << u"1\u00A0000"_s << false << 0.0;
    QTest::newRow("trailing letter") << u"3,5x"_s << false << 0.0;
    // One decimal separator at most, either a comma or a point, never both.
    QTest::newRow("two commas") << u"1,2,3"_s << false << 0.0;
    QTest::newRow("two points") << u"1.2.3"_s << false << 0.0;
    QTest::newRow("comma and point") << u"1,2.3"_s << false << 0.0;
    QTest::newRow("comma only") << u","_s << false << 0.0;
    QTest::newRow("minus only") << u"-"_s << false << 0.0;
}

void TestCzFormat::parseNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, expected);
    const std::optional<double> parsed = fmt::parseNumber(text);
    QCOMPARE(parsed.has_value(), valid);
    // Exact equality, not a fuzzy compare: the parsed value must be the very double the compiler
    // makes of the same literal.
    if (valid)
        QVERIFY2(*parsed == expected, exact(*parsed).constData());
}

void TestCzFormat::numberRoundTrip_data()
{
    QTest::addColumn<double>("value");

    // 0.1, 0.3 and 12.1 have no exact binary form, and 3.14159265358979 uses all 15 digits; each
    // must still read back to the same double from the text floatToText gives.
    const double values[] = {0.0,
                             1.0,
                             -1.0,
                             2.5,
                             0.1,
                             0.3,
                             6.0675,
                             -1234.56,
                             1234567.5,
                             99999.999,
                             0.000123,
                             3.14159265358979,
                             123456789012345.0,
                             0.5e-7,
                             -987654.321,
                             1e20,
                             12.1,
                             1.0 / 8.0};
    for (double v : values)
        QTest::addRow("%s", exact(v).constData()) << v;
}

void TestCzFormat::numberRoundTrip()
{
    QFETCH(double, value);
    const QString text = fmt::floatToText(value);
    const std::optional<double> parsed = fmt::parseNumber(text);
    QVERIFY2(parsed.has_value(), qUtf8Printable(text));
    // The round trip must be exact; a text that loses a digit would parse to a neighbouring double
    // and fail here.
    QVERIFY2(*parsed == value,
             qUtf8Printable(text + u" -> "_s + QString::fromLatin1(exact(*parsed))));
}

// ---- dates ----------------------------------------------------------------------------------

void TestCzFormat::expandTwoDigitYear_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("expected");

    // The pivot is 50: 0 to 49 become 2000 to 2049, 50 to 99 become 1950 to 1999.
    QTest::newRow("00") << 0 << 2000;
    QTest::newRow("01") << 1 << 2001;
    QTest::newRow("49") << 49 << 2049;
    QTest::newRow("50") << 50 << 1950;
    QTest::newRow("51") << 51 << 1951;
    QTest::newRow("99") << 99 << 1999;
}

void TestCzFormat::expandTwoDigitYear()
{
    QFETCH(int, year);
    QFETCH(int, expected);
    QCOMPARE(fmt::expandTwoDigitYear(year), expected);
}

void TestCzFormat::parseDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected"); // invalid: the text is refused

    // Day and month may have one or two digits, with or without a blank after each dot.
    QTest::newRow("no leading zeros") << u"1.5.1999"_s << QDate(1999, 5, 1);
    QTest::newRow("leading zeros") << u"01.05.1999"_s << QDate(1999, 5, 1);
    QTest::newRow("blanks after dots") << u"1. 5. 1999"_s << QDate(1999, 5, 1);
    QTest::newRow("blanks around") << u" 01.05.1999 "_s << QDate(1999, 5, 1);
    // Two-digit years in a date go through the same pivot: 49 gives 2049, 50 gives 1950.
    QTest::newRow("yy 99") << u"01.05.99"_s << QDate(1999, 5, 1);
    QTest::newRow("yy 49") << u"01.05.49"_s << QDate(2049, 5, 1);
    QTest::newRow("yy 50") << u"01.05.50"_s << QDate(1950, 5, 1);
    QTest::newRow("yy 00") << u"1.1.00"_s << QDate(2000, 1, 1);
    QTest::newRow("leap day 2000") << u"29.2.2000"_s << QDate(2000, 2, 29);
    QTest::newRow("leap day 2004") << u"29.02.04"_s << QDate(2004, 2, 29);
    QTest::newRow("end of year") << u"31.12.1999"_s << QDate(1999, 12, 31);

    QTest::newRow("empty") << QString() << QDate();
    QTest::newRow("blanks only") << u"  "_s << QDate();
    // Dates are checked against the real calendar, not just the ranges: 2000 is a leap year, 1900
    // and 2001 are not, and February never has 31 days.
    QTest::newRow("31 February") << u"31.2.2000"_s << QDate();
    QTest::newRow("29 February 2001") << u"29.2.2001"_s << QDate();
    QTest::newRow("29 February 1900") << u"29.2.1900"_s << QDate();
    QTest::newRow("month 13") << u"1.13.2000"_s << QDate();
    QTest::newRow("month 0") << u"1.0.2000"_s << QDate();
    QTest::newRow("day 0") << u"0.1.2000"_s << QDate();
    QTest::newRow("day 32") << u"32.1.2000"_s << QDate();
    QTest::newRow("no year") << u"1.5"_s << QDate();
    // The text must end with the year, and only dots separate the parts.
    QTest::newRow("trailing dot") << u"1.5.1999."_s << QDate();
    QTest::newRow("slashes") << u"1/5/1999"_s << QDate();
    QTest::newRow("letter day") << u"x.5.1999"_s << QDate();
    // The year must have two or four digits and the day at most two; 001 is refused although its
    // value is 1.
    QTest::newRow("three-digit year") << u"01.05.199"_s << QDate();
    QTest::newRow("three-digit day") << u"001.05.1999"_s << QDate();
    QTest::newRow("five-digit year") << u"1.5.19999"_s << QDate();
    QTest::newRow("negative day") << u"-1.5.1999"_s << QDate();
    QTest::newRow("empty part") << u"1..1999"_s << QDate();
}

void TestCzFormat::parseDate()
{
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    const std::optional<QDate> parsed = fmt::parseDate(text);
    // An invalid expected date means parseDate must return nullopt; the date is compared only when
    // one is returned.
    QCOMPARE(parsed.has_value(), expected.isValid());
    if (parsed)
        QCOMPARE(*parsed, expected);
}

void TestCzFormat::formatDates_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("shortText");
    QTest::addColumn<QString>("longText");
    QTest::addColumn<QString>("editText");

    // One week, Monday to Sunday.
    QTest::newRow("Monday") << QDate(2000, 2, 7) << u"07.02.00 (po)"_s << u"7. 2. 2000 (pondělí)"_s
                            << u"07.02.2000"_s;
    QTest::newRow("Tuesday") << QDate(2000, 2, 8) << u"08.02.00 (út)"_s << u"8. 2. 2000 (úterý)"_s
                             << u"08.02.2000"_s;
    QTest::newRow("Wednesday") << QDate(2000, 2, 9) << u"09.02.00 (st)"_s
                               << u"9. 2. 2000 (středa)"_s << u"09.02.2000"_s;
    QTest::newRow("Thursday") << QDate(2000, 2, 10) << u"10.02.00 (čt)"_s
                              << u"10. 2. 2000 (čtvrtek)"_s << u"10.02.2000"_s;
    QTest::newRow("Friday") << QDate(2000, 2, 11) << u"11.02.00 (pá)"_s << u"11. 2. 2000 (pátek)"_s
                            << u"11.02.2000"_s;
    QTest::newRow("Saturday") << QDate(2000, 2, 5) << u"05.02.00 (so)"_s << u"5. 2. 2000 (sobota)"_s
                              << u"05.02.2000"_s;
    QTest::newRow("Sunday") << QDate(2000, 2, 13) << u"13.02.00 (ne)"_s << u"13. 2. 2000 (neděle)"_s
                            << u"13.02.2000"_s;
    QTest::newRow("other century") << QDate(1999, 12, 31) << u"31.12.99 (pá)"_s
                                   << u"31. 12. 1999 (pátek)"_s << u"31.12.1999"_s;
    // An invalid date gives an empty text in all three forms.
    QTest::newRow("no date") << QDate() << QString() << QString() << QString();
}

void TestCzFormat::formatDates()
{
    QFETCH(QDate, date);
    QFETCH(QString, shortText);
    QFETCH(QString, longText);
    QFETCH(QString, editText);
    QCOMPARE(fmt::formatDateShort(date), shortText);
    QCOMPARE(fmt::formatDateLong(date), longText);
    QCOMPARE(fmt::formatDateEdit(date), editText);
    // An explicit pattern must give the same text as formatDateShort, so ddd yields the same
    // weekday abbreviation there.
    QCOMPARE(fmt::formatDate(date, u"dd.MM.yy (ddd)"), shortText);
}

// Every day of several years, including leap days and the turn of the century, reads back
// from the text a date edit shows.
void TestCzFormat::dateRoundTrip()
{
    // 1998 to 2004 covers 2000, a leap year although it ends a century, and 2004: 7 × 365 + 2 =
    // 2557 days, each formatted and parsed back.
    for (QDate d(1998, 1, 1); d <= QDate(2004, 12, 31); d = d.addDays(1)) {
        const QString text = fmt::formatDateEdit(d);
        const std::optional<QDate> parsed = fmt::parseDate(text);
        QVERIFY2(parsed.has_value(), qUtf8Printable(text));
        QCOMPARE(*parsed, d);
    }
}

// ---- times ----------------------------------------------------------------------------------

void TestCzFormat::parseTime_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QTime>("expected"); // invalid: the text is refused

    // The hour may have one or two digits; minutes always have two.
    QTest::newRow("leading zero") << u"08:05"_s << QTime(8, 5);
    QTest::newRow("no leading zero") << u"8:05"_s << QTime(8, 5);
    QTest::newRow("last minute") << u"23:59"_s << QTime(23, 59);
    QTest::newRow("midnight") << u"0:00"_s << QTime(0, 0);
    QTest::newRow("blanks around") << u" 12:30 "_s << QTime(12, 30);

    // Hours run from 0 to 23 and minutes from 0 to 59, so 24:00 and 12:60 are refused.
    QTest::newRow("24:00") << u"24:00"_s << QTime();
    QTest::newRow("minute 60") << u"12:60"_s << QTime();
    // The blanks an empty input mask leaves are refused, not read as 00:00.
    QTest::newRow("empty mask") << u"  :  "_s << QTime();
    QTest::newRow("empty") << QString() << QTime();
    QTest::newRow("hour only") << u"8"_s << QTime();
    QTest::newRow("dash") << u"08-05"_s << QTime();
    // Exactly hours and minutes: a seconds part is refused.
    QTest::newRow("seconds") << u"08:05:00"_s << QTime();
    QTest::newRow("three-digit minutes") << u"08:005"_s << QTime();
    QTest::newRow("negative hour") << u"-1:00"_s << QTime();
    QTest::newRow("letters") << u"ab:cd"_s << QTime();
}

void TestCzFormat::parseTime()
{
    QFETCH(QString, text);
    QFETCH(QTime, expected);
    const std::optional<QTime> parsed = fmt::parseTime(text);
    QCOMPARE(parsed.has_value(), expected.isValid());
    if (parsed)
        QCOMPARE(*parsed, expected);
}

void TestCzFormat::formatTime_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("expected");

    QTest::newRow("morning") << QTime(8, 5) << u"08:05"_s;
    QTest::newRow("midnight") << QTime(0, 0) << u"00:00"_s;
    QTest::newRow("last minute") << QTime(23, 59) << u"23:59"_s;
    // Seconds are dropped, not rounded: 14:30:45 gives 14:30.
    QTest::newRow("seconds dropped") << QTime(14, 30, 45) << u"14:30"_s;
    QTest::newRow("no time") << QTime() << QString();
}

void TestCzFormat::formatTime()
{
    QFETCH(QTime, time);
    QFETCH(QString, expected);
    const QString text = fmt::formatTime(time);
    QCOMPARE(text, expected);
    // Each valid time's text must read back to the same hour and minute, so formatTime and
    // parseTime agree.
    if (time.isValid()) {
        const std::optional<QTime> back = fmt::parseTime(text);
        QVERIFY(back.has_value());
        QCOMPARE(*back, QTime(time.hour(), time.minute()));
    }
}

// No application object is created, so all these formats work without one.
QTEST_APPLESS_MAIN(TestCzFormat)
#include "tst_czformat.moc"
