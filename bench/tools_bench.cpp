// The logbook tools on large logbooks: a year's statistics, an odometer run, a range delete,
// and the month filter they are measured against.

#include "data/DataSet.h"
#include "data/FieldNames.h"
#include "data/LogbookFile.h"
#include "data/OdometerRun.h"
#include "data/RangeDelete.h"
#include "data/StoreError.h"
#include "data/TripRecord.h"
#include "data/YearStatistics.h"
#include "platform/Prompts.h"

#include <QDate>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <vector>

using namespace Qt::StringLiterals;
using trasovnik::DataSet;

namespace {

// Prompts that answer nothing: the runs only show messages.
class SilentPrompts : public trasovnik::Prompts
{
public:
    void message(const QString&) override {}
    // Every yes/no question and confirmation is accepted, while text input, file, font and colour
    // choices come back empty and printer setup reports no printer.
    bool question(const QString&) override { return true; }
    trasovnik::CheckedAnswer questionWithCheck(const QString&, bool) override
    {
        return {true, true};
    }
    void plainMessage(const QString&) override {}
    bool confirm(const QString&) override { return true; }
    bool confirmOkCancel(const QString&) override { return true; }
    std::optional<QString> input(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    QString openFileName(const trasovnik::FileRequest&) override { return {}; }
    QString saveFileName(const trasovnik::FileRequest&) override { return {}; }
    std::optional<QFont> chooseFont(const QFont&) override { return std::nullopt; }
    std::optional<QColor> chooseColor(const QColor&) override { return std::nullopt; }
    bool printerSetup() override { return false; }
};

// A function-local static, so the directory is made on the first call and shared by every
// benchmark's files until the program ends.
QTemporaryDir& workDir()
{
    static QTemporaryDir dir;
    return dir;
}

// The eight registration plates the trips are spread over; the single-vehicle runs use only the
// first.
const QStringList vehicles = {u"1AB 2345"_s, u"2BC 3456"_s, u"3CD 4567"_s, u"4DE 5678"_s,
                              u"5EF 6789"_s, u"6FG 7890"_s, u"7GH 8901"_s, u"8HI 9012"_s};

// Routes of many different texts, as a real logbook has them.
QString route(std::mt19937& rng)
{
    static const QStringList towns = {
        u"Praha"_s,  u"Brno"_s,  u"Ostrava"_s, u"Plzeň"_s,   u"Liberec"_s, u"Olomouc"_s, u"Zlín"_s,
        u"Kladno"_s, u"Most"_s,  u"Opava"_s,   u"Jihlava"_s, u"Tábor"_s,   u"Kolín"_s,   u"Písek"_s,
        u"Cheb"_s,   u"Děčín"_s, u"Třebíč"_s,  u"Přerov"_s,  u"Teplice"_s, u"Chomutov"_s};
    // Picks from the twenty towns above; the three stops are drawn independently, so one town may
    // repeat within a route.
    std::uniform_int_distribution<int> town(0, int(towns.size()) - 1);
    return towns[town(rng)] + u" - "_s + towns[town(rng)] + u" - "_s + towns[town(rng)];
}

void create(DataSet& tab, const QString& path)
{
    trasovnik::trip::configureLogbook(tab);
    // Any outcome other than Done becomes a StoreError, which guarded turns into a skipped
    // benchmark instead of a crash.
    const auto outcome = trasovnik::logbook::create(tab, path, [](const QString&) { return true; });
    if (outcome.kind != trasovnik::LogbookOutcome::Kind::Done)
        throw trasovnik::StoreError(u"Trasovník nelze vytvořit."_s);
}

// Appends n trips from `first` on, spread over `days` days, in one transaction.
void addTrips(DataSet& tab, int n, QDate first, int span, bool oneVehicle, std::mt19937& rng)
{
    // Offsets run from 0 to span - 1, so span must be at least 1; a span of 365 from 2030-01-01
    // keeps every trip inside 2030.
    std::uniform_int_distribution<int> day(0, span - 1);
    std::uniform_int_distribution<int> car(0, int(vehicles.size()) - 1);
    std::uniform_real_distribution<double> km(1.0, 400.0);
    // Written day by day, as a logbook is kept (and as the store benchmark's logbooks are).
    std::vector<int> days(std::size_t(n), 0);
    for (int& d : days)
        d = day(rng);
    // Sorting the random offsets makes the dates non-decreasing in the order the trips are
    // appended.
    std::sort(days.begin(), days.end());
    // Every append and post below falls between beginBulk and endBulk.
    tab.beginBulk();
    for (int i = 0; i < n; ++i) {
        tab.append();
        tab.field(u"Datum").setAsDate(first.addDays(days[std::size_t(i)]));
        tab.field(u"Misto").setAsString(route(rng));
        tab.field(u"Vozidlo").setAsString(oneVehicle ? vehicles.first() : vehicles[car(rng)]);
        // Rounded to one decimal: 123.46 becomes 1234.6, rounds to 1235 and ends as 123.5.
        const double distance = std::round(km(rng) * 10.0) / 10.0;
        tab.field(u"UjetoKm").setAsFloat(distance);
        // The fare is 4.2 per km and the total adds a flat 80, so 123.5 km gives 518.7 and 598.7.
        tab.field(u"Jizdne").setAsFloat(distance * 4.2);
        tab.field(u"CelkemKC").setAsFloat(distance * 4.2 + 80.0);
        // Trips 0, 9, 18 and so on are private; trips 0, 23, 46 and so on have a trailer.
        tab.field(u"Soukrome").setAsBoolean(i % 9 == 0);
        tab.field(u"Prives").setAsBoolean(i % 23 == 0);
        tab.post();
    }
    tab.endBulk();
}

// A logbook of n trips of eight vehicles over ten years, 2016 to 2025, made on first use.
QString logbook(int n)
{
    // Caches one file per size, so repeated runs with the same n reuse the logbook without
    // rebuilding it.
    static std::map<int, QString> files;
    if (auto it = files.find(n); it != files.end())
        return it->second;
    const QString path = workDir().filePath(u"kniha%1.trs"_s.arg(n));
    // The seed depends on n, so each size always yields the same trips.
    std::mt19937 rng(4242u + unsigned(n));
    DataSet tab(u"Tab"_s);
    create(tab, path);
    // daysTo gives the distance from the first to the last day, and adding one makes 2025-12-31 a
    // possible date.
    addTrips(tab, n, QDate(2016, 1, 1), int(QDate(2016, 1, 1).daysTo(QDate(2025, 12, 31))) + 1,
             false, rng);
    // Closed here so each benchmark reopens the file through its own DataSet.
    tab.close();
    files.emplace(n, path);
    return path;
}

void open(DataSet& tab, const QString& path)
{
    trasovnik::trip::configureLogbook(tab);
    tab.setFileName(path);
    tab.open();
}

// Only StoreError is caught and reported through SkipWithError; any other exception propagates out
// of the benchmark.
template <typename Body> void guarded(benchmark::State& state, Body body)
{
    try {
        body();
    } catch (const trasovnik::StoreError& error) {
        state.SkipWithError(error.what());
    }
}

// The yardstick: one month's trips selected and their distances added, as the statistics
// read each month.
void BM_MonthQuery(benchmark::State& state)
{
    guarded(state, [&] {
        DataSet tab(u"Tab"_s);
        open(tab, logbook(int(state.range(0))));
        // Holds a single field index; forEachNumbers hands back values in the same order, so
        // values[0] is the distance.
        const std::array<int, 1> km{tab.fieldIndex(trasovnik::trip::UjetoKm)};
        std::int64_t i = 0, rows = 0;
        for (auto _ : state) {
            // Cycles through 120 months: month 0 is January 2016 and month 119 gives y = 2025, m =
            // 12.
            const int month = int(i % 120);
            ++i;
            const int y = 2016 + month / 12, m = month % 12 + 1;
            const DataSet::Rows found = tab.select(
                trasovnik::Query().within(trasovnik::trip::Datum, trasovnik::firstOfMonth(y, m),
                                          trasovnik::lastOfMonth(y, m)));
            double sum = 0.0;
            tab.forEachNumbers(found, km,
                               [&](int, const std::array<double, 1>& values) { sum += values[0]; });
            rows += found.size();
            benchmark::DoNotOptimize(sum);
        }
        // Average rows found per timed query; the max keeps the division defined if the loop never
        // ran.
        state.counters["rows_per_month"] = double(rows) / double(std::max<std::int64_t>(i, 1));
    });
}

// A year's statistics of all eight vehicles, the current trip kept.
void BM_Statistics(benchmark::State& state)
{
    guarded(state, [&] {
        DataSet tab(u"Tab"_s);
        open(tab, logbook(int(state.range(0))));
        // Moves the current record to the middle, so the statistics run starts from a position
        // that is not the first or the last trip.
        tab.setRecNo(tab.recordCount() / 2);
        trasovnik::VehicleChoice choice;
        for (const QString& spz : vehicles)
            choice.add(spz, true);
        std::int64_t i = 0;
        for (auto _ : state) {
            const auto statistics =
                trasovnik::computeYearStatistics(tab, nullptr, 2016 + int(i++ % 10), choice);
            benchmark::DoNotOptimize(statistics);
        }
    });
}

// A forward run over every trip of one vehicle, each reading posted in the run's transaction.
void BM_Odometer(benchmark::State& state)
{
    guarded(state, [&] {
        const int n = int(state.range(0));
        const QString path = workDir().filePath(u"tacho%1.trs"_s.arg(n));
        DataSet tab(u"Tab"_s);
        create(tab, path);
        std::mt19937 rng(77u);
        // All trips go to the first vehicle, so the run visits each of the n trips.
        addTrips(tab, n, QDate(2016, 1, 1), 3650, true, rng);
        SilentPrompts prompts;
        // The run object is built once and reused by every iteration.
        trasovnik::OdometerRun run(tab, prompts, [](const QString&) { return true; });
        double start = 10000.0;
        for (auto _ : state) {
            run.run({vehicles.first(), trasovnik::OdometerRun::Direction::Forward, start, {}});
            start += 1.0; // every reading changes in the next run
        }
        // Counts n trips per iteration, so the reported rate is trips per second.
        state.SetItemsProcessed(state.iterations() * n);
    });
}

// Deleting a range of n trips from a logbook of 10 000; the range is put back untimed.
void BM_RangeDelete(benchmark::State& state)
{
    guarded(state, [&] {
        const int n = int(state.range(0));
        const QString path = workDir().filePath(u"mazani%1.trs"_s.arg(n));
        DataSet tab(u"Tab"_s);
        create(tab, path);
        std::mt19937 rng(99u);
        addTrips(tab, 10000, QDate(2016, 1, 1), 3650, false, rng);
        for (auto _ : state) {
            state.PauseTiming();
            // New trips land in 2030, while the base trips end within 2025, so the range below
            // should hold exactly the n trips added here; their insertion is excluded from the
            // timing.
            addTrips(tab, n, QDate(2030, 1, 1), 365, false, rng);
            state.ResumeTiming();
            const int deleted =
                trasovnik::deleteTripsBetween(tab, QDate(2030, 1, 1), QDate(2030, 12, 31));
            // A different count means the data were not as expected, so the benchmark stops with
            // an error.
            if (deleted != n)
                state.SkipWithError("the range held another number of trips");
        }
        state.SetItemsProcessed(state.iterations() * n);
    });
}

// Each benchmark runs with one argument, read back through state.range(0).
BENCHMARK(BM_MonthQuery)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Statistics)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Odometer)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RangeDelete)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

// Supplies main, which runs the benchmarks registered above.
BENCHMARK_MAIN();
