// The trip form's times, duration, spin buttons, distance and save checks.

#include "entry/TripChecks.h"
#include "entry/TripTimes.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace trasovnik;

// Registers these types with QMetaType so they can be QTest data columns and be read back with
// QFETCH.
Q_DECLARE_METATYPE(trasovnik::SpinDirection)
Q_DECLARE_METATYPE(trasovnik::SaveFocus)
Q_DECLARE_METATYPE(std::optional<QTime>)
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

// An empty QTime in a table row stands for an empty field.
std::optional<QTime> optionalTime(const QTime& time)
{
    // A default-constructed QTime in the data rows is invalid and maps to nullopt. The functions
    // under test therefore see an absent time, not midnight.
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

} // namespace

class TestTripTimes : public QObject
{
    Q_OBJECT

private slots:
    void duration_data()
    {
        QTest::addColumn<QString>("departure");
        QTest::addColumn<QString>("arrival");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<bool>("asks");

        // Durations are arrival minus departure as hh:mm. For example, 10:20 − 08:50 borrows an
        // hour: 80 − 50 minutes gives 01:30. A departure after the arrival, including 22:00 to
        // 01:00, gives 00:00 and raises the question. An arrival of 00:00, an equal pair, or any
        // blank, half-typed or invalid text gives 00:00 without asking. "9:5" is read as 09:05, so
        // from 8:05 the duration is 01:00.
        QTest::newRow("working day") << u"08:10"_s << u"17:45"_s << u"09:35"_s << false;
        QTest::newRow("borrows an hour") << u"08:50"_s << u"10:20"_s << u"01:30"_s << false;
        QTest::newRow("departure after arrival") << u"10:50"_s << u"10:20"_s << u"00:00"_s << true;
        QTest::newRow("over midnight") << u"22:00"_s << u"01:00"_s << u"00:00"_s << true;
        QTest::newRow("same time") << u"12:00"_s << u"12:00"_s << u"00:00"_s << false;
        QTest::newRow("whole day") << u"00:00"_s << u"23:59"_s << u"23:59"_s << false;
        QTest::newRow("arrival at midnight") << u"10:00"_s << u"00:00"_s << u"00:00"_s << false;
        QTest::newRow("empty departure mask") << u"  :  "_s << u"17:45"_s << u"00:00"_s << false;
        QTest::newRow("empty arrival mask") << u"08:10"_s << u"  :  "_s << u"00:00"_s << false;
        QTest::newRow("empty departure field") << QString() << u"17:45"_s << u"00:00"_s << false;
        QTest::newRow("half typed") << u"08:10"_s << u"1 :  "_s << u"00:00"_s << false;
        QTest::newRow("not a time") << u"25:00"_s << u"17:45"_s << u"00:00"_s << false;
        QTest::newRow("single digits") << u"8:05"_s << u"9:5"_s << u"01:00"_s << false;
    }

    void duration()
    {
        QFETCH(QString, departure);
        QFETCH(QString, arrival);
        QFETCH(QString, duration);
        QFETCH(bool, asks);
        // Both checks get the same strings. durationFromTimes yields 00:00 whenever it gives no
        // real duration, so only departureAfterArrival tells the cases apart.
        QCOMPARE(durationFromTimes(departure, arrival), duration);
        QCOMPARE(departureAfterArrival(departure, arrival), asks);
    }

    void arrivalFromTypedDuration_data()
    {
        QTest::addColumn<QTime>("departure");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QTime>("arrival");

        // Arrival is departure plus the typed duration, wrapping past midnight: 21:00 + 03:30 =
        // 24:30, which becomes 00:30. An empty departure counts from 00:00. A blank mask or an
        // unreadable duration such as 12:75, with more than 59 minutes, leaves the arrival unset.
        QTest::newRow("wraps past midnight") << QTime(21, 0) << u"03:30"_s << QTime(0, 30);
        QTest::newRow("same day") << QTime(8, 10) << u"09:35"_s << QTime(17, 45);
        QTest::newRow("ends at midnight") << QTime(23, 0) << u"01:00"_s << QTime(0, 0);
        QTest::newRow("zero duration") << QTime(9, 15) << u"00:00"_s << QTime(9, 15);
        QTest::newRow("empty departure") << QTime() << u"02:15"_s << QTime(2, 15);
        QTest::newRow("empty mask leaves arrival") << QTime(8, 0) << u"  :  "_s << QTime();
        QTest::newRow("unreadable leaves arrival") << QTime(8, 0) << u"12:75"_s << QTime();
    }

    void arrivalFromTypedDuration()
    {
        QFETCH(QTime, departure);
        QFETCH(QString, duration);
        QFETCH(QTime, arrival);
        // Both sides are optionals, so an expected invalid QTime means arrivalFromDuration must
        // return nullopt.
        QCOMPARE(arrivalFromDuration(optionalTime(departure), duration), optionalTime(arrival));
    }

    void timeSpin_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<SpinDirection>("direction");
        QTest::addColumn<QTime>("result");

        // Times move in steps of 30 minutes. Up wraps past midnight: 23:45 + 30 gives 00:15. Down
        // stops at a floor of 00:30: 00:30 goes to 00:00, while 00:20 and 00:00 stay as they are.
        // An empty time counts from 00:00, so up gives 00:30 and down stays at 00:00.
        QTest::newRow("up wraps") << QTime(23, 45) << SpinDirection::Up << QTime(0, 15);
        QTest::newRow("up") << QTime(8, 10) << SpinDirection::Up << QTime(8, 40);
        QTest::newRow("up to midnight") << QTime(23, 30) << SpinDirection::Up << QTime(0, 0);
        QTest::newRow("down below floor") << QTime(0, 20) << SpinDirection::Down << QTime(0, 20);
        QTest::newRow("down at midnight") << QTime(0, 0) << SpinDirection::Down << QTime(0, 0);
        QTest::newRow("down at floor") << QTime(0, 30) << SpinDirection::Down << QTime(0, 0);
        QTest::newRow("down") << QTime(17, 45) << SpinDirection::Down << QTime(17, 15);
        QTest::newRow("empty up") << QTime() << SpinDirection::Up << QTime(0, 30);
        QTest::newRow("empty down") << QTime() << SpinDirection::Down << QTime(0, 0);
    }

    void timeSpin()
    {
        QFETCH(QTime, time);
        QFETCH(SpinDirection, direction);
        QFETCH(QTime, result);
        // spinTime returns a plain QTime, so even an empty input comes back as a concrete time.
        QCOMPARE(spinTime(optionalTime(time), direction), result);
    }

    void dateSpin_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<SpinDirection>("direction");
        QTest::addColumn<QDate>("result");

        // Today is fixed so the empty-date rows do not depend on the clock. It must equal the
        // third argument passed in dateSpin.
        const QDate today(2026, 12, 12);
        QTest::newRow("up") << QDate(2026, 3, 5) << SpinDirection::Up << QDate(2026, 3, 6);
        QTest::newRow("down") << QDate(2026, 3, 5) << SpinDirection::Down << QDate(2026, 3, 4);
        QTest::newRow("year end") << QDate(2025, 12, 31) << SpinDirection::Up << QDate(2026, 1, 1);
        QTest::newRow("leap day") << QDate(2024, 3, 1) << SpinDirection::Down << QDate(2024, 2, 29);
        // An empty date spins from the given today: one day later going up and one day earlier
        // going down.
        QTest::newRow("empty up from today") << QDate() << SpinDirection::Up << today.addDays(1);
        QTest::newRow("empty down from today")
            << QDate() << SpinDirection::Down << today.addDays(-1);
    }

    void dateSpin()
    {
        QFETCH(QDate, date);
        QFETCH(SpinDirection, direction);
        QFETCH(QDate, result);
        // The third argument is the today used when the field is empty. It matches the today fixed
        // in dateSpin_data.
        QCOMPARE(spinDate(date, direction, QDate(2026, 12, 12)), result);
    }

    void durationSpin_data()
    {
        QTest::addColumn<QString>("duration");
        QTest::addColumn<SpinDirection>("direction");
        QTest::addColumn<QString>("result"); // null: nothing changes

        // Durations also move by 30 minutes and wrap: 23:45 + 30 gives 00:15. Unlike spinTime, a
        // step down below zero returns nothing instead of the unchanged value: 00:20 and 00:00
        // give a null result, while 00:30 reaches 00:00. A blank mask or unreadable text also
        // returns nothing.
        QTest::newRow("up") << u"09:35"_s << SpinDirection::Up << u"10:05"_s;
        QTest::newRow("up from zero") << u"00:00"_s << SpinDirection::Up << u"00:30"_s;
        QTest::newRow("up wraps") << u"23:45"_s << SpinDirection::Up << u"00:15"_s;
        QTest::newRow("down") << u"09:35"_s << SpinDirection::Down << u"09:05"_s;
        QTest::newRow("down at floor") << u"00:30"_s << SpinDirection::Down << u"00:00"_s;
        QTest::newRow("down below floor") << u"00:20"_s << SpinDirection::Down << QString();
        QTest::newRow("down at zero") << u"00:00"_s << SpinDirection::Down << QString();
        QTest::newRow("empty mask up") << u"  :  "_s << SpinDirection::Up << QString();
        QTest::newRow("unreadable down") << u"3:7x"_s << SpinDirection::Down << QString();
    }

    void durationSpin()
    {
        QFETCH(QString, duration);
        QFETCH(SpinDirection, direction);
        QFETCH(QString, result);
        const auto spun = spinDuration(duration, direction);
        // A null expected string stands for "no change", so has_value is compared before the value
        // is dereferenced.
        QCOMPARE(spun.has_value(), !result.isNull());
        if (spun)
            QCOMPARE(*spun, result);
    }

    void distanceSpin_data()
    {
        QTest::addColumn<std::optional<double>>("distance");
        QTest::addColumn<SpinDirection>("direction");
        QTest::addColumn<double>("result");

        using D = std::optional<double>;
        // The distance moves by 1 and never goes below zero. 0.5, 1.0 and −4.0 all spin down to 0,
        // and an empty distance counts as 0, so up gives 1.
        QTest::newRow("down at half") << D(0.5) << SpinDirection::Down << 0.0;
        QTest::newRow("down at zero") << D(0.0) << SpinDirection::Down << 0.0;
        QTest::newRow("down at one") << D(1.0) << SpinDirection::Down << 0.0;
        QTest::newRow("down") << D(12.5) << SpinDirection::Down << 11.5;
        QTest::newRow("down empty") << D() << SpinDirection::Down << 0.0;
        QTest::newRow("down negative") << D(-4.0) << SpinDirection::Down << 0.0;
        QTest::newRow("up") << D(12.5) << SpinDirection::Up << 13.5;
        QTest::newRow("up empty") << D() << SpinDirection::Up << 1.0;
        QTest::newRow("up from zero") << D(0.0) << SpinDirection::Up << 1.0;
    }

    void distanceSpin()
    {
        QFETCH(std::optional<double>, distance);
        QFETCH(SpinDirection, direction);
        QFETCH(double, result);
        QCOMPARE(spinDistance(distance, direction), result);
    }

    void odometer_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<std::optional<double>>("distance"); // empty: keep the distance

        using D = std::optional<double>;
        // The distance is end minus start, never negative: 1200 to 1150 gives 0. Either a comma or
        // a point is taken as the decimal mark: 1210 − 1200.5 = 9.5. A null or blank start counts
        // as 0, so the distance is the end reading. An empty or unreadable end, or an unreadable
        // start, returns nothing, so the distance already in the form is kept.
        QTest::newRow("end below start") << u"1200,0"_s << u"1150,0"_s << D(0.0);
        QTest::newRow("equal readings") << u"1200,0"_s << u"1200,0"_s << D(0.0);
        QTest::newRow("driven") << u"1200,0"_s << u"1345,5"_s << D(145.5);
        QTest::newRow("decimal point") << u"1200.5"_s << u"1210"_s << D(9.5);
        QTest::newRow("empty start") << QString() << u"87,5"_s << D(87.5);
        QTest::newRow("blank start") << u"  "_s << u"87,5"_s << D(87.5);
        QTest::newRow("end being retyped") << u"1200,0"_s << QString() << D();
        QTest::newRow("end not a number") << u"1200,0"_s << u"13a"_s << D();
        QTest::newRow("start not a number") << u"12x"_s << u"1300"_s << D();
    }

    void odometer()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(std::optional<double>, distance);
        const auto computed = distanceFromOdometer(start, end);
        // The presence of a value is compared first, so an empty expectation never gets
        // dereferenced.
        QCOMPARE(computed.has_value(), distance.has_value());
        if (computed)
            QCOMPARE(*computed, *distance);
    }

    void saveChecks_data()
    {
        QTest::addColumn<QDate>("datum");
        QTest::addColumn<QString>("misto");
        QTest::addColumn<QString>("ucel");
        QTest::addColumn<QString>("vozidlo");
        QTest::addColumn<QString>("message"); // null: the trip may be saved
        QTest::addColumn<SaveFocus>("focus");

        const QDate day(2026, 3, 5);
        const QString route = u"Praha - Brno"_s;
        const QString purpose = u"Porada"_s;
        const QString car = u"1AB 2345"_s;
        // The checks run in the order date, route, purpose, vehicle, and only the first missing
        // item is reported, with focus sent to its box. With no problem the focus column is never
        // compared, so Datum in the first row is only a filler.
        QTest::newRow("complete") << day << route << purpose << car << QString()
                                  << SaveFocus::Datum;
        QTest::newRow("no date") << QDate() << route << purpose << car << u"Datum nebylo zadáno!"_s
                                 << SaveFocus::Datum;
        QTest::newRow("nothing at all") << QDate() << QString() << QString() << QString()
                                        << u"Datum nebylo zadáno!"_s << SaveFocus::Datum;
        QTest::newRow("no route") << day << QString() << purpose << car << u"Trasa nebyla zadána!"_s
                                  << SaveFocus::Misto;
        QTest::newRow("no route, no purpose") << day << QString() << QString() << car
                                              << u"Trasa nebyla zadána!"_s << SaveFocus::Misto;
        QTest::newRow("no purpose before no vehicle")
            << day << route << QString() << QString() << u"Účel nebyl zadán!"_s << SaveFocus::Ucel;
        // An empty string, not only a null one, counts as a missing purpose.
        QTest::newRow("no purpose")
            << day << route << u""_s << car << u"Účel nebyl zadán!"_s << SaveFocus::Ucel;
        QTest::newRow("no vehicle") << day << route << purpose << QString()
                                    << u"Vozidlo nebylo zadáno!"_s << SaveFocus::Vozidlo;
    }

    void saveChecks()
    {
        QFETCH(QDate, datum);
        QFETCH(QString, misto);
        QFETCH(QString, ucel);
        QFETCH(QString, vozidlo);
        QFETCH(QString, message);
        QFETCH(SaveFocus, focus);
        // The check struct is filled in declaration order: date, route, purpose, vehicle.
        const auto problem = firstSaveProblem({datum, misto, ucel, vozidlo});
        QCOMPARE(problem.has_value(), !message.isNull());
        if (problem) {
            QCOMPARE(problem->message, message);
            QCOMPARE(problem->focus, focus);
        }
    }
};

QTEST_GUILESS_MAIN(TestTripTimes)
#include "tst_triptimes.moc"
