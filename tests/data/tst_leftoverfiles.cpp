// Files left by a create that crashed: the store removes its own and nothing else.

#include "data/DataSet.h"
#include "data/TripRecord.h"
#include "support/TestSupport.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

using namespace Qt::StringLiterals;
using namespace trasovnik;

namespace {

// Sets a file's times back by the given number of seconds.
bool age(const QString& path, int seconds)
{
    const time_t then = time(nullptr) - seconds;
    const utimbuf times{then, then};
    return utime(QFile::encodeName(path).constData(), &times) == 0;
}

// A logbook with the given number of trips, made by the store.
bool makeLogbook(const QString& path, int trips)
{
    DataSet tab(u"Tab"_s);
    trip::configureLogbook(tab);
    tab.setFileName(path);
    tab.createEmpty();
    for (int i = 0; i < trips; ++i) {
        tab.append();
        tab.field(u"Datum").setAsDate(QDate(2024, 1, 1).addDays(i));
        tab.field(u"Misto").setAsString(u"Praha - Brno"_s);
        tab.field(u"UjetoKm").setAsFloat(200);
        tab.post();
    }
    tab.close();
    return QFile::exists(path);
}

// A database of another program, with rows of its own.
bool makeForeignDatabase(const QString& path)
{
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
              sqlite3_exec(db,
                           "PRAGMA application_id = 1; CREATE TABLE data(x TEXT);"
                           "INSERT INTO data VALUES('zaloha');",
                           nullptr, nullptr, nullptr) == SQLITE_OK;
    ok = sqlite3_close(db) == SQLITE_OK && ok;
    return ok;
}

} // namespace

class TestLeftoverFiles : public QObject
{
    Q_OBJECT

private slots:
    void onlyOwnLeftoversGo_data()
    {
        QTest::addColumn<QString>("name");
        // "ours": what a create writes; "ours with trips": a copy of a logbook; "text", "other
        // program": a user's files; "none": only the journal is there.
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<bool>("held");
        QTest::addColumn<bool>("removed");

        const QString ours = u".kniha.trs.trasovnik-a1B2c3.tmp"_s;
        QTest::newRow("old, free") << ours << u"ours"_s << 3600 << false << true;
        QTest::newRow("held by another process") << ours << u"ours"_s << 3600 << true << false;
        QTest::newRow("just made") << ours << u"ours"_s << 0 << false << false;
        QTest::newRow("of another table")
            << u".jina.trs.trasovnik-a1B2c3.tmp"_s << u"ours"_s << 3600 << false << false;
        QTest::newRow("not ours") << u".kniha.trs.old"_s << u"ours"_s << 3600 << false << false;
        QTest::newRow("earlier name, made by a create")
            << u".kniha.trs.a1B2c3"_s << u"ours"_s << 3600 << false << true;
        QTest::newRow("earlier name, held")
            << u".kniha.trs.a1B2c3"_s << u"ours"_s << 3600 << true << false;
        QTest::newRow("user's text file")
            << u".kniha.trs.zaloha"_s << u"text"_s << 3600 << false << false;
        QTest::newRow("another program's database")
            << u".kniha.trs.backup"_s << u"other program"_s << 3600 << false << false;
        QTest::newRow("a copy of a logbook with trips")
            << u".kniha.trs.zaloha"_s << u"ours with trips"_s << 3600 << false << false;
        QTest::newRow("temporary name, another program's database")
            << ours << u"other program"_s << 3600 << false << false;
        QTest::newRow("temporary name, text") << ours << u"text"_s << 3600 << false << false;
        QTest::newRow("journal without its file") << ours << u"none"_s << 3600 << false << false;
    }

    // A create that crashed leaves its temporary file and journal beside the table. Opening
    // or creating that table removes them, unless another process still holds them; a read-only
    // open (an export, a report) removes nothing, and a user's file of a similar name stays.
    void onlyOwnLeftoversGo()
    {
        QFETCH(QString, name);
        QFETCH(QString, content);
        QFETCH(int, ageSeconds);
        QFETCH(bool, held);
        QFETCH(bool, removed);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"kniha.trs"_s);
        QVERIFY(makeLogbook(path, 2));
        const QString leftover = dir.filePath(name);
        const QString journal = leftover + u"-journal"_s;
        const QString made = dir.filePath(u"made.trs"_s);
        if (content == u"ours")
            QVERIFY(makeLogbook(made, 0));
        else if (content == u"ours with trips")
            QVERIFY(makeLogbook(made, 3));
        else if (content == u"other program")
            QVERIFY(makeForeignDatabase(made));
        else if (content == u"text")
            QVERIFY(testsupport::writeFile(made, "moje záloha\n"));
        if (content != u"none") {
            QVERIFY(QFile::rename(made, leftover));
            QVERIFY(age(leftover, ageSeconds));
        }
        QVERIFY(testsupport::writeFile(journal, "journal"));
        QVERIFY(age(journal, ageSeconds));
        const QByteArray before = testsupport::fileHash(leftover);

        int toChild[2], toParent[2];
        QVERIFY(pipe(toChild) == 0 && pipe(toParent) == 0);
        pid_t holder = -1;
        if (held) {
            holder = fork();
            if (holder == 0) {
                // Locks the file the way a connection in the middle of a write does.
                const int fd = ::open(QFile::encodeName(leftover).constData(), O_RDWR);
                struct flock lock
                {
                };
                lock.l_type = F_WRLCK;
                lock.l_whence = SEEK_SET;
                lock.l_start = 0x40000000;
                lock.l_len = 1;
                char c = fd >= 0 && fcntl(fd, F_SETLK, &lock) == 0 ? 'o' : 'x';
                (void)!write(toParent[1], &c, 1);
                (void)!read(toChild[0], &c, 1);
                _exit(0);
            }
            char c = 0;
            QCOMPARE(read(toParent[0], &c, 1), ssize_t(1));
            QCOMPARE(c, 'o');
        }

        {
            DataSet reader(u"Tab"_s);
            trip::configureLogbook(reader);
            reader.setReadOnly(true);
            reader.setFileName(path);
            reader.open();
            reader.close();
            QCOMPARE(QFile::exists(leftover), content != u"none");
            QVERIFY(QFile::exists(journal));
        }
        for (const bool create : {false, true}) {
            DataSet tab(u"Tab"_s);
            trip::configureLogbook(tab);
            tab.setFileName(path);
            if (create)
                tab.createEmpty();
            else
                tab.open();
            tab.close();
            QCOMPARE(QFile::exists(leftover), !removed && content != u"none");
            QCOMPARE(QFile::exists(journal), !removed);
        }
        // What stays is untouched.
        if (!removed)
            QCOMPARE(testsupport::fileHash(leftover), before);

        if (held) {
            char c = 0;
            (void)!write(toChild[1], &c, 1);
            int status = 0;
            waitpid(holder, &status, 0);
        }
        for (const int fd : {toChild[0], toChild[1], toParent[0], toParent[1]})
            ::close(fd);
        QVERIFY(QFile::exists(path));
    }

    // A create that dies half way (here the file-size limit ends the process) leaves the file
    // it was building under a name no person gives a file, and the table it was to replace as
    // it was. The next open removes the leftover with its journal.
    void crashedCreateLeavesOnlyWhatTheNextOpenRemoves()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"kniha.trs"_s);
        QVERIFY(makeLogbook(path, 2));
        const QByteArray before = testsupport::fileHash(path);
        const int code = testsupport::runInChild([&] {
            const rlimit noCore{0, 0};
            const rlimit small{6000, 6000}; // the first page is written, the tables are not
            if (setrlimit(RLIMIT_CORE, &noCore) != 0 || setrlimit(RLIMIT_FSIZE, &small) != 0)
                return 10;
            DataSet tab(u"Tab"_s);
            trip::configureLogbook(tab);
            tab.setFileName(path);
            tab.createEmpty();
            return 11;
        });
        QCOMPARE(code, -1); // killed by the limit
        QCOMPARE(testsupport::fileHash(path), before);

        const QRegularExpression leftoverName(
            u"^\\.kniha\\.trs\\.trasovnik-[A-Za-z0-9]{6}\\.tmp$"_s);
        QStringList leftovers;
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden)) {
            if (name == u"kniha.trs")
                continue;
            leftovers << name;
            QVERIFY(age(dir.filePath(name), 3600));
        }
        QCOMPARE(leftovers.size(), 2);
        QVERIFY2(leftoverName.match(leftovers.first()).hasMatch(), qPrintable(leftovers.first()));
        QCOMPARE(leftovers.last(), leftovers.first() + u"-journal"_s);

        DataSet tab(u"Tab"_s);
        trip::configureLogbook(tab);
        tab.setFileName(path);
        tab.open();
        QCOMPARE(tab.recordCount(), 2);
        tab.close();
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{u"kniha.trs"_s});
    }
};

QTEST_GUILESS_MAIN(TestLeftoverFiles)
#include "tst_leftoverfiles.moc"
