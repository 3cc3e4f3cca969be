// The defaults of a new trip and the date proposed for it.

#include "data/DataSet.h"
#include "data/TripRecord.h"
#include "entry/TripDefaults.h"
#include "platform/Registry.h"
#include "support/DayWords.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace trasovnik;

// Checks how trip defaults move between the settings file, the `TripDefaults` struct and a new
// record of the shared `Tab` table. It also checks the date proposed for a trip and the word
// printed after a count of days. Every test function shares the one temporary directory and the
// one table below.
class TestTripDefaults : public QObject
{
    Q_OBJECT

private:
    // Holds the logbook file and the ini files written by the tests. All of it is removed together
    // with the test object.
    QTemporaryDir m_dir;
    // Shared by every test. Each test appends its own record, and `cleanup` cancels that record
    // again.
    DataSet m_tab{u"Tab"_s};

private slots:
    void initTestCase()
    {
        // Configuring comes before naming and creating the file, so the empty table that is
        // created carries the fields the tests read, such as `Datum`, `StravneActive` and
        // `Tachometr`.
        trip::configureLogbook(m_tab);
        m_tab.setFileName(m_dir.filePath(u"kniha.trs"_s));
        m_tab.createEmpty();
    }

    // Drops the record the test appended, so no test starts on another test's values.
    void cleanup() { m_tab.cancel(); }

    // Some switches are deliberately left off (`Odjezd`, `Ucel`, `Ridic`) while their strings are
    // set. This shows that a switch and its string are stored independently. `PrijezdStr` is never
    // set and must read back as an empty string.
    void defaultsSurviveTheSettings()
    {
        TripDefaults d;
        d.DatumDefault = true;
        d.DatumStr = u"03.05.99"_s;
        d.OdjezdStr = u"07:30"_s;
        d.PrijezdDefault = true;
        d.MistoDefault = true;
        d.MistoStr = u"Praha - Brno"_s;
        d.UcelStr = u"Servis"_s;
        d.VozidloDefault = true;
        d.VozidloStr = u"1A2 3456"_s;
        d.RidicStr = u"Eva Dvořáková"_s;
        d.PoznamkaDefault = true;
        d.PoznStr = u"pozn."_s;
        d.StravneDefault = true;
        const QString path = m_dir.filePath(u"defaults.ini"_s);
        {
            // The writer lives in its own scope, so it has synced and is gone before a second
            // `Registry` opens the same path.
            Registry registry(path);
            writeTripDefaults(registry, d);
            QVERIFY(registry.sync());
        }
        // A fresh object on the same path can only see what the first one wrote to disk.
        const Registry registry(path);
        const TripDefaults read = readTripDefaults(registry);
        QCOMPARE(read.DatumDefault, true);
        QCOMPARE(read.DatumStr, u"03.05.99"_s);
        QCOMPARE(read.OdjezdDefault, false);
        QCOMPARE(read.OdjezdStr, u"07:30"_s);
        QCOMPARE(read.PrijezdDefault, true);
        QCOMPARE(read.PrijezdStr, QString());
        QCOMPARE(read.MistoDefault, true);
        QCOMPARE(read.MistoStr, u"Praha - Brno"_s);
        QCOMPARE(read.UcelDefault, false);
        QCOMPARE(read.UcelStr, u"Servis"_s);
        QCOMPARE(read.VozidloDefault, true);
        QCOMPARE(read.VozidloStr, u"1A2 3456"_s);
        QCOMPARE(read.RidicDefault, false);
        QCOMPARE(read.RidicStr, u"Eva Dvořáková"_s);
        QCOMPARE(read.PoznamkaDefault, true);
        QCOMPARE(read.PoznStr, u"pozn."_s);
        QCOMPARE(read.StravneDefault, true);
        // The chosen vehicle and driver keep the names earlier runs stored them under.
        QCOMPARE(registry.readString(Registry::Section::Default, u"VozStr"_s, {}), u"1A2 3456"_s);
        QCOMPARE(registry.readString(Registry::Section::Default, u"RidStr"_s, {}),
                 u"Eva Dvořáková"_s);
    }

    // A settings file that does not exist is not an error: every switch reads as off and every
    // string reads as empty.
    void missingDefaultsReadOffAndEmpty()
    {
        const Registry registry(m_dir.filePath(u"none.ini"_s));
        const TripDefaults read = readTripDefaults(registry);
        QVERIFY(!read.DatumDefault && !read.OdjezdDefault && !read.PrijezdDefault &&
                !read.MistoDefault && !read.UcelDefault && !read.VozidloDefault &&
                !read.RidicDefault && !read.PoznamkaDefault && !read.StravneDefault);
        QVERIFY(read.DatumStr.isEmpty() && read.MistoStr.isEmpty() && read.VozidloStr.isEmpty());
    }

    // Turns every switch on, so each string must land in its field. A `nullopt` result means no
    // error. The two-digit year in `03.05.99` is read as 1999.
    void everyDefaultFillsItsField()
    {
        TripDefaults d;
        d.DatumDefault = true;
        d.DatumStr = u"03.05.99"_s;
        d.OdjezdDefault = true;
        d.OdjezdStr = u"07:30"_s;
        d.PrijezdDefault = true;
        d.PrijezdStr = u"16:05"_s;
        d.MistoDefault = true;
        d.MistoStr = u"Praha - Brno - Praha"_s;
        d.UcelDefault = true;
        d.UcelStr = u"Jednání"_s;
        d.VozidloDefault = true;
        d.VozidloStr = u"1AB 2345"_s;
        d.RidicDefault = true;
        d.RidicStr = u"Jan Novák"_s;
        d.PoznamkaDefault = true;
        d.PoznStr = u"pravidelná cesta"_s;
        d.StravneDefault = true;
        // The defaults are written into the current record, so a fresh record must be appended
        // first.
        m_tab.append();
        QCOMPARE(applyTripDefaults(m_tab, d), std::nullopt);
        QCOMPARE(m_tab.field(u"Datum").asDate(), QDate(1999, 5, 3));
        QCOMPARE(m_tab.field(u"Odjezd").asTime(), QTime(7, 30));
        QCOMPARE(m_tab.field(u"Prijezd").asTime(), QTime(16, 5));
        QCOMPARE(m_tab.field(u"Misto").asString(), u"Praha - Brno - Praha"_s);
        QCOMPARE(m_tab.field(u"Ucel").asString(), u"Jednání"_s);
        QCOMPARE(m_tab.field(u"Vozidlo").asString(), u"1AB 2345"_s);
        QCOMPARE(m_tab.field(u"Ridic").asString(), u"Jan Novák"_s);
        QCOMPARE(m_tab.field(u"Poznamka").asString(), u"pravidelná cesta"_s);
        QCOMPARE(m_tab.field(u"StravneActive").asBoolean(), true);
    }

    // Only strings are set here and every switch keeps its default of off.
    void switchedOffDefaultsLeaveFieldsEmpty()
    {
        TripDefaults d;
        d.DatumStr = u"03.05.99"_s; // a value without its switch does nothing
        d.UcelStr = u"Jednání"_s;
        m_tab.append();
        QCOMPARE(applyTripDefaults(m_tab, d), std::nullopt);
        QVERIFY(m_tab.field(u"Datum").isNull());
        QVERIFY(m_tab.field(u"Ucel").isNull());
        // "Stravné" off leaves the flag empty, not false.
        QVERIFY(m_tab.field(u"StravneActive").isNull());
        // The record's own defaults are there before any of these.
        QCOMPARE(m_tab.field(u"Soukrome").asBoolean(), false);
        QCOMPARE(m_tab.field(u"Tachometr").asFloat(), 0.0);
    }

    // In the first two rows the date itself fails (there is no 31 February), so `Datum` stays
    // empty. In the last two rows the date is written and the departure time fails. In every row
    // the later route default must not be written.
    void badValueStopsTheLaterDefaults_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("departure");
        QTest::addColumn<bool>("dateSet");
        QTest::newRow("empty date mask") << u"  .  .  "_s << u"08:00"_s << false;
        QTest::newRow("not a day") << u"31.02.00"_s << u"08:00"_s << false;
        QTest::newRow("empty time mask") << u"01.02.00"_s << u"  :  "_s << true;
        QTest::newRow("hour 24") << u"01.02.00"_s << u"24:00"_s << true;
    }

    void badValueStopsTheLaterDefaults()
    {
        QFETCH(QString, date);
        QFETCH(QString, departure);
        QFETCH(bool, dateSet);
        TripDefaults d;
        d.DatumDefault = true;
        d.DatumStr = date;
        d.OdjezdDefault = true;
        d.OdjezdStr = departure;
        d.MistoDefault = true;
        d.MistoStr = u"Praha"_s;
        m_tab.append();
        // A failure returns a message instead of `nullopt`.
        const auto message = applyTripDefaults(m_tab, d);
        QVERIFY(message.has_value());
        QVERIFY2(message->startsWith(u"Chyba v nastavení implicitních hodnot ("_s),
                 qPrintable(*message));
        QVERIFY(message->endsWith(u")."_s));
        // The fixed prefix is 39 characters and the closing `).` adds 2, making 41. A size above
        // 42 therefore demands a reason at least two characters long.
        QVERIFY(message->size() > 42); // the store's reason is inside the brackets
        QCOMPARE(!m_tab.field(u"Datum").isNull(), dateSet);
        QVERIFY(m_tab.field(u"Misto").isNull());         // later steps skipped
        // A failed default does not cancel the record; `cleanup` does that.
        QCOMPARE(m_tab.state(), DataSet::State::Insert); // the new record stays
    }

    void proposedDate_data()
    {
        QTest::addColumn<QDate>("lastSaved");
        QTest::addColumn<int>("dny");
        QTest::addColumn<QDate>("expected");
        // A fixed "today" keeps the rows independent of the day the tests run.
        const QDate today(2026, 12, 12);
        // With no earlier saved date, the result is "today" and the day count (3 here) is ignored.
        // Otherwise the days are added to the last saved date, for example 31 May plus 10 days
        // gives 10 June.
        QTest::newRow("first trip of the run") << QDate() << 3 << today;
        QTest::newRow("same day") << QDate(1999, 5, 3) << 0 << QDate(1999, 5, 3);
        QTest::newRow("next day") << QDate(1999, 5, 3) << 1 << QDate(1999, 5, 4);
        QTest::newRow("over a month end") << QDate(1999, 5, 31) << 10 << QDate(1999, 6, 10);
    }

    void proposedDate()
    {
        QFETCH(QDate, lastSaved);
        QFETCH(int, dny);
        QFETCH(QDate, expected);
        QCOMPARE(PrictiDatum(lastSaved, dny, QDate(2026, 12, 12)), expected);
    }

    // The rows come from a shared helper, so its columns must be named `days` and `word`, as
    // fetched below.
    void dayWord_data() { testsupport::dayWordRows(); }

    void dayWord()
    {
        QFETCH(int, days);
        QFETCH(QString, word);
        QCOMPARE(dayCountWord(days), word);
    }
};

// No widgets are needed here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestTripDefaults)
#include "tst_tripdefaults.moc"
