// Every printed layout against the text expected of it: each report is made as a PDF from a
// small fixed logbook, turned into text with pdftotext -layout and compared page by page with
// the files in tests/print/golden. A change of a layout fails here with a readable diff.
// TRASOVNIK_UPDATE_GOLDEN=1 writes the files instead (see golden/README.md).

#include "data/DataModule.h"
#include "data/History.h"
#include "platform/Clock.h"
#include "platform/ScriptedPrompts.h"
#include "print/PdfSink.h"
#include "print/PrintCommands.h"
#include "print/TaxLogbook.h"
#include "support/TableRows.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using namespace trasovnik;
using namespace testsupport;

using MakeReport = std::function<bool(PrintCommands&, ReportSink&)>;
// Registers MakeReport with Qt's meta-type system, which QTest::addColumn and QFETCH need before a
// std::function can travel through the data table of layouts.
Q_DECLARE_METATYPE(MakeReport)

namespace {

// Plates of the two vehicles. The trips and fuel purchases name their vehicle by this same string,
// so the text must match in every row that uses it.
const QString carA = u"1A2 3456"_s;
const QString carB = u"7B8 9012"_s;
// The two drivers' names, with Czech letters. The vehicles and the trips refer to a driver by this
// exact text.
const QString jiri = u"Jiří Šťastný"_s;
const QString zofie = u"Žofie Dvořáková"_s;

// Firm details for the tax-office logbooks. Like the rest of the data they hold a quote and a
// semicolon, so those layouts print such characters too.
FirmDetails firm()
{
    return {u"Stavby \"Dvořák\"; s.r.o."_s, u"27182818"_s, u"Údolní 5, 602 00 Brno"_s};
}

bool updating()
{
    // qEnvironmentVariableIntValue gives 0 when the variable is unset or not a number, so only a
    // value that reads as 1 turns on writing.
    return qEnvironmentVariableIntValue("TRASOVNIK_UPDATE_GOLDEN") == 1;
}

// The text pdftotext finds in a PDF, one entry per page. Blanks at the ends of lines and
// empty lines at the end of a page are dropped, so that the expected files hold no invisible
// differences; every page ends with one line break.
std::optional<QStringList> pdfPages(const QString& pdf, QString* error)
{
    // UTF-8 output keeps the Czech letters intact, and "-" as the output file sends the text to
    // standard output, which is read below.
    QProcess process;
    process.start(QStringLiteral(TRASOVNIK_PDFTOTEXT),
                  {u"-enc"_s, u"UTF-8"_s, u"-layout"_s, pdf, u"-"_s});
    // A process that fails to start, runs past 60 seconds, crashes or exits with a non-zero code
    // ends here with Qt's error string and whatever pdftotext wrote to standard error.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        *error = u"pdftotext failed: "_s + process.errorString() + u" "_s +
                 QString::fromLocal8Bit(process.readAllStandardError());
        return std::nullopt;
    }
    // For a two-page PDF, the output "A\fB\f" splits into "A", "B" and an empty piece, and the
    // next step drops that last piece. Empty output gives one empty piece, which is dropped too,
    // leaving no pages.
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(u'\f');
    // pdftotext ends every page with a form feed, the last one too.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    // Static, so the pattern is compiled once for all reports. MultilineOption makes $ match
    // before every line break, so blanks are cut from the end of each line, not only from the last
    // one.
    static const QRegularExpression trailingBlanks(u"[ \\t]+$"_s,
                                                   QRegularExpression::MultilineOption);
    for (QString& page : pages) {
        page.remove(trailingBlanks);
        // Any number of final line breaks is cut and exactly one put back, so "x\n\n\n" and "x"
        // both become "x\n". A page holding nothing but blanks becomes a single "\n".
        while (page.endsWith(u'\n'))
            page.chop(1);
        page += u'\n';
    }
    return pages;
}

QString goldenDir()
{
    // The folder comes from a compile-time macro; golden files are read from it and, when
    // updating, written into it.
    return QStringLiteral(TRASOVNIK_GOLDEN_DIR);
}

QString pageFile(const QString& golden, qsizetype page)
{
    // Pages are counted from zero in the code and from one in file names: golden "drivers" with
    // page 0 gives "drivers.page1.txt".
    return u"%1.page%2.txt"_s.arg(golden).arg(page + 1);
}

// The expected pages of a report present in the folder, in page order.
QStringList expectedPageFiles(const QString& golden)
{
    QStringList files;
    // Counts up from the first page and stops at the first number with no file, so a gap hides
    // every later page. The names are returned without the folder.
    for (qsizetype page = 0; QFile::exists(QDir(goldenDir()).filePath(pageFile(golden, page)));
         ++page)
        files << pageFile(golden, page);
    return files;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // An unreadable file yields empty bytes. A printed page always ends with a line break and so
    // is never empty, which means a missing golden shows up as a difference rather than a match.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // True only when the file opens, every byte is written and the flush succeeds; a short write
    // counts as a failure.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size() && file.flush();
}

// A unified diff of the expected page against the printed one, for the test log.
QString unifiedDiff(const QString& expectedPath, const QByteArray& actual, const QString& label,
                    const QTemporaryDir& scratch)
{
    // diff compares files, so the printed page is first written into the scratch folder of the
    // calling test.
    const QString actualPath = scratch.filePath(u"actual.txt"_s);
    writeAll(actualPath, actual);
    const QString diff = QStandardPaths::findExecutable(u"diff"_s);
    if (diff.isEmpty())
        return u"(diff is not installed; the page as printed:)\n"_s + QString::fromUtf8(actual);
    QProcess process;
    // The two --label options replace the file paths in the diff header, so the log shows
    // golden/<name> and printed/<name> instead of the temporary path.
    process.start(diff, {u"-u"_s, u"--label"_s, u"golden/"_s + label, u"--label"_s,
                         u"printed/"_s + label, expectedPath, actualPath});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The logbook, the vehicles, the drivers and the fuel purchases the reports are made from:
// two vehicles, two drivers, 32 trips from January to March 2025 with one private trip, and
// texts with Czech letters, semicolons and quotes in them. The logbook's history is written at
// a fixed moment (in UTC, whatever the time zone) by a fixed user, so that the head of its
// chain, printed in the logbooks' footer, is the same on every run.
class GoldenData
{
public:
    // The tables get their files and are opened before any row is added. The clock and the user
    // are locals, so they last until the constructor returns and span every row added below.
    GoldenData()
    {
        const Clock::Fixed written(QDateTime(QDate(2025, 4, 1), QTime(8, 0), Qt::UTC));
        const history::FixedUser user(u"ucetni"_s);
        open(data.Tab, u"kniha.trs");
        open(data.Cars, u"tr_cars.db");
        open(data.Ridici, u"ridici.db");
        open(data.Nakup, u"nakupy.phm");
        // Held until the constructor ends, so it covers all four add steps over the four tables.
        const BulkPosts bulk({&data.Tab, &data.Cars, &data.Ridici, &data.Nakup});
        addCars();
        addDrivers();
        addTrips();
        addPurchases();
    }

    // Declared before data, so it is constructed first, which open needs for its paths. It is also
    // destroyed after data, so the tables go away while their files still exist.
    QTemporaryDir dir;
    DataModule data;

private:
    // The file name must be set before createEmpty. open is called only when createEmpty has not
    // already left the table active.
    void open(DataSet& table, QStringView name)
    {
        table.setFileName(dir.filePath(name.toString()));
        table.createEmpty();
        if (!table.isActive())
            table.open();
    }

    void addCars()
    {
        // The odometer 45210.5 here and 120400.0 in the second vehicle are also the starting
        // values of odometerA and odometerB in addTrips, so the readings continue from the
        // vehicles' own.
        addRow(data.Cars, {{u"Vozidlo", u"Služební Octavia"_s},
                           {u"Typ", u"Škoda Octavia"_s},
                           {u"SPZ", carA},
                           {u"CisloMotoru", u"CZC 104 527"_s},
                           {u"Vlastnictvi", u"Firemní"_s},
                           {u"Ridic", jiri},
                           {u"Palivo", u"Natural 95"_s},
                           {u"ObsahValcu", 1498.0},
                           {u"Kategorie", u"Osobní"_s},
                           {u"Spotreba", 6.2},
                           {u"Tachometr", 45210.5}});
        addRow(data.Cars, {{u"Vozidlo", u"Tatra \"Veterán\""_s},
                           {u"Typ", u"Tatra 613"_s},
                           {u"SPZ", carB},
                           {u"CisloMotoru", u"T613; 0042"_s},
                           {u"Vlastnictvi", u"Soukromé"_s},
                           {u"Ridic", zofie},
                           {u"Palivo", u"Nafta"_s},
                           {u"ObsahValcu", 3495.0},
                           {u"Kategorie", u"Osobní"_s},
                           {u"Spotreba", 13.5},
                           {u"Tachometr", 120400.0}});
    }

    void addDrivers()
    {
        addRow(data.Ridici, {{u"JmenoPrijmeni", jiri},
                             {u"Ulice", u"Údolní 5"_s},
                             {u"Misto", u"Brno"_s},
                             {u"Poznamka", u"ř. p. sk. B; C"_s}});
        addRow(data.Ridici, {{u"JmenoPrijmeni", zofie},
                             {u"Ulice", u"Náměstí „Míru“ 12"_s},
                             {u"Misto", u"Žďár nad Sázavou"_s},
                             {u"Poznamka", u"\"externí\""_s}});
    }

    // Builds 32 trips from a few rules on the trip number n. The route, purpose, vehicle, driver
    // and extra amounts all follow n, so the rows are mixed without random data.
    void addTrips()
    {
        struct Route
        {
            QString places;
            double km;
        };
        // Six routes taken in turn by n % 6; they include separators, quotes, a semicolon and one
        // route with many stops.
        const QList<Route> routes{
            {u"Brno – Praha"_s, 205.0},
            {u"Brno – Žďár nad Sázavou – Jihlava"_s, 118.5},
            {u"Olomouc; Přerov"_s, 24.3},
            {u"Brno – Černá Hora – Boskovice – Letovice – Svitavy – Litomyšl – Vysoké Mýto – "
             u"Choceň – Ústí nad Orlicí"_s,
             142.0},
            {u"Praha – „Letiště Václava Havla“"_s, 17.2},
            {u"Brno – Znojmo – Mikulov – Břeclav"_s, 131.6},
        };
        const QStringList purposes{u"Obchodní jednání"_s, u"Servis u zákazníka"_s,
                                   u"Jednání s firmou \"Kovo\""_s, u"Školení; BOZP"_s,
                                   u"Nákup materiálu"_s};
        double odometerA = 45210.5;
        double odometerB = 120400.0;
        // The count of 32 is checked by initTestCase; changing it changes every golden logbook.
        for (int n = 0; n < 32; ++n) {
            // n * 5 / 2 is integer division, so trips fall every two or three days. n = 0 gives 3
            // January, n = 1 gives 5 January, and n = 31 (77 days) gives 21 March, the last trip.
            const QDate date = QDate(2025, 1, 3).addDays(n * 5 / 2);
            // Every third trip (n = 2, 5, …, 29) uses the second vehicle: 10 trips, with 22 on the
            // first.
            const bool onA = n % 3 != 2;
            const Route& route = routes[n % routes.size()];
            // Only trip 12, on 2 February with the first vehicle, is private; its rate and every
            // amount below are zero.
            const bool privateTrip = n == 12;
            const double rate = privateTrip ? 0.0 : onA ? 5.8 : 6.1;
            // The fare is rounded to whole hundredths. For n = 1, 118.5 km × 5.8 gives 687.3, and
            // for n = 2, 24.3 × 6.1 gives 148.23.
            const double fare = qRound64(route.km * rate * 100.0) / 100.0;
            const double meal = n % 4 == 1 ? 140.0 : 0.0;
            const double other = n % 5 == 0 ? 60.0 : 0.0;
            // A reference, so adding the distance moves the chosen vehicle's own running total.
            // Each row stores the reading after its trip: the first trip gives 45210.5 + 205 =
            // 45415.5.
            double& odometer = onA ? odometerA : odometerB;
            odometer += route.km;
            // The total is fare plus meal plus other: for n = 0, 1189 + 0 + 60 = 1249. Notes
            // appear on n = 3, 10, 17, 24 and 31, a trailer only on n = 7, and the second driver
            // on every n with n % 4 == 3.
            addRow(data.Tab,
                   {{u"Datum", date},
                    {u"Odjezd", QTime(7, 0).addSecs(60 * 15 * (n % 8))},
                    {u"Prijezd", QTime(16, 30).addSecs(60 * 10 * (n % 6))},
                    {u"Misto", route.places},
                    {u"Ucel", privateTrip ? u"Soukromá jízda"_s : purposes[n % purposes.size()]},
                    {u"Soukrome", privateTrip},
                    {u"UjetoKm", route.km},
                    {u"Sazba", rate},
                    {u"Jizdne", privateTrip ? 0.0 : fare},
                    {u"Stravne", privateTrip ? 0.0 : meal},
                    {u"Ostatni", privateTrip ? 0.0 : other},
                    {u"Poznamka", n % 7 == 3 ? u"Parkovné; dálniční \"známka\""_s : QString()},
                    {u"CelkemKC", privateTrip ? 0.0 : fare + meal + other},
                    {u"Prives", n == 7},
                    {u"PrivesCZ", n == 7 ? u"Ano"_s : u"Ne"_s},
                    {u"Ridic", n % 4 == 3 ? zofie : jiri},
                    {u"Vozidlo", onA ? carA : carB},
                    {u"Tachometr", odometer}});
        }
    }

    void addPurchases()
    {
        struct Purchase
        {
            QDate date;
            QTime time;
            QString car;
            QString place;
            double price;
            double litres;
        };
        // Five purchases, three for the first vehicle and two for the second. Only the 14 January
        // one falls outside the February–March period of the fuel report.
        const QList<Purchase> purchases{
            {QDate(2025, 1, 14), QTime(7, 5), carA, u"Benzina Černá Hora"_s, 37.9, 41.5},
            {QDate(2025, 2, 3), QTime(17, 45), carB, u"Shell; Brno-Královo Pole"_s, 36.4, 58.0},
            {QDate(2025, 2, 21), QTime(12, 0), carA, u"Čerpací stanice „U Lípy“"_s, 38.5, 39.2},
            {QDate(2025, 3, 10), QTime(6, 40), carA, u"OMV \"Dálnice D1\", Velké Meziříčí"_s, 39.9,
             44.0},
            {QDate(2025, 3, 28), QTime(19, 15), carB, u"Orlen Žďár nad Sázavou"_s, 35.8, 61.3},
        };
        for (const Purchase& p : purchases) {
            // The amount paid is price times litres, rounded to hundredths: 37.9 × 41.5 gives
            // 1572.85.
            addRow(data.Nakup, {{u"Datum", p.date},
                                {u"Vozidlo", p.car},
                                {u"Misto", p.place},
                                {u"Cas", p.time},
                                {u"Cena/l", p.price},
                                {u"Mnozstvi", p.litres},
                                {u"Placeno", qRound64(p.price * p.litres * 100.0) / 100.0}});
        }
    }
};

} // namespace

class TestGoldenReports : public QObject
{
    Q_OBJECT

private slots:
    // The fixed "today" is created before the fixture and stays for the whole run, until
    // cleanupTestCase.
    void initTestCase()
    {
        // "Today" must not reach a report; a day in another year than the logbook's shows it.
        m_clock = std::make_unique<Clock::Fixed>(QDateTime(QDate(2026, 6, 15), QTime(10, 30)));
        m_fixture = std::make_unique<GoldenData>();
        QVERIFY(m_fixture->dir.isValid());
        QVERIFY(QDir(goldenDir()).exists());
        // These two checks confirm the fixture came out as built before any layout is compared:
        // all 32 trips were stored, and the history head printed in the footers has its expected
        // length.
        QCOMPARE(m_fixture->data.Tab.recordCount(), 32);
        // The logbooks print the head of its history.
        QCOMPARE(m_fixture->data.Tab.historyHead().size(), 64);
    }

    void cleanupTestCase()
    {
        // Released in the reverse order of creation: the data goes first, while the fixed clock
        // still exists.
        m_fixture.reset();
        m_clock.reset();
    }

    void layouts_data()
    {
        // Each row pairs the base name of its golden files with a lambda that prints one report
        // into the given sink and returns whether it was made.
        QTest::addColumn<QString>("golden");
        QTest::addColumn<MakeReport>("make");

        QTest::newRow("logbook of one vehicle")
            << u"logbook-one-vehicle"_s << MakeReport([](PrintCommands& c, ReportSink& sink) {
                   LogbookRequest request;
                   request.car = carA;
                   request.year = u"2025"_s;
                   request.withTitle = true;
                   request.title = u"Služební jízdy"_s;
                   return c.printLogbook(request, false, sink);
               });
        // The second vehicle has 10 trips, all in this year. The row sets monthNew, noPrintNull
        // and printTach, which the first row leaves at their defaults.
        QTest::newRow("logbook of one vehicle by months, odometer")
            << u"logbook-one-vehicle-by-months"_s
            << MakeReport([](PrintCommands& c, ReportSink& sink) {
                   LogbookRequest request;
                   request.car = carB;
                   request.year = u"2025"_s;
                   request.monthNew = true;
                   request.noPrintNull = true;
                   request.printTach = true;
                   return c.printLogbook(request, false, sink);
               });
        QTest::newRow("logbook of all vehicles")
            << u"logbook-all-vehicles"_s << MakeReport([](PrintCommands& c, ReportSink& sink) {
                   LogbookRequest request;
                   request.oneCar = false;
                   request.year = u"2025"_s;
                   return c.printLogbook(request, false, sink);
               });
        // 1 to 28 February holds trips 12 to 22, eleven in all, the private trip 12 among them.
        QTest::newRow("logbook of all vehicles, a period without private trips")
            << u"logbook-all-vehicles-period"_s
            << MakeReport([](PrintCommands& c, ReportSink& sink) {
                   LogbookRequest request;
                   request.oneCar = false;
                   request.noPrivatPrint = true;
                   request.period = true;
                   request.from = u"1.2.2025"_s;
                   request.to = u"28.2.2025"_s;
                   return c.printLogbook(request, false, sink);
               });
        QTest::newRow("yearly sums of one vehicle")
            << u"sums-one-vehicle"_s << MakeReport([](PrintCommands& c, ReportSink& sink) {
                   // The three values fill the request in the order of its members; the second row
                   // passes false and an empty vehicle.
                   return c.printSums({true, carA, u"2025"_s}, sink);
               });
        QTest::newRow("yearly sums of all vehicles")
            << u"sums-all-vehicles"_s << MakeReport([](PrintCommands& c, ReportSink& sink) {
                   return c.printSums({false, {}, u"2025"_s}, sink);
               });
        QTest::newRow("vehicles") << u"vehicles"_s
                                  << MakeReport([](PrintCommands& c, ReportSink& sink) {
                                         return c.printCars(CarsChoice::All, sink);
                                     });
        // The period holds four of the five purchases.
        QTest::newRow("fuel purchases of a period")
            << u"fuel-purchases"_s << MakeReport([](PrintCommands& c, ReportSink& sink) {
                   return c.printFuel(true, u"1.2.2025"_s, u"31.3.2025"_s, sink);
               });
        QTest::newRow("drivers") << u"drivers"_s
                                 << MakeReport([](PrintCommands& c, ReportSink& sink) {
                                        return c.printDrivers(sink);
                                    });
        QTest::newRow("tax-office logbook of one vehicle")
            << u"tax-logbook-one-vehicle"_s << MakeReport([](PrintCommands& c, ReportSink& sink) {
                   TaxLogbookRequest request;
                   request.car = carA;
                   request.year = u"2025"_s;
                   request.firm = firm();
                   return c.printTaxLogbook(request, sink);
               });
        // 1 February to 31 March holds trips 12 to 31, twenty in all, across both vehicles.
        QTest::newRow("tax-office logbook of all vehicles, a period")
            << u"tax-logbook-all-vehicles-period"_s
            << MakeReport([](PrintCommands& c, ReportSink& sink) {
                   TaxLogbookRequest request;
                   request.period = true;
                   request.from = u"1.2.2025"_s;
                   request.to = u"31.3.2025"_s;
                   request.firm = firm();
                   return c.printTaxLogbook(request, sink);
               });
    }

    void layouts()
    {
        QFETCH(QString, golden);
        QFETCH(MakeReport, make);

        QString error;
        // Each call prints into a fresh PDF of its own, so a failed report leaves nothing behind
        // for the next row.
        const std::optional<QStringList> pages = printed(make, &error);
        QVERIFY2(pages, qPrintable(error));
        QVERIFY(!pages->isEmpty());

        const QDir dir(goldenDir());
        // In update mode, the old page files are removed first so that a report which shrank
        // leaves no stale last pages. The new pages are then written and the row ends without
        // comparing anything.
        if (updating()) {
            for (const QString& stale : expectedPageFiles(golden))
                QVERIFY(QFile::remove(dir.filePath(stale)));
            for (qsizetype page = 0; page < pages->size(); ++page) {
                const QString path = dir.filePath(pageFile(golden, page));
                QVERIFY2(writeAll(path, (*pages)[page].toUtf8()), qPrintable(path));
            }
            qInfo("%s: wrote %d page(s) into %s", qPrintable(golden), int(pages->size()),
                  qPrintable(QDir::toNativeSeparators(dir.path())));
            return;
        }

        // Without any expected page the row fails and says how to create the files, instead of
        // passing with nothing to compare.
        const QStringList expected = expectedPageFiles(golden);
        QVERIFY2(
            !expected.isEmpty(),
            qPrintable(u"No expected text %1 in %2; make it with TRASOVNIK_UPDATE_GOLDEN=1."_s.arg(
                pageFile(golden, 0), dir.path())));
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        QStringList differences;
        // Runs to the larger of the two page counts, so an extra page and a missing page are each
        // reported, and pages present on both sides are compared byte for byte.
        for (qsizetype page = 0; page < std::max(expected.size(), pages->size()); ++page) {
            const QString name = pageFile(golden, page);
            const QString path = dir.filePath(name);
            // Past the end of the printed pages, actual stays empty; it is used only in the branch
            // that first checks the page was printed.
            const QByteArray actual = page < pages->size() ? (*pages)[page].toUtf8() : QByteArray();
            if (page >= expected.size()) {
                differences << u"Page %1 is printed but not expected:\n"_s.arg(page + 1) +
                                   QString::fromUtf8(actual);
            } else if (page >= pages->size()) {
                differences << u"Page %1 is expected (%2) but not printed."_s.arg(page + 1).arg(
                    name);
            } else if (readAll(path) != actual) {
                // Only pages that differ get a diff; equal pages add nothing.
                differences << unifiedDiff(path, actual, name, scratch);
            }
        }
        // All differences are gathered before failing, so one run shows every changed page of the
        // report, not just the first.
        if (differences.isEmpty())
            return;
        // Whole, in the log: a failure message of QtTest would cut a long diff short.
        for (const QString& difference : differences)
            qInfo().noquote() << u"\n"_s + difference;
        // The message gives both page counts, which tells apart a changed page from a page added
        // or lost.
        QFAIL(qPrintable(
            u"The printed text of %1 differs from tests/print/golden (%2 pages "
            "expected, %3 printed; the diff is above). If the change is meant, run "
            "the test with TRASOVNIK_UPDATE_GOLDEN=1, read the diff and commit it."_s.arg(golden)
                .arg(expected.size())
                .arg(pages->size())));
    }

    // The goldens hold only when a report comes out the same every time: no date, time or
    // path of the run may reach the text.
    void sameTextEachTime()
    {
        // The same all-vehicles logbook as in layouts, printed twice into two separate PDFs.
        const MakeReport make = [](PrintCommands& c, ReportSink& sink) {
            LogbookRequest request;
            request.oneCar = false;
            request.year = u"2025"_s;
            return c.printLogbook(request, false, sink);
        };
        QString error;
        const std::optional<QStringList> first = printed(make, &error);
        QVERIFY2(first, qPrintable(error));
        const std::optional<QStringList> second = printed(make, &error);
        QVERIFY2(second, qPrintable(error));
        // Joining with form feeds makes the comparison cover the number and order of pages as well
        // as their text.
        QCOMPARE(first->join(u'\f').toUtf8(), second->join(u'\f').toUtf8());
        // Neither the fixture's temporary path nor the year of the fixed "today" may appear. That
        // year differs from the logbook's 2025, so any 2026 in the text can only come from the
        // clock.
        QVERIFY(!first->join(u'\f').contains(m_fixture->dir.path()));
        QVERIFY(!first->join(u'\f').contains(u"2026"_s));
    }

private:
    // The report as a PDF of its own, read back as text, page by page.
    std::optional<QStringList> printed(const MakeReport& make, QString* error)
    {
        // The folder and the PDF in it are removed when this function returns, after pdfPages has
        // read the text.
        QTemporaryDir out;
        if (!out.isValid()) {
            *error = u"no temporary folder"_s;
            return std::nullopt;
        }
        const QString pdf = out.filePath(u"report.pdf"_s);
        ScriptedPrompts prompts;
        // A new PrintCommands per report, over the shared fixture data, with its own prompts
        // object, so messages from one report never show up in another.
        PrintCommands commands(m_fixture->data, prompts);
        PdfSink sink(pdf);
        // A report that was not made fails with whatever messages it showed, joined by " | ".
        if (!make(commands, sink)) {
            *error = u"the report was not made: "_s + prompts.texts().join(u" | "_s);
            return std::nullopt;
        }
        // Even a report that was made fails here if it showed any message.
        if (!prompts.texts().isEmpty()) {
            *error = u"the report showed messages: "_s + prompts.texts().join(u" | "_s);
            return std::nullopt;
        }
        // The sink is finished before pdftotext runs; only then is the PDF read.
        if (!sink.finish(error))
            return std::nullopt;
        return pdfPages(pdf, error);
    }

    // Keeps "today" fixed from initTestCase to cleanupTestCase.
    std::unique_ptr<Clock::Fixed> m_clock;
    // The data every report is printed from, built once in initTestCase and shared by all rows.
    std::unique_ptr<GoldenData> m_fixture;
};

QTEST_MAIN(TestGoldenReports)
#include "tst_goldenreports.moc"
