// Benchmarks of what a user waits for: one action each on an open logbook, timed action by
// action, on the realistic logbook of 100 000 trips (and 1 000 000 with --million). An action
// should not keep a user waiting more than 50 ms, so besides the mean each benchmark gives
// first_ms (the first action after the open, as the user meets it), worst_ms (the slowest)
// and over_50ms (how many actions took longer).
//
// Only the action is timed: what undoes it for the next iteration (the trip added deleted
// again, the trip deleted put back, the filter switched off) or prepares it is left out. The
// data actions are measured on the table alone, as the program's commands call it, without
// the main window's grid; the trip form is the real form on the offscreen platform.

#include "BenchLogbooks.h"
#include "calc/NoReferenceEditors.h"
#include "data/DataModule.h"
#include "data/DataSet.h"
#include "data/FieldNames.h"
#include "data/LogbookTotals.h"
#include "data/RangeDelete.h"
#include "data/SearchFilter.h"
#include "data/StoreError.h"
#include "data/Vocabulary.h"
#include "data/YearStatistics.h"
#include "entry/TDefaultF.h"
#include "entry/TPridat.h"
#include "entry/TripFormHost.h"
#include "platform/Clock.h"
#include "platform/Options.h"
#include "platform/Prompts.h"
#include "platform/Registry.h"
#include "tables/TDatum.h"
#include "tables/TVzdalenost.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;
using bench::guarded;
using bench::logbook;
using trasovnik::DataSet;
using trasovnik::Field;
using trasovnik::RunningTotals;
namespace trip = trasovnik::trip;

namespace {

// ---- timing ------------------------------------------------------------------------------

// What a user should wait for one action at most.
constexpr double patienceSeconds = 0.050;

// Times the one action of each iteration as the benchmark's time. Keeps the first, which is
// the first such action after the logbook was opened, as the user meets it; the slowest; and
// how many took longer than a user should wait: on a shared machine one slow action can be
// another process's doing, many cannot.
class ActionTimes
{
public:
    explicit ActionTimes(benchmark::State& state) : m_state(state) {}
    ~ActionTimes()
    {
        m_state.counters["first_ms"] = m_first * 1000.0;
        m_state.counters["worst_ms"] = m_worst * 1000.0;
        m_state.counters["over_50ms"] = double(m_slow);
    }
    ActionTimes(const ActionTimes&) = delete;
    ActionTimes& operator=(const ActionTimes&) = delete;

    template <typename Action> void time(Action action)
    {
        const auto start = std::chrono::steady_clock::now();
        action();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        m_state.SetIterationTime(seconds);
        if (m_count++ == 0)
            m_first = seconds;
        m_worst = std::max(m_worst, seconds);
        if (seconds > patienceSeconds)
            ++m_slow;
    }

private:
    benchmark::State& m_state;
    std::int64_t m_count = 0;
    double m_first = 0.0;
    double m_worst = 0.0;
    std::int64_t m_slow = 0;
};

// ---- the logbook as the program holds it -------------------------------------------------

// A trip all over the logbook for each iteration: a prime stride from the start.
int farTrip(std::int64_t iteration, int count)
{
    return int((iteration * 7919) % count) + 1;
}

// The five texts of the totals window, made as it shows them after every change.
void showTotals(const RunningTotals& totals)
{
    const trasovnik::LogbookTotals shown = totals.totals();
    benchmark::DoNotOptimize(shown.ujetoKmText());
    benchmark::DoNotOptimize(shown.jizdneText());
    benchmark::DoNotOptimize(shown.ostatniText());
    benchmark::DoNotOptimize(shown.stravneText());
    benchmark::DoNotOptimize(shown.celkemText());
}

// The totals window after a post or delete: it follows the change, or sums the whole view
// again when it cannot; counts the full sums, which an action should never need.
void followTotals(RunningTotals& totals, DataSet& tab, std::int64_t& fullSums)
{
    if (!totals.follow(tab)) {
        totals.recompute(tab);
        ++fullSums;
    }
    showTotals(totals);
}

// What the grid reads once the view changed: the texts of the rows on screen.
void readScreen(const DataSet& tab)
{
    constexpr int rowsOnScreen = 30;
    const int rows = std::min(rowsOnScreen, tab.recordCount());
    qsizetype length = 0;
    for (int row = 0; row < rows; ++row) {
        for (int field = 0; field < tab.fieldCount(); ++field)
            length += tab.displayTextAt(row, field).size();
    }
    benchmark::DoNotOptimize(length);
}

// Every field of the current trip, to be written into another record.
std::vector<QVariant> currentTrip(const DataSet& tab)
{
    std::vector<QVariant> values;
    for (int field = 0; field < tab.fieldCount(); ++field)
        values.push_back(tab.isNull(field) ? QVariant() : tab.value(field));
    return values;
}

// A new trip of those values, posted.
void appendTrip(DataSet& tab, const std::vector<QVariant>& values)
{
    tab.append();
    for (int field = 0; field < tab.fieldCount(); ++field) {
        if (values[std::size_t(field)].isValid())
            tab.setValue(field, values[std::size_t(field)]);
    }
    tab.post();
}

// The realistic logbook of the benchmark's size, open as the program holds it, with the
// totals window's sums.
struct OpenLogbook
{
    DataSet tab{u"Tab"_s};
    RunningTotals totals;

    explicit OpenLogbook(const benchmark::State& state)
    {
        bench::openLogbook(tab, logbook(int(state.range(0)), true));
        totals.recompute(tab);
    }
    ~OpenLogbook()
    {
        try {
            tab.close();
        } catch (const trasovnik::StoreError&) {
            // The benchmark already failed on what went wrong.
        }
    }
    OpenLogbook(const OpenLogbook&) = delete;
    OpenLogbook& operator=(const OpenLogbook&) = delete;
};

void failOnFullSums(benchmark::State& state, std::int64_t fullSums)
{
    if (fullSums > 0)
        state.SkipWithError("a change was not followed by the running totals");
}

// ---- actions on the data -----------------------------------------------------------------

// "Nová...", then saving the trip: a new trip appended in date order and posted to the file,
// the totals following it. The trip is the last one's copy; it is deleted again untimed.
void BM_InteractiveAdd(benchmark::State& state)
{
    guarded(state, [&] {
        OpenLogbook book(state);
        DataSet& tab = book.tab;
        tab.last();
        const std::vector<QVariant> values = currentTrip(tab);
        std::int64_t fullSums = 0;
        ActionTimes times(state);
        for (auto _ : state) {
            times.time([&] {
                appendTrip(tab, values);
                followTotals(book.totals, tab, fullSums);
            });
            tab.remove();
            followTotals(book.totals, tab, fullSums);
        }
        failOnFullSums(state, fullSums);
    });
}

// Saving a corrected trip ("Opravit..."): a trip's distance changed and posted to the file,
// the totals following it. The trip is found untimed; the distance goes up and back down
// again on the next visit, so the logbook stays as it was.
void BM_InteractivePost(benchmark::State& state)
{
    guarded(state, [&] {
        OpenLogbook book(state);
        DataSet& tab = book.tab;
        Field ujeto = tab.field(trip::UjetoKm);
        const int count = tab.recordCount();
        std::int64_t i = 0, fullSums = 0;
        ActionTimes times(state);
        for (auto _ : state) {
            tab.setRecNo(farTrip(i, count));
            const double change = (i / count) % 2 == 0 ? 0.1 : -0.1;
            times.time([&] {
                tab.edit();
                ujeto.setAsFloat(ujeto.asFloat() + change);
                tab.post();
                followTotals(book.totals, tab, fullSums);
            });
            ++i;
        }
        failOnFullSums(state, fullSums);
    });
}

// "Vymazat jízdu...": the marked trip deleted from the file, the totals following it. The
// trip is found before and put back after, untimed.
void BM_InteractiveDelete(benchmark::State& state)
{
    guarded(state, [&] {
        OpenLogbook book(state);
        DataSet& tab = book.tab;
        const int count = tab.recordCount();
        std::int64_t i = 0, fullSums = 0;
        ActionTimes times(state);
        for (auto _ : state) {
            tab.setRecNo(farTrip(i++, count));
            const std::vector<QVariant> values = currentTrip(tab);
            times.time([&] {
                tab.remove();
                followTotals(book.totals, tab, fullSums);
            });
            appendTrip(tab, values);
            followTotals(book.totals, tab, fullSums);
        }
        failOnFullSums(state, fullSums);
    });
}

// "Přejít na jízdu č. ...": the trip of a typed number made current, as the go-to box does
// for every number typed.
void BM_InteractiveGoTo(benchmark::State& state)
{
    guarded(state, [&] {
        OpenLogbook book(state);
        const int count = book.tab.recordCount();
        std::int64_t i = 0;
        ActionTimes times(state);
        for (auto _ : state) {
            const int wanted = farTrip(i++, count);
            times.time([&] { benchmark::DoNotOptimize(trasovnik::goToTrip(book.tab, wanted)); });
        }
    });
}

// A month's filter switched on: the filter text of the month set and applied, and the rows
// on screen read. The program itself builds no month filter; this is the filter a user
// would give for a month, the same as the store benchmark's BM_MonthFilter. Switched off
// untimed.
void BM_InteractiveMonthFilter(benchmark::State& state)
{
    guarded(state, [&] {
        OpenLogbook book(state);
        DataSet& tab = book.tab;
        const auto& months = bench::months();
        std::int64_t i = 0, rows = 0;
        ActionTimes times(state);
        for (auto _ : state) {
            const QString& filter =
                months[std::size_t((i++ * 37) % std::int64_t(months.size()))].filter;
            times.time([&] {
                tab.setFilter(filter);
                tab.setFiltered(true);
                tab.first();
                readScreen(tab);
            });
            rows += tab.recordCount();
            tab.setFiltered(false);
        }
        state.counters["rows_found"] = double(rows) / double(std::max<std::int64_t>(i, 1));
    });
}

// "Zpět" in the search dialog or "Použít filtr..." unticked: the filter switched off, the
// whole logbook shown again and the rows on screen read. A month's filter is put on untimed.
void BM_InteractiveFilterOff(benchmark::State& state)
{
    guarded(state, [&] {
        OpenLogbook book(state);
        DataSet& tab = book.tab;
        const auto& months = bench::months();
        std::int64_t i = 0;
        ActionTimes times(state);
        for (auto _ : state) {
            tab.setFilter(months[std::size_t((i++ * 37) % std::int64_t(months.size()))].filter);
            tab.setFiltered(true);
            times.time([&] {
                tab.setFiltered(false);
                readScreen(tab);
            });
        }
    });
}

// What the search dialog ("Vyhledat jízdu přes filtr") applies on OK: its one condition as
// the filter, switched on, and the rows on screen read. Switched off untimed.
void searchWith(benchmark::State& state, const QString& filter)
{
    guarded(state, [&] {
        OpenLogbook book(state);
        DataSet& tab = book.tab;
        std::int64_t rows = 0;
        ActionTimes times(state);
        for (auto _ : state) {
            times.time([&] {
                tab.setFiltered(false);
                tab.setFilter(filter);
                tab.setFiltered(true);
                tab.first();
                readScreen(tab);
            });
            rows = tab.recordCount();
            tab.setFiltered(false);
        }
        state.counters["rows_found"] = double(rows);
        state.SetLabel(filter.toStdString());
    });
}

// The dialog's kinds of condition, each on a field a user searches by.
void BM_InteractiveSearchRoute(benchmark::State& state)
{
    searchWith(state, trasovnik::search::textCondition(trip::Misto.toString(), u"Brno"_s));
}

void BM_InteractiveSearchNote(benchmark::State& state)
{
    searchWith(state,
               trasovnik::search::textCondition(trip::Poznamka.toString(), u"Zakázka 2021/"_s));
}

void BM_InteractiveSearchDriver(benchmark::State& state)
{
    searchWith(state, trasovnik::search::textCondition(trip::Ridic.toString(), u"Marie"_s));
}

void BM_InteractiveSearchDate(benchmark::State& state)
{
    searchWith(state, trasovnik::search::dateCondition(u">="_s, QDate(2025, 7, 1)));
}

void BM_InteractiveSearchAmount(benchmark::State& state)
{
    searchWith(state,
               trasovnik::search::numberCondition(trip::CelkemKC.toString(), u">"_s, 2000.0));
}

void BM_InteractiveSearchPrivate(benchmark::State& state)
{
    searchWith(state, trasovnik::search::flagCondition(trip::Soukrome.toString()));
}

// "Přepočítat celkové hodnoty" (F12): the totals window's full sum of the whole view and its
// five texts.
void BM_InteractiveTotals(benchmark::State& state)
{
    guarded(state, [&] {
        OpenLogbook book(state);
        ActionTimes times(state);
        for (auto _ : state) {
            times.time([&] {
                book.totals.recompute(book.tab);
                showTotals(book.totals);
            });
        }
    });
}

// "Informace...": one year's statistics month by month for every vehicle ticked, and the
// texts of its table; the years taken in turn.
void BM_InteractiveStatistics(benchmark::State& state)
{
    guarded(state, [&] {
        OpenLogbook book(state);
        std::int64_t i = 0;
        ActionTimes times(state);
        for (auto _ : state) {
            const int year = 2016 + int(i++ % 10);
            times.time([&] {
                trasovnik::VehicleChoice vehicles;
                for (const bench::Vehicle& vehicle : bench::vehicles())
                    vehicles.add(vehicle.plate, true);
                const trasovnik::YearStatistics statistics =
                    trasovnik::computeYearStatistics(book.tab, nullptr, year, vehicles);
                for (const trasovnik::StatisticsRow& month : statistics.months)
                    benchmark::DoNotOptimize(trasovnik::YearStatistics::monthTexts(month));
                benchmark::DoNotOptimize(trasovnik::YearStatistics::yearTexts(statistics.year()));
            });
        }
    });
}

// ---- the trip form -----------------------------------------------------------------------

// Prompts that nobody answers: a question is answered no, a dialog cancelled. Counted, since
// opening the form should ask nothing.
class UnansweredPrompts : public trasovnik::Prompts
{
public:
    int shown = 0;

    void message(const QString&) override { ++shown; }
    bool question(const QString&) override { return ++shown, false; }
    trasovnik::CheckedAnswer questionWithCheck(const QString&, bool) override
    {
        ++shown;
        return {};
    }
    void plainMessage(const QString&) override { ++shown; }
    bool confirm(const QString&) override { return ++shown, false; }
    bool confirmOkCancel(const QString&) override { return ++shown, false; }
    std::optional<QString> input(const QString&, const QString&, const QString&) override
    {
        ++shown;
        return std::nullopt;
    }
    QString openFileName(const trasovnik::FileRequest&) override { return ++shown, QString(); }
    QString saveFileName(const trasovnik::FileRequest&) override { return ++shown, QString(); }
    std::optional<QFont> chooseFont(const QFont&) override { return ++shown, std::nullopt; }
    std::optional<QColor> chooseColor(const QColor&) override { return ++shown, std::nullopt; }
    bool printerSetup() override { return ++shown, false; }
};

// The main window as the trip form sees it.
class FormHost : public trasovnik::TripFormHost
{
public:
    QDate PrictiDatum() const override { return trasovnik::Clock::today(); }
    void setLastSavedDate(QDate) override {}
    bool QuestCheck(const QString&, int) override { return false; }
    void repaintGrid() override {}
    void focusGrid() override {}
};

// The trip form with what it works with: the logbook, reference tables of its vehicles and
// drivers in a temporary directory, and settings of its own.
struct TripFormWorld
{
    QTemporaryDir dir;
    trasovnik::DataModule data;
    UnansweredPrompts prompts;
    FormHost host;
    std::unique_ptr<trasovnik::Registry> registry;
    trasovnik::Options options;
    std::unique_ptr<trasovnik::TDefaultF> defaults;
    trasovnik::NoReferenceEditors editors;
    trasovnik::TDatum datePicker;
    trasovnik::TVzdalenost distanceDialog;
    std::unique_ptr<trasovnik::TPridat> form;

    explicit TripFormWorld(const QString& logbookPath)
    {
        if (!dir.isValid())
            throw trasovnik::StoreError(u"Dočasnou složku nelze vytvořit."_s);
        for (const trasovnik::DataModule::Reference& table : data.referenceTables()) {
            if (table.dataSet->isReadOnly())
                continue;
            table.dataSet->setFileName(dir.filePath(table.fileName));
            table.dataSet->createEmpty();
        }
        addVehiclesAndDrivers();
        data.Tab.setFileName(logbookPath);
        data.Tab.open();
        registry = std::make_unique<trasovnik::Registry>(dir.filePath(u"trasovnik.ini"_s));
        options = trasovnik::Options::load(*registry);
        defaults = std::make_unique<trasovnik::TDefaultF>(*registry, data.Cars, data.Ridici);
        form = std::make_unique<trasovnik::TPridat>(
            trasovnik::TripFormContext{data, host, prompts, *registry, options, *defaults, editors,
                                       datePicker, distanceDialog});
    }

    ~TripFormWorld()
    {
        form.reset();
        data.closeAll();
    }

    TripFormWorld(const TripFormWorld&) = delete;
    TripFormWorld& operator=(const TripFormWorld&) = delete;

    // The logbook's vehicles and drivers, so that the form finds each trip's vehicle.
    void addVehiclesAndDrivers()
    {
        namespace car = trasovnik::car;
        namespace vocabulary = trasovnik::vocabulary;
        DataSet& cars = data.Cars;
        cars.beginBulk();
        for (const bench::Vehicle& vehicle : bench::vehicles()) {
            cars.append();
            cars.field(car::SPZ).setAsString(vehicle.plate);
            cars.field(car::Typ).setAsString(u"Škoda Octavia"_s);
            cars.field(car::Vlastnictvi).setAsString(vocabulary::companyOwned.toString());
            cars.field(car::Palivo).setAsString(vocabulary::fuelGrades()[0].shown.toString());
            cars.field(car::Kategorie)
                .setAsString(vocabulary::vehicleCategories()[0].shown.toString());
            cars.field(car::Spotreba).setAsFloat(6.5);
            cars.post();
        }
        cars.endBulk();
        DataSet& drivers = data.Ridici;
        drivers.beginBulk();
        for (const QString& name : bench::drivers) {
            drivers.append();
            drivers.field(trasovnik::driver::JmenoPrijmeni).setAsString(name);
            drivers.post();
        }
        drivers.endBulk();
    }
};

// "Opravit...": the trip form opened on a trip all over the logbook, shown and its first
// events handled, as the user sees it appear. The trip is made current untimed; the form is
// closed untimed, giving the trip up unchanged.
void BM_InteractiveTripForm(benchmark::State& state)
{
    guarded(state, [&] {
        TripFormWorld world(logbook(int(state.range(0)), true));
        DataSet& tab = world.data.Tab;
        const int count = tab.recordCount();
        std::int64_t i = 0;
        ActionTimes times(state);
        for (auto _ : state) {
            trasovnik::goToTrip(tab, farTrip(i++, count));
            times.time([&] {
                world.form->setMode(trasovnik::TripFormMode::Correct);
                world.form->show();
                QCoreApplication::processEvents();
            });
            world.form->closeClick();
            QCoreApplication::processEvents();
            if (world.form->isVisible() || tab.isEditing()) {
                state.SkipWithError("the trip form did not close");
                break;
            }
        }
        state.counters["prompts"] = world.prompts.shown;
    });
}

// ---- registration ------------------------------------------------------------------------

bool withMillion = false;

void sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(100000);
    if (withMillion)
        b->Arg(1000000);
}

void registerAll()
{
    const auto action = [](const char* name, void (*body)(benchmark::State&)) {
        benchmark::RegisterBenchmark(name, body)
            ->Apply(sizes)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    };
    action("BM_InteractiveAdd", BM_InteractiveAdd);
    action("BM_InteractivePost", BM_InteractivePost);
    action("BM_InteractiveDelete", BM_InteractiveDelete);
    action("BM_InteractiveGoTo", BM_InteractiveGoTo);
    action("BM_InteractiveMonthFilter", BM_InteractiveMonthFilter);
    action("BM_InteractiveFilterOff", BM_InteractiveFilterOff);
    action("BM_InteractiveSearchRoute", BM_InteractiveSearchRoute);
    action("BM_InteractiveSearchNote", BM_InteractiveSearchNote);
    action("BM_InteractiveSearchDriver", BM_InteractiveSearchDriver);
    action("BM_InteractiveSearchDate", BM_InteractiveSearchDate);
    action("BM_InteractiveSearchAmount", BM_InteractiveSearchAmount);
    action("BM_InteractiveSearchPrivate", BM_InteractiveSearchPrivate);
    action("BM_InteractiveTotals", BM_InteractiveTotals);
    action("BM_InteractiveStatistics", BM_InteractiveStatistics);
    action("BM_InteractiveTripForm", BM_InteractiveTripForm);
}

// The offscreen platform says for every window shown that it cannot pass size hints on;
// that says nothing about the benchmark, and everything else is let through.
QtMessageHandler defaultHandler = nullptr;

void quietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg && text.contains(u"does not support propagateSizeHints"_s))
        return;
    defaultHandler(type, context, text);
}

} // namespace

int main(int argc, char** argv)
{
    // The trip form needs widgets, but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // --million adds the logbook of 1 000 000 trips to every benchmark.
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--million") == 0)
            withMillion = true;
        else
            args.push_back(argv[i]);
    }
    int count = int(args.size());
    // The logbook's image, which the trip form's tables keep, goes to the run's own folder,
    // never the user's cache.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(bench::workDir().filePath(u"cache"_s)));
    defaultHandler = qInstallMessageHandler(quietOffscreen);
    QApplication app(count, args.data());
    registerAll();
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
