// The day's copies of a table file: made before the first change of each day, kept for the
// newest days, told once when they fail, and restored to a file of their own.

#include "data/Backups.h"
#include "data/DataSet.h"
#include "data/History.h"
#include "data/StoreError.h"
#include "desktop/FullDisk.h"
#include "platform/Clock.h"
#include "platform/Registry.h"
#include "platform/Settings.h"
#include "support/ChangeBehind.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace trasovnik;

namespace {

// Tests of the daily copies made by backups::Policy, run against real table files in a temporary
// folder with the day fixed by Clock::Fixed. A test builds a table with table() or seeded(),
// attaches a Watch's policy to it, and writes. The tests expect one copy per source file and day,
// taken before that day's first write, into Watch's folder, with only the newest days kept.
// Failures reach Watch's callback while the write still completes. Copies are read back with
// backups::list, history::summarize and history::verifyFile, and restored through backups::restore
// after backups::refusal judges the request.
FieldDefs tripFields()
{
    return {FieldDef::date(u"Datum"_s), FieldDef::text(u"Misto"_s, 60), FieldDef::number(u"Km"_s),
            FieldDef::memo(u"Poznamka"_s)};
}

// Only describes the table; nothing is created or opened here, so callers follow with
// createEmpty() or open().
std::unique_ptr<DataSet> table(const QString& path)
{
    auto ds = std::make_unique<DataSet>(u"Tab"_s);
    ds->setFieldDefs(tripFields());
    ds->setIndexFieldNames(u"Datum;Misto"_s);
    ds->setFileName(path);
    // History is kept so tests can compare history heads of a file and its copies.
    ds->setKeepsHistory(true);
    return ds;
}

void addTrip(DataSet& ds, QDate day, const QString& place, double km)
{
    // Each append and post is one write, so under a watch it may make the day's copy; the note
    // field stays empty.
    ds.append();
    ds.field(u"Datum").setAsDate(day);
    ds.field(u"Misto").setAsString(place);
    ds.field(u"Km").setAsFloat(km);
    ds.post();
}

// A new table file with trips, written in one transaction, left open.
std::unique_ptr<DataSet> seeded(const QString& path, int trips)
{
    // Tests attach the Watch only after this returns, so the seeding writes make no copy; trip i
    // is dated 2026-01-01 plus i days, with 10 + i km.
    auto ds = table(path);
    ds->createEmpty();
    ds->beginBulk();
    for (int i = 0; i < trips; ++i)
        addTrip(*ds, QDate(2026, 1, 1).addDays(i), u"Místo %1"_s.arg(i), 10 + i);
    ds->endBulk();
    return ds;
}

std::int64_t recordsOf(const QString& path)
{
    // Counts the records from the file on disk, independent of any DataSet still open on it.
    return history::summarize(path).records;
}

// The days of the copies in a folder, as "source day" texts, newest first.
QStringList copiesIn(const QString& folder)
{
    QStringList found;
    for (const backups::Copy& copy : backups::list(folder))
        found << copy.source + u' ' + copy.day.toString(Qt::ISODate);
    return found;
}

// A policy over a folder and a number of days that a test may change, recording failures.
struct Watch
{
    // Without arguments the folder is empty and 30 days are kept; a test may set folder later.
    explicit Watch(QString to = {}, int keep = 30) : folder(std::move(to)), days(keep) {}

    QString folder;
    int days;
    QStringList failures; // "source|reason"
    // Both lambdas capture this and read folder and days when called, so changes made to the
    // fields after construction still take effect.
    backups::Policy policy{[this] {
                               return backups::Config{folder, days};
                           },
                           [this](const QString& source, const QString& reason) {
                               failures << source + u'|' + reason;
                           }};
};

// The four kinds of write that each make the day's first change.
enum class Write { Append, Edit, Delete, Bulk };

} // namespace

// Lets QTest data columns carry Write values.
Q_DECLARE_METATYPE(Write)

class TestBackups : public QObject
{
    Q_OBJECT

private:
    // Holds every case folder and the cache location for the whole run.
    QTemporaryDir m_dir;
    int m_case = 0;

    // A folder of its own for each test or row.
    QString freshFolder()
    {
        // The pre-increment gives case1, case2 and so on, so every row of a data-driven test
        // starts in an empty folder.
        const QString path = m_dir.filePath(u"case%1"_s.arg(++m_case));
        QDir().mkpath(path);
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Points the cache location under the temporary folder, so anything written there stays
        // inside the test run.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_dir.filePath(u"cache"_s)));
    }

    void theFirstWriteOfADayMakesTheCopy_data()
    {
        QTest::addColumn<Write>("write");
        QTest::newRow("append") << Write::Append;
        QTest::newRow("edit") << Write::Edit;
        QTest::newRow("delete") << Write::Delete;
        QTest::newRow("bulk") << Write::Bulk;
    }

    void theFirstWriteOfADayMakesTheCopy()
    {
        QFETCH(Write, write);
        const QString folder = freshFolder();
        Clock::Fixed clock(QDate(2026, 12, 14));
        auto ds = seeded(QDir(folder).filePath(u"kniha.trs"_s), 3);
        Watch watch{folder + u"/zalohy"_s};
        watch.policy.watch(*ds);
        // The backup folder does not exist yet; the first write has to create it.
        QVERIFY(!QFileInfo::exists(watch.folder));

        switch (write) {
        case Write::Append:
            addTrip(*ds, QDate(2026, 12, 14), u"Tábor"_s, 88);
            break;
        case Write::Edit:
            ds->first();
            ds->edit();
            ds->field(u"Km").setAsFloat(99);
            ds->post();
            break;
        case Write::Delete:
            ds->first();
            ds->remove();
            break;
        case Write::Bulk:
            ds->beginBulk();
            addTrip(*ds, QDate(2026, 12, 14), u"Tábor"_s, 88);
            ds->endBulk();
            break;
        }

        // Whichever kind of write it was, exactly one copy results.
        const std::vector<backups::Copy> copies = backups::list(watch.folder);
        QCOMPARE(int(copies.size()), 1);
        const backups::Copy& copy = copies.front();
        // The copy is named after the source base name, the ISO day and an eight-digit hexadecimal
        // key, e.g. "kniha_2026-12-14_" followed by the key and ".trs".
        QVERIFY2(QRegularExpression(u"^kniha_2026-12-14_[0-9a-f]{8}\\.trs$"_s)
                     .match(QFileInfo(copy.path).fileName())
                     .hasMatch(),
                 qPrintable(copy.path));
        QCOMPARE(copy.source, u"kniha.trs"_s);
        QCOMPARE(copy.day, QDate(2026, 12, 14));
        QVERIFY(copy.isLogbook());
        // The copy holds the file as it was before the change.
        QCOMPARE(recordsOf(copy.path), 3);
        // A head different from the live one shows the copy was taken before the write was
        // applied.
        QVERIFY(history::summarize(copy.path).head != ds->historyHead());
        QVERIFY(watch.failures.isEmpty());
        // Nothing but the copy in the folder.
        QCOMPARE(QDir(watch.folder).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    void onceADayAcrossTwoDays()
    {
        const QString folder = freshFolder();
        const QString path = QDir(folder).filePath(u"kniha.trs"_s);
        Watch watch{folder + u"/zalohy"_s};
        QString firstCopy;
        QByteArray firstBytes;
        {
            Clock::Fixed clock(QDate(2026, 12, 14));
            auto ds = seeded(path, 2);
            watch.policy.watch(*ds);
            addTrip(*ds, QDate(2026, 12, 14), u"Tábor"_s, 88);
            QCOMPARE(copiesIn(watch.folder), QStringList{u"kniha.trs 2026-12-14"_s});
            firstCopy = backups::list(watch.folder).front().path;
            // The hash lets the test prove that later writes on the same day never rewrite this
            // copy.
            firstBytes = testsupport::fileHash(firstCopy);
            addTrip(*ds, QDate(2026, 12, 14), u"Písek"_s, 40);
            ds->first();
            ds->remove();
            QCOMPARE(copiesIn(watch.folder), QStringList{u"kniha.trs 2026-12-14"_s});
            ds->close();

            // A second start the same day: the copy of the day stays as the first start made it.
            Watch again{watch.folder};
            auto reopened = table(path);
            // The watch is attached before open(), and opening alone makes no copy.
            again.policy.watch(*reopened);
            reopened->open();
            addTrip(*reopened, QDate(2026, 12, 14), u"Beroun"_s, 20);
            QCOMPARE(copiesIn(watch.folder), QStringList{u"kniha.trs 2026-12-14"_s});
            QCOMPARE(testsupport::fileHash(firstCopy), firstBytes);
            QCOMPARE(recordsOf(firstCopy), 2);
            QVERIFY(again.failures.isEmpty());
            reopened->close();
        }
        // The copy of the 15th holds the file as the 14th left it: 2 seeded, +1, +1, -1, +1 = 4
        // records.
        Clock::Fixed nextDay(QDate(2026, 12, 15));
        auto ds = table(path);
        watch.policy.watch(*ds);
        ds->open();
        addTrip(*ds, QDate(2026, 12, 15), u"Kolín"_s, 60);
        addTrip(*ds, QDate(2026, 12, 15), u"Nymburk"_s, 30);
        // The list is newest first.
        QCOMPARE(copiesIn(watch.folder),
                 (QStringList{u"kniha.trs 2026-12-15"_s, u"kniha.trs 2026-12-14"_s}));
        const backups::Copy newest = backups::list(watch.folder).front();
        QCOMPARE(recordsOf(newest.path), 4);
        QCOMPARE(testsupport::fileHash(firstCopy), firstBytes);
        QVERIFY(watch.failures.isEmpty());
    }

    void theNewestDaysAreKept_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("later"); // a copy of a later day, left by a clock gone wrong
        QTest::addColumn<int>("kept");   // of the copies, newest first
        // Five days of changes after an old copy of the same file that an earlier run left.
        QTest::newRow("1") << 1 << false << 1;
        QTest::newRow("3") << 3 << false << 3;
        QTest::newRow("5") << 5 << false << 5;
        QTest::newRow("6") << 6 << false << 6;
        QTest::newRow("30") << 30 << false << 6;
        // Out of the setting's range: brought to it, never to nothing.
        QTest::newRow("0") << 0 << false << 1;
        // The day's own copy is never the one to go.
        QTest::newRow("1, a later day's copy") << 1 << true << 2;
        QTest::newRow("3, a later day's copy") << 3 << true << 3;
    }

    void theNewestDaysAreKept()
    {
        QFETCH(int, days);
        QFETCH(bool, later);
        QFETCH(int, kept);
        const QString folder = freshFolder();
        const QString path = QDir(folder).filePath(u"kniha.trs"_s);
        Watch watch{folder + u"/zalohy"_s, days};
        QDir().mkpath(watch.folder);
        const QDir backupDir(watch.folder);
        // Takes this path's key from a copy name: section 2 of "kniha_2020-01-01_<key>.trs" is
        // "<key>.trs", and its first eight characters are the key.
        const QString key = backups::copyName(path, QDate(2020, 1, 1)).section(u'_', 2, 2).left(8);
        // Others' files, and names that only look like copies: never touched.
        const QStringList others{u"kniha_2020-01-01_00000000.trs"_s, // another kniha.trs
                                 u"jina_2020-01-01_"_s + key + u".trs"_s,
                                 u"kniha_2020-01-01_"_s + key + u".phm"_s,
                                 u"kniha_poznamky.txt"_s,
                                 u"kniha_2020-13-01_"_s + key + u".trs"_s,
                                 u"kniha_2020-01-01_"_s + key + u".trs.bak"_s};
        for (const QString& name : others)
            QVERIFY(testsupport::writeFile(backupDir.filePath(name), "x"));
        // The old copy is plain text, not a table, yet it is listed and pruned like any other
        // copy.
        const QString old = backupDir.filePath(backups::copyName(path, QDate(2020, 1, 1)));
        QVERIFY(testsupport::writeFile(old, "an old copy"));
        if (later)
            QVERIFY(testsupport::writeFile(
                backupDir.filePath(backups::copyName(path, QDate(2030, 1, 1))), "from the future"));

        auto ds = seeded(path, 1);
        watch.policy.watch(*ds);
        QStringList expected;
        // Each day fixes its own clock and writes once, giving that day's copy; prepending keeps
        // expected newest first.
        for (int day = 1; day <= 5; ++day) {
            Clock::Fixed clock(QDate(2026, 3, day));
            addTrip(*ds, QDate(2026, 3, day), u"Tábor"_s, day);
            expected.prepend(u"kniha.trs 2026-03-0%1"_s.arg(day));
        }
        expected << u"kniha.trs 2020-01-01"_s;
        if (later)
            expected.prepend(u"kniha.trs 2030-01-01"_s);

        QStringList ours;
        // Only this path's copies are compared; the files in others are checked separately.
        for (const backups::Copy& copy : backups::list(watch.folder)) {
            if (copy.key == key && copy.source == u"kniha.trs"_s)
                ours << copy.source + u' ' + copy.day.toString(Qt::ISODate);
        }
        QCOMPARE(ours, expected.mid(0, kept));
        for (const QString& name : others)
            QVERIFY2(QFileInfo::exists(backupDir.filePath(name)), qPrintable(name));
        QVERIFY(watch.failures.isEmpty());
    }

    void theSameNameInTwoFoldersKeepsTwoSetsOfCopies()
    {
        const QString folder = freshFolder();
        QVERIFY(QDir(folder).mkpath(u"a"_s) && QDir(folder).mkpath(u"b"_s));
        const QString first = QDir(folder).filePath(u"a/kniha.trs"_s);
        const QString second = QDir(folder).filePath(u"b/kniha.trs"_s);
        // Keeping one day means the copies of 1 May are gone by the end, leaving one 2 May copy
        // per file.
        Watch watch{folder + u"/zalohy"_s, 1};
        auto a = seeded(first, 1);
        auto b = seeded(second, 2);
        watch.policy.watch(*a);
        watch.policy.watch(*b);
        for (const QDate day : {QDate(2026, 5, 1), QDate(2026, 5, 2)}) {
            Clock::Fixed clock(day);
            addTrip(*a, day, u"Tábor"_s, 1);
            addTrip(*b, day, u"Tábor"_s, 1);
        }
        const std::vector<backups::Copy> copies = backups::list(watch.folder);
        QCOMPARE(int(copies.size()), 2);
        QCOMPARE(copies[0].source, u"kniha.trs"_s);
        QCOMPARE(copies[1].source, u"kniha.trs"_s);
        QCOMPARE(copies[0].day, QDate(2026, 5, 2));
        QCOMPARE(copies[1].day, QDate(2026, 5, 2));
        // Two files with the same name get different keys, so their copies never clash.
        QVERIFY(copies[0].key != copies[1].key);
        // Each is the copy of its own file: 1 + 1 and 2 + 1 trips.
        QCOMPARE(QSet<std::int64_t>({recordsOf(copies[0].path), recordsOf(copies[1].path)}),
                 QSet<std::int64_t>({2, 3}));
        // Each named after its own file's path.
        QCOMPARE(QSet<QString>(
                     {QFileInfo(copies[0].path).fileName(), QFileInfo(copies[1].path).fileName()}),
                 QSet<QString>({backups::copyName(first, QDate(2026, 5, 2)),
                                backups::copyName(second, QDate(2026, 5, 2))}));
    }

    void aFailureIsToldOnceAndTheChangeGoesOn_data()
    {
        QTest::addColumn<QString>("blocker");
        // What stands where the copy should go.
        QTest::newRow("the folder is a file") << u"folder"_s;
        QTest::newRow("a file where a parent folder should be") << u"parent"_s;
        QTest::newRow("a folder in the copy's place") << u"copy"_s;
    }

    void aFailureIsToldOnceAndTheChangeGoesOn()
    {
        QFETCH(QString, blocker);
        const QString folder = freshFolder();
        const QString path = QDir(folder).filePath(u"kniha.trs"_s);
        // The folder starts empty and each row sets it below to its blocked location.
        Watch watch;
        const QString blockerFile = QDir(folder).filePath(u"prekazka"_s);
        if (blocker == u"folder") {
            QVERIFY(testsupport::writeFile(blockerFile, "x"));
            watch.folder = blockerFile;
        } else if (blocker == u"parent") {
            QVERIFY(testsupport::writeFile(blockerFile, "x"));
            watch.folder = blockerFile + u"/zalohy"_s;
        } else {
            watch.folder = QDir(folder).filePath(u"zalohy"_s);
            // Folders are created under the exact copy names for both days, so no copy file can be
            // written there.
            for (const QDate day : {QDate(2026, 6, 1), QDate(2026, 6, 2)})
                QVERIFY(QDir(watch.folder).mkpath(backups::copyName(path, day)));
        }
        auto ds = seeded(path, 1);
        watch.policy.watch(*ds);
        {
            Clock::Fixed clock(QDate(2026, 6, 1));
            addTrip(*ds, QDate(2026, 6, 1), u"Tábor"_s, 1);
            addTrip(*ds, QDate(2026, 6, 1), u"Písek"_s, 2);
            ds->first();
            ds->remove();
            // Three writes on one day give a single report, "path|reason", with a non-empty
            // reason.
            QCOMPARE(watch.failures.size(), 1);
            QVERIFY(watch.failures[0].startsWith(path + u'|'));
            QVERIFY(watch.failures[0].size() > path.size() + 1);
        }
        // Every change reached the file.
        QCOMPARE(ds->recordCount(), 2);
        {
            Clock::Fixed clock(QDate(2026, 6, 2));
            addTrip(*ds, QDate(2026, 6, 2), u"Beroun"_s, 3);
            // Told again on a new day, once.
            addTrip(*ds, QDate(2026, 6, 2), u"Kolín"_s, 4);
            QCOMPARE(watch.failures.size(), 2);
        }
        ds->close();
        // 2 + 2 = 4 records are on disk after the close.
        QCOMPARE(recordsOf(path), 4);
        QVERIFY(history::verifyFile(path).intact);
    }

    void aFullDiskIsToldAndThePostIsKept()
    {
        // The copy cannot grow past the limit; the post's few pages of log can.
        const QString folder = freshFolder();
        const QString path = QDir(folder).filePath(u"kniha.trs"_s);
        {
            auto ds = table(path);
            ds->createEmpty();
            ds->beginBulk();
            // 400 rows with 400-character notes make the file bigger than 256 KiB, twice the 128
            // KiB limit, so copying it cannot succeed.
            for (int i = 0; i < 400; ++i) {
                ds->append();
                ds->field(u"Datum").setAsDate(QDate(2026, 1, 1).addDays(i));
                ds->field(u"Misto").setAsString(u"Místo %1"_s.arg(i));
                ds->field(u"Poznamka").setAsString(QString(400, u'x'));
                ds->post();
            }
            ds->endBulk();
            ds->close();
        }
        QVERIFY(QFileInfo(path).size() > 256 * 1024);
        const QString backupFolder = QDir(folder).filePath(u"zalohy"_s);
        // The size limit is set only inside the child, so the parent can still read the file
        // afterwards; exit code 2 means the limit could not be set, 3 means a wrong failure count
        // or record count.
        const int code = testsupport::runInChild([&] {
            Clock::Fixed clock(QDate(2026, 6, 1));
            Watch watch{backupFolder};
            auto ds = table(path);
            watch.policy.watch(*ds);
            ds->open();
            if (!testsupport::limitFileSize(128 * 1024))
                return 2;
            addTrip(*ds, QDate(2026, 6, 1), u"Tábor"_s, 1);
            addTrip(*ds, QDate(2026, 6, 1), u"Písek"_s, 2);
            // 400 seeded + 2 posted = 402, with one failure reported for the day.
            if (watch.failures.size() != 1 || ds->recordCount() != 402)
                return 3;
            // Left without a close, whose checkpoint would meet the limit: the log holds it.
            return 0;
        });
        QCOMPARE(code, 0);
        // The parent reads all 402 records, so both posts survived without a close.
        QCOMPARE(recordsOf(path), 402);
        QVERIFY(backups::list(backupFolder).empty());
        // No temporary file left behind either.
        QCOMPARE(QDir(backupFolder).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void aCopyMadeDuringEditsVerifiesAndRestores()
    {
        const QString folder = freshFolder();
        const QString path = QDir(folder).filePath(u"kniha.trs"_s);
        Watch watch{folder + u"/zalohy"_s};
        auto ds = seeded(path, 5);
        watch.policy.watch(*ds);
        {
            Clock::Fixed clock(QDate(2026, 4, 1));
            ds->first();
            ds->edit();
            ds->field(u"Km").setAsFloat(500);
            ds->post();
            ds->last();
            ds->remove();
        }
        Clock::Fixed clock(QDate(2026, 4, 2));
        // The head is taken before the 2 April write, which is the state the copy should capture.
        const QByteArray headBefore = ds->historyHead();
        addTrip(*ds, QDate(2026, 4, 2), u"Tábor"_s, 12);
        const std::vector<backups::Copy> copies = backups::list(watch.folder);
        QCOMPARE(int(copies.size()), 2);
        const QString copy = copies.front().path;
        QCOMPARE(copies.front().day, QDate(2026, 4, 2));

        const history::Verdict verdict = history::verifyFile(copy);
        QVERIFY2(verdict.intact, qPrintable(verdict.text));
        QCOMPARE(verdict.records, 4);
        QCOMPARE(verdict.head, headBefore);

        const QString target = QDir(folder).filePath(u"obnovena.trs"_s);
        // The open logbook is passed in the list, and both flags are false, as in the refusals
        // rows without overwrite.
        const history::Verdict told = backups::restore({copy, target, {path}, false, false});
        QCOMPARE(told.head, verdict.head);
        const history::Verdict restored = history::verifyFile(target);
        QVERIFY2(restored.intact, qPrintable(restored.text));
        QCOMPARE(restored.head, headBefore);
        QCOMPARE(restored.records, 4);
        // The restore leaves no journal or WAL files beside the target.
        for (const char* suffix : {"-wal", "-shm", "-journal"})
            QVERIFY(!QFileInfo::exists(target + QLatin1StringView(suffix)));
        // The target is byte-for-byte the copy.
        QCOMPARE(testsupport::fileHash(target), testsupport::fileHash(copy));
        // The restored file is a table of its own, kept by the program as any other.
        auto reopened = table(target);
        reopened->open();
        QCOMPARE(reopened->recordCount(), 4);
        addTrip(*reopened, QDate(2026, 4, 2), u"Písek"_s, 1);
        reopened->close();
        // Writing to the restored file keeps its own history intact and leaves the copy unchanged.
        QVERIFY(history::verifyFile(target).intact);
        QVERIFY(history::verifyFile(copy).intact);
    }

    // Each row names what stands at the target, whether overwriting was confirmed, and a phrase
    // the refusal text must contain.
    void refusals_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<QString>("refused");
        QTest::newRow("the copy itself") << u"copy"_s << true << u"do ní samé"_s;
        QTest::newRow("a link to the copy") << u"link"_s << true << u"do ní samé"_s;
        QTest::newRow("the open logbook") << u"open"_s << true << u"je v programu otevřen"_s;
        QTest::newRow("the open logbook, not confirmed")
            << u"open"_s << false << u"je v programu otevřen"_s;
        QTest::newRow("an existing file") << u"existing"_s << false << u"už existuje"_s;
        QTest::newRow("a folder") << u"folder"_s << true << u"není to obyčejný soubor"_s;
        QTest::newRow("a file another program holds")
            << u"held"_s << true << u"je otevřen v jiném programu"_s;
        QTest::newRow("a broken copy") << u"broken"_s << false << u"neprošla ověřením"_s;
        QTest::newRow("not a table") << u"nottable"_s << false << u"není tabulkou"_s;
        QTest::newRow("no file named") << u"empty"_s << false << u"Není zadán soubor"_s;
    }

    void refusals()
    {
        QFETCH(QString, target);
        QFETCH(bool, overwrite);
        QFETCH(QString, refused);
        const QString folder = freshFolder();
        const QString path = QDir(folder).filePath(u"kniha.trs"_s);
        Watch watch{folder + u"/zalohy"_s};
        auto ds = seeded(path, 2);
        watch.policy.watch(*ds);
        Clock::Fixed clock(QDate(2026, 4, 2));
        addTrip(*ds, QDate(2026, 4, 2), u"Tábor"_s, 12);
        QString copy = backups::list(watch.folder).front().path;

        // Keeps a second table open for the "held" row until the test ends.
        std::unique_ptr<DataSet> holder;
        QString to = QDir(folder).filePath(u"cil.trs"_s);
        if (target == u"copy") {
            to = copy;
        } else if (target == u"link") {
            QVERIFY(QFile::link(copy, to));
        } else if (target == u"open") {
            to = path;
        } else if (target == u"existing") {
            QVERIFY(testsupport::writeFile(to, "mine"));
        } else if (target == u"folder") {
            QVERIFY(QDir().mkpath(to));
        } else if (target == u"held") {
            holder = seeded(to, 1); // open here, but not named as one of the program's
        } else if (target == u"broken") {
            // The copy is altered outside the program, so its history no longer verifies.
            QCOMPARE(testsupport::changeBehindTheProgram(
                         copy, "UPDATE data SET \"Km\" = 999 WHERE rowid = 1"),
                     SQLITE_OK);
            QVERIFY(!history::verifyFile(copy).intact);
        } else if (target == u"nottable") {
            // The file is named like a copy but holds plain text.
            copy = QDir(folder).filePath(u"kniha_2026-04-02_00000000.trs"_s);
            QVERIFY(testsupport::writeFile(copy, "not a table at all"));
        } else if (target == u"empty") {
            to.clear();
        }
        const auto hashOf = [](const QString& file) {
            return file.isEmpty() ? QByteArray() : testsupport::fileHash(file);
        };
        const QByteArray before = hashOf(to);
        const QByteArray copyBefore = testsupport::fileHash(copy);

        backups::Restore request{copy, to, {path}, overwrite, false};
        // For the broken and nottable rows, the test checks only that restore() throws with the
        // phrase.
        if (target != u"broken" && target != u"nottable")
            QVERIFY2(backups::refusal(request).contains(refused),
                     qPrintable(backups::refusal(request)));
        try {
            backups::restore(request);
            QFAIL("restored");
        } catch (const StoreError& error) {
            QVERIFY2(error.text().contains(refused), qPrintable(error.text()));
        }
        // A refused restore changes neither the target nor the copy, and the open logbook still
        // has 2 + 1 = 3 records.
        QCOMPARE(hashOf(to), before);
        QCOMPARE(testsupport::fileHash(copy), copyBefore);
        QCOMPARE(ds->recordCount(), 3);
        if (target == u"held")
            QCOMPARE(holder->recordCount(), 1);
    }

    void confirmedRestores_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<bool>("broken");
        QTest::newRow("over a file, confirmed") << true << false;
        QTest::newRow("a broken copy, chosen") << false << true;
        QTest::newRow("both") << true << true;
    }

    void confirmedRestores()
    {
        QFETCH(bool, existing);
        QFETCH(bool, broken);
        const QString folder = freshFolder();
        const QString path = QDir(folder).filePath(u"kniha.trs"_s);
        Watch watch{folder + u"/zalohy"_s};
        auto ds = seeded(path, 2);
        watch.policy.watch(*ds);
        Clock::Fixed clock(QDate(2026, 4, 2));
        addTrip(*ds, QDate(2026, 4, 2), u"Tábor"_s, 12);
        const QString copy = backups::list(watch.folder).front().path;
        if (broken)
            QCOMPARE(testsupport::changeBehindTheProgram(
                         copy, "UPDATE data SET \"Km\" = 999 WHERE rowid = 1"),
                     SQLITE_OK);
        const QString to = QDir(folder).filePath(u"cil.trs"_s);
        if (existing) {
            // An existing 7-record table stands at the target, and it is closed so it can be
            // replaced.
            auto old = seeded(to, 7);
            old->close();
            // A log left beside the old file must not be read into the new one.
            QVERIFY(testsupport::writeFile(to + u"-journal"_s, "stale"));
        }
        // The two flags confirm overwriting and accept a broken copy.
        const history::Verdict verdict = backups::restore({copy, to, {path}, existing, broken});
        // The verdict still reports the copy as broken; the flag only lets the restore proceed.
        QCOMPARE(verdict.intact, !broken);
        QCOMPARE(testsupport::fileHash(to), testsupport::fileHash(copy));
        QVERIFY(!QFileInfo::exists(to + u"-journal"_s));
        const history::Verdict restored = history::verifyFile(to);
        QCOMPARE(restored.intact, !broken);
        QCOMPARE(restored.head, verdict.head);
        // The copy was taken before the Tábor write, so 2 records; the altered row changes a
        // value, not the count.
        QCOMPARE(recordsOf(to), 2);
    }

    // Stored texts go in and the resulting folder and days are expected; days outside 1 to 365, or
    // not a number, fall back to 30.
    void theSettingsNameTheFolderAndTheDays_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("days");
        QTest::addColumn<QString>("expectedFolder"); // relative to the data folder when "~"
        QTest::addColumn<int>("expectedDays");
        QTest::newRow("nothing stored") << QString() << QString() << u"~"_s << 30;
        QTest::newRow("stored") << u"/srv/zalohy"_s << u"7"_s << u"/srv/zalohy"_s << 7;
        QTest::newRow("blank folder") << u"  "_s << u"365"_s << u"~"_s << 365;
        QTest::newRow("too few days") << QString() << u"0"_s << u"~"_s << 30;
        QTest::newRow("too many days") << QString() << u"366"_s << u"~"_s << 30;
        QTest::newRow("not a number") << QString() << u"týden"_s << u"~"_s << 30;
    }

    void theSettingsNameTheFolderAndTheDays()
    {
        QFETCH(QString, folder);
        QFETCH(QString, days);
        QFETCH(QString, expectedFolder);
        QFETCH(int, expectedDays);
        const QString data = freshFolder();
        // The default folder derives from the data location, so XDG_DATA_HOME is pointed at the
        // case folder and put back after configFrom.
        const QByteArray saved = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(data));
        Registry registry(QDir(data).filePath(u"t.ini"_s));
        constexpr auto nastaveni = Registry::Section::Nastaveni;
        // A null QString stores nothing, whereas the blank row stores "  ", so the two cases
        // differ.
        if (!folder.isNull())
            registry.writeString(nastaveni, u"ZalohySlozka"_s, folder);
        if (!days.isNull())
            registry.writeString(nastaveni, u"ZalohyDny"_s, days);
        const backups::Config config = backups::configFrom(registry);
        qputenv("XDG_DATA_HOME", saved);
        // With no usable folder stored, the default is trasovnik/zalohy under the data folder.
        QCOMPARE(config.folder,
                 expectedFolder == u"~" ? data + u"/trasovnik/zalohy"_s : expectedFolder);
        QCOMPARE(config.days, expectedDays);
        // The setting's declared bounds match the 1 to 365 range that the rows rely on.
        QCOMPARE(settings::key(Setting::ZalohyDny).min, 1);
        QCOMPARE(settings::key(Setting::ZalohyDny).max, 365);
    }
};

// No widgets are used, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestBackups)
#include "tst_backups.moc"
