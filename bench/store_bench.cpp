// Benchmarks of the table store on a generated logbook of 10 000 and 100 000 trips (and
// 1 000 000 with --million), each DataSet case beside a plain SQLite peer that gives the floor
// for the same work.
//
// The logbooks are generated once per trip count into a temporary directory that lives as
// long as the process. The SQLite peers run while no DataSet holds the file, because an open
// DataSet keeps an exclusive lock on it. Besides the generated logbook, whose few routes and
// notes the string pool shares almost entirely, a realistic one gives every trip its own note
// and one trip in three a route of its own. The fresh opens run in a child process each, the
// first open there, as a user meets it, with the child's own peak memory; they are measured
// again with the other core kept busy by a spinning process, as on a user's machine. The
// history of changes is measured by the same post and opens on a copy of the trips whose file
// keeps a history, beside the file without, and by the verifier on a history of a million
// changes.

#include "BenchLogbooks.h"
#include "OtherCoreBusy.h"
#include "data/DataSet.h"
#include "data/FieldNames.h"
#include "data/History.h"
#include "data/LogbookTotals.h"
#include "data/Schemas.h"
#include "data/StoreError.h"
#include "data/TripRecord.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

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
#include <cstdio>
#include <cstring>
#include <map>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;
using trasovnik::DataSet;
using trasovnik::Field;
using trasovnik::Query;
namespace trip = trasovnik::trip;

namespace {

using bench::guarded;
using bench::logbook;
using bench::Month;
using bench::months;
using bench::openLogbook;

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
            if (def.name == trip::UjetoKm)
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

// ---- logbooks with history -------------------------------------------------------------

// The trips of logbook(n) in a file whose history began while it was empty: they are posted
// into it in one bulk in the order of their ids, so its history holds the start and one row
// of a new trip for each, and its records are those of logbook(n) under the same ids. Made
// once per trip count, beside the logbooks.
QString historyLogbook(int n)
{
    static std::map<int, QString> files;
    if (auto it = files.find(n); it != files.end())
        return it->second;
    const QString source = logbook(n);
    const QString path = bench::workDir().filePath(u"historie%1.trs"_s.arg(n));
    QElapsedTimer timer;
    timer.start();
    {
        DataSet from(u"Tab"_s);
        from.setReadOnly(true);
        openLogbook(from, source);
        const DataSet::Rows rows = from.all();
        std::vector<int> byId(std::size_t(rows.size()));
        std::iota(byId.begin(), byId.end(), 0);
        std::sort(byId.begin(), byId.end(), [&](int a, int b) { return rows.id(a) < rows.id(b); });
        DataSet to(u"Tab"_s);
        trasovnik::trip::configureLogbook(to);
        to.setKeepsHistory(true);
        to.setFileName(path);
        to.createEmpty();
        to.disableControls();
        to.beginBulk();
        for (const int row : byId) {
            to.append();
            for (int f = 0; f < to.fieldCount(); ++f)
                if (!rows.isNull(row, f))
                    to.setValue(f, rows.value(row, f));
            to.post();
        }
        to.endBulk();
        to.enableControls();
        to.close();
    }
    const trasovnik::history::Verdict verdict = trasovnik::history::verifyFile(path);
    if (!verdict.intact || verdict.records != n || verdict.entries != n + 1)
        throw trasovnik::StoreError(u"Kniha s historií nevznikla celá: "_s + verdict.text);
    std::fprintf(stderr, "copied %d trips into a logbook with history in %.1f s: %s (%.1f MB)\n", n,
                 double(timer.elapsed()) / 1000.0, qPrintable(path),
                 double(QFile(path).size()) / (1024.0 * 1024.0));
    files.emplace(n, path);
    return path;
}

// The trips of BM_VerifyHistory's logbook: its history of changes is this many rows a round.
constexpr int changedTrips = 10000;

// A logbook of 10 000 trips whose history holds the given number of changes after its start:
// a copy of logbook(10000), its history begun by its first open, and the odometer reading of
// every trip corrected round after round, each round one bulk (one transaction, one write to
// disk). Made once per number of changes.
QString changedLogbook(std::int64_t changes)
{
    static std::map<std::int64_t, QString> files;
    if (auto it = files.find(changes); it != files.end())
        return it->second;
    const QString path = bench::workDir().filePath(u"zmeny%1.trs"_s.arg(changes));
    QFile::remove(path);
    if (!QFile::copy(logbook(changedTrips), path))
        throw trasovnik::StoreError(u"Kopii knihy nelze vytvořit."_s);
    QElapsedTimer timer;
    timer.start();
    {
        DataSet tab(u"Tab"_s);
        tab.setKeepsHistory(true);
        openLogbook(tab, path);
        Field tachometr = tab.field(trip::Tachometr);
        tab.disableControls();
        for (std::int64_t done = 0; done < changes;) {
            tab.beginBulk();
            for (int r = 1; r <= tab.recordCount() && done < changes; ++r, ++done) {
                tab.setRecNo(r);
                tab.edit();
                tachometr.setAsFloat(tachometr.asFloat() + 1.0);
                tab.post();
            }
            tab.endBulk();
        }
        tab.enableControls();
        tab.close();
    }
    std::fprintf(stderr, "made %lld changes with history in %.1f s: %s (%.1f MB)\n",
                 static_cast<long long>(changes), double(timer.elapsed()) / 1000.0,
                 qPrintable(path), double(QFile(path).size()) / (1024.0 * 1024.0));
    files.emplace(changes, path);
    return path;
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

// One corrected trip posted into a logbook, as a user saves it.
struct Poster
{
    DataSet tab{u"Tab"_s};
    Field ujeto{nullptr, -1};
    int count = 0;

    // The logbook keeps what it has: a file with history keeps it whatever the table says.
    explicit Poster(const QString& path)
    {
        tab.setKeepsHistory(false);
        openLogbook(tab, path);
        ujeto = tab.field(trip::UjetoKm);
        count = tab.recordCount();
    }

    // The i-th post; returns its wall time in seconds.
    double post(std::int64_t i)
    {
        const auto start = std::chrono::steady_clock::now();
        // A prime stride visits records all over the logbook.
        tab.setRecNo(int((i * 7919) % count) + 1);
        tab.edit();
        // Up and back again, so repeated runs leave the distances as they were.
        ujeto.setAsFloat(ujeto.asFloat() + ((i / count) % 2 == 0 ? 0.1 : -0.1));
        tab.post();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
};

double medianOf(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2),
                     values.end());
    return values[values.size() / 2];
}

// Posts into the logbook of n trips without history, or into the same trips whose file keeps
// a history. A post waits for the disk, and the disk's delays come in bursts that a mean
// takes in whole: median_us is the median post. With history, each post is paired with the
// same post into the logbook without, just before or after it (alternating) with the timing
// paused, and x_without is the median ratio of the pairs.
void postOne(benchmark::State& state, bool withHistory)
{
    guarded(state, [&] {
        const int n = int(state.range(0));
        Poster tab(withHistory ? historyLogbook(n) : logbook(n));
        std::optional<Poster> plain;
        if (withHistory)
            plain.emplace(logbook(n));
        std::vector<double> times, ratios;
        std::int64_t i = 0;
        for (auto _ : state) {
            const bool plainFirst = i % 2 == 0;
            double without = 0.0;
            if (plain && plainFirst) {
                state.PauseTiming();
                without = plain->post(i);
                state.ResumeTiming();
            }
            const double with = tab.post(i);
            if (plain && !plainFirst) {
                state.PauseTiming();
                without = plain->post(i);
                state.ResumeTiming();
            }
            times.push_back(with);
            if (plain)
                ratios.push_back(with / without);
            ++i;
        }
        // After the loop, outside the timing.
        tab.tab.close();
        if (plain)
            plain->tab.close();
        state.counters["median_us"] = medianOf(std::move(times)) * 1e6;
        if (plain)
            state.counters["x_without"] = medianOf(std::move(ratios));
        state.SetItemsProcessed(state.iterations());
    });
}

void BM_PostOne(benchmark::State& state)
{
    postOne(state, false);
}

// The same post with its history row in the same transaction.
void BM_PostWithHistory(benchmark::State& state)
{
    postOne(state, true);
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
        Field ujeto = tab.field(trip::UjetoKm);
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
        const bool snapshot = std::strcmp(kind, "snapshot") == 0;
        if (std::strcmp(kind, "store") == 0 || snapshot) {
            DataSet tab(u"Tab"_s);
            tab.setSnapshotRows(snapshot ? 1 : 0);
            openLogbook(tab, path);
            read = tab.recordCount();
            // An open that read the rows is not what this child is to measure.
            if (snapshot && !tab.openedFromSnapshot())
                return 3;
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

// Whether the other processor is left idle or kept busy by a spinning process while the
// children open.
enum class OtherCore { Idle, Busy };

// Each iteration is a new process whose first open is timed there; peak_rss_MB is the mean
// of the children's own peaks. With the other core busy, one process spins for the whole
// benchmark, the SQLite peers' children included, and busy_core tells the share of a
// processor it had.
void freshOpen(benchmark::State& state, const char* kind, bool realistic, bool paired = false,
               OtherCore other = OtherCore::Idle)
{
    guarded(state, [&] {
        const int rows = int(state.range(0));
        const QString path = logbook(rows, realistic);
        if (std::strcmp(kind, "snapshot") == 0) {
            // The image that the children open from, kept by one open and close.
            DataSet tab(u"Tab"_s);
            tab.setSnapshotRows(1);
            openLogbook(tab, path);
            tab.close();
        }
        // Started after the logbook is generated, so that only the opens compete with it.
        std::optional<bench::OtherCoreBusy> busy;
        if (other == OtherCore::Busy) {
            busy.emplace();
            if (!busy->isRunning()) {
                state.SkipWithError("the spinning process could not be started");
                return;
            }
        }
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
        if (busy)
            state.counters["busy_core"] = busy->stop();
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

// The same opens with the other core busy, as on a user's machine where something else runs:
// both the store's child and SQLite's compete with the spinning process.
void BM_OpenFreshBusy(benchmark::State& state)
{
    freshOpen(state, "store", false, true, OtherCore::Busy);
}

void BM_OpenFreshRealisticBusy(benchmark::State& state)
{
    freshOpen(state, "store", true, true, OtherCore::Busy);
}

// The first open of an unchanged logbook whose image the last close kept in the cache:
// nothing of its rows is read.
void BM_OpenSnapshot(benchmark::State& state)
{
    freshOpen(state, "snapshot", true, true);
}

void BM_OpenSnapshotBusy(benchmark::State& state)
{
    freshOpen(state, "snapshot", true, true, OtherCore::Busy);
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
        Field ujeto = tab.field(trip::UjetoKm);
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

// The store's opens of the logbook with history (a row for every trip and more), each paired
// with an open of the same trips in the file without history (x_without: the median ratio of
// the pairs, the order alternating so that neither side gains from coming second). Both read
// the rows, neither reads or keeps an image. Warm: in this process, as BM_Open; fresh: each
// open the first of a new process, as BM_OpenFresh.
void openWithHistory(benchmark::State& state, bool fresh)
{
    guarded(state, [&] {
        const int n = int(state.range(0));
        const QString plain = logbook(n);
        const QString kept = historyLogbook(n);
        DataSet tab(u"Tab"_s);
        trasovnik::trip::configureLogbook(tab);
        tab.setKeepsHistory(false);
        const auto open = [&](const QString& path) -> std::optional<double> {
            if (fresh) {
                const std::optional<ChildFigures> figures = openInChild("store", path, n);
                return figures ? std::optional(figures->seconds) : std::nullopt;
            }
            tab.setFileName(path);
            const auto start = std::chrono::steady_clock::now();
            tab.open();
            benchmark::DoNotOptimize(tab.recordCount());
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            tab.close();
            return seconds;
        };
        std::vector<double> ratios;
        for (auto _ : state) {
            const bool plainFirst = ratios.size() % 2 == 0;
            std::optional<double> without = plainFirst ? open(plain) : std::nullopt;
            const std::optional<double> with = open(kept);
            if (!plainFirst)
                without = open(plain);
            if (!with || !without || *without <= 0.0) {
                state.SkipWithError("an open failed");
                break;
            }
            state.SetIterationTime(*with);
            ratios.push_back(*with / *without);
        }
        if (!ratios.empty()) {
            std::sort(ratios.begin(), ratios.end());
            state.counters["x_without"] = ratios[ratios.size() / 2];
        }
        state.SetItemsProcessed(state.iterations() * state.range(0));
    });
}

void BM_OpenWithHistory(benchmark::State& state)
{
    openWithHistory(state, false);
}

void BM_OpenFreshWithHistory(benchmark::State& state)
{
    openWithHistory(state, true);
}

// The verifier walking a history of this many changes and the records of the file, as it
// reads a closed file.
void BM_VerifyHistory(benchmark::State& state)
{
    guarded(state, [&] {
        const QString path = changedLogbook(state.range(0));
        std::int64_t entries = 0;
        for (auto _ : state) {
            const trasovnik::history::Verdict verdict = trasovnik::history::verifyFile(path);
            if (!verdict.intact || verdict.entries != state.range(0) + 1) {
                state.SkipWithError("the history is not whole");
                break;
            }
            entries = verdict.entries;
        }
        state.counters["entries"] = double(entries);
        state.counters["file_MB"] = double(QFile(path).size()) / (1024.0 * 1024.0);
        state.SetItemsProcessed(state.iterations() * state.range(0));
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
    fresh("BM_OpenFreshBusy", BM_OpenFreshBusy);
    fresh("BM_OpenFreshRealisticBusy", BM_OpenFreshRealisticBusy);
    fresh("BM_OpenSnapshot", BM_OpenSnapshot);
    fresh("BM_OpenSnapshotBusy", BM_OpenSnapshotBusy);
    benchmark::RegisterBenchmark("BM_Open", BM_Open)->Apply(sizes)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_SqliteReadAll", BM_SqliteReadAll)
        ->Apply(sizes)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_PostOne", BM_PostOne)
        ->Apply(sizes)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_PostWithHistory", BM_PostWithHistory)
        ->Apply(sizes)
        ->Unit(benchmark::kMicrosecond);
    // Each iteration is a pair of opens; the fresh ones a pair of children.
    benchmark::RegisterBenchmark("BM_OpenWithHistory", BM_OpenWithHistory)
        ->Apply(sizes)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(12);
    fresh("BM_OpenFreshWithHistory", BM_OpenFreshWithHistory);
    benchmark::RegisterBenchmark("BM_VerifyHistory", BM_VerifyHistory)
        ->Arg(1000000)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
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
            bench::generate(dir + u"/kniha%1.trs"_s.arg(n), n, false);
            bench::generate(dir + u"/realna%1.trs"_s.arg(n), n, true);
        } catch (const trasovnik::StoreError& error) {
            std::fprintf(stderr, "%s\n", error.what());
            return 2;
        }
        return 0;
    }
    // The images of the snapshot benchmarks go to the run's own folder, never the user's
    // cache; the children inherit the setting.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(bench::workDir().filePath(u"cache"_s)));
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
