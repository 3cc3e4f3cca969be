// The replaceable clock: the system's time unless a test fixes a day.

#include "platform/Clock.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace trasovnik;

class TestClock : public QObject
{
    Q_OBJECT

private slots:
    // cleanup runs after every test function, even a failed one, so a test that stops while the
    // clock is fixed cannot leave later tests on a fixed day.
    void cleanup() { Clock::resetToSystem(); }

    void followsSystemClock();
    void fixedMoment();
    void fixedDayIsMidnight();
    void fixedClockStandsStill();
    void guardRestoresSystemClock();
    void nestedGuardsRestoreInOrder();
};

void TestClock::followsSystemClock()
{
    // Holds only because cleanup reset the clock after the previous test.
    QVERIFY(!Clock::isFixed());
    // The system clock may pass midnight between the two reads; either day is right then.
    const QDate before = QDate::currentDate();
    const QDate today = Clock::today();
    const QDate after = QDate::currentDate();
    QVERIFY(today == before || today == after);
    QVERIFY(Clock::now().isValid());
    // A system-clock read is in local time, not UTC.
    QCOMPARE(Clock::now().timeSpec(), Qt::LocalTime);
}

void TestClock::fixedMoment()
{
    const QDateTime moment(QDate(1999, 5, 3), QTime(8, 30, 15));
    Clock::setFixed(moment);
    QVERIFY(Clock::isFixed());
    QCOMPARE(Clock::today(), QDate(1999, 5, 3));
    QCOMPARE(Clock::now(), moment);
    QCOMPARE(Clock::currentTime(), QTime(8, 30, 15));
    Clock::resetToSystem();
    QVERIFY(!Clock::isFixed());
    // Assumes the real date is not 3 May 1999.
    QVERIFY(Clock::today() != QDate(1999, 5, 3));
}

void TestClock::fixedDayIsMidnight()
{
    // A QDate alone fixes the clock at midnight of that day, so currentTime() reads 00:00.
    Clock::setFixed(QDate(2000, 2, 29));
    QCOMPARE(Clock::today(), QDate(2000, 2, 29));
    QCOMPARE(Clock::currentTime(), QTime(0, 0));
}

void TestClock::fixedClockStandsStill()
{
    Clock::setFixed(QDateTime(QDate(1998, 12, 31), QTime(23, 59, 59)));
    const QDateTime first = Clock::now();
    // Repeated reads return the same moment; a fixed clock does not advance.
    QCOMPARE(Clock::now(), first);
    QCOMPARE(Clock::today(), QDate(1998, 12, 31));
}

void TestClock::guardRestoresSystemClock()
{
    {
        // Clock::Fixed fixes the clock on construction and, on destruction, restores whatever was
        // in force before, here the system clock.
        Clock::Fixed fixed(QDate(1999, 1, 1));
        QCOMPARE(Clock::today(), QDate(1999, 1, 1));
    }
    QVERIFY(!Clock::isFixed());
}

void TestClock::nestedGuardsRestoreInOrder()
{
    Clock::Fixed outer(QDateTime(QDate(1999, 1, 1), QTime(12, 0)));
    {
        // When the inner guard ends, the clock must return to the outer guard's moment, not to the
        // system clock; the outer guard ends with the test, and cleanup resets anyway.
        Clock::Fixed inner(QDate(2001, 6, 30));
        QCOMPARE(Clock::today(), QDate(2001, 6, 30));
    }
    QCOMPARE(Clock::now(), QDateTime(QDate(1999, 1, 1), QTime(12, 0)));
}

// No GUI is needed; QTEST_GUILESS_MAIN creates only a QCoreApplication.
QTEST_GUILESS_MAIN(TestClock)
#include "tst_clock.moc"
