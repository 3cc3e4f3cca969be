// The print commands without widgets: the filters they set, the texts they put into the
// layouts, the yearly sums and every message of a failure.

#include "PrintFixture.h"
#include "platform/Clock.h"
#include "platform/ScriptedPrompts.h"
#include "print/PrintCommands.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace trasovnik;
using namespace testsupport;

namespace {

const QString spz = u"1A2 3456"_s;

LogbookRequest oneCar(const QString& year)
{
    LogbookRequest request;
    request.car = spz;
    request.year = year;
    return request;
}

QList<Trip> tripsOf2024()
{
    return {
        {QDate(2024, 1, 10), u"Brno – Praha"_s, spz, 205.0, 1234.5},
        {QDate(2024, 2, 29), u"Praha – Plzeň"_s, spz, 90.5, 400.25},
        {QDate(2024, 2, 3), u"Brno – Zlín"_s, u"2B3 4567"_s, 100.0, 300.0},
        {QDate(2024, 3, 5), u"Brno – Jihlava"_s, spz, 88.0, 350.0, true},
        {QDate(2023, 12, 31), u"Brno – Vyškov"_s, spz, 30.0, 120.0},
    };
}

} // namespace

class TestPrintCommands : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_fixed = std::make_unique<Clock::Fixed>(QDate(2026, 6, 15)); }
    void cleanup() { m_fixed.reset(); }

    void oneVehicleWholeYear()
    {
        PrintFixture f;
        f.addTrips(tripsOf2024());
        ScriptedPrompts prompts;
        RecordingSink sink;
        PrintCommands commands(f.data, prompts);
        QVERIFY(commands.printLogbook(oneCar(u"2024"_s), false, sink));

        QCOMPARE(prompts.texts(), QStringList());
        QCOMPARE(sink.reports.size(), 1);
        const PrintedReport& report = sink.reports[0];
        QCOMPARE(report.layout.name, u"TRepOne"_s);
        QCOMPARE(report.filter, u"Vozidlo='1A2 3456' AND Datum>=1.1.2024 AND Datum<=31.12.2024"_s);
        QCOMPARE(report.layout.label(u"vehicle")->text, spz);
        QCOMPARE(report.layout.label(u"spz")->text, spz);
        QCOMPARE(report.layout.label(u"year")->text, u"2024"_s);
        QVERIFY(report.layout.label(u"year")->visible);
        QVERIFY(!report.layout.label(u"month")->visible);
        QCOMPARE(report.layout.label(u"title")->text, QString());
        // Three trips of the vehicle in 2024, in date order, with their display formats.
        QCOMPARE(report.rows.size(), 3);
        QCOMPARE(report.rows[0][0], u"10.01.24 (st)"_s);
        QCOMPARE(report.rows[0][1], u"Brno – Praha"_s);
        QCOMPARE(report.rows[0][3], u"Ne"_s);
        QCOMPARE(report.rows[0][5], u"205,0"_s);
        QCOMPARE(report.rows[0][9], u"1\u00a0234,50"_s);
        QCOMPARE(report.rows[2][3], u"Ano"_s);
        QCOMPARE(report.rows[0][8], u"pozn."_s);
    }

    void allVehiclesWithoutPrivateTrips()
    {
        PrintFixture f;
        f.addTrips(tripsOf2024());
        ScriptedPrompts prompts;
        RecordingSink sink;
        PrintCommands commands(f.data, prompts);
        LogbookRequest request;
        request.oneCar = false;
        request.noPrivatPrint = true;
        request.year = u"2024"_s;
        request.withTitle = true;
        request.title = u"Kniha jízd – firma"_s;
        QVERIFY(commands.printLogbook(request, false, sink));
        QCOMPARE(sink.reports.size(), 1);
        QCOMPARE(sink.reports[0].layout.name, u"TRepMore"_s);
        QCOMPARE(sink.reports[0].filter,
                 u"Soukrome=false AND Datum>=1.1.2024 AND Datum<=31.12.2024"_s);
        QCOMPARE(sink.reports[0].rows.size(), 3);
        QCOMPARE(sink.reports[0].layout.label(u"title")->text, u"Kniha jízd – firma"_s);
        QCOMPARE(commands.repOne().label(u"title")->text, u"Kniha jízd – firma"_s);
    }

    void odometerReplacesTheRemark()
    {
        PrintFixture f;
        f.addTrips(tripsOf2024());
        ScriptedPrompts prompts;
        RecordingSink sink;
        PrintCommands commands(f.data, prompts);
        LogbookRequest request = oneCar(u"2024"_s);
        request.printTach = true;
        QVERIFY(commands.printLogbook(request, false, sink));
        const report::Column* remark = sink.reports[0].layout.column(u"remark");
        QCOMPARE(remark->header, u"Tachometr po"_s);
        QCOMPARE(remark->align, report::Align::Right);
        QCOMPARE(sink.reports[0].rows[0][8], u"1\u00a0205,0"_s);
        QCOMPARE(commands.repMore().column(u"remark")->field, u"Tachometr"_s);
    }

    void monthByMonth_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("february");
        QTest::newRow("leap") << u"2024"_s << u"Datum>=1.2.2024 AND Datum<=29.2.2024"_s;
        QTest::newRow("common") << u"2023"_s << u"Datum>=1.2.2023 AND Datum<=28.2.2023"_s;
        QTest::newRow("century") << u"2000"_s << u"Datum>=1.2.2000 AND Datum<=29.2.2000"_s;
    }

    void monthByMonth()
    {
        QFETCH(QString, year);
        QFETCH(QString, february);
        PrintFixture f;
        f.addTrips(tripsOf2024());
        ScriptedPrompts prompts;
        RecordingSink sink;
        PrintCommands commands(f.data, prompts);
        LogbookRequest request = oneCar(year);
        request.monthNew = true;
        QVERIFY(commands.printLogbook(request, false, sink));
        // Without "Netisknout prázdné" every month is printed, an empty one as its header.
        QCOMPARE(sink.reports.size(), 12);
        QCOMPARE(sink.reports[1].filter,
                 u"Vozidlo='1A2 3456' AND Datum>=1.1.%1 AND Datum<=31.12.%1 AND "_s.arg(year) +
                     february);
        QCOMPARE(sink.reports[1].layout.label(u"month")->text, u"Únor"_s);
        QVERIFY(sink.reports[1].layout.label(u"monthCaption")->visible);
        QCOMPARE(sink.reports[11].layout.label(u"month")->text, u"Prosinec"_s);
        QVERIFY(
            sink.reports[11].filter.endsWith(u"Datum>=1.12.%1 AND Datum<=31.12.%1"_s.arg(year)));
        QCOMPARE(prompts.texts(), QStringList());
    }

    void emptyMonthsSkippedAndPreviewNamesTheMonth()
    {
        PrintFixture f;
        f.addTrips(tripsOf2024());
        ScriptedPrompts prompts;
        RecordingSink sink;
        PrintCommands commands(f.data, prompts);
        LogbookRequest request = oneCar(u"2024"_s);
        request.monthNew = true;
        request.noPrintNull = true;
        QVERIFY(commands.printLogbook(request, true, sink));
        QCOMPARE(sink.reports.size(), 3);
        QCOMPARE(prompts.texts(ScriptedPrompts::Kind::PlainMessage),
                 (QStringList{u"Náhled (měsíc č.1)"_s, u"Náhled (měsíc č.2)"_s,
                              u"Náhled (měsíc č.3)"_s}));
        QCOMPARE(sink.reports[2].layout.label(u"month")->text, u"Březen"_s);
    }

    void emptyYearPrintsTheHeaderUnlessSkipped()
    {
        PrintFixture f;
        f.addTrips(tripsOf2024());
        ScriptedPrompts prompts;
        RecordingSink sink;
        PrintCommands commands(f.data, prompts);
        LogbookRequest request = oneCar(u"2019"_s);
        QVERIFY(commands.printLogbook(request, false, sink));
        QCOMPARE(sink.reports.size(), 1);
        QCOMPARE(sink.reports[0].rows.size(), 0);
        request.noPrintNull = true;
        QVERIFY(commands.printLogbook(request, false, sink));
        QCOMPARE(sink.reports.size(), 1);
    }

    void periodInsteadOfYear()
    {
        PrintFixture f;
        f.addTrips(tripsOf2024());
        ScriptedPrompts prompts;
        RecordingSink sink;
        PrintCommands commands(f.data, prompts);
        LogbookRequest request = oneCar(u"nic"_s);
        request.period = true;
        request.from = u"31.12.2023"_s;
        request.to = u"01.02.2024"_s;
        QVERIFY(commands.printLogbook(request, false, sink));
        QCOMPARE(sink.reports[0].filter,
                 u"Vozidlo='1A2 3456' AND Datum>=31.12.2023 AND Datum<=1.2.2024"_s);
        QCOMPARE(sink.reports[0].rows.size(), 2);
        QVERIFY(!sink.reports[0].layout.label(u"year")->visible);
        QVERIFY(!sink.reports[0].layout.label(u"yearCaption")->visible);
    }

    void failures_data()
    {
        QTest::addColumn<QString>("car");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("message");
        QTest::newRow("no vehicle")
            << QString() << u"2024"_s << QString() << u"Vozidlo je nutný parametr pro tisk !!!"_s;
        QTest::newRow("unknown vehicle")
            << u"9Z9 9999"_s << u"2024"_s << QString() << u"Vozidlo nenalezeno!"_s;
        QTest::newRow("year") << spz << u"2030"_s << QString() << u"Nesprávný rok !"_s;
        QTest::newRow("period") << spz << u"2024"_s << u"1.1.2024 AND Soukrome=true"_s
                                << u"Chyba filtru („1.1.2024 AND Soukrome=true“ není datum)"_s;
    }

    void failures()
    {
        QFETCH(QString, car);
        QFETCH(QString, year);
        QFETCH(QString, from);
        QFETCH(QString, message);
        PrintFixture f;
        f.addTrips(tripsOf2024());
        ScriptedPrompts prompts;
        RecordingSink sink;
        PrintCommands commands(f.data, prompts);
        LogbookRequest request = oneCar(year);
        request.car = car;
        if (!from.isEmpty()) {
            request.period = true;
            request.from = from;
            request.to = u"31.12.2024"_s;
        }
        QVERIFY(!commands.printLogbook(request, false, sink));
        QCOMPARE(prompts.texts(ScriptedPrompts::Kind::PlainMessage), QStringList{message});
        QVERIFY(sink.reports.isEmpty());
    }

    // Any whole year from 1990 to next year, read as a number.
    void yearCheck_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("1989") << u"1989"_s << false;
        QTest::newRow("1990") << u"1990"_s << true;
        QTest::newRow("2001") << u"2001"_s << true;
        QTest::newRow("2002") << u"2002"_s << true;
        QTest::newRow("this year") << u"2026"_s << true;
        QTest::newRow("next year") << u"2027"_s << true;
        QTest::newRow("year after next") << u"2028"_s << false;
        QTest::newRow("20x5") << u"20x5"_s << false;
        QTest::newRow("blanks") << u" 2025 "_s << true;
        QTest::newRow("empty") << QString() << false;
    }

    void yearCheck()
    {
        QFETCH(QString, year);
        QFETCH(bool, accepted);
        PrintFixture f;
        ScriptedPrompts prompts;
        RecordingSink sink;
        PrintCommands commands(f.data, prompts);
        QCOMPARE(commands.printLogbook(oneCar(year), false, sink), accepted);
        QCOMPARE(prompts.texts(), accepted ? QStringList() : QStringList{u"Nesprávný rok !"_s});
        QCOMPARE(sink.reports.size(), accepted ? 1 : 0);
        if (accepted)
            QVERIFY(sink.reports[0].filter.endsWith(u"Datum<=31.12.%1"_s.arg(year.trimmed())));
    }

    void addFilterJoinsWithAnd()
    {
        PrintFixture f;
        ScriptedPrompts prompts;
        PrintCommands commands(f.data, prompts);
        commands.AddFilter(u"Vozidlo='X'"_s);
        QCOMPARE(commands.reportFilter(), u"Vozidlo='X'"_s);
        commands.AddFilter(u"Soukrome=false"_s);
        QCOMPARE(commands.reportFilter(), u"Vozidlo='X' AND Soukrome=false"_s);
    }

    void sumsOfAYearWithoutTrips()
    {
        PrintFixture f;
        f.addTrips(tripsOf2024());
        ScriptedPrompts prompts;
        RecordingSink sink;
        PrintCommands commands(f.data, prompts);
        QVERIFY(commands.printSums({true, spz, u"2020"_s}, sink));
        QCOMPARE(sink.reports.size(), 1);
        report::Layout layout = sink.reports[0].layout;
        QCOMPARE(layout.name, u"TRepResults"_s);
        for (int tag = 1; tag <= 52; ++tag) {
            const QString expected = tag % 4 == 1 ? u"0,0"_s : u"0,00"_s;
            QCOMPARE(layout.labelByTag(tag)->text, expected);
        }
        QCOMPARE(layout.label(u"year")->text, u"Rok : 2020"_s);
        QVERIFY(layout.label(u"vehicle")->visible);
        QCOMPARE(layout.label(u"vehicle")->text, spz);
    }

    void sumsFillTheCellsByTag()
    {
        PrintFixture f;
        f.addTrips(tripsOf2024());
        f.data.Tab.setFilter(u"Soukrome=true"_s);
        f.data.Tab.setFiltered(true);
        ScriptedPrompts prompts;
        RecordingSink sink;
        PrintCommands commands(f.data, prompts);
        QVERIFY(commands.printSums({false, {}, u"2024"_s}, sink));
        report::Layout layout = sink.reports[0].layout;
        QVERIFY(!layout.label(u"vehicle")->visible);
        QVERIFY(!layout.label(u"vehicleCaption")->visible);
        QCOMPARE(layout.labelByTag(1)->text, u"205,0"_s);   // January, km
        QCOMPARE(layout.labelByTag(4)->text, u"1234,50"_s); // January, total: no grouping
        QCOMPARE(layout.labelByTag(5)->text, u"190,5"_s);   // February, both vehicles
        QCOMPARE(layout.labelByTag(6)->text, u"80,00"_s);   // February, fare
        QCOMPARE(layout.labelByTag(7)->text, u"20,00"_s);   // February, other
        QCOMPARE(layout.labelByTag(8)->text, u"700,25"_s);
        QCOMPARE(layout.labelByTag(49)->text, u"483,5"_s); // the year
        QCOMPARE(layout.labelByTag(52)->text, u"2284,75"_s);
        // The logbook is left with the filter it had.
        QCOMPARE(f.data.Tab.filter(), u"Soukrome=true"_s);
        QVERIFY(f.data.Tab.isFiltered());
        QVERIFY(!f.data.Tab.controlsDisabled());

        QVERIFY(!commands.printSums({true, {}, u"2024"_s}, sink));
        QCOMPARE(prompts.texts(), QStringList{u"Vozidlo je nutný parametr !"_s});
    }

    void carsFuelAndDrivers()
    {
        PrintFixture f;
        ScriptedPrompts prompts;
        RecordingSink sink;
        PrintCommands commands(f.data, prompts);
        QVERIFY(commands.printCars(CarsChoice::Company, sink));
        QCOMPARE(sink.reports.last().filter, u"Vlastnictvi='Firemní'"_s);
        QCOMPARE(sink.reports.last().rows.size(), 1);
        QCOMPARE(sink.reports.last().rows[0][0], u"Škoda Felicia"_s);
        QCOMPARE(sink.reports.last().rows[0][8], u"12\u00a0345,6"_s);
        QVERIFY(commands.printCars(CarsChoice::Private, sink));
        QCOMPARE(sink.reports.last().filter, u"Vlastnictvi='Soukromé'"_s);
        QVERIFY(commands.printCars(CarsChoice::All, sink));
        QCOMPARE(sink.reports.last().filter, QString());
        QCOMPARE(sink.reports.last().rows.size(), 2);

        QVERIFY(!commands.printFuel(false, {}, {}, sink));
        QCOMPARE(prompts.texts(), QStringList{u"Soubor s nákupy PHM není otevřen !"_s});

        f.openFuel();
        {
            const BulkPosts bulk(f.data.Nakup);
            addRow(f.data.Nakup, {{u"Datum", QDate(2024, 3, 2)},
                                  {u"Vozidlo", spz},
                                  {u"Misto", u"Benzina Černá Hora"_s},
                                  {u"Cas", QTime(7, 5)},
                                  {u"Cena/l", 38.9},
                                  {u"Mnozstvi", 41.5},
                                  {u"Placeno", 1614.35}});
            addRow(f.data.Nakup, {{u"Datum", QDate(2024, 5, 2)},
                                  {u"Vozidlo", spz},
                                  {u"Misto", u"Shell Brno"_s},
                                  {u"Cas", QTime(17, 45)},
                                  {u"Cena/l", 39.9},
                                  {u"Mnozstvi", 10.0},
                                  {u"Placeno", 399.0}});
        }
        QVERIFY(commands.printFuel(true, u"1.3.2024"_s, u"31.3.2024"_s, sink));
        QCOMPARE(sink.reports.last().layout.name, u"TRepNakupy"_s);
        QCOMPARE(sink.reports.last().filter, u"Datum>=1.3.2024 AND Datum<=31.3.2024"_s);
        QCOMPARE(sink.reports.last().rows,
                 (QList<report::Row>{{u"02.03.2024"_s, u"07:05"_s, spz, u"Benzina Černá Hora"_s,
                                      u"38,90"_s, u"41,5"_s, u"1\u00a0614,35"_s}}));
        prompts.clear();
        QVERIFY(!commands.printFuel(true, u"31.2.2024"_s, u"31.3.2024"_s, sink));
        QCOMPARE(prompts.texts(), QStringList{u"Nesprávné období („31.2.2024“ není datum)"_s});

        QVERIFY(commands.printDrivers(sink));
        QCOMPARE(sink.reports.last().rows,
                 (QList<report::Row>{{u"Jiří Šťastný"_s, u"Údolní 5"_s, u"Brno"_s, QString()}}));
    }

    void closingSwitchesTheFiltersOff()
    {
        PrintFixture f;
        f.addTrips(tripsOf2024());
        f.openFuel();
        ScriptedPrompts prompts;
        RecordingSink sink;
        PrintCommands commands(f.data, prompts);
        QVERIFY(commands.printLogbook(oneCar(u"2024"_s), false, sink));
        QVERIFY(commands.printCars(CarsChoice::Company, sink));
        QVERIFY(commands.printFuel(true, u"1.1.2024"_s, u"31.1.2024"_s, sink));
        QVERIFY(f.data.Tab.isFiltered());
        commands.close();
        QVERIFY(!f.data.Tab.isFiltered());
        QVERIFY(!f.data.Cars.isFiltered());
        QVERIFY(!f.data.Nakup.isFiltered());
        QCOMPARE(f.data.Tab.recordCount(), 5);
    }

private:
    std::unique_ptr<Clock::Fixed> m_fixed;
};

QTEST_MAIN(TestPrintCommands)
#include "tst_printcommands.moc"
