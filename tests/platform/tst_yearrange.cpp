// The years offered and accepted for statistics and reports follow the clock.

#include "platform/Clock.h"
#include "platform/CzFormat.h"
#include "platform/YearRange.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace trasovnik;

// Tests years::parse, choices, refusal and checkPeriod with the day pinned by Clock::Fixed. The
// accepted range, 1990 to the year after today, therefore does not move with the real date.
class TestYearRange : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void choicesRunToNextYear();
    void refusalNamesTheYearsTaken();
    void periods_data();
    void periods();
};

void TestYearRange::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected"); // 0: refused

    // With today in 2026 the range is 1990 to 2027, so 1989 and 2028 fall outside. Text with a
    // letter, a decimal part, a sign or nothing at all is refused as well.
    QTest::newRow("before the range") << u"1989"_s << 0;
    QTest::newRow("first year") << u"1990"_s << 1990;
    QTest::newRow("this year") << u"2026"_s << 2026;
    QTest::newRow("next year") << u"2027"_s << 2027;
    QTest::newRow("two years ahead") << u"2028"_s << 0;
    QTest::newRow("blanks around") << u" 2001 "_s << 2001;
    QTest::newRow("letter inside") << u"20x5"_s << 0;
    QTest::newRow("decimal") << u"2025.5"_s << 0;
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("sign") << u"-2000"_s << 0;
}

void TestYearRange::parse()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    // While this object lives, parse sees 13 December 2026 as today.
    const Clock::Fixed day(QDate(2026, 12, 13));
    const std::optional<int> year = years::parse(text);
    QCOMPARE(year.value_or(0), expected);
}

void TestYearRange::choicesRunToNextYear()
{
    const Clock::Fixed day(QDate(2026, 1, 1));
    const QStringList list = years::choices();
    // 1990 through 2027 inclusive gives 2027 - 1990 + 1 = 38 entries.
    QCOMPARE(list.size(), 2027 - 1990 + 1);
    QCOMPARE(list.first(), u"1990"_s);
    QCOMPARE(list.last(), u"2027"_s);
    QVERIFY(list.contains(u"2026"_s));
}

void TestYearRange::refusalNamesTheYearsTaken()
{
    const Clock::Fixed day(QDate(2026, 12, 31));
    QCOMPARE(years::refusal(), u"Zadejte rok 1990 až 2027."_s);
    // A second Fixed, made while the first still lives, takes over, and the upper year becomes
    // 2031.
    const Clock::Fixed later(QDate(2030, 1, 1));
    QCOMPARE(years::refusal(), u"Zadejte rok 1990 až 2031."_s);
}

// Dates in the messages come out as dd.MM.yyyy, with 5.3.2025 written 05.03.2025. The years check
// names the date that lies outside, 1789 or 2028.
void TestYearRange::periods_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("problem"); // empty: taken

    QTest::newRow("a month") << u"1.3.2025"_s << u"31.3.2025"_s << QString();
    QTest::newRow("one day, blanks around") << u" 5.3.2025 "_s << u"5.3.2025"_s << QString();
    QTest::newRow("the whole range") << u"1.1.1990"_s << u"31.12.2027"_s << QString();
    QTest::newRow("start after end")
        << u"5.3.2025"_s << u"1.3.2025"_s << u"začátek 05.03.2025 je až po konci 01.03.2025"_s;
    QTest::newRow("not a date") << u"31.2.2025"_s << u"1.3.2025"_s << u"„31.2.2025“ není datum"_s;
    QTest::newRow("end not a date") << u"1.3.2025"_s << u"x"_s << u"„x“ není datum"_s;
    QTest::newRow("empty") << QString() << u"1.3.2025"_s << u"„“ není datum"_s;
    QTest::newRow("before the years")
        << u"1.1.1789"_s << u"1.3.2025"_s << u"01.01.1789 není v letech 1990 až 2027"_s;
    QTest::newRow("after the years")
        << u"1.1.2025"_s << u"1.1.2028"_s << u"01.01.2028 není v letech 1990 až 2027"_s;
}

// For an accepted period, first and last must equal the trimmed texts parsed by fmt::parseDate.
// The row with blanks around the date checks that the trimming happens.
void TestYearRange::periods()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, problem);
    const Clock::Fixed day(QDate(2026, 12, 13));
    const years::PeriodCheck check = years::checkPeriod(from, to);
    QCOMPARE(check.problem, problem);
    QCOMPARE(check.isValid(), problem.isEmpty());
    if (check.isValid()) {
        QCOMPARE(check.first, fmt::parseDate(from.trimmed()).value());
        QCOMPARE(check.last, fmt::parseDate(to.trimmed()).value());
    }
}

// No GUI application is needed here, unlike in the settings tests.
QTEST_GUILESS_MAIN(TestYearRange)
#include "tst_yearrange.moc"
