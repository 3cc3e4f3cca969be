// The print commands without widgets: the records they print, the texts they put into the
// layouts, the yearly sums, every message of a failure, and the tables they leave as the user
// left them.

#include "PrintFixture.h"
#include "platform/Clock.h"
#include "platform/ScriptedPrompts.h"
#include "print/PrintCommands.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace trasovnik;
using namespace testsupport;

namespace {

// Registration number shared by the helpers and most tests; it is the vehicle that the one-vehicle
// requests ask for, and the one the car and sums checks expect to find in the fixture's car table.
const QString spz = u"1A2 3456"_s;

// Builds a request for the vehicle `spz` and the given year, with every other field at its
// default. The default request selects one vehicle, because oneVehicleWholeYear gets the `TRepOne`
// layout without setting `oneCar`. The year is passed as text, so the tests can also hand over
// invalid years.
LogbookRequest oneCar(const QString& year)
{
    LogbookRequest request;
    request.car = spz;
    request.year = year;
    return request;
}

// Five trips built to test the filters. Three are 2024 trips of `spz`, and the March one carries
// the private flag. The February 3 trip belongs to the second vehicle. The last trip falls on the
// final day of 2023, so a year filter must exclude it. The list is deliberately not in date order,
// so the reports' date sorting is also under test.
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

// Drives PrintCommands against a PrintFixture's tables, with scripted prompts and a RecordingSink.
// Each test then checks the captured reports, meaning layout, table, rows and label texts,
// together with every message the commands showed.
class TestPrintCommands : public QObject
{
    Q_OBJECT

private slots:
    // Fixes today at 15 June 2026 before every test, so "next year" is 2027. The year and period
    // checks below depend on that bound.
    void init() { m_fixed = std::make_unique<Clock::Fixed>(QDate(2026, 6, 15)); }
    // Drops the fixed clock after each test so no other test inherits it.
    void cleanup() { m_fixed.reset(); }

    // With the default request only the `spz` trips of 2024 are printed, which leaves out both the
    // other vehicle's trip and the 2023 trip. The private March trip is still included.
    void oneVehicleWholeYear()
    {
        PrintFixture f;
        f.addTrips(tripsOf2024());
        ScriptedPrompts prompts;
        RecordingSink sink;
        PrintCommands commands(f.data, prompts);
        // The false argument means no preview. The emptyMonthsSkipped test shows that preview adds
        // a message for each month.
        QVERIFY(commands.printLogbook(oneCar(u"2024"_s), false, sink));

        // A valid request must not show any prompt at all.
        QCOMPARE(prompts.texts(), QStringList());
        QCOMPARE(sink.reports.size(), 1);
        const PrintedReport& report = sink.reports[0];
        // One vehicle selects `TRepOne`, and the report reads the `Tab` table.
        QCOMPARE(report.layout.name, u"TRepOne"_s);
        QCOMPARE(report.table, u"Tab"_s);
        QCOMPARE(columnOf(report, u"route"),
                 (QStringList{u"Brno – Praha"_s, u"Praha – Plzeň"_s, u"Brno – Jihlava"_s}));
        // The vehicle appears in two labels, `vehicle` and `spz`.
        QCOMPARE(report.layout.label(u"vehicle")->text, spz);
        QCOMPARE(report.layout.label(u"spz")->text, spz);
        QCOMPARE(report.layout.label(u"year")->text, u"2024"_s);
        QVERIFY(report.layout.label(u"year")->visible);
        QVERIFY(!report.layout.label(u"month")->visible);
        // `withTitle` is not set, so the title stays empty.
        QCOMPARE(report.layout.label(u"title")->text, QString());
        // Three trips of the vehicle in 2024, in date order, with their display formats.
        QCOMPARE(report.rows.size(), 3);
        // The date cell uses a two-digit year plus a short weekday in brackets. 10 January 2024
        // was a Wednesday.
        QCOMPARE(report.rows[0][0], u"10.01.24 (st)"_s);
        QCOMPARE(report.rows[0][1], u"Brno – Praha"_s);
        // Column 3 holds the private flag as text. The first trip is not private, while the third
        // trip, the March one, is.
        QCOMPARE(report.rows[0][3], u"Ne"_s);
        QCOMPARE(report.rows[0][5], u"205,0"_s);
        // The total is grouped with a non-breaking space and has two decimals, so 1234.5 prints as
        // "1 234,50". The sums report later prints its numbers without grouping.
        QCOMPARE(report.rows[0][9], u"1\u00a0234,50"_s);
        QCOMPARE(report.rows[2][3], u"Ano"_s);
        QCOMPARE(report.rows[0][8], u"pozn."_s);
    }

    // Covers the all-vehicles layout together with the private-trip exclusion and a custom title.
    void allVehiclesWithoutPrivateTrips()
    {
        PrintFixture f;
        f.addTrips(tripsOf2024());
        ScriptedPrompts prompts;
        RecordingSink sink;
        PrintCommands commands(f.data, prompts);
        LogbookRequest request;
        request.oneCar = false;
        // `noPrivatPrint` removes the private March trip from the report.
        request.noPrivatPrint = true;
        request.year = u"2024"_s;
        request.withTitle = true;
        request.title = u"Kniha jízd – firma"_s;
        QVERIFY(commands.printLogbook(request, false, sink));
        QCOMPARE(sink.reports.size(), 1);
        // Turning off `oneCar` switches to the `TRepMore` layout.
        QCOMPARE(sink.reports[0].layout.name, u"TRepMore"_s);
        // The private trip and the one of 2023 are left out; both vehicles are in.
        QCOMPARE(columnOf(sink.reports[0], u"route"),
                 (QStringList{u"Brno – Praha"_s, u"Brno – Zlín"_s, u"Praha – Plzeň"_s}));
        // The rows are sorted by date across vehicles, which is why the other vehicle's 3 February
        // trip sits between the two `spz` trips.
        QCOMPARE(columnOf(sink.reports[0], u"vehicle"), (QStringList{spz, u"2B3 4567"_s, spz}));
        QCOMPARE(sink.reports[0].layout.label(u"title")->text, u"Kniha jízd – firma"_s);
        // The title is written into `repOne` too, not only into the layout that was printed. Both
        // layouts therefore carry the title of the last request.
        QCOMPARE(commands.repOne().label(u"title")->text, u"Kniha jízd – firma"_s);
    }

    // With `printTach` set, the remark column shows the odometer reading in both layouts.
    void odometerReplacesTheRemark()
    {
        PrintFixture f;
        f.addTrips(tripsOf2024());
        ScriptedPrompts prompts;
        RecordingSink sink;
        PrintCommands commands(f.data, prompts);
        LogbookRequest request = oneCar(u"2024"_s);
        // Everything else stays at the oneCar defaults, so this is the three-row one-vehicle
        // report.
        request.printTach = true;
        QVERIFY(commands.printLogbook(request, false, sink));
        const report::Column* remark = sink.reports[0].layout.column(u"remark");
        // The header changes and the alignment turns right, because the column now holds numbers.
        QCOMPARE(remark->header, u"Tachometr po"_s);
        QCOMPARE(remark->align, report::Align::Right);
        QCOMPARE(sink.reports[0].rows[0][8], u"1\u00a0205,0"_s);
        // `repMore`'s remark column gets its field switched as well, even though only the
        // one-vehicle layout was printed.
        QCOMPARE(commands.repMore().column(u"remark")->field, u"Tachometr"_s);
    }

    // Both logbooks carry the head of the logbook's history in their footer, so that a
    // printout can be matched to its file; a logbook that keeps no history prints none.
    void headInTheFooter_data()
    {
        // One run uses the one-vehicle layout and one uses the all-vehicles layout.
        QTest::addColumn<bool>("oneCar");
        QTest::newRow("one vehicle") << true;
        QTest::newRow("all vehicles") << false;
    }

    // First run: the logbook keeps a history, and its 64-character head must show in the visible
    // `head` footer after the fixed prefix. The table is then reopened without history, and the
    // footer has to turn hidden and empty. This proves the label is reset and not left over from
    // the earlier print by the same commands object.
    void headInTheFooter()
    {
        QFETCH(bool, oneCar);
        PrintFixture f;
        f.addTrips(tripsOf2024());
        ScriptedPrompts prompts;
        PrintCommands commands(f.data, prompts);
        // The QFETCH above declared a local bool named `oneCar` that hides the helper, so the
        // global scope qualifier is needed to reach the helper.
        LogbookRequest request = ::oneCar(u"2024"_s);
        request.oneCar = oneCar;
        // The head is read from the table before printing, and the footer must quote it exactly as
        // Latin-1 text.
        const QByteArray head = f.data.Tab.historyHead();
        QCOMPARE(head.size(), 64);
        {
            RecordingSink sink;
            QVERIFY(commands.printLogbook(request, false, sink));
            QCOMPARE(sink.reports.size(), 1);
            const report::Label* footer = sink.reports[0].layout.label(u"head");
            QVERIFY(footer);
            QVERIFY(footer->visible);
            // This checks the exact sentence prefix followed by the head bytes as text.
            QCOMPARE(footer->text, u"Otisk knihy jízd: "_s + QString::fromLatin1(head));
        }

        // `Tab` is closed and reopened on a new file with history turned off. The same `commands`
        // object keeps working on it through `f.data`.
        f.data.Tab.close();
        f.data.Tab.setKeepsHistory(false);
        f.open(f.data.Tab, u"bez-historie.trs");
        f.addTrips(tripsOf2024());
        // A table without history has an empty head, and the footer below must then be hidden.
        QCOMPARE(f.data.Tab.historyHead(), QByteArray());
        RecordingSink sink;
        QVERIFY(commands.printLogbook(request, false, sink));
        QCOMPARE(sink.reports.size(), 1);
        // The reopened table is filled again from tripsOf2024. There are 3 `spz` trips in 2024,
        // and 4 trips when the other vehicle is counted; the 2023 trip is excluded either way.
        QCOMPARE(sink.reports[0].rows.size(), oneCar ? 3 : 4);
        const report::Label* footer = sink.reports[0].layout.label(u"head");
        // The footer label still exists but is hidden, so the lookup returns a label and not null.
        QVERIFY(!footer->visible);
        QCOMPARE(footer->text, QString());
    }

    // Each month holds its first and last day and nothing of the months beside it.
    void monthByMonth_data()
    {
        QTest::addColumn<int>("year");
        QTest::newRow("leap") << 2024;
        QTest::newRow("common") << 2023;
        QTest::newRow("century") << 2000;
    }

    // Puts trips on month boundaries. March 1 minus one day is 29 February in 2024 and 2000,
    // because 2000 is divisible by 400, and 28 February in 2023. Each month must therefore get its
    // own last day whatever the year. The trip of the year before and the other vehicle's trip
    // have to stay out.
    void monthByMonth()
    {
        QFETCH(int, year);
        const QDate march(year, 3, 1);
        PrintFixture f;
        // Trips built without a vehicle must still match the one-vehicle request, since they
        // appear in the months. The fixture presumably supplies `spz` for them.
        f.addTrips({{QDate(year - 1, 12, 31), u"Loni"_s},
                    {QDate(year, 1, 31), u"Leden – konec"_s},
                    {QDate(year, 2, 1), u"Únor – začátek"_s},
                    {QDate(year, 2, 14), u"Únor – jiné vozidlo"_s, u"2B3 4567"_s},
                    {march.addDays(-1), u"Únor – konec"_s},
                    {march, u"Březen – začátek"_s},
                    {QDate(year, 12, 31), u"Prosinec – konec"_s}});
        ScriptedPrompts prompts;
        RecordingSink sink;
        PrintCommands commands(f.data, prompts);
        // The year comes from the data row as text, and `monthNew` requests one report per month.
        LogbookRequest request = oneCar(QString::number(year));
        request.monthNew = true;
        QVERIFY(commands.printLogbook(request, false, sink));
        // Without "Netisknout prázdné" every month is printed, an empty one as its header.
        QCOMPARE(sink.reports.size(), 12);
        // Report 0 is January. It holds only its 31st, because the trip of 31 December of the
        // previous year belongs to another year.
        QCOMPARE(columnOf(sink.reports[0], u"route"), QStringList{u"Leden – konec"_s});
        QCOMPARE(columnOf(sink.reports[1], u"route"),
                 (QStringList{u"Únor – začátek"_s, u"Únor – konec"_s}));
        QCOMPARE(columnOf(sink.reports[2], u"route"), QStringList{u"Březen – začátek"_s});
        // Report 3 is April. It has no trips but is still produced, with zero rows.
        QCOMPARE(sink.reports[3].rows.size(), 0);
        QCOMPARE(columnOf(sink.reports[11], u"route"), QStringList{u"Prosinec – konec"_s});
        // The `month` label carries the month's name, and its caption is visible in month mode.
        QCOMPARE(sink.reports[1].layout.label(u"month")->text, u"Únor"_s);
        QVERIFY(sink.reports[1].layout.label(u"monthCaption")->visible);
        QCOMPARE(sink.reports[11].layout.label(u"month")->text, u"Prosinec"_s);
        QCOMPARE(prompts.texts(), QStringList());
    }

    // With `noPrintNull`, only months that have trips produce a report. That is January, February
    // and March, the private trip included since `noPrivatPrint` is off. Preview mode adds one
    // plain message per printed month, numbered by month.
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
        // The true argument turns on preview. It is the only thing that causes the "Náhled"
        // messages.
        QVERIFY(commands.printLogbook(request, true, sink));
        QCOMPARE(sink.reports.size(), 3);
        // Only the plain-message prompts are compared. Whether preview shows any other kind of
        // prompt is not checked here.
        QCOMPARE(prompts.texts(ScriptedPrompts::Kind::PlainMessage),
                 (QStringList{u"Náhled (měsíc č.1)"_s, u"Náhled (měsíc č.2)"_s,
                              u"Náhled (měsíc č.3)"_s}));
        QCOMPARE(sink.reports[2].layout.label(u"month")->text, u"Březen"_s);
    }

    // 2019 is a valid year with no trips in the fixture.
    void emptyYearPrintsTheHeaderUnlessSkipped()
    {
        PrintFixture f;
        f.addTrips(tripsOf2024());
        ScriptedPrompts prompts;
        RecordingSink sink;
        PrintCommands commands(f.data, prompts);
        LogbookRequest request = oneCar(u"2019"_s);
        // Without `noPrintNull`, the empty year still produces one report, with its header and no
        // rows.
        QVERIFY(commands.printLogbook(request, false, sink));
        QCOMPARE(sink.reports.size(), 1);
        QCOMPARE(sink.reports[0].rows.size(), 0);
        // The same request with `noPrintNull` still succeeds but adds no report, so the sink keeps
        // the single report from before.
        request.noPrintNull = true;
        QVERIFY(commands.printLogbook(request, false, sink));
        QCOMPARE(sink.reports.size(), 1);
    }

    // When `period` is set, the year text is ignored. "nic" would fail the year check, yet here
    // the call succeeds.
    void periodInsteadOfYear()
    {
        PrintFixture f;
        f.addTrips(tripsOf2024());
        ScriptedPrompts prompts;
        RecordingSink sink;
        PrintCommands commands(f.data, prompts);
        // The year is deliberately invalid so the test can prove the period takes precedence.
        LogbookRequest request = oneCar(u"nic"_s);
        request.period = true;
        request.from = u"31.12.2023"_s;
        request.to = u"01.02.2024"_s;
        QVERIFY(commands.printLogbook(request, false, sink));
        // Both ends are in the period; the trip of 29 February is past its end.
        QCOMPARE(columnOf(sink.reports[0], u"route"),
                 (QStringList{u"Brno – Vyškov"_s, u"Brno – Praha"_s}));
        // In a period report both the year value and its caption are hidden.
        QVERIFY(!sink.reports[0].layout.label(u"year")->visible);
        QVERIFY(!sink.reports[0].layout.label(u"yearCaption")->visible);
    }

    // Each row gives a request that must fail, showing exactly one plain message and producing no
    // report. The order of checks also matters: the vehicle is checked before the year, and a
    // non-empty `from` switches the request into a period.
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
        QTest::newRow("unknown vehicle with an apostrophe")
            << u"9Z'9 9999"_s << u"2024"_s << QString() << u"Vozidlo nenalezeno!"_s;
        // The vehicle is matched by its whole registration number; a prefix such as "1A2" does not
        // find "1A2 3456".
        QTest::newRow("vehicle by a part of its number")
            << u"1A2"_s << u"2024"_s << QString() << u"Vozidlo nenalezeno!"_s;
        // The fixed clock makes 2027 the last accepted year, so 2030 fails.
        QTest::newRow("year") << spz << u"2030"_s << QString() << u"Nesprávný rok !"_s;
        // Text after a date makes the value not a date. The whole entered text is quoted back in
        // the message.
        QTest::newRow("period") << spz << u"2024"_s << u"1.1.2024 AND Soukrome=true"_s
                                << u"Chyba filtru („1.1.2024 AND Soukrome=true“ není datum)"_s;
        // 30 February does not exist. The surrounding blanks are trimmed before both the check and
        // the quoting.
        QTest::newRow("no such day")
            << spz << u"2024"_s << u" 30.2.2024 "_s << u"Chyba filtru („30.2.2024“ není datum)"_s;
    }

    // `to` is fixed at the end of 2024 and is only used when a `from` is given.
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
        // An empty `from` leaves the request in year mode, which covers the vehicle and year rows.
        if (!from.isEmpty()) {
            request.period = true;
            request.from = from;
            request.to = u"31.12.2024"_s;
        }
        // A failure returns false.
        QVERIFY(!commands.printLogbook(request, false, sink));
        QCOMPARE(prompts.texts(ScriptedPrompts::Kind::PlainMessage), QStringList{message});
        // A failed check produces no report at all, not even an empty one.
        QVERIFY(sink.reports.isEmpty());
    }

    // Any whole year from 1990 to next year, read as a number.
    void yearCheck_data()
    {
        // The accepted range is inclusive at both ends: 1990 up to the year after the clock's
        // 2026.
        QTest::addColumn<QString>("year");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("1989") << u"1989"_s << false;
        QTest::newRow("1990") << u"1990"_s << true;
        QTest::newRow("2001") << u"2001"_s << true;
        QTest::newRow("2002") << u"2002"_s << true;
        QTest::newRow("this year") << u"2026"_s << true;
        QTest::newRow("next year") << u"2027"_s << true;
        QTest::newRow("year after next") << u"2028"_s << false;
        // A year with a non-digit inside is rejected, not read in part.
        QTest::newRow("20x5") << u"20x5"_s << false;
        // Blanks around the year are trimmed before it is read.
        QTest::newRow("blanks") << u" 2025 "_s << true;
        QTest::newRow("empty") << QString() << false;
    }

    // For accepted years, the first and last day must be printed and the days just outside the
    // year must not. A rejected year shows "Nesprávný rok !", returns false and prints nothing.
    void yearCheck()
    {
        QFETCH(QString, year);
        QFETCH(bool, accepted);
        PrintFixture f;
        // Trips are only added when the year is accepted, so that the boundary check below has
        // data.
        if (accepted) {
            // The year is read as the number: its first and last day are in, nothing else.
            const int number = year.trimmed().toInt();
            // The trip on 31 December of the previous year and the one on 1 January of the
            // following year must both fall outside the range.
            f.addTrips({{QDate(number - 1, 12, 31), u"Rok předtím"_s},
                        {QDate(number, 1, 1), u"První den"_s},
                        {QDate(number, 12, 31), u"Poslední den"_s},
                        {QDate(number + 1, 1, 1), u"Rok potom"_s}});
        }
        ScriptedPrompts prompts;
        RecordingSink sink;
        PrintCommands commands(f.data, prompts);
        // The result flag must match the accepted column exactly.
        QCOMPARE(commands.printLogbook(oneCar(year), false, sink), accepted);
        QCOMPARE(prompts.texts(), accepted ? QStringList() : QStringList{u"Nesprávný rok !"_s});
        QCOMPARE(sink.reports.size(), accepted ? 1 : 0);
        if (accepted) {
            QCOMPARE(columnOf(sink.reports[0], u"route"),
                     (QStringList{u"První den"_s, u"Poslední den"_s}));
        }
    }

    // The conditions of the logbook page all hold at once.
    void conditionsCombine_data()
    {
        // Each row switches one-vehicle, no-private and period on or off. The expected routes are
        // those passing every active filter, in date order.
        QTest::addColumn<bool>("oneVehicle");
        QTest::addColumn<bool>("noPrivate");
        QTest::addColumn<bool>("period");
        QTest::addColumn<QStringList>("routes");
        QTest::newRow("year") << false << false << false
                              << QStringList{u"Brno – Praha"_s, u"Brno – Zlín"_s,
                                             u"Praha – Plzeň"_s, u"Brno – Jihlava"_s};
        QTest::newRow("vehicle") << true << false << false
                                 << QStringList{u"Brno – Praha"_s, u"Praha – Plzeň"_s,
                                                u"Brno – Jihlava"_s};
        QTest::newRow("vehicle, no private")
            << true << true << false << QStringList{u"Brno – Praha"_s, u"Praha – Plzeň"_s};
        // Period 1.2 to 31.3.2024 keeps the trips of 3 February, 29 February and 5 March. Taking
        // only `spz` drops 3 February, and dropping the private trip removes 5 March, leaving only
        // "Praha – Plzeň".
        QTest::newRow("vehicle, no private, period")
            << true << true << true << QStringList{u"Praha – Plzeň"_s};
        // The period alone still keeps the other vehicle's trip and the private trip.
        QTest::newRow("period") << false << false << true
                                << QStringList{u"Brno – Zlín"_s, u"Praha – Plzeň"_s,
                                               u"Brno – Jihlava"_s};
    }

    // The year stays "2024" in every row. When `period` is on, the from and to dates decide the
    // range instead.
    void conditionsCombine()
    {
        QFETCH(bool, oneVehicle);
        QFETCH(bool, noPrivate);
        QFETCH(bool, period);
        QFETCH(QStringList, routes);
        PrintFixture f;
        f.addTrips(tripsOf2024());
        ScriptedPrompts prompts;
        RecordingSink sink;
        PrintCommands commands(f.data, prompts);
        LogbookRequest request = oneCar(u"2024"_s);
        request.oneCar = oneVehicle;
        request.noPrivatPrint = noPrivate;
        // `from` and `to` are always filled, but they only take effect when `period` is set.
        request.period = period;
        request.from = u"1.2.2024"_s;
        request.to = u"31.3.2024"_s;
        QVERIFY(commands.printLogbook(request, false, sink));
        QCOMPARE(prompts.texts(), QStringList());
        QCOMPARE(columnOf(sink.reports[0], u"route"), routes);
    }

    // A valid year with no trips must fill every cell of the sums layout with zero.
    void sumsOfAYearWithoutTrips()
    {
        PrintFixture f;
        f.addTrips(tripsOf2024());
        ScriptedPrompts prompts;
        RecordingSink sink;
        PrintCommands commands(f.data, prompts);
        // The initializer gives, in order, the one-vehicle flag, the vehicle and the year.
        QVERIFY(commands.printSums({true, spz, u"2020"_s}, sink));
        QCOMPARE(sink.reports.size(), 1);
        report::Layout layout = sink.reports[0].layout;
        QCOMPARE(layout.name, u"TRepResults"_s);
        for (int tag = 1; tag <= 65; ++tag) {
            // Tags 1, 6, …, 61 are the first column of each line, printed with one decimal. The
            // other four columns use two.
            const QString expected = tag % 5 == 1 ? u"0,0"_s : u"0,00"_s;
            QCOMPARE(layout.labelByTag(tag)->text, expected);
        }
        // The year label includes its own caption text.
        QCOMPARE(layout.label(u"year")->text, u"Rok : 2020"_s);
        QVERIFY(layout.label(u"vehicle")->visible);
        QCOMPARE(layout.label(u"vehicle")->text, spz);
    }

    // The user's filter on `Tab` selects private trips, yet the sums must count every 2024 trip of
    // both vehicles. The filter must then still be set afterwards.
    void sumsFillTheCellsByTag()
    {
        PrintFixture f;
        f.addTrips(tripsOf2024());
        // This filter would hide everything except the private March trip if the sums read the
        // user's view.
        f.data.Tab.setFilter(u"Soukrome=true"_s);
        f.data.Tab.setFiltered(true);
        ScriptedPrompts prompts;
        RecordingSink sink;
        PrintCommands commands(f.data, prompts);
        // All vehicles: no vehicle is given, so the vehicle label and its caption are hidden.
        QVERIFY(commands.printSums({false, {}, u"2024"_s}, sink));
        report::Layout layout = sink.reports[0].layout;
        QVERIFY(!layout.label(u"vehicle")->visible);
        QVERIFY(!layout.label(u"vehicleCaption")->visible);
        QCOMPARE(layout.labelByTag(1)->text, u"205,0"_s);   // January, km
        QCOMPARE(layout.labelByTag(5)->text, u"1234,50"_s); // January, total: no grouping
        // February: 90.5 km for `spz` plus 100.0 km for the other vehicle gives 190.5.
        QCOMPARE(layout.labelByTag(6)->text, u"190,5"_s);   // February, both vehicles
        QCOMPARE(layout.labelByTag(7)->text, u"80,00"_s);   // February, fare
        QCOMPARE(layout.labelByTag(8)->text, u"0,00"_s);    // February, meal allowance
        QCOMPARE(layout.labelByTag(9)->text, u"20,00"_s);   // February, other
        // February total: 400.25 + 300.0 = 700.25.
        QCOMPARE(layout.labelByTag(10)->text, u"700,25"_s);
        // Year km: 205.0 + 190.5 + 88.0 = 483.5. This includes the private March trip and excludes
        // the 2023 trip.
        QCOMPARE(layout.labelByTag(61)->text, u"483,5"_s); // the year
        // Year total: 1234.5 + 400.25 + 300.0 + 350.0 = 2284.75.
        QCOMPARE(layout.labelByTag(65)->text, u"2284,75"_s);
        // The logbook is left with the filter it had.
        QCOMPARE(f.data.Tab.filter(), u"Soukrome=true"_s);
        QVERIFY(f.data.Tab.isFiltered());
        // The controls must be enabled again once printing ends.
        QVERIFY(!f.data.Tab.controlsDisabled());

        // Asking for one vehicle without naming one fails with its own message. That is the only
        // prompt this test shows.
        QVERIFY(!commands.printSums({true, {}, u"2024"_s}, sink));
        QCOMPARE(prompts.texts(), QStringList{u"Vozidlo je nutný parametr !"_s});
    }

    // The meal allowance has its column: on every line of the sums, the fare, the meal
    // allowance and the other costs add up to the total, as they do in the logbook.
    void sumsAddUp()
    {
        // Rows are written directly with separate cost columns. The total is their sum, so every
        // line of the sums must add up the same way.
        PrintFixture f;
        struct Costs
        {
            QDate day;
            double km, fare, meal, other;
        };
        // The last trip is in 2024 and must stay out of the 2025 sums.
        const QList<Costs> trips{{QDate(2025, 1, 6), 120.0, 560.40, 129.0, 35.0},
                                 {QDate(2025, 1, 20), 80.5, 375.93, 0.0, 0.0},
                                 {QDate(2025, 4, 2), 310.0, 1447.70, 196.0, 120.5},
                                 {QDate(2025, 12, 31), 12.0, 56.04, 0.0, 300.0},
                                 {QDate(2024, 12, 31), 99.0, 400.0, 129.0, 0.0}};
        {
            // The rows are added while this BulkPosts object exists. The inner braces end its
            // lifetime before printing starts.
            const BulkPosts bulk(f.data.Tab);
            for (const Costs& trip : trips) {
                // `CelkemKC` is stored as the sum of the three costs, which is the rule that the
                // check at the bottom verifies on every line.
                addRow(f.data.Tab, {{u"Datum", trip.day},
                                    {u"Misto", u"Brno – Praha"_s},
                                    {u"Vozidlo", spz},
                                    {u"UjetoKm", trip.km},
                                    {u"Jizdne", trip.fare},
                                    {u"Stravne", trip.meal},
                                    {u"Ostatni", trip.other},
                                    {u"CelkemKC", trip.fare + trip.meal + trip.other}});
            }
        }
        ScriptedPrompts prompts;
        RecordingSink sink;
        PrintCommands commands(f.data, prompts);
        QVERIFY(commands.printSums({true, spz, u"2025"_s}, sink));
        report::Layout layout = sink.reports[0].layout;
        const auto cell = [&layout](int line, int column) {
            return layout.labelByTag(5 * (line - 1) + column)->text;
        };
        // January: two trips; April: one; the year: the four of 2025.
        QCOMPARE((QStringList{cell(1, 1), cell(1, 2), cell(1, 3), cell(1, 4), cell(1, 5)}),
                 (QStringList{u"200,5"_s, u"936,33"_s, u"129,00"_s, u"35,00"_s, u"1100,33"_s}));
        // April has one trip: 1447.70 + 196.00 + 120.50 = 1764.20.
        QCOMPARE((QStringList{cell(4, 2), cell(4, 3), cell(4, 4), cell(4, 5)}),
                 (QStringList{u"1447,70"_s, u"196,00"_s, u"120,50"_s, u"1764,20"_s}));
        // Year fare: 560.40 + 375.93 + 1447.70 + 56.04 = 2440.07. Meal: 129 + 196 = 325. Other: 35
        // + 120.5 + 300 = 455.5. Total: 3220.57.
        QCOMPARE((QStringList{cell(13, 2), cell(13, 3), cell(13, 4), cell(13, 5)}),
                 (QStringList{u"2440,07"_s, u"325,00"_s, u"455,50"_s, u"3220,57"_s}));
        // Turns the printed decimal comma back into a point so the cell can be read as a double.
        const auto number = [](QString text) {
            return text.replace(u',', u'.').toDouble();
        };
        // Checks all 13 lines, empty months included, where 0 + 0 + 0 = 0.
        for (int line = 1; line <= 13; ++line) {
            const double sum =
                number(cell(line, 2)) + number(cell(line, 3)) + number(cell(line, 4));
            // Half a cent of tolerance absorbs double rounding. The failing line number is given
            // as the message.
            QVERIFY2(qAbs(sum - number(cell(line, 5))) < 0.005, qPrintable(QString::number(line)));
        }
        // The meal column has its own header label in the sums layout.
        QCOMPARE(layout.label(u"header3")->text, u"Stravné"_s);
    }

    // A period is checked as everywhere else before anything is printed: both dates, the
    // start not after the end, both within 1990 to next year. The logbook and the fuel
    // purchases each keep their own sentence around the reason.
    void periodChecks_data()
    {
        // A `rows` value of −1 marks a rejected period. Otherwise it is the number of rows
        // expected from both the logbook and the fuel report, since each has one record on 2 March
        // and one on 2 May.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<int>("rows");
        QTest::newRow("a month") << u"1.3.2024"_s << u"31.3.2024"_s << QString() << 1;
        // A one-day period counts both ends, so 2 March is in it. Leading zeros are optional.
        QTest::newRow("one day") << u"02.03.2024"_s << u"2.3.2024"_s << QString() << 1;
        // Blanks are trimmed. The range 1.3 to 31.5 covers both 2 March and 2 May.
        QTest::newRow("blanks") << u" 1.3.2024"_s << u"31.5.2024 "_s << QString() << 2;
        // The message quotes both dates normalised to dd.MM.yyyy.
        QTest::newRow("start after the end")
            << u"31.3.2024"_s << u"1.3.2024"_s << u"začátek 31.03.2024 je až po konci 01.03.2024"_s
            << -1;
        // The bounds in the message come from the fixed clock, giving 1990 to 2027.
        QTest::newRow("before 1990")
            << u"1.1.1789"_s << u"31.3.2024"_s << u"01.01.1789 není v letech 1990 až 2027"_s << -1;
        QTest::newRow("after next year")
            << u"1.3.2024"_s << u"1.1.2028"_s << u"01.01.2028 není v letech 1990 až 2027"_s << -1;
        QTest::newRow("not a date") << u"1.3.2024"_s << u"zítra"_s << u"„zítra“ není datum"_s << -1;
        QTest::newRow("empty") << QString() << u"31.3.2024"_s << u"„“ není datum"_s << -1;
    }

    // Runs the same period through printLogbook and then printFuel. A bad period gives two plain
    // messages, in that order, with the same reason inside each command's own sentence and no
    // report. A good period gives two reports with the same row count.
    void periodChecks()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, problem);
        QFETCH(int, rows);
        PrintFixture f;
        // The two trips are built without a vehicle and are still counted for the one-vehicle
        // logbook below.
        f.addTrips({{QDate(2024, 3, 2), u"Brno – Praha"_s}, {QDate(2024, 5, 2), u"Brno – Zlín"_s}});
        f.openFuel();
        {
            // The fuel table must be opened first; the first fuel rows are added only after
            // openFuel.
            const BulkPosts bulk(f.data.Nakup);
            addRow(f.data.Nakup, {{u"Datum", QDate(2024, 3, 2)}, {u"Vozidlo", spz}});
            addRow(f.data.Nakup, {{u"Datum", QDate(2024, 5, 2)}, {u"Vozidlo", spz}});
        }
        ScriptedPrompts prompts;
        RecordingSink sink;
        PrintCommands commands(f.data, prompts);
        LogbookRequest request = oneCar(u"2024"_s);
        request.period = true;
        request.from = from;
        request.to = to;
        // The logbook's success must match the data row.
        QCOMPARE(commands.printLogbook(request, false, sink), rows >= 0);
        // The true argument selects the period for the fuel report.
        QCOMPARE(commands.printFuel(true, from, to, sink), rows >= 0);
        if (rows < 0) {
            // The logbook's message comes first because it is called first.
            QCOMPARE(prompts.texts(ScriptedPrompts::Kind::PlainMessage),
                     (QStringList{u"Chyba filtru (%1)"_s.arg(problem),
                                  u"Nesprávné období (%1)"_s.arg(problem)}));
            QVERIFY(sink.reports.isEmpty());
        } else {
            QCOMPARE(prompts.texts(), QStringList());
            QCOMPARE(sink.reports.size(), 2);
            // Report 0 is the logbook and report 1 is the fuel report.
            QCOMPARE(sink.reports[0].rows.size(), rows);
            QCOMPARE(sink.reports[1].rows.size(), rows);
        }
    }

    // A report of a period names it in its header; a report of a year shows its year.
    void periodInTheHeader()
    {
        // Runs the logbook in both layouts, once with a period, once month by month within it, and
        // once for the plain year, always with the same commands object. It then does the same for
        // fuel, so a label left visible by one call would make a later check fail.
        PrintFixture f;
        f.addTrips(tripsOf2024());
        f.openFuel();
        ScriptedPrompts prompts;
        RecordingSink sink;
        PrintCommands commands(f.data, prompts);
        // Both dates appear normalised, with leading zeros and a four-digit year.
        const QString period = u"Období: 01.02.2024 – 31.03.2024"_s;
        for (const bool oneVehicle : {true, false}) {
            LogbookRequest request = oneCar(u"2024"_s);
            request.oneCar = oneVehicle;
            request.period = true;
            request.from = u"1.2.2024"_s;
            request.to = u"31.3.2024"_s;
            // In period mode, the period label is shown and the year label hidden.
            QVERIFY(commands.printLogbook(request, false, sink));
            const report::Layout& layout = sink.reports.last().layout;
            QCOMPARE(layout.label(u"period")->text, period);
            QVERIFY(layout.label(u"period")->visible);
            QVERIFY(!layout.label(u"year")->visible);

            // Month by month within a period, each month names the period too.
            request.monthNew = true;
            // With empty months skipped, the last report of the period is March.
            request.noPrintNull = true;
            QVERIFY(commands.printLogbook(request, false, sink));
            // The last month report of the period is March, which ends the period.
            QCOMPARE(sink.reports.last().layout.label(u"month")->text, u"Březen"_s);
            QVERIFY(sink.reports.last().layout.label(u"month")->visible);
            QCOMPARE(sink.reports.last().layout.label(u"period")->text, period);
            QVERIFY(sink.reports.last().layout.label(u"period")->visible);

            // A fresh request puts the same commands object back into plain year mode.
            request = oneCar(u"2024"_s);
            request.oneCar = oneVehicle;
            QVERIFY(commands.printLogbook(request, false, sink));
            // The period label from the previous calls must be hidden again and the year shown.
            QVERIFY(!sink.reports.last().layout.label(u"period")->visible);
            QVERIFY(sink.reports.last().layout.label(u"year")->visible);
            QCOMPARE(sink.reports.last().layout.label(u"year")->text, u"2024"_s);
        }

        // The fuel report names its period the same way as the logbook.
        QVERIFY(commands.printFuel(true, u"1.2.2024"_s, u"31.3.2024"_s, sink));
        QCOMPARE(sink.reports.last().layout.label(u"period")->text, period);
        QVERIFY(sink.reports.last().layout.label(u"period")->visible);
        // Without a period the fuel report hides the label and ignores the empty dates.
        QVERIFY(commands.printFuel(false, {}, {}, sink));
        QVERIFY(!sink.reports.last().layout.label(u"period")->visible);
        QCOMPARE(prompts.texts(), QStringList());
    }

    // Checks the car lists by ownership, the fuel report before and after the fuel table is
    // opened, with its formats and period errors, and the drivers list.
    void carsFuelAndDrivers()
    {
        PrintFixture f;
        ScriptedPrompts prompts;
        RecordingSink sink;
        PrintCommands commands(f.data, prompts);
        // The company choice lists only `spz`. The fixture's other car is private.
        QVERIFY(commands.printCars(CarsChoice::Company, sink));
        QCOMPARE(sink.reports.last().table, u"Cars"_s);
        QCOMPARE(columnOf(sink.reports.last(), u"spz"), QStringList{spz});
        // Column 0 is the car's type.
        QCOMPARE(sink.reports.last().rows[0][0], u"Škoda Felicia"_s);
        // Column 8 is printed with grouping and one decimal.
        QCOMPARE(sink.reports.last().rows[0][8], u"12\u00a0345,6"_s);
        QVERIFY(commands.printCars(CarsChoice::Private, sink));
        QCOMPARE(columnOf(sink.reports.last(), u"spz"), QStringList{u"2B3 4567"_s});
        QCOMPARE(columnOf(sink.reports.last(), u"type"), QStringList{u"Tatra 613"_s});
        QVERIFY(commands.printCars(CarsChoice::All, sink));
        QCOMPARE(columnOf(sink.reports.last(), u"spz"), (QStringList{spz, u"2B3 4567"_s}));

        // Fuel printing fails before the fuel table is opened, and shows only this message.
        QVERIFY(!commands.printFuel(false, {}, {}, sink));
        QCOMPARE(prompts.texts(), QStringList{u"Soubor s nákupy PHM není otevřen !"_s});

        // After opening, two purchases are added: one in March and one in May.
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
        // A March period keeps only the first purchase.
        QVERIFY(commands.printFuel(true, u"1.3.2024"_s, u"31.3.2024"_s, sink));
        QCOMPARE(sink.reports.last().layout.name, u"TRepNakupy"_s);
        QCOMPARE(sink.reports.last().table, u"Nakup"_s);
        // Date in full dd.MM.yyyy, time as HH:mm, price with two decimals, amount with one, and
        // the paid sum grouped with two decimals.
        QCOMPARE(sink.reports.last().rows,
                 (QList<report::Row>{{u"02.03.2024"_s, u"07:05"_s, spz, u"Benzina Černá Hora"_s,
                                      u"38,90"_s, u"41,5"_s, u"1\u00a0614,35"_s}}));
        // Clears the recorded prompts so each failure below is checked on its own.
        prompts.clear();
        QVERIFY(!commands.printFuel(true, u"31.2.2024"_s, u"31.3.2024"_s, sink));
        QCOMPARE(prompts.texts(), QStringList{u"Nesprávné období („31.2.2024“ není datum)"_s});
        prompts.clear();
        QVERIFY(!commands.printFuel(true, u"1.3.2024"_s, u"zítra"_s, sink));
        QCOMPARE(prompts.texts(), QStringList{u"Nesprávné období („zítra“ není datum)"_s});
        // Without the period flag, even an invalid date is ignored, and both purchases are
        // printed.
        QVERIFY(commands.printFuel(false, u"zítra"_s, {}, sink));
        QCOMPARE(sink.reports.last().rows.size(), 2);

        // The drivers list has one row from the fixture; its last column is empty.
        QVERIFY(commands.printDrivers(sink));
        QCOMPARE(sink.reports.last().rows,
                 (QList<report::Row>{{u"Jiří Šťastný"_s, u"Údolní 5"_s, u"Brno"_s, QString()}}));
    }

    // A registration number is taken as it is written, an apostrophe too, and no message
    // shows.
    void vehicleWithAnApostrophe()
    {
        // A registration number containing an apostrophe must work in the logbook, month reports,
        // sums and car list, with no message at all. The `failures` test already covers an unknown
        // number of this kind.
        const QString odd = u"1A'3456"_s;
        PrintFixture f;
        // The car is added as a company car so the company list includes it below.
        addRow(f.data.Cars,
               {{u"SPZ", odd}, {u"Typ", u"Aero 30"_s}, {u"Vlastnictvi", u"Firemní"_s}});
        QList<Trip> trips = tripsOf2024();
        trips << Trip{QDate(2024, 2, 10), u"Brno – Kuřim"_s, odd, 20.0, 100.0}
              << Trip{QDate(2024, 2, 11), u"Kuřim – Brno"_s, odd, 21.5, 110.5}
              << Trip{QDate(2024, 7, 1), u"Brno – Blansko"_s, odd, 30.0, 150.0, true};
        // The added trips use the `odd` vehicle: two in February, plus a private one in July.
        f.addTrips(trips);
        ScriptedPrompts prompts;
        RecordingSink sink;
        PrintCommands commands(f.data, prompts);

        LogbookRequest request = oneCar(u"2024"_s);
        request.car = odd;
        // Only the `odd` trips are printed, including the private July trip.
        QVERIFY(commands.printLogbook(request, false, sink));
        QCOMPARE(sink.reports.size(), 1);
        QCOMPARE(columnOf(sink.reports[0], u"route"),
                 (QStringList{u"Brno – Kuřim"_s, u"Kuřim – Brno"_s, u"Brno – Blansko"_s}));
        QCOMPARE(sink.reports[0].layout.label(u"spz")->text, odd);

        // February is the only month printed. July's only trip is private and therefore removed,
        // which leaves July empty and skipped.
        request.monthNew = true;
        request.noPrintNull = true;
        request.noPrivatPrint = true;
        QVERIFY(commands.printLogbook(request, false, sink));
        // One report from the first call plus one month report makes two.
        QCOMPARE(sink.reports.size(), 2);
        QCOMPARE(sink.reports[1].layout.label(u"month")->text, u"Únor"_s);
        QCOMPARE(sink.reports[1].rows.size(), 2);

        // Sums count all the car's trips, private ones included.
        QVERIFY(commands.printSums({true, odd, u"2024"_s}, sink));
        report::Layout sums = sink.reports.last().layout;
        QCOMPARE(sums.label(u"vehicle")->text, odd);
        // February: 20.0 + 21.5 = 41.5 km, and 100.0 + 110.5 = 210.50 in total.
        QCOMPARE(sums.labelByTag(6)->text, u"41,5"_s);    // February, km
        QCOMPARE(sums.labelByTag(10)->text, u"210,50"_s); // February, total
        // The `spz` trips in January do not count for this vehicle.
        QCOMPARE(sums.labelByTag(1)->text, u"0,0"_s);     // January: none of its trips
        // Year: 41.5 + 30.0 = 71.5 km, and 210.50 + 150.0 = 360.50.
        QCOMPARE(sums.labelByTag(61)->text, u"71,5"_s);   // the year
        QCOMPARE(sums.labelByTag(65)->text, u"360,50"_s);

        // The company list now holds both company cars.
        QVERIFY(commands.printCars(CarsChoice::Company, sink));
        QCOMPARE(columnOf(sink.reports.last(), u"spz"), (QStringList{spz, odd}));
        QCOMPARE(prompts.texts(), QStringList());
    }

    // Printing reads the tables beside what the user looks at: the filter the user switched
    // on, the current records and the views stay exactly as they were, and the reports still
    // print every record they ask for, whatever the user's filter hides.
    void printingLeavesTheTablesAsTheyWere_data()
    {
        // `report` selects the command to run. `rows` is the row count of the first report, or −1
        // for a request that must fail.
        QTest::addColumn<QString>("report");
        QTest::addColumn<int>("rows");
        // All three `spz` trips of 2024 are included, even though the user's filter hides the trip
        // whose place starts with "Praha".
        QTest::newRow("logbook") << u"logbook"_s << 3;
        QTest::newRow("logbook by month") << u"months"_s << 1;
        QTest::newRow("logbook of all vehicles") << u"all"_s << 4;
        // The sums report has labels and no rows, so the count is 0.
        QTest::newRow("sums") << u"sums"_s << 0;
        // The user's filter shows only the private car, yet the company car still prints.
        QTest::newRow("company vehicles") << u"cars"_s << 1;
        QTest::newRow("fuel of a period") << u"fuel"_s << 2;
        // All three purchases appear, although the user's filter shows only the two Shell ones.
        QTest::newRow("all fuel") << u"all fuel"_s << 3;
        QTest::newRow("drivers") << u"drivers"_s << 1;
        // A failing period must leave the tables untouched too.
        QTest::newRow("a failure") << u"failure"_s << -1;
    }

    // Sets the user's filters and current records on all three tables and snapshots them. It spies
    // on their change signals, runs one command, then requires identical snapshots and no signal
    // at all. That rules out even a temporary change that was later undone.
    void printingLeavesTheTablesAsTheyWere()
    {
        QFETCH(QString, report);
        QFETCH(int, rows);
        PrintFixture f;
        f.addTrips(tripsOf2024());
        f.openFuel();
        {
            const BulkPosts bulk(f.data.Nakup);
            for (const auto& [day, place] : {std::pair{QDate(2024, 3, 2), u"Benzina Brno"_s},
                                             std::pair{QDate(2024, 3, 20), u"Shell Brno"_s},
                                             std::pair{QDate(2024, 5, 2), u"Shell Praha"_s}}) {
                addRow(f.data.Nakup, {{u"Datum", day},
                                      {u"Vozidlo", spz},
                                      {u"Misto", place},
                                      {u"Mnozstvi", 30.0},
                                      {u"Placeno", 1200.0}});
            }
        }
        // The user's own filters and current records.
        DataSet& tab = f.data.Tab;
        // Filters the trips to places starting with "Brno". That hides "Praha – Plzeň" but keeps 4
        // records, the 2023 trip included.
        tab.setFilter(u"Misto='Brno*'"_s);
        tab.setFiltered(true);
        // A non-default current record, so a print that moved the cursor would be noticed.
        tab.setRecNo(3);
        DataSet& cars = f.data.Cars;
        cars.setFilter(u"Vlastnictvi='Soukromé'"_s);
        cars.setFiltered(true);
        // Filters the cars to the private one only.
        cars.first();
        DataSet& fuel = f.data.Nakup;
        fuel.setFilter(u"Misto='Shell*'"_s);
        fuel.setFiltered(true);
        // The Shell filter keeps 2 purchases, and `last()` makes record 2 current.
        fuel.last();
        // The snapshots are taken after all user settings, so they capture exactly the state the
        // print must preserve.
        const TableState tripsBefore = TableState::of(tab);
        const TableState carsBefore = TableState::of(cars);
        const TableState fuelBefore = TableState::of(fuel);
        // These checks confirm the setup took effect before anything is printed.
        QCOMPARE(tripsBefore.recordCount, 4);
        QCOMPARE(tripsBefore.recNo, 3);
        QVERIFY(tripsBefore.currentId > 0);
        QCOMPARE(carsBefore.recordCount, 1);
        QCOMPARE(fuelBefore.recNo, 2);
        // Three signals on each of three tables make nine spies, all of which must stay at zero.
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (DataSet* table : {&tab, &cars, &fuel}) {
            spies.push_back(std::make_unique<QSignalSpy>(table, &DataSet::dataChanged));
            spies.push_back(std::make_unique<QSignalSpy>(table, &DataSet::afterFilterChange));
            spies.push_back(std::make_unique<QSignalSpy>(table, &DataSet::afterRecordsChange));
        }

        ScriptedPrompts prompts;
        RecordingSink sink;
        PrintCommands commands(f.data, prompts);
        bool printed = false;
        if (report == u"logbook") {
            printed = commands.printLogbook(oneCar(u"2024"_s), false, sink);
        } else if (report == u"months") {
            LogbookRequest request = oneCar(u"2024"_s);
            request.monthNew = true;
            request.noPrintNull = true;
            request.noPrivatPrint = true;
            // Month mode with preview and skipped empty months. The first report is January with
            // its one trip.
            printed = commands.printLogbook(request, true, sink);
        } else if (report == u"all") {
            LogbookRequest request = oneCar(u"2024"_s);
            request.oneCar = false;
            printed = commands.printLogbook(request, false, sink);
        } else if (report == u"sums") {
            printed = commands.printSums({true, spz, u"2024"_s}, sink);
        } else if (report == u"cars") {
            printed = commands.printCars(CarsChoice::Company, sink);
        } else if (report == u"fuel") {
            printed = commands.printFuel(true, u"1.3.2024"_s, u"31.3.2024"_s, sink);
        } else if (report == u"all fuel") {
            printed = commands.printFuel(false, {}, {}, sink);
        } else if (report == u"drivers") {
            printed = commands.printDrivers(sink);
        } else {
            // The "x" end date fails the period check, so nothing is printed.
            LogbookRequest request = oneCar(u"2024"_s);
            request.period = true;
            request.from = u"1.1.2024"_s;
            request.to = u"x"_s;
            printed = commands.printLogbook(request, false, sink);
        }
        // Success must match whether a row count was expected.
        QCOMPARE(printed, rows >= 0);
        if (rows >= 0) {
            QVERIFY(!sink.reports.isEmpty());
            // Only the first report is counted, which is the January one in month mode.
            QCOMPARE(sink.reports.first().rows.size(), rows);
        }

        // The filter, filtered flag, record count, current record and current id must all be as
        // before.
        QCOMPARE(TableState::of(tab), tripsBefore);
        QCOMPARE(TableState::of(cars), carsBefore);
        QCOMPARE(TableState::of(fuel), fuelBefore);
        // No data, filter or record-set change may have been signalled during printing.
        for (const auto& spy : spies)
            QCOMPARE(spy->count(), 0);
    }

private:
    // Holds the fixed clock for the duration of one test.
    std::unique_ptr<Clock::Fixed> m_fixed;
};

// Creates the application object needed by the tests and runs every private slot.
QTEST_MAIN(TestPrintCommands)
#include "tst_printcommands.moc"
