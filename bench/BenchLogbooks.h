// The logbooks the benchmarks run on: a generated logbook of n trips in date order, with
// believable routes, distances, amounts, vehicles and drivers over ten years, written through
// the store as the program writes it. Each program generates a logbook once per trip count
// into a temporary directory that lives as long as the process. Shared by the benchmark
// programs, so that they all measure the same logbooks.

#pragma once

#include "data/DataSet.h"
#include "data/FieldNames.h"
#include "data/Query.h"
#include "data/StoreError.h"
#include "data/TripRecord.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTime>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace bench {

using namespace Qt::StringLiterals;
using trasovnik::DataSet;
using trasovnik::Field;
namespace trip = trasovnik::trip;

struct Town
{
    QString name;
    double lat;
    double lon;
};

// Approximate positions, enough to give believable road distances.
inline const std::vector<Town>& towns()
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
inline double roadKm(const Town& a, const Town& b)
{
    // Equirectangular approximation: longitude degrees shrink by the cosine of the mean latitude,
    // converted to radians here. Praha to Brno: mean latitude 49.64°, cosine about 0.648, so dx ≈
    // 157.9 and dy ≈ -97.3. The straight line is about 185.5, and times 1.28 that gives about 237
    // km.
    const double meanLat = (a.lat + b.lat) / 2.0 * 3.14159265358979 / 180.0;
    const double dx = (b.lon - a.lon) * std::cos(meanLat) * 111.32;
    const double dy = (b.lat - a.lat) * 110.57;
    return std::sqrt(dx * dx + dy * dy) * 1.28;
}

// A route of a base. Its text goes into the trip's place field, and km is rounded to whole
// kilometres in makeRoutes.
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
inline constexpr int baseCount = 8;
// Each base gets exactly this many distinct routes. The popularity weights in generate have the
// same length, so every index pickRoute draws exists.
inline constexpr int routesPerBase = 38;

inline const std::vector<Vehicle>& vehicles()
{
    // Bases run from 0 to 7, all below baseCount, because generate indexes routes[base] with them.
    static const std::vector<Vehicle> list = {
        {u"1AB 2345"_s, 0}, {u"2AL 0871"_s, 0}, {u"5A3 1290"_s, 0}, {u"8AH 4417"_s, 0},
        {u"1BE 5530"_s, 1}, {u"4B7 2281"_s, 1}, {u"7BK 9014"_s, 1}, {u"3T2 6672"_s, 2},
        {u"6TA 1185"_s, 2}, {u"9T8 3046"_s, 2}, {u"2P5 7719"_s, 3}, {u"5PC 0342"_s, 3},
        {u"1M4 8820"_s, 4}, {u"3MB 1567"_s, 4}, {u"4H9 2033"_s, 5}, {u"8HC 6604"_s, 5},
        {u"2C6 4451"_s, 6}, {u"7CF 0918"_s, 6}, {u"6L1 3378"_s, 7}, {u"9LB 7250"_s, 7},
    };
    return list;
}

// A car's usual driver is drivers[car % drivers.size()], so cars 0 and 8 share a driver.
inline const QStringList drivers = {
    u"Jan Novák"_s,         u"Petr Svoboda"_s, u"Marie Dvořáková"_s, u"Tomáš Černý"_s,
    u"Lucie Procházková"_s, u"Jiří Kučera"_s,  u"Pavel Veselý"_s,    u"Kateřina Horáková"_s,
};

inline const QStringList purposes = {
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

inline const QStringList costNotes = {u"parkovné"_s, u"dálniční poplatek"_s, u"mytí vozu"_s,
                                      u"mýtné"_s};
inline const QStringList otherNotes = {u"objížďka"_s, u"uzavírka D1"_s, u"vezl materiál"_s,
                                       u"spolujezdec"_s, u"zpoždění u zákazníka"_s};

// Basic rate per km and the meal allowance for 5 to 12 hours, by year from 2016.
inline constexpr std::array<double, 10> ratePerKm = {3.80, 3.90, 4.00, 4.10, 4.20,
                                                     4.40, 4.70, 5.20, 5.60, 5.80};
// Indexed by the trip's year minus 2016, like ratePerKm. generate scales it up for longer trips.
inline constexpr std::array<double, 10> mealShort = {72, 78, 82, 87, 90, 94, 117, 129, 140, 152};

// Routes of every base, most popular first.
inline std::vector<std::vector<Route>> makeRoutes(std::mt19937& rng)
{
    const auto& all = towns();
    std::vector<std::vector<Route>> result(baseCount);
    for (int b = 0; b < baseCount; ++b) {
        // Nearer towns are visited more often.
        std::vector<double> weights;
        for (int t = 0; t < int(all.size()); ++t) {
            // A town 50 km away gets near = 0.5 and weight 0.25, and one 237 km away gets about
            // 0.03. The base itself weighs 0, so neither a destination nor a via town is ever the
            // base.
            const double near = 1.0 / (1.0 + roadKm(all[b], all[t]) / 50.0);
            weights.push_back(t == b ? 0.0 : near * near);
        }
        std::discrete_distribution<int> pick(weights.begin(), weights.end());
        std::uniform_real_distribution<double> kind(0.0, 1.0);
        std::set<QString> seen;
        while (int(result[b].size()) < routesPerBase) {
            const Town& home = all[b];
            const Town& to = all[pick(rng)];
            // About 45% of routes are there-and-back, 30% one-way, and 25% a loop through a second
            // town.
            const double k = kind(rng);
            Route r;
            if (k < 0.45) {
                r = {home.name + u" - "_s + to.name + u" - "_s + home.name, 2 * roadKm(home, to),
                     true};
            } else if (k < 0.75) {
                r = {home.name + u" - "_s + to.name, roadKm(home, to), false};
            } else {
                const Town& via = all[pick(rng)];
                // A loop back through the destination itself is rejected, and the draw starts
                // over.
                if (&via == &to)
                    continue;
                r = {home.name + u" - "_s + to.name + u" - "_s + via.name + u" - "_s + home.name,
                     roadKm(home, to) + roadKm(to, via) + roadKm(via, home), true};
            }
            r.km = std::round(r.km);
            // Rounding to whole kilometres happens before the duplicate check. The loop ends only
            // once 38 different texts are found, and a repeated text is dropped.
            if (seen.insert(r.text).second)
                result[b].push_back(r);
        }
        // Short routes are the everyday ones.
        std::stable_sort(result[b].begin(), result[b].end(),
                         [](const Route& x, const Route& y) { return x.km < y.km; });
    }
    // After the stable sort, index 0 of each base is its shortest route. Routes of equal length
    // keep the order they were found in.
    return result;
}

inline const QString& pickFrom(const QStringList& list, std::mt19937& rng)
{
    // Uniform choice of one entry. Every list passed here has entries.
    return list[std::uniform_int_distribution<qsizetype>(0, list.size() - 1)(rng)];
}

inline double round2(double x)
{
    // Rounds to hundredths, e.g. 3.456 → 345.6 → 346 → 3.46.
    return std::round(x * 100.0) / 100.0;
}

inline const QStringList streets = {
    u"Nádražní"_s, u"Husova"_s,     u"Palackého"_s, u"Komenského"_s, u"Nerudova"_s,   u"Riegrova"_s,
    u"Tyršova"_s,  u"Průmyslová"_s, u"Jiráskova"_s, u"Smetanova"_s,  u"Havlíčkova"_s, u"Lidická"_s};

// Writes a logbook of n trips in date order through the DataSet, as the program would. A
// realistic one gives every trip a note of its own and one trip in three a new route.
inline void generate(const QString& path, int n, bool realistic)
{
    // The seed depends only on n, so each trip count gives the same logbook on every run. Every
    // later draw depends on the order of all draws before it, so adding or moving one changes
    // everything after it.
    std::mt19937 rng(20240611u + unsigned(n));
    const auto routes = makeRoutes(rng);
    const auto& cars = vehicles();

    // Trip days over ten years, mostly on working days, in order.
    const QDate start(2016, 1, 1), end(2025, 12, 31);
    // 2016 to 2025 inclusive is 3653 days, with three leap years.
    const int days = int(start.daysTo(end)) + 1;
    std::uniform_int_distribution<int> anyDay(0, days - 1);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<int> offsets(std::size_t(n), 0);
    for (int& o : offsets) {
        // A Saturday or Sunday (dayOfWeek 6 or 7) is drawn again with probability 0.85, so weekend
        // trips remain but are rare.
        do {
            o = anyDay(rng);
        } while (start.addDays(o).dayOfWeek() > 5 && unit(rng) < 0.85);
    }
    // Sorting the offsets makes the trips append in date order.
    std::sort(offsets.begin(), offsets.end());

    // Zipf-like popularity of the routes of a base.
    std::vector<double> popularity;
    // Weights of 1, 1/2, 1/3 and so on sum to about 4.23, so a base's shortest route takes about
    // 24% of its trips.
    for (int k = 0; k < routesPerBase; ++k)
        popularity.push_back(1.0 / (k + 1));
    std::discrete_distribution<int> pickRoute(popularity.begin(), popularity.end());
    std::uniform_int_distribution<int> pickCar(0, int(cars.size()) - 1);
    std::uniform_int_distribution<int> pickDriver(0, int(drivers.size()) - 1);
    std::uniform_int_distribution<int> pickPurpose(0, int(purposes.size()) - 1);
    std::uniform_int_distribution<int> departureStep(0, 90); // 5:30 to 13:00 in 5 minutes
    // Time spent at the destination, added only for routes that return.
    std::uniform_int_distribution<int> stayMinutes(30, 300);

    std::vector<double> odometer;
    // Each car's starting reading is between 5 000 and 80 000 km. The reading then grows by every
    // trip of that car.
    for (std::size_t v = 0; v < cars.size(); ++v)
        odometer.push_back(std::round(5000.0 + 75000.0 * unit(rng)));

    // The set is configured, named and created empty before the Field handles are taken. The
    // handles are fetched once, outside the loop.
    DataSet tab(u"Tab"_s);
    trasovnik::trip::configureLogbook(tab);
    tab.setFileName(path);
    tab.createEmpty();
    Field datum = tab.field(trip::Datum), odjezd = tab.field(trip::Odjezd),
          prijezd = tab.field(trip::Prijezd), misto = tab.field(trip::Misto),
          ucel = tab.field(trip::Ucel), soukrome = tab.field(trip::Soukrome),
          ujeto = tab.field(trip::UjetoKm), sazba = tab.field(trip::Sazba),
          jizdne = tab.field(trip::Jizdne), stravne = tab.field(trip::Stravne),
          ostatni = tab.field(trip::Ostatni), poznamka = tab.field(trip::Poznamka),
          celkem = tab.field(trip::CelkemKC), prives = tab.field(trip::Prives),
          privesCz = tab.field(trip::PrivesCZ), ridic = tab.field(trip::Ridic),
          vozidlo = tab.field(trip::Vozidlo), tachometr = tab.field(trip::Tachometr),
          stravneActive = tab.field(trip::StravneActive);

    // Controls off: nothing is bound, and PrivesCZ is written here directly.
    tab.disableControls();
    // Every append and post happens between beginBulk and endBulk. Controls are re-enabled only
    // after endBulk, and then the file is closed.
    tab.beginBulk();
    for (int i = 0; i < n; ++i) {
        const QDate day = start.addDays(offsets[std::size_t(i)]);
        const int year = day.year() - 2016;
        const int car = pickCar(rng);
        const Route& route =
            routes[std::size_t(cars[std::size_t(car)].base)][std::size_t(pickRoute(rng))];
        // The route length varies by -3% to +5% and is rounded to 0.1 km. For example, 237 km
        // gives between 229.9 and 248.9.
        const double km = std::round(route.km * (0.97 + 0.08 * unit(rng)) * 10.0) / 10.0;
        const bool isPrivate = unit(rng) < 0.07;
        const bool trailer = unit(rng) < 0.05;
        // departureStep 90 gives 90 × 300 s = 7.5 h after 5:30, which is 13:00.
        const QTime leave = QTime(5, 30).addSecs(departureStep(rng) * 300);
        // Driving assumes 65 km/h. For example, 130 km takes 120 minutes, plus 30 to 300 minutes
        // of stay when the route returns.
        int minutes = int(km / 65.0 * 60.0) + (route.returns ? stayMinutes(rng) : 0);
        // Caps the trip so that arrival is no later than 23:55 on the same day. Leaving at 13:00
        // allows at most 655 minutes.
        minutes = std::min(minutes, leave.secsTo(QTime(23, 55)) / 60);
        const QTime arrive = leave.addSecs(minutes * 60);
        // The reading is advanced before it is written, so tachometr holds the reading at the end
        // of this trip.
        odometer[std::size_t(car)] += km;

        tab.append();
        datum.setAsDate(day);
        odjezd.setAsTime(leave);
        prijezd.setAsTime(arrive);
        // In a realistic logbook, every third trip's place gets a street and the trip index. This
        // makes the place text differ from every other trip's.
        if (realistic && i % 3 == 0)
            misto.setAsString(route.text + u" (%1 %2)"_s.arg(pickFrom(streets, rng)).arg(i));
        else
            misto.setAsString(route.text);
        soukrome.setAsBoolean(isPrivate);
        ujeto.setAsFloat(km);
        const double rate = ratePerKm[std::size_t(year)];
        sazba.setAsFloat(rate);
        // Private trips pay nothing. For example, 237.0 km at the 2023 rate of 5.20 gives 1232.40.
        const double fare = isPrivate ? 0.0 : round2(km * rate);
        jizdne.setAsFloat(fare);
        double total = fare;
        if (isPrivate) {
            ucel.setAsString(u"Soukromá jízda"_s);
            stravneActive.setAsBoolean(false);
        } else {
            ucel.setAsString(purposes[pickPurpose(rng)]);
            // For a 2023 trip, with a base allowance of 129: 8 hours gives 129, 13 hours gives
            // round(197.37) = 197, and 18 hours or more gives round(309.6) = 310. Under 5 hours
            // gives nothing, and stravneActive is false.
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
            // One business trip in about 5.5 has an extra cost of 20 to 350, with a matching note.
            if (unit(rng) < 0.18) {
                const double cost = std::round(20.0 + 330.0 * unit(rng));
                ostatni.setAsFloat(cost);
                total += cost;
                poznamka.setAsString(pickFrom(costNotes, rng));
            } else if (unit(rng) < 0.05) {
                poznamka.setAsString(pickFrom(otherNotes, rng));
            }
        }
        // A realistic note replaces any note written above, e.g. trip i = 41 in 2019 gives
        // "Zakázka 2019/000042, " followed by one of otherNotes.
        if (realistic)
            poznamka.setAsString(u"Zakázka %1/%2, %3"_s.arg(day.year())
                                     .arg(i + 1, 6, 10, QChar(u'0'))
                                     .arg(pickFrom(otherNotes, rng)));
        // The total is fare plus meal plus other cost, so it is 0 for a private trip.
        celkem.setAsFloat(round2(total));
        prives.setAsBoolean(trailer);
        // PrivesCZ is set here to match Prives, because the controls that would derive it are
        // disabled.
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

inline QTemporaryDir& workDir()
{
    // Created on first call and held until static destruction at process exit, when QTemporaryDir
    // removes it with every logbook in it.
    static QTemporaryDir dir;
    return dir;
}

// The logbook of n trips, generated on first use.
inline QString logbook(int n, bool realistic = false)
{
    // Keyed by trip count and kind, so each combination is generated at most once per process.
    // Later calls return the same path.
    static std::map<std::pair<int, bool>, QString> files;
    if (auto it = files.find({n, realistic}); it != files.end())
        return it->second;
    // Throws before generating anything when no temporary directory could be made.
    if (!workDir().isValid())
        throw trasovnik::StoreError(u"Dočasnou složku nelze vytvořit."_s);
    // For example, logbook(100000, true) writes realna100000.trs, and the plain kind writes
    // kniha100000.trs.
    const QString path =
        workDir().filePath((realistic ? u"realna%1.trs"_s : u"kniha%1.trs"_s).arg(n));
    QElapsedTimer timer;
    timer.start();
    generate(path, n, realistic);
    // Reports generation time in seconds and file size in MiB on stderr, keeping stdout for the
    // benchmark output.
    std::fprintf(stderr, "generated %d trips in %.1f s: %s (%.1f MB)\n", n,
                 double(timer.elapsed()) / 1000.0, qPrintable(path),
                 double(QFile(path).size()) / (1024.0 * 1024.0));
    files.emplace(std::pair(n, realistic), path);
    return path;
}

inline void openLogbook(DataSet& tab, const QString& path)
{
    // The same configure, name and open order that generate uses before creating the file, so the
    // fields match.
    trasovnik::trip::configureLogbook(tab);
    tab.setFileName(path);
    tab.open();
}

// Every month of the ten years, as the statistics filter it and as ISO bounds for SQLite.
struct Month
{
    // The filter text as the statistics give it, e.g. "Datum>=1.2.2024 AND Datum<=29.2.2024". The
    // from and to bounds are then "2024-02-01" and "2024-02-29".
    QString filter;
    QByteArray from;
    QByteArray to;
    trasovnik::Query query;
};

inline const std::vector<Month>& months()
{
    // Built once by an immediately invoked lambda: 120 months, January 2016 first.
    static const std::vector<Month> list = [] {
        std::vector<Month> result;
        for (int y = 2016; y <= 2025; ++y) {
            for (int m = 1; m <= 12; ++m) {
                const QDate first(y, m, 1);
                const QDate last(y, m, first.daysInMonth());
                result.push_back(
                    {u"Datum>=1.%1.%2 AND Datum<=%3.%1.%2"_s.arg(m).arg(y).arg(first.daysInMonth()),
                     first.toString(Qt::ISODate).toLatin1(), last.toString(Qt::ISODate).toLatin1(),
                     trasovnik::Query().within(trip::Datum, first, last)});
            }
        }
        return result;
    }();
    return list;
}

// Runs a benchmark body and turns a store error into a failed benchmark.
template <typename Body> void guarded(benchmark::State& state, Body body)
{
    // Only StoreError is turned into a skipped benchmark; any other exception passes on to the
    // caller.
    try {
        body();
    } catch (const trasovnik::StoreError& error) {
        state.SkipWithError(error.what());
    }
}

} // namespace bench
