// Crash safety of the table store: a child process posts, deletes and changes trips in bulk,
// telling each step on a pipe before it starts and again once the store has returned; the
// test kills it with SIGKILL at random moments and checks after every kill that each
// confirmed step is in the file whole, that the step under way is there wholly or not at
// all, that nothing else changed, and that SQLite finds the file sound. The logbook keeps its
// history of changes, as the program's does: after every kill the history verifies whole and
// holds exactly one row for each change of a trip that the file holds.

#include "data/DataSet.h"
#include "data/History.h"
#include "data/StoreError.h"
#include "data/TripRecord.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <csignal>
#include <functional>
#include <map>
#include <optional>
#include <random>

#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace trasovnik;

namespace {

constexpr int trials = 30;
constexpr unsigned seed = 20240613;

struct Trip
{
    double km = 0;
    QString place;
    bool operator==(const Trip&) const = default;
};
using Book = std::map<QString, Trip>; // by Poznamka, which every trip has its own

// One change as the child tells it: "A,id,km,place" adds, "E,id,km,place" changes, "D,id"
// deletes, "C" closes the logbook and opens it again. A step is one change, or several in one
// bulk, separated by ';'. Returns the rows of history the step writes: one for every trip
// added, deleted or changed, none for a change that leaves a trip as it was.
int applyStep(Book& book, const QString& step)
{
    int rows = 0;
    for (const QString& change : step.split(u';')) {
        const QStringList part = change.split(u',');
        if (part[0] == u"C")
            continue; // closed and opened again: nothing changes
        if (part[0] == u"D") {
            rows += int(book.erase(part[1]));
            continue;
        }
        const Trip trip{part[2].toDouble(), part[3]};
        const auto [at, added] = book.try_emplace(part[1], trip);
        if (added || at->second != trip) {
            at->second = trip;
            ++rows;
        }
    }
    return rows;
}

// Opened for writing, the logbook keeps its history, as the program's logbooks do.
void openLogbook(DataSet& tab, const QString& path)
{
    trip::configureLogbook(tab);
    tab.setKeepsHistory(true);
    tab.setFileName(path);
    tab.open();
}

void setTrip(DataSet& tab, const QString& id, double km, const QString& place)
{
    tab.field(u"Poznamka").setAsString(id);
    tab.field(u"UjetoKm").setAsFloat(km);
    tab.field(u"Misto").setAsString(place);
}

Book read(DataSet& tab)
{
    Book book;
    for (tab.first(); !tab.eof(); tab.next())
        book[tab.field(u"Poznamka").asString()] =
            Trip{tab.field(u"UjetoKm").asFloat(), tab.field(u"Misto").asString()};
    return book;
}

QString integrityOf(const QString& path)
{
    sqlite3* db = nullptr;
    QString result = u"cannot open"_s;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

void tell(int fd, const QString& line)
{
    const QByteArray bytes = (line + u'\n').toUtf8(); // short: one write, never interleaved
    if (write(fd, bytes.constData(), std::size_t(bytes.size())) != bytes.size())
        _exit(3);
}

// The child: changes the logbook step by step until it is killed (or after 500 steps, which
// the test never waits for).
[[noreturn]] void work(const QString& path, int trial, int fd)
{
    std::mt19937 rng(seed + unsigned(trial));
    const auto pick = [&](int n) {
        return int(rng() % unsigned(n));
    };
    int made = 0;
    const auto newId = [&] {
        return u"t%1_%2"_s.arg(trial).arg(made++);
    };
    const auto km = [&] {
        return double(1 + pick(9999)) / 10;
    };
    try {
        DataSet tab(u"Tab"_s);
        openLogbook(tab, path);
        for (int step = 0; step < 500; ++step) {
            const int kind = pick(10);
            QStringList changes;
            // A change of an existing trip: where the cursor is, so that it can be done.
            const auto change = [&](bool remove) {
                tab.setRecNo(1 + pick(tab.recordCount()));
                const QString id = tab.field(u"Poznamka").asString();
                if (remove)
                    return std::pair{u"D,%1"_s.arg(id),
                                     std::function<void()>([&] { tab.remove(); })};
                const double k = km();
                const QString place = u"Změna%1"_s.arg(pick(1000));
                return std::pair{u"E,%1,%2,%3"_s.arg(id).arg(k).arg(place),
                                 std::function<void()>([&tab, id, k, place] {
                                     tab.edit();
                                     setTrip(tab, id, k, place);
                                     tab.post();
                                 })};
            };
            const auto add = [&] {
                const QString id = newId();
                const double k = km();
                const QString place = u"Cesta%1"_s.arg(pick(1000));
                return std::pair{u"A,%1,%2,%3"_s.arg(id).arg(k).arg(place),
                                 std::function<void()>([&tab, id, k, place] {
                                     tab.append();
                                     setTrip(tab, id, k, place);
                                     tab.field(u"Datum").setAsDate(QDate(2024, 5, 1));
                                     tab.post();
                                 })};
            };
            if (kind < 4 || tab.recordCount() < 5) {
                auto [text, run] = add();
                tell(fd, text);
                run();
            } else if (kind < 6) {
                auto [text, run] = change(false);
                tell(fd, text);
                run();
            } else if (kind < 7) {
                auto [text, run] = change(true);
                tell(fd, text);
                run();
            } else if (kind < 8) {
                // Closing checkpoints the log and goes back to a rollback journal; a kill may
                // come in the middle of it.
                tell(fd, u"C"_s);
                tab.close();
                openLogbook(tab, path);
            } else {
                // A bulk: its changes are planned before the first is made, so that the
                // whole step is told first.
                std::vector<std::pair<QString, std::function<void()>>> plan;
                QStringList seen;
                for (int i = 0, n = 2 + pick(6); i < n; ++i) {
                    const int what = pick(4);
                    auto planned = what == 0 ? add() : change(what == 1);
                    const QString id = planned.first.section(u',', 1, 1);
                    if (seen.contains(id))
                        continue;
                    seen << id;
                    plan.push_back(std::move(planned));
                }
                for (const auto& [text, run] : plan)
                    changes << text;
                tell(fd, changes.join(u';'));
                tab.beginBulk();
                for (const auto& [text, run] : plan) {
                    // Each planned change finds its trip again: the order may have moved.
                    if (!text.startsWith(u"A,") &&
                        !tab.locate(u"Poznamka"_s, text.section(u',', 1, 1)))
                        _exit(4);
                    run();
                }
                tab.endBulk();
            }
            tell(fd, u"K"_s);
        }
    } catch (const StoreError& error) {
        std::fprintf(stderr, "child: %s\n", error.what());
        _exit(2);
    }
    _exit(0);
}

} // namespace

class TestDurability : public QObject
{
    Q_OBJECT

private slots:
    void killedAtRandomMoments()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"kniha.trs"_s);
        Book book;
        // The history's rows: its start, and then one for every change of a trip.
        std::int64_t entries = 1;
        {
            DataSet tab(u"Tab"_s);
            trip::configureLogbook(tab);
            tab.setKeepsHistory(true);
            tab.setFileName(path);
            tab.createEmpty();
            tab.beginBulk();
            for (int i = 0; i < 20; ++i) {
                const QString id = u"s%1"_s.arg(i);
                tab.append();
                setTrip(tab, id, 10 + i, u"Start"_s);
                tab.field(u"Datum").setAsDate(QDate(2024, 1, 1).addDays(i));
                tab.post();
                entries += applyStep(book, u"A,%1,%2,Start"_s.arg(id).arg(10 + i));
            }
            tab.endBulk();
        }

        QCOMPARE(history::verifyFile(path).entries, entries);

        std::mt19937 rng(seed);
        int confirmedSteps = 0, wholeInFlight = 0, waited = 0;
        std::int64_t entriesBefore = 0;
        for (int trial = 0; trial < trials; ++trial) {
            int fds[2];
            QVERIFY(pipe(fds) == 0);
            const pid_t pid = fork();
            QVERIFY(pid >= 0);
            if (pid == 0) {
                close(fds[0]);
                work(path, trial, fds[1]);
            }
            close(fds[1]);
            // The kill comes after a random number of confirmed steps and a random moment
            // more, so it finds the child anywhere in its work, the open included.
            const int waitFor = int(rng() % 12);
            QByteArray told;
            char buffer[4096];
            while (told.count("K\n") < waitFor) {
                const ssize_t n = read(fds[0], buffer, sizeof buffer);
                QVERIFY2(n > 0, "the child ended before it was killed");
                told.append(buffer, n);
            }
            usleep(useconds_t(rng() % 4000));
            kill(pid, SIGKILL);
            int status = 0;
            QCOMPARE(waitpid(pid, &status, 0), pid);
            QVERIFY2(WIFSIGNALED(status), "the child ended before it was killed");
            for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
                told.append(buffer, n);
            waited += waitFor;
            close(fds[0]);
            std::optional<QString> inFlight;
            for (const QString& line : QString::fromUtf8(told).split(u'\n', Qt::SkipEmptyParts)) {
                if (line == u"K") {
                    QVERIFY(inFlight);
                    entries += applyStep(book, *inFlight);
                    inFlight.reset();
                    ++confirmedSteps;
                } else {
                    QVERIFY(!inFlight);
                    inFlight = line;
                }
            }

            // A report or export run now reads what the window will read, and the verifier
            // checks the history; both leave the file and whatever the crash left beside it
            // as they are.
            QMap<QString, QByteArray> leftBehind;
            for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
                leftBehind.insert(name, testsupport::fileHash(dir.filePath(name)));
            Book readOnly;
            {
                DataSet job(u"Tab"_s);
                job.setReadOnly(true);
                openLogbook(job, path);
                readOnly = read(job);
            }
            const history::Verdict verdict = history::verifyFile(path);
            QMap<QString, QByteArray> afterJob;
            for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
                afterJob.insert(name, testsupport::fileHash(dir.filePath(name)));
            QCOMPARE(afterJob, leftBehind);

            QCOMPARE(integrityOf(path), u"ok"_s);
            DataSet tab(u"Tab"_s);
            openLogbook(tab, path);
            const Book found = read(tab);
            QVERIFY2(found == readOnly,
                     qPrintable(u"trial %1: a read-only open read otherwise"_s.arg(trial)));
            if (found != book) {
                QVERIFY2(inFlight, qPrintable(u"trial %1: confirmed steps missing"_s.arg(trial)));
                entries += applyStep(book, *inFlight);
                QVERIFY2(found == book,
                         qPrintable(u"trial %1: the file holds part of \"%2\""_s.arg(trial).arg(
                             *inFlight)));
                ++wholeInFlight;
            }

            // Every change the file holds has its row in an unbroken chain, and none more:
            // a change lost with the kill took its row with it.
            QVERIFY2(verdict.intact, qPrintable(u"trial %1: %2"_s.arg(trial).arg(verdict.text)));
            QCOMPARE(verdict.records, std::int64_t(found.size()));
            QVERIFY2(verdict.entries >= entriesBefore,
                     qPrintable(u"trial %1: the history shrank"_s.arg(trial)));
            QCOMPARE(verdict.entries, entries);
            QCOMPARE(tab.historyHead(), verdict.head);
            entriesBefore = verdict.entries;
        }
        qInfo("%d trials, %d confirmed steps, %d steps under way found whole, %lld rows of "
              "history",
              trials, confirmedSteps, wholeInFlight, static_cast<long long>(entriesBefore));
        QVERIFY(confirmedSteps >= waited);
    }
};

QTEST_GUILESS_MAIN(TestDurability)
#include "tst_durability.moc"
