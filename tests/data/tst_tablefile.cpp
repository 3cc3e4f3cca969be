// Table files on disk: what reaches the file and when, and every kind of bad file, which must
// get a clear Czech error and stay exactly as it was.

#include "data/DataModule.h"
#include "data/DataSet.h"
#include "data/Schemas.h"
#include "data/StoreError.h"
#include "data/TableFile.h"
#include "data/TableReader.h"
#include "data/TripRecord.h"
#include "support/TableRows.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <csignal>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace trasovnik;
using testsupport::fileHash;

namespace {

void configureTrips(DataSet& tab)
{
    trip::configureLogbook(tab);
}

void addTrip(DataSet& tab, const QDate& date, const QString& route, double km)
{
    tab.append();
    tab.field(u"Datum").setAsDate(date);
    tab.field(u"Misto").setAsString(route);
    tab.field(u"UjetoKm").setAsFloat(km);
    tab.field(u"Vozidlo").setAsString(u"1AB 2345"_s);
    tab.post();
}

// The text of the StoreError that fn throws, or "" when it throws none.
template <typename Fn> QString errorOf(Fn fn)
{
    try {
        fn();
    } catch (const StoreError& error) {
        return error.text();
    }
    return {};
}

QStringList filesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Changes a table file behind the store's back, as a user with an SQLite tool could.
bool sqlOn(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE,
                              nullptr) == SQLITE_OK &&
              sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    ok = sqlite3_close(db) == SQLITE_OK && ok;
    return ok;
}

} // namespace

class TestTableFile : public QObject
{
    Q_OBJECT

private:
    QString makeLogbook(const QString& dir, int trips)
    {
        const QString path = QDir(dir).filePath(u"kniha.trs"_s);
        DataSet tab(u"Tab"_s);
        configureTrips(tab);
        tab.setFileName(path);
        tab.createEmpty();
        tab.beginBulk();
        for (int i = 0; i < trips; ++i)
            addTrip(tab, QDate(2024, 1, 1).addDays(i % 300), u"Praha - Brno %1"_s.arg(i), 10 + i);
        tab.endBulk();
        tab.close();
        return path;
    }

private slots:
    void closeLeavesOneSelfContainedFile()
    {
        QTemporaryDir dir;
        const QString path = makeLogbook(dir.path(), 3);
        QCOMPARE(filesIn(dir.path()), QStringList{u"kniha.trs"_s});

        DataSet tab(u"Tab"_s);
        configureTrips(tab);
        tab.setFileName(path);
        tab.open();
        addTrip(tab, QDate(2024, 2, 2), u"Kolín"_s, 5);
        tab.close();
        QCOMPARE(filesIn(dir.path()), QStringList{u"kniha.trs"_s});
        tab.open();
        QCOMPARE(tab.recordCount(), 4);
    }

    void readingLeavesTheFileUntouched()
    {
        QTemporaryDir dir;
        const QString path = makeLogbook(dir.path(), 20);
        const QByteArray before = fileHash(path);
        const QDateTime modified = QFileInfo(path).lastModified();
        DataSet tab(u"Tab"_s);
        configureTrips(tab);
        tab.setFileName(path);
        tab.open();
        tab.last();
        tab.setFilter(u"Datum>=1.1.2024"_s);
        tab.setFiltered(true);
        tab.edit(); // an edit left without a change writes nothing
        tab.cancel();
        tab.close();
        QCOMPARE(fileHash(path), before);
        QCOMPARE(QFileInfo(path).lastModified(), modified);
        QCOMPARE(filesIn(dir.path()), QStringList{u"kniha.trs"_s});
    }

    void fieldDefinitionsTravelWithTheData()
    {
        QTemporaryDir dir;
        const QString path = makeLogbook(dir.path(), 2);
        DataSet plain(u"Bez poli"_s);
        plain.setFileName(path);
        plain.open();
        QCOMPARE(plain.fieldCount(), 19);
        QCOMPARE(plain.fieldDef(0).name, u"Datum"_s);
        QCOMPARE(plain.fieldDef(0).type, FieldType::Date);
        QCOMPARE(plain.fieldDef(3).name, u"Misto"_s);
        QCOMPARE(plain.fieldDef(3).size, 250);
        QCOMPARE(plain.fieldDef(18).name, u"StravneActive"_s);
        QCOMPARE(plain.recordCount(), 2);
    }

    void valuesAndNamesAreNeverSql()
    {
        QTemporaryDir dir;
        DataSet ds(u"Zvlastni"_s);
        ds.setFieldDefs({FieldDef::text(u"Cena/l"_s, 100), FieldDef::text(u"a\"b; DROP"_s, 100),
                         FieldDef::number(u"Natural 95"_s)});
        ds.setFileName(dir.filePath(u"x.db"_s));
        ds.createEmpty();
        const QString nasty = u"'); DROP TABLE data; -- \" \\ %s"_s;
        ds.append();
        ds.field(u"Cena/l").setAsString(nasty);
        ds.field(u"a\"b; DROP").setAsString(u"ok"_s);
        ds.field(u"Natural 95").setAsFloat(24.9);
        ds.post();
        ds.close();
        ds.open();
        QCOMPARE(ds.recordCount(), 1);
        QCOMPARE(ds.field(u"Cena/l").asString(), nasty);
        QCOMPARE(ds.field(u"a\"b; DROP").asString(), u"ok"_s);
        QCOMPARE(ds.field(u"natural 95").asFloat(), 24.9);
    }

    void postedRecordsSurviveACrash()
    {
        QTemporaryDir dir;
        const QString path = makeLogbook(dir.path(), 2);
        const int code = testsupport::runInChild([&] {
            DataSet tab(u"Tab"_s);
            configureTrips(tab);
            tab.setFileName(path);
            tab.open();
            addTrip(tab, QDate(2024, 3, 3), u"Posted before the crash"_s, 42);
            tab.first();
            tab.edit();
            tab.field(u"Poznamka").setAsString(u"changed"_s);
            tab.post();
            tab.append(); // never posted
            tab.field(u"Misto").setAsString(u"Lost"_s);
            _exit(7); // no close, no destructors
            return 0;
        });
        QCOMPARE(code, 7);

        DataSet tab(u"Tab"_s);
        configureTrips(tab);
        tab.setFileName(path);
        tab.open();
        QCOMPARE(tab.recordCount(), 3);
        QVERIFY(tab.locate(u"Misto"_s, u"Posted before the crash"_s));
        QCOMPARE(tab.field(u"UjetoKm").asFloat(), 42.0);
        QVERIFY(tab.locate(u"Poznamka"_s, u"changed"_s));
        QVERIFY(!tab.locate(u"Misto"_s, u"Lost"_s));
        tab.close();
        QCOMPARE(filesIn(dir.path()), QStringList{u"kniha.trs"_s});
    }

    void badFiles_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: made by the test row's kind
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected"); // a part of the error text

        QTest::newRow("text file") << QByteArray("Datum;Misto\n1.1.2024;Praha\n") << u"raw"_s
                                   << u"není tabulkou programu Trasovník"_s;
        QTest::newRow("empty file")
            << QByteArray() << u"raw"_s << u"není tabulkou programu Trasovník"_s;
        QTest::newRow("other database")
            << QByteArray() << u"foreign"_s << u"není tabulkou programu Trasovník"_s;
        QTest::newRow("truncated") << QByteArray() << u"truncated"_s << u"poškozen"_s;
        QTest::newRow("garbled pages") << QByteArray() << u"garbled"_s << u"poškozen"_s;
        QTest::newRow("fuel purchases as logbook")
            << QByteArray() << u"fuel"_s << u"obsahuje jinou tabulku"_s;
        // A view in place of the data table reads, but takes no writes; the header's page
        // count is out of date, which SQLite puts right at the first write lock.
        QTest::newRow("view as data, stale header")
            << QByteArray() << u"view"_s << u"není tabulkou programu Trasovník"_s;
        // Views without end: reading them would never finish and fill a temporary file.
        // Zeroed bytes before a record put its id out of order (SQLite's integrity check:
        // "Rowid … out of order"); read as it is, the trip would be passed over unnoticed.
        QTest::newRow("record zeroed") << QByteArray() << u"zeroed record"_s << u"poškozen"_s;
        QTest::newRow("endless view as fields")
            << QByteArray() << u"endless fields"_s << u"není tabulkou programu Trasovník"_s;
        QTest::newRow("endless view as data")
            << QByteArray() << u"endless data"_s << u"není tabulkou programu Trasovník"_s;
    }

    void badFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QString path = dir.filePath(u"zkouska.trs"_s);
        if (kind == u"raw") {
            QVERIFY(testsupport::writeFile(path, content));
        } else if (kind == u"foreign") {
            // An empty SQLite database of another program: a valid header, nothing of ours.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QByteArray header("SQLite format 3");
            header.append('\0');
            header.append(QByteArray(4096 - header.size(), '\0'));
            header[16] = 0x10; // page size 4096
            header[17] = 0x00;
            header[18] = 1;
            header[19] = 1;
            header[21] = 64;
            header[22] = 32;
            header[23] = 32;
            file.write(header);
        } else if (kind == u"truncated" || kind == u"garbled") {
            path = makeLogbook(dir.path(), 3000);
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            const qint64 size = file.size();
            QVERIFY(size > 8 * 4096);
            if (kind == u"truncated") {
                QVERIFY(file.resize(size / 2));
            } else {
                file.seek(size / 2);
                file.write(QByteArray(3 * 4096, char(0x5a)));
            }
        } else if (kind == u"view") {
            path = makeLogbook(dir.path(), 3);
            QVERIFY(sqlOn(path, "ALTER TABLE data RENAME TO rows;"
                                "CREATE VIEW data AS SELECT * FROM rows;"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // A page count in the header that does not match the file, and a "version valid
            // for" that no longer matches the change counter, so SQLite trusts the file's size.
            QVERIFY(file.seek(28));
            QVERIFY(file.write(QByteArray("\x00\x08\x00\x04", 4)) == 4);
            QVERIFY(file.seek(92));
            QVERIFY(file.write(QByteArray("\x7f\x7f\x7f\x7f", 4)) == 4);
        } else if (kind == u"zeroed record") {
            path = makeLogbook(dir.path(), 3000);
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QByteArray bytes = file.readAll();
            const qsizetype at = bytes.indexOf("Praha - Brno 1500");
            QVERIFY(at > 240);
            QVERIFY(file.seek(at - 240));
            QCOMPARE(file.write(QByteArray(240, '\0')), 240);
        } else if (kind == u"endless fields") {
            path = makeLogbook(dir.path(), 3);
            QVERIFY(sqlOn(path, "ALTER TABLE fields RENAME TO f0;"
                                "CREATE VIEW fields AS WITH RECURSIVE r(n) AS (SELECT 0 UNION ALL "
                                "SELECT n + 1 FROM r) SELECT n AS position, 'Datum' AS name, "
                                "'date' AS type, 0 AS size FROM r;"));
        } else if (kind == u"endless data") {
            path = makeLogbook(dir.path(), 3);
            QByteArray columns;
            for (const FieldDef& def : schema::trip())
                columns += ", NULL AS \"" + def.name.toUtf8() + '"';
            const QByteArray sql = "ALTER TABLE data RENAME TO rows; CREATE VIEW data AS WITH "
                                   "RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) "
                                   "SELECT n AS rowid" +
                                   columns + " FROM r;";
            QVERIFY(sqlOn(path, sql.constData()));
        } else if (kind == u"fuel") {
            DataSet fuel(u"Nakup"_s);
            fuel.setFieldDefs(schema::fuelPurchase());
            fuel.setFileName(path);
            fuel.createEmpty();
            fuel.append();
            fuel.field(u"Cena/l").setAsFloat(34.5);
            fuel.post();
            fuel.close();
        }
        const QByteArray before = fileHash(path);
        const QStringList filesBefore = filesIn(dir.path());

        DataSet tab(u"Tab"_s);
        configureTrips(tab);
        tab.setFileName(path);
        const QString error = errorOf([&] { tab.open(); });
        QVERIFY2(error.contains(expected), qPrintable(error));
        QVERIFY(!tab.isActive());
        QCOMPARE(fileHash(path), before);
        QCOMPARE(filesIn(dir.path()), filesBefore);
    }

    void readOnlyOpenOfAnUnfinishedFile_data()
    {
        QTest::addColumn<bool>("wal");
        QTest::newRow("hot journal of a crashed write") << false;
        QTest::newRow("write-ahead log not yet taken in") << true;
    }

    // A file left by a crash, with a journal to roll back or a log to take in, reads as the
    // window would read it, and a read-only open leaves the file and its folder exactly as
    // they were: nothing written, no log or index made beside it.
    void readOnlyOpenOfAnUnfinishedFile()
    {
        QFETCH(bool, wal);
        QTemporaryDir dir;
        // Enough trips that a change of them all no longer fits SQLite's cache.
        const int trips = 2000;
        const QString path = makeLogbook(dir.path(), trips);
        const QString crashed = dir.filePath(u"havarie.trs"_s);
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE,
                                 nullptr),
                 SQLITE_OK);
        const auto run = [db](const char* sql) {
            return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
        };
        if (wal) {
            // A trip written to the log only, as a crash before any checkpoint leaves it.
            QVERIFY(run("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
                        "UPDATE data SET \"Misto\" = 'Zapsáno' WHERE rowid = 1;"));
        } else {
            // A change under way, its pages partly in the file, the old ones in the journal.
            QVERIFY(run("PRAGMA cache_size = 2; BEGIN;"
                        "UPDATE data SET \"Misto\" = 'Nedokončeno ' || printf('%0200d', rowid);"));
        }
        // What a crash at this moment leaves on disk.
        for (const QString& suffix : {QString(), u"-journal"_s, u"-wal"_s}) {
            if (QFileInfo::exists(path + suffix))
                QVERIFY(QFile::copy(path + suffix, crashed + suffix));
        }
        QVERIFY(QFileInfo::exists(crashed + (wal ? u"-wal"_s : u"-journal"_s)));
        sqlite3_close(db);
        QVERIFY(QFile::remove(path));
        const QStringList filesBefore = filesIn(dir.path());
        QList<QByteArray> hashes;
        for (const QString& name : filesBefore)
            hashes << fileHash(dir.filePath(name));

        DataSet tab(u"Tab"_s);
        configureTrips(tab);
        tab.setFileName(crashed);
        tab.setReadOnly(true);
        tab.open();
        QCOMPARE(tab.recordCount(), trips);
        QVERIFY(!tab.locate(u"Misto"_s, u"Nedokončeno"_s, DataSet::PartialKey));
        QVERIFY(tab.locate(u"Misto"_s, u"Praha - Brno 1999"_s));
        QCOMPARE(tab.locate(u"Misto"_s, u"Zapsáno"_s), wal);
        tab.close();
        QCOMPARE(filesIn(dir.path()), filesBefore);
        for (qsizetype i = 0; i < filesBefore.size(); ++i)
            QCOMPARE(fileHash(dir.filePath(filesBefore[i])), hashes[i]);
    }

    // Whatever a file holds, the statements of an open give up after a number of steps in
    // proportion to the file's size.
    void readingHasABound()
    {
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        const char* endless = "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) "
                              "SELECT count(*) FROM r";
        {
            const TableReader::Bound bound(db, 4096);
            QCOMPARE(sqlite3_exec(db, endless, nullptr, nullptr, nullptr), SQLITE_INTERRUPT);
        }
        // Once the bound is gone the connection runs as before.
        QCOMPARE(sqlite3_exec(db, "SELECT 1", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    // A large file, read past the sample that sizes its pools: a fault far into its rows
    // fails the open with the file's message and leaves the table closed, and a file left
    // in write-ahead-log mode is read whole, every trip with its own texts.
    void largeFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected"); // a part of the error text; empty: it opens
        QTest::newRow("intact") << u"intact"_s << QString();
        QTest::newRow("write-ahead log") << u"wal"_s << QString();
        QTest::newRow("bad date near the end") << u"date"_s << u"neplatná hodnota v poli Datum"_s;
        QTest::newRow("garbled pages") << u"garbled"_s << u"poškozen"_s;
        QTest::newRow("truncated") << u"truncated"_s << u"poškozen"_s;
    }

    void largeFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        constexpr int trips = 12000;
        QTemporaryDir dir;
        const QString path = makeLogbook(dir.path(), trips);
        if (kind == u"wal") {
            QVERIFY(sqlOn(path, "PRAGMA journal_mode = WAL"));
        } else if (kind == u"date") {
            QVERIFY(sqlOn(path, "UPDATE data SET Datum = '2024-02-30' WHERE rowid = 11500"));
        } else if (kind != u"intact") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            const qint64 size = file.size();
            if (kind == u"truncated") {
                QVERIFY(file.resize(size * 3 / 4));
            } else {
                file.seek(size * 3 / 4);
                file.write(QByteArray(3 * 4096, char(0x5a)));
            }
        }
        DataSet tab(u"Tab"_s);
        configureTrips(tab);
        tab.setFileName(path);
        const QString error = errorOf([&] { tab.open(); });
        if (!expected.isEmpty()) {
            QVERIFY2(error.contains(expected), qPrintable(error));
            QVERIFY(!tab.isActive());
            return;
        }
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(tab.recordCount(), trips);
        // makeLogbook's trip i drove 10 + i km on the route numbered i.
        const int misto = tab.fieldIndex(u"Misto"), km = tab.fieldIndex(u"UjetoKm");
        const int vozidlo = tab.fieldIndex(u"Vozidlo"), ucel = tab.fieldIndex(u"Ucel");
        for (int r = 0; r < trips; ++r) {
            const int i = int(*tab.numberAt(r, km)) - 10;
            if (tab.textAt(r, misto) != u"Praha - Brno %1"_s.arg(i) ||
                tab.textAt(r, vozidlo) != u"1AB 2345"_s || !tab.textAt(r, ucel).isEmpty())
                QFAIL(qPrintable(u"row %1: %2, %3 km"_s.arg(r).arg(tab.textAt(r, misto)).arg(i)));
        }
    }

    void missingFile()
    {
        QTemporaryDir dir;
        DataSet tab(u"Tab"_s);
        configureTrips(tab);
        tab.setFileName(dir.filePath(u"neni.trs"_s));
        const QString error = errorOf([&] { tab.open(); });
        QVERIFY2(error.contains(u"neexistuje"_s), qPrintable(error));
        QVERIFY(filesIn(dir.path()).isEmpty()); // opening never creates a file
    }

    void fileHeldByAnotherInstance()
    {
        QTemporaryDir dir;
        const QString path = makeLogbook(dir.path(), 5);
        int toChild[2], toParent[2];
        QVERIFY(pipe(toChild) == 0 && pipe(toParent) == 0);
        const pid_t pid = fork();
        if (pid == 0) {
            DataSet tab(u"Tab"_s);
            configureTrips(tab);
            tab.setFileName(path);
            char c = 'x';
            try {
                tab.open();
                // A trip the window has saved since: in the log, not yet in the file.
                addTrip(tab, QDate(2024, 6, 1), u"Uloženo v okně"_s, 7);
                c = 'o';
            } catch (...) {
            }
            (void)!write(toParent[1], &c, 1);
            (void)!read(toChild[0], &c, 1); // hold the file until told
            _exit(0);
        }
        char c = 0;
        QCOMPARE(read(toParent[0], &c, 1), ssize_t(1));
        QCOMPARE(c, 'o');
        const QByteArray before = fileHash(path);

        // A report or an export reads beside the window what the window has saved, and
        // leaves the file and its log as they are.
        QMap<QString, QByteArray> files;
        for (const QString& name : filesIn(dir.path()))
            files.insert(name, fileHash(dir.filePath(name)));
        {
            DataSet job(u"Tab"_s);
            configureTrips(job);
            job.setFileName(path);
            job.setReadOnly(true);
            job.open();
            QCOMPARE(job.recordCount(), 6);
            QVERIFY(job.locate(u"Misto"_s, u"Uloženo v okně"_s));
        }
        for (const QString& name : filesIn(dir.path()))
            QCOMPARE(fileHash(dir.filePath(name)), files.value(name));
        QCOMPARE(filesIn(dir.path()), files.keys());

        DataSet tab(u"Tab"_s);
        configureTrips(tab);
        tab.setFileName(path);
        const QString openError = errorOf([&] { tab.open(); });
        QVERIFY2(openError.contains(u"je otevřen v jiném programu"_s), qPrintable(openError));
        QVERIFY(!tab.isActive());
        // Creating a new logbook under the same name must not pull the file away either.
        const QString createError = errorOf([&] { tab.createEmpty(); });
        QVERIFY2(createError.contains(u"je otevřen v jiném programu"_s), qPrintable(createError));
        QCOMPARE(fileHash(path), before);
        QCOMPARE(filesIn(dir.path()).filter(u"kniha.trs"_s).size() >= 1, true);

        (void)!write(toChild[1], &c, 1);
        int status = 0;
        waitpid(pid, &status, 0);
        tab.open();
        QCOMPARE(tab.recordCount(), 6);
    }

    void directoryWithoutWriteRights()
    {
        QTemporaryDir dir;
        const QString path = makeLogbook(dir.path(), 2);
        QVERIFY(chmod(QFile::encodeName(dir.path()).constData(), 0555) == 0);
        QVERIFY(chmod(QFile::encodeName(path).constData(), 0666) == 0);
        const QByteArray before = fileHash(path);
        const QString newPath = dir.filePath(u"nova.trs"_s);

        const int code = testsupport::runInChild([&] {
            if (!testsupport::dropToNobody())
                return 10;
            DataSet tab(u"Tab"_s);
            configureTrips(tab);
            tab.setFileName(path);
            const QString openError = errorOf([&] { tab.open(); });
            if (!openError.contains(u"do složky"_s))
                return 11;
            tab.setFileName(newPath);
            const QString createError = errorOf([&] { tab.createEmpty(); });
            if (!createError.contains(u"nelze zapisovat"_s))
                return 12;
            return 0;
        });
        chmod(QFile::encodeName(dir.path()).constData(), 0700);
        QCOMPARE(code, 0);
        QCOMPARE(fileHash(path), before);
        QVERIFY(!QFile::exists(newPath));
        QCOMPARE(filesIn(dir.path()), QStringList{u"kniha.trs"_s});
    }

    void readOnlyFile()
    {
        QTemporaryDir dir;
        const QString path = makeLogbook(dir.path(), 2);
        QVERIFY(chmod(QFile::encodeName(dir.path()).constData(), 0777) == 0);
        QVERIFY(chmod(QFile::encodeName(path).constData(), 0444) == 0);
        const QByteArray before = fileHash(path);
        const int code = testsupport::runInChild([&] {
            if (!testsupport::dropToNobody())
                return 10;
            DataSet tab(u"Tab"_s);
            configureTrips(tab);
            tab.setFileName(path);
            const QString error = errorOf([&] { tab.open(); });
            return error.contains(u"jen pro čtení"_s) ? 0 : 11;
        });
        chmod(QFile::encodeName(dir.path()).constData(), 0700);
        QCOMPARE(code, 0);
        QCOMPARE(fileHash(path), before);
    }

    void createReplacesOnlyWhenComplete()
    {
        QTemporaryDir dir;
        const QString path = makeLogbook(dir.path(), 4);

        // Into a directory that does not exist: nothing happens anywhere.
        DataSet tab(u"Tab"_s);
        configureTrips(tab);
        tab.setFileName(dir.filePath(u"neni/kniha.trs"_s));
        QVERIFY(!errorOf([&] { tab.createEmpty(); }).isEmpty());
        QVERIFY(!tab.isActive());

        // Over an existing file: the new empty table replaces it, no temporary file stays.
        tab.setFileName(path);
        tab.createEmpty();
        QVERIFY(tab.isActive());
        QCOMPARE(tab.recordCount(), 0);
        addTrip(tab, QDate(2025, 1, 1), u"Nová"_s, 1);
        tab.close();
        QCOMPARE(filesIn(dir.path()), QStringList{u"kniha.trs"_s});
        tab.open();
        QCOMPARE(tab.recordCount(), 1);
    }

    void createKeepsPermissionsOfTheReplacedFile()
    {
        QTemporaryDir dir;
        const QString path = makeLogbook(dir.path(), 1);
        QVERIFY(
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        DataSet tab(u"Tab"_s);
        configureTrips(tab);
        tab.setFileName(path);
        tab.createEmpty();
        tab.close();
        QCOMPARE(QFile::permissions(path) & 0xF0FF,
                 (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup) & 0xF0FF);
        const QString fresh = dir.filePath(u"nova.trs"_s);
        tab.setFileName(fresh);
        tab.createEmpty();
        tab.close();
        QVERIFY(QFile::permissions(fresh) & QFile::ReadOther);
    }
    void editedRowIdReservesNoMore_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("writable") << false;
        QTest::newRow("read-only") << true;
    }

    // A row id edited far beyond the number of rows must not size what open reserves.
    void editedRowIdReservesNoMore()
    {
        QFETCH(bool, readOnly);
        QTemporaryDir dir;
        const QString path = makeLogbook(dir.path(), 3);
        QVERIFY(sqlOn(path, "UPDATE data SET rowid = 49999999 WHERE rowid = 2"));

        TableFile file;
        FieldDefs fields = schema::trip();
        std::vector<StringPool> pools;
        int rows = 0;
        std::size_t reserved = 0;
        file.open(
            path, fields, readOnly, pools, [&](std::int64_t, const Cell*, NullMask) { ++rows; },
            [&](std::size_t hint) { reserved = hint; });
        QCOMPARE(rows, 3);
        // Never more rows than the file has bytes.
        QVERIFY2(reserved <= std::size_t(QFileInfo(path).size()),
                 qPrintable(QString::number(reserved)));
        file.close();

        DataSet tab(u"Tab"_s);
        configureTrips(tab);
        tab.setReadOnly(readOnly);
        tab.setFileName(path);
        tab.open();
        QCOMPARE(tab.recordCount(), 3);
    }

    void renamedColumnIsDamage_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QByteArray>("rename");
        QTest::newRow("logbook") << u"Tab"_s << u"Misto"_s
                                 << QByteArray(R"(ALTER TABLE data RENAME "Misto" TO "Mist")");
        QTest::newRow("read-only car catalogue")
            << u"CarsTab"_s << u"MODEL"_s
            << QByteArray(R"(ALTER TABLE data RENAME "MODEL" TO "TYP")");
    }

    // A column that the field list names but the data table lacks is a damaged file, never
    // a column of constant texts.
    void renamedColumnIsDamage()
    {
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(QByteArray, rename);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"tabulka.db"_s);
        auto configure = [&](DataSet& ds) {
            if (table == u"Tab")
                configureTrips(ds);
            else
                configureReferenceTable(ds);
            ds.setFileName(path);
        };
        {
            DataSet ds(table);
            configure(ds);
            ds.setReadOnly(false);
            ds.createEmpty();
            ds.append();
            ds.field(field).setAsString(u"Fabia"_s);
            ds.post();
            ds.close();
        }
        QVERIFY(sqlOn(path, rename.constData()));
        const QByteArray before = fileHash(path);

        DataSet ds(table);
        configure(ds);
        const QString error = errorOf([&] { ds.open(); });
        QVERIFY2(error.contains(u"není tabulkou programu Trasovník nebo je poškozen"_s),
                 qPrintable(error));
        QVERIFY(!ds.isActive());
        QCOMPARE(fileHash(path), before);
    }

    void failingCloseIsReported_data()
    {
        QTest::addColumn<bool>("bulk");
        QTest::newRow("final post") << false;
        QTest::newRow("pending bulk") << true;
    }

    // The last writes of a table happen on close: the record being edited is posted and a
    // bulk still open is committed. When the disk refuses them, close says so, and still
    // gives the file back whole with everything posted before.
    void failingCloseIsReported()
    {
        QFETCH(bool, bulk);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"poznamky.db"_s);
        const FieldDefs defs{FieldDef::text(u"Nazev"_s, 50), FieldDef::memo(u"Text"_s)};
        {
            DataSet ds(u"Poznamky"_s);
            ds.setFieldDefs(defs);
            ds.setFileName(path);
            ds.createEmpty();
            ds.append();
            ds.field(u"Nazev").setAsString(u"stará"_s);
            ds.post();
            ds.close();
        }
        const qint64 size = QFileInfo(path).size();
        const QString big(64 * 1024, u'x'); // more than the disk will take

        const int code = testsupport::runInChild([&] {
            DataSet ds(u"Poznamky"_s);
            ds.setFieldDefs(defs);
            ds.setFileName(path);
            ds.open();
            // The disk takes no file past the table's own size from here on.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{rlim_t(size), rlim_t(size)};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return 10;
            if (bulk) {
                ds.beginBulk();
                ds.append();
                ds.field(u"Nazev").setAsString(u"nová"_s);
                ds.field(u"Text").setAsString(big);
                ds.post();
            } else {
                ds.append();
                ds.field(u"Nazev").setAsString(u"nová"_s);
                ds.field(u"Text").setAsString(big);
            }
            const QString error = errorOf([&] { ds.close(); });
            if (ds.isActive())
                return 11;
            if (!error.contains(u"se nezdařil"_s))
                return 12;
            return 0;
        });
        QCOMPARE(code, 0);

        DataSet ds(u"Poznamky"_s);
        ds.setFieldDefs(defs);
        ds.setFileName(path);
        ds.open();
        QCOMPARE(ds.recordCount(), 1);
        QCOMPARE(ds.field(u"Nazev").asString(), u"stará"_s);
    }

    // A bulk whose commit the disk refuses leaves nothing of it in the file, says so, and the
    // table shows again what the file holds.
    void refusedBulkLeavesTheTableAsTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"poznamky.db"_s);
        const FieldDefs defs{FieldDef::text(u"Nazev"_s, 50), FieldDef::memo(u"Text"_s)};
        {
            DataSet ds(u"Poznamky"_s);
            ds.setFieldDefs(defs);
            ds.setFileName(path);
            ds.createEmpty();
            testsupport::addRow(ds, {{u"Nazev", u"stará"_s}});
            ds.close();
        }
        const qint64 size = QFileInfo(path).size();

        const int code = testsupport::runInChild([&] {
            DataSet ds(u"Poznamky"_s);
            ds.setFieldDefs(defs);
            ds.setFileName(path);
            ds.open();
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{rlim_t(size), rlim_t(size)};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return 10;
            ds.beginBulk();
            for (int i = 0; i < 3; ++i)
                testsupport::addRow(ds, {{u"Nazev", u"nová"_s}, {u"Text", QString(30000, u'x')}});
            const QString error = errorOf([&] { ds.endBulk(); });
            if (!error.contains(u"se nezdařil"_s))
                return 11;
            if (!ds.isActive() || ds.recordCount() != 1 ||
                ds.field(u"Nazev").asString() != u"stará")
                return 12;
            ds.close();
            return 0;
        });
        QCOMPARE(code, 0);
        DataSet ds(u"Poznamky"_s);
        ds.setFieldDefs(defs);
        ds.setFileName(path);
        ds.open();
        QCOMPARE(ds.recordCount(), 1);
    }
};

QTEST_GUILESS_MAIN(TestTableFile)
#include "tst_tablefile.moc"
