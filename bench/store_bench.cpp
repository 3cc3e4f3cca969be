// Benchmarks of the table store on a generated logbook of 10 000 and 100 000 trips (and
// 1 000 000 with --million), each DataSet case beside a plain SQLite peer that gives the floor
// for the same work.
//
// The logbooks are generated once per trip count into a temporary directory that lives as
// long as the process. The SQLite peers run while no DataSet holds the file, because an open
// DataSet keeps an exclusive lock on it. Besides the generated logbook, whose few routes and
// notes the string pool shares almost entirely, a realistic one gives every trip its own note
// and one trip in three a route of its own. The fresh opens run in a child process each, the
// first open there, as a user meets it, with the child's own peak memory.

#include "data/DataSet.h"
#include "data/FieldNames.h"
#include "data/LogbookTotals.h"
#include "data/Schemas.h"
#include "data/StoreError.h"
#include "data/TripRecord.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTime>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;
using trasovnik::DataSet;
using trasovnik::Field;
using trasovnik::Query;
namespace trip = trasovnik::trip;

namespace {

// ---- memory --------------------------------------------------------------------------------

double peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// The peak resident size of this process's own memory image. Unlike ru_maxrss it starts
// afresh at exec, so a child reports what it used and not what its parent held.
double ownPeakRssMb()
{
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return 0.0;
    char line[256];
    double kb = 0.0;
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, "VmHWM:", 6) == 0) {
            kb = std::atof(line + 6);
            break;
        }
    }
    std::fclose(status);
    return kb / 1024.0;
}

// Heap in use: unlike the resident size it drops when memory is freed, so the growth over
// one open shows what the open table holds, even when freed memory is reused.
double heapInUseMb()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// ---- the generated logbook ---------------------------------------------------------------

struct Town
{
    QString name;
    double lat;
    double lon;
};

// Approximate positions, enough to give believable road distances.
const std::vector<Town>& towns()
{
    static const std::vector<Town> list = {
        {u"Praha"_s, 50.08, 14.42},
        {u"Brno"_s, 49.20, 16.61},
        {u"Ostrava"_s, 49.84, 18.29},
        {u"Plzeň"_s, 49.74, 13.38},
        {u"Olomouc"_s, 49.59, 17.25},
        {u"Hradec Králové"_s, 50.21, 15.83},
        {u"České Budějovice"_s, 48.97, 14.47},
        {u"Liberec"_s, 50.77, 15.06},
        {u"Ústí nad Labem"_s, 50.66, 14.03},
        {u"Pardubice"_s, 50.04, 15.78},
        {u"Zlín"_s, 49.22, 17.67},
        {u"Havířov"_s, 49.78, 18.43},
        {u"Kladno"_s, 50.15, 14.10},
        {u"Most"_s, 50.50, 13.64},
        {u"Opava"_s, 49.94, 17.90},
        {u"Frýdek-Místek"_s, 49.68, 18.35},
        {u"Karviná"_s, 49.85, 18.54},
        {u"Jihlava"_s, 49.40, 15.59},
        {u"Teplice"_s, 50.64, 13.82},
        {u"Děčín"_s, 50.77, 14.21},
        {u"Karlovy Vary"_s, 50.23, 12.87},
        {u"Chomutov"_s, 50.46, 13.42},
        {u"Jablonec nad Nisou"_s, 50.72, 15.17},
        {u"Mladá Boleslav"_s, 50.41, 14.90},
        {u"Prostějov"_s, 49.47, 17.11},
        {u"Přerov"_s, 49.46, 17.45},
        {u"Česká Lípa"_s, 50.69, 14.54},
        {u"Třebíč"_s, 49.22, 15.88},
        {u"Třinec"_s, 49.68, 18.67},
        {u"Tábor"_s, 49.41, 14.68},
        {u"Znojmo"_s, 48.86, 16.05},
        {u"Kolín"_s, 50.03, 15.20},
        {u"Příbram"_s, 49.69, 14.01},
        {u"Cheb"_s, 50.08, 12.37},
        {u"Písek"_s, 49.31, 14.15},
        {u"Trutnov"_s, 50.56, 15.91},
        {u"Kroměříž"_s, 49.30, 17.39},
        {u"Vsetín"_s, 49.34, 17.99},
        {u"Šumperk"_s, 49.97, 16.97},
        {u"Uherské Hradiště"_s, 49.07, 17.46},
        {u"Břeclav"_s, 48.76, 16.88},
        {u"Hodonín"_s, 48.85, 17.13},
    };
    return list;
}

// Road distance: the straight line with a usual detour factor.
double roadKm(const Town& a, const Town& b)
{
    const double meanLat = (a.lat + b.lat) / 2.0 * 3.14159265358979 / 180.0;
    const double dx = (b.lon - a.lon) * std::cos(meanLat) * 111.32;
    const double dy = (b.lat - a.lat) * 110.57;
    return std::sqrt(dx * dx + dy * dy) * 1.28;
}

struct Route
{
    QString text;
    double km;
    bool returns; // ends where it began, so the driver spends time at the destination
};

struct Vehicle
{
    QString plate;
    int base; // index in towns(); the first eight are the bases
};

// The home towns of the vehicles are the first eight towns.
constexpr int baseCount = 8;
constexpr int routesPerBase = 38;

const std::vector<Vehicle>& vehicles()
{
    static const std::vector<Vehicle> list = {
        {u"1AB 2345"_s, 0}, {u"2AL 0871"_s, 0}, {u"5A3 1290"_s, 0}, {u"8AH 4417"_s, 0},
        {u"1BE 5530"_s, 1}, {u"4B7 2281"_s, 1}, {u"7BK 9014"_s, 1}, {u"3T2 6672"_s, 2},
        {u"6TA 1185"_s, 2}, {u"9T8 3046"_s, 2}, {u"2P5 7719"_s, 3}, {u"5PC 0342"_s, 3},
        {u"1M4 8820"_s, 4}, {u"3MB 1567"_s, 4}, {u"4H9 2033"_s, 5}, {u"8HC 6604"_s, 5},
        {u"2C6 4451"_s, 6}, {u"7CF 0918"_s, 6}, {u"6L1 3378"_s, 7}, {u"9LB 7250"_s, 7},
    };
    return list;
}

const QStringList drivers = {
    u"Jan Novák"_s,         u"Petr Svoboda"_s, u"Marie Dvořáková"_s, u"Tomáš Černý"_s,
    u"Lucie Procházková"_s, u"Jiří Kučera"_s,  u"Pavel Veselý"_s,    u"Kateřina Horáková"_s,
};

const QStringList purposes = {
    u"Jednání se zákazníkem"_s,
    u"Servis zařízení"_s,
    u"Montáž"_s,
    u"Školení"_s,
    u"Nákup materiálu"_s,
    u"Pošta, banka"_s,
    u"Obhlídka stavby"_s,
    u"Předání zakázky"_s,
    u"Porada"_s,
    u"Dodávka zboží"_s,
    u"Kontrola provozovny"_s,
    u"Výběrové řízení"_s,
};

const QStringList costNotes = {u"parkovné"_s, u"dálniční poplatek"_s, u"mytí vozu"_s, u"mýtné"_s};
const QStringList otherNotes = {u"objížďka"_s, u"uzavírka D1"_s, u"vezl materiál"_s,
                                u"spolujezdec"_s, u"zpoždění u zákazníka"_s};

// Basic rate per km and the meal allowance for 5 to 12 hours, by year from 2016.
constexpr std::array<double, 10> ratePerKm = {3.80, 3.90, 4.00, 4.10, 4.20,
                                              4.40, 4.70, 5.20, 5.60, 5.80};
constexpr std::array<double, 10> mealShort = {72, 78, 82, 87, 90, 94, 117, 129, 140, 152};

// Routes of every base, most popular first.
std::vector<std::vector<Route>> makeRoutes(std::mt19937& rng)
{
    const auto& all = towns();
    std::vector<std::vector<Route>> result(baseCount);
    for (int b = 0; b < baseCount; ++b) {
        // Nearer towns are visited more often.
        std::vector<double> weights;
        for (int t = 0; t < int(all.size()); ++t) {
            const double near = 1.0 / (1.0 + roadKm(all[b], all[t]) / 50.0);
            weights.push_back(t == b ? 0.0 : near * near);
        }
        std::discrete_distribution<int> pick(weights.begin(), weights.end());
        std::uniform_real_distribution<double> kind(0.0, 1.0);
        std::set<QString> seen;
        while (int(result[b].size()) < routesPerBase) {
            const Town& home = all[b];
            const Town& to = all[pick(rng)];
            const double k = kind(rng);
            Route r;
            if (k < 0.45) {
                r = {home.name + u" - "_s + to.name + u" - "_s + home.name, 2 * roadKm(home, to),
                     true};
            } else if (k < 0.75) {
                r = {home.name + u" - "_s + to.name, roadKm(home, to), false};
            } else {
                const Town& via = all[pick(rng)];
                if (&via == &to)
                    continue;
                r = {home.name + u" - "_s + to.name + u" - "_s + via.name + u" - "_s + home.name,
                     roadKm(home, to) + roadKm(to, via) + roadKm(via, home), true};
            }
            r.km = std::round(r.km);
            if (seen.insert(r.text).second)
                result[b].push_back(r);
        }
        // Short routes are the everyday ones.
        std::stable_sort(result[b].begin(), result[b].end(),
                         [](const Route& x, const Route& y) { return x.km < y.km; });
    }
    return result;
}

const QString& pickFrom(const QStringList& list, std::mt19937& rng)
{
    return list[std::uniform_int_distribution<qsizetype>(0, list.size() - 1)(rng)];
}

double round2(double x)
{
    return std::round(x * 100.0) / 100.0;
}

const QStringList streets = {u"Nádražní"_s,  u"Husova"_s,    u"Palackého"_s,  u"Komenského"_s,
                             u"Nerudova"_s,  u"Riegrova"_s,  u"Tyršova"_s,    u"Průmyslová"_s,
                             u"Jiráskova"_s, u"Smetanova"_s, u"Havlíčkova"_s, u"Lidická"_s};

// Writes a logbook of n trips in date order through the DataSet, as the program would. A
// realistic one gives every trip a note of its own and one trip in three a new route.
void generate(const QString& path, int n, bool realistic)
{
    std::mt19937 rng(20240611u + unsigned(n));
    const auto routes = makeRoutes(rng);
    const auto& cars = vehicles();

    // Trip days over ten years, mostly on working days, in order.
    const QDate start(2016, 1, 1), end(2025, 12, 31);
    const int days = int(start.daysTo(end)) + 1;
    std::uniform_int_distribution<int> anyDay(0, days - 1);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<int> offsets(std::size_t(n), 0);
    for (int& o : offsets) {
        do {
            o = anyDay(rng);
        } while (start.addDays(o).dayOfWeek() > 5 && unit(rng) < 0.85);
    }
    std::sort(offsets.begin(), offsets.end());

    // Zipf-like popularity of the routes of a base.
    std::vector<double> popularity;
    for (int k = 0; k < routesPerBase; ++k)
        popularity.push_back(1.0 / (k + 1));
    std::discrete_distribution<int> pickRoute(popularity.begin(), popularity.end());
    std::uniform_int_distribution<int> pickCar(0, int(cars.size()) - 1);
    std::uniform_int_distribution<int> pickDriver(0, int(drivers.size()) - 1);
    std::uniform_int_distribution<int> pickPurpose(0, int(purposes.size()) - 1);
    std::uniform_int_distribution<int> departureStep(0, 90); // 5:30 to 13:00 in 5 minutes
    std::uniform_int_distribution<int> stayMinutes(30, 300);

    std::vector<double> odometer;
    for (std::size_t v = 0; v < cars.size(); ++v)
        odometer.push_back(std::round(5000.0 + 75000.0 * unit(rng)));

    DataSet tab(u"Tab"_s);
    trasovnik::trip::configureLogbook(tab);
    tab.setFileName(path);
    tab.createEmpty();
    Field datum = tab.field(u"Datum"), odjezd = tab.field(u"Odjezd"),
          prijezd = tab.field(u"Prijezd"), misto = tab.field(u"Misto"), ucel = tab.field(u"Ucel"),
          soukrome = tab.field(u"Soukrome"), ujeto = tab.field(u"UjetoKm"),
          sazba = tab.field(u"Sazba"), jizdne = tab.field(u"Jizdne"),
          stravne = tab.field(u"Stravne"), ostatni = tab.field(u"Ostatni"),
          poznamka = tab.field(u"Poznamka"), celkem = tab.field(u"CelkemKC"),
          prives = tab.field(u"Prives"), privesCz = tab.field(u"PrivesCZ"),
          ridic = tab.field(u"Ridic"), vozidlo = tab.field(u"Vozidlo"),
          tachometr = tab.field(u"Tachometr"), stravneActive = tab.field(u"StravneActive");

    // Controls off: nothing is bound, and PrivesCZ is written here directly.
    tab.disableControls();
    tab.beginBulk();
    for (int i = 0; i < n; ++i) {
        const QDate day = start.addDays(offsets[std::size_t(i)]);
        const int year = day.year() - 2016;
        const int car = pickCar(rng);
        const Route& route =
            routes[std::size_t(cars[std::size_t(car)].base)][std::size_t(pickRoute(rng))];
        const double km = std::round(route.km * (0.97 + 0.08 * unit(rng)) * 10.0) / 10.0;
        const bool isPrivate = unit(rng) < 0.07;
        const bool trailer = unit(rng) < 0.05;
        const QTime leave = QTime(5, 30).addSecs(departureStep(rng) * 300);
        int minutes = int(km / 65.0 * 60.0) + (route.returns ? stayMinutes(rng) : 0);
        minutes = std::min(minutes, leave.secsTo(QTime(23, 55)) / 60);
        const QTime arrive = leave.addSecs(minutes * 60);
        odometer[std::size_t(car)] += km;

        tab.append();
        datum.setAsDate(day);
        odjezd.setAsTime(leave);
        prijezd.setAsTime(arrive);
        if (realistic && i % 3 == 0)
            misto.setAsString(route.text + u" (%1 %2)"_s.arg(pickFrom(streets, rng)).arg(i));
        else
            misto.setAsString(route.text);
        soukrome.setAsBoolean(isPrivate);
        ujeto.setAsFloat(km);
        const double rate = ratePerKm[std::size_t(year)];
        sazba.setAsFloat(rate);
        const double fare = isPrivate ? 0.0 : round2(km * rate);
        jizdne.setAsFloat(fare);
        double total = fare;
        if (isPrivate) {
            ucel.setAsString(u"Soukromá jízda"_s);
            stravneActive.setAsBoolean(false);
        } else {
            ucel.setAsString(purposes[pickPurpose(rng)]);
            const double hours = minutes / 60.0;
            const double meal = hours < 5    ? 0.0
                                : hours < 12 ? mealShort[std::size_t(year)]
                                : hours < 18 ? std::round(mealShort[std::size_t(year)] * 1.53)
                                             : std::round(mealShort[std::size_t(year)] * 2.4);
            stravneActive.setAsBoolean(meal > 0);
            if (meal > 0) {
                stravne.setAsFloat(meal);
                total += meal;
            }
            if (unit(rng) < 0.18) {
                const double cost = std::round(20.0 + 330.0 * unit(rng));
                ostatni.setAsFloat(cost);
                total += cost;
                poznamka.setAsString(pickFrom(costNotes, rng));
            } else if (unit(rng) < 0.05) {
                poznamka.setAsString(pickFrom(otherNotes, rng));
            }
        }
        if (realistic)
            poznamka.setAsString(u"Zakázka %1/%2, %3"_s.arg(day.year())
                                     .arg(i + 1, 6, 10, QChar(u'0'))
                                     .arg(pickFrom(otherNotes, rng)));
        celkem.setAsFloat(round2(total));
        prives.setAsBoolean(trailer);
        privesCz.setAsString(trailer ? u"Ano"_s : u"Ne"_s);
        // Each car has a usual driver; others borrow it now and then.
        const int driver = unit(rng) < 0.85 ? car % int(drivers.size()) : pickDriver(rng);
        ridic.setAsString(drivers[driver]);
        vozidlo.setAsString(cars[std::size_t(car)].plate);
        tachometr.setAsFloat(std::round(odometer[std::size_t(car)] * 10.0) / 10.0);
        tab.post();
    }
    tab.endBulk();
    tab.enableControls();
    tab.close();
}

QTemporaryDir& workDir()
{
    static QTemporaryDir dir;
    return dir;
}

// The logbook of n trips, generated on first use.
QString logbook(int n, bool realistic = false)
{
    static std::map<std::pair<int, bool>, QString> files;
    if (auto it = files.find({n, realistic}); it != files.end())
        return it->second;
    if (!workDir().isValid())
        throw trasovnik::StoreError(u"Dočasnou složku nelze vytvořit."_s);
    const QString path =
        workDir().filePath((realistic ? u"realna%1.trs"_s : u"kniha%1.trs"_s).arg(n));
    QElapsedTimer timer;
    timer.start();
    generate(path, n, realistic);
    std::fprintf(stderr, "generated %d trips in %.1f s: %s (%.1f MB)\n", n,
                 double(timer.elapsed()) / 1000.0, qPrintable(path),
                 double(QFile(path).size()) / (1024.0 * 1024.0));
    files.emplace(std::pair(n, realistic), path);
    return path;
}

void openLogbook(DataSet& tab, const QString& path)
{
    trasovnik::trip::configureLogbook(tab);
    tab.setFileName(path);
    tab.open();
}

// Every month of the ten years, as the statistics filter it and as ISO bounds for SQLite.
struct Month
{
    QString filter;
    QByteArray from;
    QByteArray to;
    Query query;
};

const std::vector<Month>& months()
{
    static const std::vector<Month> list = [] {
        std::vector<Month> result;
        for (int y = 2016; y <= 2025; ++y) {
            for (int m = 1; m <= 12; ++m) {
                const QDate first(y, m, 1);
                const QDate last(y, m, first.daysInMonth());
                result.push_back(
                    {u"Datum>=1.%1.%2 AND Datum<=%3.%1.%2"_s.arg(m).arg(y).arg(first.daysInMonth()),
                     first.toString(Qt::ISODate).toLatin1(), last.toString(Qt::ISODate).toLatin1(),
                     Query().within(trip::Datum, first, last)});
            }
        }
        return result;
    }();
    return list;
}

// Which months are visited: spread over the years rather than in a row.
std::size_t monthAt(std::int64_t iteration)
{
    return std::size_t((iteration * 37) % std::int64_t(months().size()));
}

// ---- plain SQLite -------------------------------------------------------------------------

enum class Column { Text, Real, Whole };

struct Columns
{
    QByteArray list; // quoted names joined by ", "
    std::vector<Column> kinds;
    int ujeto = -1;
};

const Columns& tripColumns()
{
    static const Columns columns = [] {
        Columns c;
        QStringList names;
        for (const auto& def : trasovnik::schema::trip()) {
            if (def.name == u"UjetoKm")
                c.ujeto = int(c.kinds.size());
            names << u'"' + def.name + u'"';
            switch (def.type) {
            case trasovnik::FieldType::Float:
                c.kinds.push_back(Column::Real);
                break;
            case trasovnik::FieldType::Integer:
            case trasovnik::FieldType::Boolean:
                c.kinds.push_back(Column::Whole);
                break;
            default:
                c.kinds.push_back(Column::Text);
                break;
            }
        }
        c.list = names.join(u", "_s).toUtf8();
        return c;
    }();
    return columns;
}

// Reads every column of the current row with the accessor of its type, starting at first;
// returns UjetoKm so the reads cannot be dropped.
double readRow(sqlite3_stmt* stmt, int first, std::int64_t& bytes)
{
    const Columns& c = tripColumns();
    double km = 0.0;
    for (int i = 0; i < int(c.kinds.size()); ++i) {
        const int col = first + i;
        switch (c.kinds[std::size_t(i)]) {
        case Column::Text: {
            const unsigned char* text = sqlite3_column_text(stmt, col);
            benchmark::DoNotOptimize(text);
            bytes += sqlite3_column_bytes(stmt, col);
            break;
        }
        case Column::Real: {
            const double value = sqlite3_column_double(stmt, col);
            if (i == c.ujeto)
                km = value;
            benchmark::DoNotOptimize(value);
            break;
        }
        case Column::Whole:
            bytes += sqlite3_column_int64(stmt, col);
            break;
        }
    }
    return km;
}

struct Connection
{
    sqlite3* db = nullptr;
    explicit Connection(const QString& path)
    {
        // Without a mutex, as the store opens its files.
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
            throw trasovnik::StoreError(u"SQLite: soubor nelze otevřít."_s);
    }
    ~Connection() { sqlite3_close_v2(db); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
};

struct Query
{
    sqlite3_stmt* stmt = nullptr;
    Query(sqlite3* db, const QByteArray& sql)
    {
        if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK)
            throw trasovnik::StoreError(u"SQLite: dotaz nelze připravit."_s);
    }
    ~Query() { sqlite3_finalize(stmt); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
};

// Runs a benchmark body and turns a store error into a failed benchmark.
template <typename Body> void guarded(benchmark::State& state, Body body)
{
    try {
        body();
    } catch (const trasovnik::StoreError& error) {
        state.SkipWithError(error.what());
    }
}

// ---- benchmarks -------------------------------------------------------------------------

void BM_Open(benchmark::State& state)
{
    guarded(state, [&] {
        const QString path = logbook(int(state.range(0)));
        DataSet tab(u"Tab"_s);
        trasovnik::trip::configureLogbook(tab);
        tab.setFileName(path);
        // What an open logbook of this size holds in memory, measured once.
        const double before = heapInUseMb();
        tab.open();
        state.counters["open_heap_MB"] = heapInUseMb() - before;
        tab.close();
        for (auto _ : state) {
            tab.open();
            benchmark::DoNotOptimize(tab.recordCount());
            state.PauseTiming();
            tab.close();
            state.ResumeTiming();
        }
        state.SetItemsProcessed(state.iterations() * state.range(0));
    });
}

void BM_SqliteReadAll(benchmark::State& state)
{
    guarded(state, [&] {
        const QString path = logbook(int(state.range(0)));
        const QByteArray sql = "SELECT rowid, " + tripColumns().list + " FROM data ORDER BY rowid";
        for (auto _ : state) {
            Connection connection(path);
            Query query(connection.db, sql);
            std::int64_t bytes = 0, rows = 0;
            double km = 0.0;
            while (sqlite3_step(query.stmt) == SQLITE_ROW) {
                bytes += sqlite3_column_int64(query.stmt, 0);
                km += readRow(query.stmt, 1, bytes);
                ++rows;
            }
            benchmark::DoNotOptimize(km);
            benchmark::DoNotOptimize(bytes);
            if (rows != state.range(0))
                state.SkipWithError("SQLite read a different number of rows");
        }
        state.SetItemsProcessed(state.iterations() * state.range(0));
    });
}

void BM_PostOne(benchmark::State& state)
{
    guarded(state, [&] {
        DataSet tab(u"Tab"_s);
        openLogbook(tab, logbook(int(state.range(0))));
        Field ujeto = tab.field(u"UjetoKm");
        const int count = tab.recordCount();
        std::int64_t i = 0;
        for (auto _ : state) {
            // A prime stride visits records all over the logbook.
            tab.setRecNo(int((i * 7919) % count) + 1);
            tab.edit();
            // Up and back again, so repeated runs leave the distances as they were.
            ujeto.setAsFloat(ujeto.asFloat() + ((i / count) % 2 == 0 ? 0.1 : -0.1));
            tab.post();
            ++i;
        }
        tab.close(); // after the loop, outside the timing
        state.SetItemsProcessed(state.iterations());
    });
}

// Trips of every month as SQLite counts them, keyed by "YYYY-MM".
std::map<QByteArray, int> sqliteMonthCounts(const QString& path)
{
    Connection connection(path);
    Query query(connection.db, "SELECT substr(\"Datum\", 1, 7), count(*) FROM data GROUP BY 1");
    std::map<QByteArray, int> counts;
    while (sqlite3_step(query.stmt) == SQLITE_ROW)
        counts[QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(query.stmt, 0)))] =
            sqlite3_column_int(query.stmt, 1);
    return counts;
}

void BM_MonthFilter(benchmark::State& state)
{
    guarded(state, [&] {
        const QString path = logbook(int(state.range(0)));
        // Once, untimed: every month filter must find the trips SQLite finds.
        auto expected = sqliteMonthCounts(path);
        DataSet tab(u"Tab"_s);
        openLogbook(tab, path);
        for (const Month& month : months()) {
            tab.setFilter(month.filter);
            tab.setFiltered(true);
            const int found = tab.recordCount();
            tab.setFiltered(false);
            if (found != expected[month.from.left(7)]) {
                state.SkipWithError("a month filter disagrees with SQLite");
                for (auto _ : state) {
                }
                return;
            }
        }
        Field ujeto = tab.field(u"UjetoKm");
        std::int64_t i = 0, rows = 0;
        for (auto _ : state) {
            tab.setFilter(months()[monthAt(i++)].filter);
            tab.setFiltered(true);
            double km = 0.0;
            tab.first();
            while (!tab.eof()) {
                km += ujeto.asFloat();
                ++rows;
                tab.next();
            }
            tab.setFiltered(false);
            benchmark::DoNotOptimize(km);
        }
        state.counters["rows_per_month"] = double(rows) / double(std::max<std::int64_t>(i, 1));
        state.SetItemsProcessed(rows);
    });
}

// The same months as BM_MonthFilter, read through a query beside the cursor, the way reports
// and statistics read them: the trips of the month and their distances, with the user's
// cursor and filter left alone.
void BM_QueryMonth(benchmark::State& state)
{
    guarded(state, [&] {
        const QString path = logbook(int(state.range(0)));
        auto expected = sqliteMonthCounts(path);
        DataSet tab(u"Tab"_s);
        openLogbook(tab, path);
        for (const Month& month : months()) {
            if (tab.select(month.query).size() != expected[month.from.left(7)]) {
                state.SkipWithError("a month query disagrees with SQLite");
                for (auto _ : state) {
                }
                return;
            }
        }
        const std::array<int, 1> ujeto{tab.fieldIndex(trip::UjetoKm)};
        std::int64_t i = 0, rows = 0;
        for (auto _ : state) {
            const DataSet::Rows found = tab.select(months()[monthAt(i++)].query);
            double km = 0.0;
            tab.forEachNumbers(found, ujeto,
                               [&](int, const std::array<double, 1>& values) { km += values[0]; });
            rows += found.size();
            benchmark::DoNotOptimize(km);
        }
        state.counters["rows_per_month"] = double(rows) / double(std::max<std::int64_t>(i, 1));
        state.SetItemsProcessed(rows);
    });
}

void BM_SqliteMonthFilter(benchmark::State& state)
{
    guarded(state, [&] {
        Connection connection(logbook(int(state.range(0))));
        Query query(connection.db, "SELECT " + tripColumns().list +
                                       " FROM data WHERE \"Datum\" >= ?1 AND \"Datum\" <= ?2");
        std::int64_t i = 0, rows = 0;
        for (auto _ : state) {
            const Month& month = months()[monthAt(i++)];
            sqlite3_bind_text(query.stmt, 1, month.from.constData(), int(month.from.size()),
                              SQLITE_STATIC);
            sqlite3_bind_text(query.stmt, 2, month.to.constData(), int(month.to.size()),
                              SQLITE_STATIC);
            std::int64_t bytes = 0;
            double km = 0.0;
            while (sqlite3_step(query.stmt) == SQLITE_ROW) {
                km += readRow(query.stmt, 0, bytes);
                ++rows;
            }
            sqlite3_reset(query.stmt);
            benchmark::DoNotOptimize(km);
            benchmark::DoNotOptimize(bytes);
        }
        state.counters["rows_per_month"] = double(rows) / double(std::max<std::int64_t>(i, 1));
        state.SetItemsProcessed(rows);
    });
}

// The totals window's full sum of the whole view, as on opening a logbook or on F12.
void BM_Totals(benchmark::State& state)
{
    guarded(state, [&] {
        DataSet tab(u"Tab"_s);
        openLogbook(tab, logbook(int(state.range(0))));
        for (auto _ : state) {
            const std::optional<trasovnik::LogbookTotals> sums = trasovnik::sumTrips(tab);
            benchmark::DoNotOptimize(sums);
        }
        state.SetItemsProcessed(state.iterations() * state.range(0));
    });
}

void BM_Close(benchmark::State& state)
{
    guarded(state, [&] {
        DataSet tab(u"Tab"_s);
        trasovnik::trip::configureLogbook(tab);
        tab.setFileName(logbook(int(state.range(0))));
        for (auto _ : state) {
            state.PauseTiming();
            tab.open();
            state.ResumeTiming();
            tab.close();
        }
        state.counters["peak_rss_MB"] = peakRssMb();
    });
}

// ---- first opens in a fresh process ------------------------------------------------------

// What a child reports: the time of its one open and its own peak memory.
struct ChildFigures
{
    double seconds = 0.0;
    double peakMb = 0.0;
};

// The child's side: one open of the file, by the store or by SQLite, as the first thing the
// process does; prints the figures for the parent.
int runOpenChild(const char* kind, const char* file, long long rows)
{
    const QString path = QString::fromLocal8Bit(file);
    const auto start = std::chrono::steady_clock::now();
    long long read = 0;
    try {
        if (std::strcmp(kind, "store") == 0) {
            DataSet tab(u"Tab"_s);
            openLogbook(tab, path);
            read = tab.recordCount();
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            // The peak is taken while the table is open: what the open logbook costs.
            std::printf("%.9f %.3f %lld\n", seconds, ownPeakRssMb(), read);
            return read == rows ? 0 : 1;
        }
        const QByteArray sql = "SELECT rowid, " + tripColumns().list + " FROM data ORDER BY rowid";
        Connection connection(path);
        Query query(connection.db, sql);
        std::int64_t bytes = 0;
        double km = 0.0;
        while (sqlite3_step(query.stmt) == SQLITE_ROW) {
            bytes += sqlite3_column_int64(query.stmt, 0);
            km += readRow(query.stmt, 1, bytes);
            ++read;
        }
        benchmark::DoNotOptimize(km);
        benchmark::DoNotOptimize(bytes);
    } catch (const trasovnik::StoreError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.9f %.3f %lld\n", seconds, ownPeakRssMb(), read);
    return read == rows ? 0 : 1;
}

// The parent's side: runs this program again as a child that opens the file once.
std::optional<ChildFigures> openInChild(const char* kind, const QString& path, int rows)
{
    int out[2];
    if (pipe(out) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const QByteArray file = QFile::encodeName(path);
    const QByteArray count = QByteArray::number(rows);
    char self[] = "/proc/self/exe";
    char flag[] = "--open-child";
    std::string kindText = kind;
    char* argv[] = {self,
                    flag,
                    kindText.data(),
                    const_cast<char*>(file.constData()),
                    const_cast<char*>(count.constData()),
                    nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return std::nullopt;
    }
    std::string text;
    char buffer[256];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, std::size_t(got));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ChildFigures figures;
    long long read = 0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        std::sscanf(text.c_str(), "%lf %lf %lld", &figures.seconds, &figures.peakMb, &read) != 3)
        return std::nullopt;
    return figures;
}

// Each iteration is a new process whose first open is timed there; peak_rss_MB is the mean
// of the children's own peaks.
void freshOpen(benchmark::State& state, const char* kind, bool realistic, bool paired = false)
{
    guarded(state, [&] {
        const int rows = int(state.range(0));
        const QString path = logbook(rows, realistic);
        double peaks = 0.0;
        std::int64_t runs = 0;
        std::vector<double> ratios;
        for (auto _ : state) {
            // SQLite's read of the same file, in a child of its own, before the open on every
            // other iteration and after it on the rest: on a machine whose speed drifts, the
            // ratio of neighbours is steadier than that of two benchmarks run one after the
            // other, and the alternation keeps either order from favouring one side.
            std::optional<ChildFigures> peer;
            const bool peerFirst = paired && runs % 2 == 0;
            if (peerFirst)
                peer = openInChild("sqlite", path, rows);
            const std::optional<ChildFigures> figures = openInChild(kind, path, rows);
            if (paired && !peerFirst)
                peer = openInChild("sqlite", path, rows);
            if (!figures || (paired && (!peer || peer->seconds <= 0.0))) {
                state.SkipWithError("a child process failed");
                break;
            }
            state.SetIterationTime(figures->seconds);
            peaks += figures->peakMb;
            ++runs;
            if (paired)
                ratios.push_back(figures->seconds / peer->seconds);
        }
        state.counters["peak_rss_MB"] = runs ? peaks / double(runs) : 0.0;
        if (!ratios.empty()) {
            std::sort(ratios.begin(), ratios.end());
            state.counters["x_sqlite"] = ratios[ratios.size() / 2];
        }
        state.SetItemsProcessed(state.iterations() * state.range(0));
    });
}

// Each store open is paired with a SQLite read of the same file (x_sqlite: the median ratio).
void BM_OpenFresh(benchmark::State& state)
{
    freshOpen(state, "store", false, true);
}

void BM_OpenFreshRealistic(benchmark::State& state)
{
    freshOpen(state, "store", true, true);
}

void BM_SqliteReadAllFresh(benchmark::State& state)
{
    freshOpen(state, "sqlite", false);
}

void BM_SqliteReadAllFreshRealistic(benchmark::State& state)
{
    freshOpen(state, "sqlite", true);
}

// The application's post: BM_PostOne's post with the totals window following it.
void BM_PostWithTotals(benchmark::State& state)
{
    guarded(state, [&] {
        DataSet tab(u"Tab"_s);
        openLogbook(tab, logbook(int(state.range(0))));
        Field ujeto = tab.field(u"UjetoKm");
        const int count = tab.recordCount();
        trasovnik::RunningTotals totals;
        totals.recompute(tab);
        std::int64_t i = 0, full = 0;
        for (auto _ : state) {
            tab.setRecNo(int((i * 7919) % count) + 1);
            tab.edit();
            ujeto.setAsFloat(ujeto.asFloat() + ((i / count) % 2 == 0 ? 0.1 : -0.1));
            tab.post();
            // As the totals window does after a post: follow, and make its five texts.
            if (!totals.follow(tab)) {
                totals.recompute(tab);
                ++full;
            }
            const trasovnik::LogbookTotals shown = totals.totals();
            benchmark::DoNotOptimize(shown.ujetoKmText());
            benchmark::DoNotOptimize(shown.jizdneText());
            benchmark::DoNotOptimize(shown.ostatniText());
            benchmark::DoNotOptimize(shown.stravneText());
            benchmark::DoNotOptimize(shown.celkemText());
            ++i;
        }
        if (full > 0)
            state.SkipWithError("a post was not followed by the running totals");
        tab.close();
        state.SetItemsProcessed(state.iterations());
    });
}

bool withMillion = false;

void sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(10000)->Arg(100000);
    if (withMillion)
        b->Arg(1000000);
}

void registerAll()
{
    // Nine children per size: each is a whole process with one open.
    const auto fresh = [](const char* name, void (*body)(benchmark::State&)) {
        benchmark::RegisterBenchmark(name, body)
            ->Apply(sizes)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(9);
    };
    fresh("BM_OpenFresh", BM_OpenFresh);
    fresh("BM_SqliteReadAllFresh", BM_SqliteReadAllFresh);
    fresh("BM_OpenFreshRealistic", BM_OpenFreshRealistic);
    fresh("BM_SqliteReadAllFreshRealistic", BM_SqliteReadAllFreshRealistic);
    benchmark::RegisterBenchmark("BM_Open", BM_Open)->Apply(sizes)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_SqliteReadAll", BM_SqliteReadAll)
        ->Apply(sizes)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_PostOne", BM_PostOne)
        ->Apply(sizes)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_PostWithTotals", BM_PostWithTotals)
        ->Apply(sizes)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_MonthFilter", BM_MonthFilter)
        ->Apply(sizes)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_QueryMonth", BM_QueryMonth)
        ->Apply(sizes)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_SqliteMonthFilter", BM_SqliteMonthFilter)
        ->Apply(sizes)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_Totals", BM_Totals)
        ->Apply(sizes)
        ->Unit(benchmark::kMillisecond);
    // Each iteration reopens the logbook untimed, so a fixed count keeps the run short.
    benchmark::RegisterBenchmark("BM_Close", BM_Close)
        ->Apply(sizes)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(30);
}

// Prints the peak memory of the whole run when the program ends, after every benchmark.
struct PeakReport
{
    bool enabled = true;
    PeakReport() = default;
    PeakReport(const PeakReport&) = delete;
    PeakReport& operator=(const PeakReport&) = delete;
    ~PeakReport()
    {
        if (enabled)
            std::fprintf(stderr, "peak RSS of the whole run: %.0f MB\n", peakRssMb());
    }
} peakReport;

} // namespace

// No QCoreApplication: the store needs no event loop, and collation works without one.
int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--open-child") == 0) {
        peakReport.enabled = false;
        return runOpenChild(argv[2], argv[3], std::atoll(argv[4]));
    }
    // --write-logbooks DIR N writes both logbooks of N trips into DIR and ends, so that an
    // open can be profiled on its own.
    if (argc == 4 && std::strcmp(argv[1], "--write-logbooks") == 0) {
        peakReport.enabled = false;
        const QString dir = QString::fromLocal8Bit(argv[2]);
        const int n = std::atoi(argv[3]);
        try {
            generate(dir + u"/kniha%1.trs"_s.arg(n), n, false);
            generate(dir + u"/realna%1.trs"_s.arg(n), n, true);
        } catch (const trasovnik::StoreError& error) {
            std::fprintf(stderr, "%s\n", error.what());
            return 2;
        }
        return 0;
    }
    // --million adds logbooks of 1 000 000 trips to every benchmark.
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--million") == 0)
            withMillion = true;
        else
            args.push_back(argv[i]);
    }
    int count = int(args.size());
    registerAll();
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
