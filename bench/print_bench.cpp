// Benchmarks of the reports: paginating a one-vehicle year of trips, writing its PDF, and the
// whole command line (a fresh process that opens the files and writes the PDF).
//
// The logbook is generated once per trip count into a temporary directory, with realistic
// texts: a route of its own for one trip in three, some routes long enough to wrap.

#include "data/DataModule.h"
#include "data/FieldNames.h"
#include "data/StoreError.h"
#include "platform/Prompts.h"
#include "print/Pagination.h"
#include "print/PdfSink.h"
#include "print/PrintCommands.h"
#include "print/ReportLayouts.h"
#include "print/ReportSink.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>

using namespace Qt::StringLiterals;
using namespace trasovnik;

namespace {

// The one vehicle of every generated trip; the pagination query, the report request and the
// command line all select it, so all 1000 trips fall in the report.
const QString vehicle = u"1A2 3456"_s;
constexpr int year = 2025;

// Stops of the routes, picked by random index into this list.
const QStringList places{
    u"Brno"_s,    u"Praha"_s,  u"Černá Hora"_s, u"Boskovice"_s,       u"Žďár nad Sázavou"_s,
    u"Jihlava"_s, u"Třebíč"_s, u"Znojmo"_s,     u"Ústí nad Orlicí"_s, u"Olomouc"_s,
    u"Přerov"_s,  u"Zlín"_s,   u"Kroměříž"_s,   u"Vyškov"_s,          u"Blansko"_s,
    u"Tišnov"_s,  u"Kuřim"_s,  u"Hodonín"_s,    u"Břeclav"_s,         u"Mikulov"_s};

// A generated logbook and vehicle table in a temporary directory of its own, kept open through a
// DataModule.
class Logbook
{
public:
    explicit Logbook(int trips)
    {
        m_data = std::make_unique<DataModule>();
        DataModule& data = *m_data;
        data.Tab.setFileName(path(u"kniha.trs"_s));
        data.Tab.createEmpty();
        data.Cars.setFileName(path(u"tr_cars.db"_s));
        data.Cars.createEmpty();
        // A fixed seed, so every run generates the same routes, distances and amounts.
        std::mt19937 random(2025);
        data.Cars.append();
        data.Cars.field(u"SPZ").setAsString(vehicle);
        data.Cars.field(u"Typ").setAsString(u"Škoda Octavia"_s);
        data.Cars.post();
        data.Tab.beginBulk();
        for (int n = 0; n < trips; ++n) {
            // Trips 0, 3, 6 and so on get 2 to 8 stops (2 plus 0 to 6); every other trip gets two
            // stops.
            const int stops = n % 3 == 0 ? 2 + int(random() % 7) : 2;
            QStringList route;
            for (int s = 0; s < stops; ++s)
                route << places[qsizetype(random() % places.size())];
            data.Tab.append();
            // Spreads the trips evenly over the year by integer division: with 1000 trips, trip
            // 500 falls 182 days after 1 January and trip 999 falls 364 days after it, on 31
            // December.
            data.Tab.field(u"Datum").setAsDate(QDate(year, 1, 1).addDays(n * 365 / trips));
            data.Tab.field(u"Misto").setAsString(route.join(u" – "_s));
            data.Tab.field(u"Ucel").setAsString(u"Jednání u zákazníka č. %1"_s.arg(n % 40));
            // A distance from 10.0 to 409.9 km, in tenths.
            data.Tab.field(u"UjetoKm").setAsFloat(10.0 + double(random() % 4000) / 10.0);
            data.Tab.field(u"Sazba").setAsFloat(4.2);
            // An amount from 0.00 to 1999.99.
            data.Tab.field(u"CelkemKC").setAsFloat(double(random() % 200000) / 100.0);
            data.Tab.field(u"Vozidlo").setAsString(vehicle);
            data.Tab.field(u"Ridic").setAsString(u"Jiří Šťastný"_s);
            data.Tab.field(u"Poznamka").setAsString(u"pozn. %1"_s.arg(n));
            data.Tab.post();
        }
        data.Tab.endBulk();
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }
    DataModule& data() { return *m_data; }
    // For the command line, which must find the files free.
    void close() { m_data->closeAll(); }
    // Undoes close(), so the cached logbook is open again for any benchmark that runs after the
    // command line.
    void reopen()
    {
        m_data->Tab.open();
        m_data->Cars.open();
    }

private:
    // Declared before m_data, so it is destroyed after it: the DataModule lets go of its files
    // before the directory is removed.
    QTemporaryDir m_dir;
    std::unique_ptr<DataModule> m_data;
};

// Generates each trip count's logbook on first use only; the static map keeps every logbook and
// its directory until the process ends.
Logbook& logbookOf(int trips)
{
    static std::map<int, std::unique_ptr<Logbook>> made;
    auto& slot = made[trips];
    if (!slot)
        slot = std::make_unique<Logbook>(trips);
    return *slot;
}

LogbookRequest wholeYear()
{
    LogbookRequest request;
    request.car = vehicle;
    request.year = QString::number(year);
    return request;
}

// Answers every prompt with no, nothing or an empty value, so a report that asks the user anything
// gets a refusal instead of waiting.
class Silent : public Prompts
{
public:
    void message(const QString&) override {}
    bool question(const QString&) override { return false; }
    CheckedAnswer questionWithCheck(const QString&, bool) override { return {}; }
    void plainMessage(const QString&) override {}
    bool confirm(const QString&) override { return false; }
    bool confirmOkCancel(const QString&) override { return false; }
    std::optional<QString> input(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    QString openFileName(const FileRequest&) override { return {}; }
    QString saveFileName(const FileRequest&) override { return {}; }
    std::optional<QFont> chooseFont(const QFont&) override { return std::nullopt; }
    std::optional<QColor> chooseColor(const QColor&) override { return std::nullopt; }
    bool printerSetup() override { return false; }
};

void BM_PaginateYear(benchmark::State& state)
{
    Logbook& logbook = logbookOf(int(state.range(0)));
    DataSet& tab = logbook.data().Tab;
    // The selection runs once, before the loop, so only building the rows and paginating them is
    // timed.
    const DataSet::Rows found =
        tab.select(Query()
                       .equals(trip::Vozidlo, vehicle)
                       .within(trip::Datum, firstOfMonth(year, 1), lastOfMonth(year, 12)));
    const report::Layout layout = report::TRepOne();
    const report::FontMetrics metrics;
    qsizetype pages = 0;
    for (auto _ : state) {
        const QList<report::Row> rows = report::rowsOf(layout, ReportRecords(tab, found));
        pages = report::paginate(layout, rows, metrics).size();
        benchmark::DoNotOptimize(pages);
    }
    // The page count of the last iteration; each iteration paginates the same rows.
    state.counters["pages"] = double(pages);
}

void BM_RenderPdf(benchmark::State& state)
{
    Logbook& logbook = logbookOf(int(state.range(0)));
    Silent prompts;
    const QString out = logbook.path(u"rok.pdf"_s);
    qint64 bytes = 0;
    for (auto _ : state) {
        // The commands and the sink are made anew in every iteration, and each one writes to the
        // same file.
        PrintCommands commands(logbook.data(), prompts);
        PdfSink sink(out);
        // A failed report or a failed finish ends the benchmark with an error instead of timing
        // broken runs.
        if (!commands.printLogbook(wholeYear(), false, sink) || !sink.finish(nullptr)) {
            state.SkipWithError("the report failed");
            break;
        }
        // The size of the last PDF written.
        bytes = QFile(out).size();
    }
    state.counters["pdf_kB"] = double(bytes) / 1024.0;
}

// The user's whole path on the command line: a fresh process that opens the logbook and the
// vehicles read-only and writes the year's PDF.
void BM_CommandLine(benchmark::State& state)
{
    Logbook& logbook = logbookOf(int(state.range(0)));
    // Closed before the loop so the child process can open the files; reopened at the end.
    logbook.close();
    const QString out = logbook.path(u"cli.pdf"_s);
    for (auto _ : state) {
        QProcess process;
        // The child runs in the logbook's directory so that the relative name kniha.trs is found.
        process.setWorkingDirectory(QFileInfo(logbook.path(u"kniha.trs"_s)).absolutePath());
        process.start(QStringLiteral(TRASOVNIK_PROGRAM),
                      {u"--report"_s, u"logbook"_s, u"--logbook"_s, u"kniha.trs"_s, u"--vehicle"_s,
                       vehicle, u"--year"_s, QString::number(year), u"--pdf"_s, out,
                       u"--force"_s}); // each run replaces the PDF of the run before
        // A run that has not finished within 120 seconds, or that exits with a code other than 0,
        // fails the benchmark.
        if (!process.waitForFinished(120000) || process.exitCode() != 0) {
            // What the program said, so that a failing run names its cause.
            const QByteArray said = process.readAllStandardError().trimmed();
            state.SkipWithError(("the command line failed: " + said).constData());
            break;
        }
    }
    logbook.reopen();
}

} // namespace

BENCHMARK(BM_PaginateYear)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderPdf)->Arg(1000)->Unit(benchmark::kMillisecond);
// The work runs in the child process, so wall time decides the iterations; this process's CPU time
// barely grows while it waits.
BENCHMARK(BM_CommandLine)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    // Fonts need a GUI application; the offscreen platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Made after the platform variable is set, so that it takes the offscreen platform.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Ends with 1 on arguments that the benchmark library does not know.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
