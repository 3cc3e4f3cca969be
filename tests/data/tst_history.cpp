// The history of a table file: every change written with its chained row in the same
// transaction, and a verifier that names the first row or record that no longer fits.

#include "data/DataSet.h"
#include "data/History.h"
#include "data/StoreError.h"
#include "platform/Clock.h"
#include "support/ChangeBehind.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <ctime>
#include <memory>

using namespace Qt::StringLiterals;
using namespace trasovnik;

namespace {

FieldDefs tripLikeFields()
{
    return {
        FieldDef::date(u"Datum"_s),     FieldDef::time(u"Odjezd"_s),
        FieldDef::text(u"Misto"_s, 60), FieldDef::number(u"Km"_s),
        FieldDef::integer(u"Osob"_s),   FieldDef::boolean(u"Soukrome"_s),
        FieldDef::memo(u"Poznamka"_s),
    };
}

std::unique_ptr<DataSet> table(const QString& path, bool keepHistory = true)
{
    auto ds = std::make_unique<DataSet>(u"Tab"_s);
    ds->setFieldDefs(tripLikeFields());
    // Datum then Misto orders the records by day and then by place, so in the three-trip file
    // first() lands on the Brno trip of 1 March and next() on the Cheb trip of 2 March.
    ds->setIndexFieldNames(u"Datum;Misto"_s);
    ds->setFileName(path);
    ds->setKeepsHistory(keepHistory);
    return ds;
}

// Appends and posts one record, leaving Poznamka unset. Outside a bulk each call is its own write
// and adds one New row to the history: the three calls in edited() become rows 2 to 4.
void addTrip(DataSet& ds, QDate day, const QString& place, double km)
{
    ds.append();
    ds.field(u"Datum").setAsDate(day);
    ds.field(u"Odjezd").setAsTime(QTime(7, 30));
    ds.field(u"Misto").setAsString(place);
    ds.field(u"Km").setAsFloat(km);
    ds.field(u"Osob").setAsInteger(1);
    ds.field(u"Soukrome").setAsBoolean(false);
    ds.post();
}

// Reads the file with SQLite directly and read-only, so the check cannot itself create the history
// table. It looks for any schema object named history.
bool hasHistoryTable(const QString& path)
{
    sqlite3* db = nullptr;
    bool found = false;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        // If preparing fails, stmt stays null and found stays false.
        sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE name = 'history'", -1, &stmt,
                           nullptr);
        found = stmt && sqlite3_step(stmt) == SQLITE_ROW;
        sqlite3_finalize(stmt);
    }
    // sqlite3_close is called even when opening failed, because sqlite3_open_v2 can hand back a
    // handle in that case too. Closing a null handle does nothing.
    sqlite3_close(db);
    return found;
}

} // namespace

// Each test builds its own table file inside one temporary directory, so no test sees another's
// changes.
class TestHistory : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_fileNo = 0;

    // Gives kniha1.trs, kniha2.trs and so on, one new name per call.
    QString newPath() { return m_dir.filePath(u"kniha%1.trs"_s.arg(++m_fileNo)); }

    // Three trips, one changed, one of them deleted: rows 1 (start) to 6, records 1 and 3.
    QString edited()
    {
        const QString path = newPath();
        // Both guards live until the function returns, so every history row written here has user
        // novak and the local time 2 March 9:00.
        Clock::Fixed clock(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        history::FixedUser user(u"novak"_s);
        auto ds = table(path);
        ds->createEmpty();
        addTrip(*ds, QDate(2026, 3, 1), u"Brno"_s, 120);
        addTrip(*ds, QDate(2026, 3, 2), u"Cheb"_s, 310.5);
        addTrip(*ds, QDate(2026, 3, 3), u"Aš"_s, 20);
        // The index puts Brno first, so its Km goes from 120 to 125 (row 5). next() then reaches
        // Cheb, whose delete is row 6. That leaves records 1 (Brno) and 3 (Aš).
        ds->first();
        ds->edit();
        ds->field(u"Km").setAsFloat(125);
        ds->post();
        ds->next();
        ds->remove();
        ds->close();
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Local days differ from the UTC days the rows keep.
        qputenv("TZ", "Europe/Prague");
        tzset();
        // Points the cache location that follows the XDG rule into the temporary directory, so
        // anything written there goes away with it.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_dir.filePath(u"cache"_s)));
    }

    void everyChangeIsARowOfAChainThatHolds()
    {
        const QString path = edited();
        const history::Verdict verdict = history::verifyFile(path);
        QVERIFY2(verdict.intact, qPrintable(verdict.text));
        QCOMPARE(verdict.entries, 6);
        QCOMPARE(verdict.records, 2);
        // The head is 64 bytes long, and the next check shows that it reads as Latin-1 text inside
        // the verdict's message.
        QCOMPARE(verdict.head.size(), 64);
        QVERIFY(verdict.text.contains(QString::fromLatin1(verdict.head)));

        auto ds = table(path);
        ds->open();
        QCOMPARE(ds->historyHead(), verdict.head);
        const auto entries = ds->history({});
        QCOMPARE(int(entries.size()), 6);
        QCOMPARE(entries[0].kind, history::Kind::Start);
        QCOMPARE(entries[1].kind, history::Kind::New);
        QCOMPARE(entries[1].user, u"novak"_s);
        // 9:00 local on 2 March in Prague is UTC+1, so the row keeps 8:00 UTC.
        QCOMPARE(entries[1].time, QDateTime(QDate(2026, 3, 2), QTime(9, 0)).toUTC());
        // A change names only the field that changed, with both values as stored.
        const history::Entry& changed = entries[4];
        QCOMPARE(changed.kind, history::Kind::Changed);
        // The edit went to Brno, the first trip added, so it names the same record as row 2.
        QCOMPARE(changed.record, entries[1].record);
        QCOMPARE(int(changed.changes.size()), 1);
        // Km is a number field, yet both values come back as the text 120 and 125.
        QCOMPARE(changed.changes[0], (history::FieldChange{u"Km"_s, u"120"_s, u"125"_s}));
        // A delete keeps what the record held, a new record what it got.
        const history::Entry& deleted = entries[5];
        QCOMPARE(deleted.kind, history::Kind::Deleted);
        // Row 3 added Cheb, the record that row 6 deletes.
        QCOMPARE(deleted.record, entries[2].record);
        QVERIFY(std::any_of(deleted.changes.begin(), deleted.changes.end(), [](const auto& c) {
            // The delete has no after value, only what the field held before.
            return c.field == u"Misto"_s && c.before == u"Cheb"_s && !c.after;
        }));
        QVERIFY(
            std::any_of(entries[2].changes.begin(), entries[2].changes.end(), [](const auto& c) {
                // The new record's date is kept as ISO text with no before value.
                return c.field == u"Datum"_s && !c.before && c.after == u"2026-03-02"_s;
            }));
        // Verifying in the window gives the same verdict, and changes nothing.
        const history::Verdict inWindow = ds->verifyHistory();
        QVERIFY(inWindow.intact);
        QCOMPARE(inWindow.head, verdict.head);
        ds->close();
        // Verifying once the table is closed gives the same head, which shows that verifying from
        // the window wrote no row.
        QCOMPARE(history::verifyFile(path).head, verdict.head);
    }

    // brokenSeq is the first history row that no longer fits, or 0 when the chain holds. record is
    // the data rowid named as not matching the history, or 0 when the fault lies in the chain.
    void anEditOutsideTheProgramIsNamed_data()
    {
        QTest::addColumn<QByteArray>("sql");
        QTest::addColumn<qint64>("brokenSeq");
        QTest::addColumn<qint64>("record");

        QTest::newRow("trip changed") << "UPDATE data SET Km = 99 WHERE rowid = 3"_ba << 0ll << 3ll;
        QTest::newRow("trip changed to an equal text")
            << "UPDATE data SET Misto = 'Aš ' WHERE rowid = 3"_ba << 0ll << 3ll;
        QTest::newRow("trip added")
            << "INSERT INTO data(rowid, Datum, Misto) VALUES(7, '2026-04-01', 'Zlín')"_ba << 0ll
            << 7ll;
        QTest::newRow("trip deleted") << "DELETE FROM data WHERE rowid = 1"_ba << 0ll << 1ll;
        QTest::newRow("history row deleted")
            << "DELETE FROM history WHERE seq = 3"_ba << 3ll << 0ll;
        // With row 6 gone the chain still holds up to row 5. But record 2 is missing from the data
        // and has no delete row, so the record is named instead of a history row.
        QTest::newRow("last history row deleted")
            << "DELETE FROM history WHERE seq = 6"_ba << 0ll << 2ll;
        // Row 3 is parked at -3 so that at no point do two rows hold the same seq.
        QTest::newRow("two rows swapped") << "UPDATE history SET seq = -3 WHERE seq = 3; UPDATE "
                                             "history SET seq = 3 WHERE seq = 4;"
                                             " UPDATE history SET seq = 4 WHERE seq = -3;"_ba
                                          << 3ll << 0ll;
        QTest::newRow("hash edited")
            << "UPDATE history SET hash = zeroblob(32) WHERE seq = 4"_ba << 4ll << 0ll;
        QTest::newRow("user edited")
            << "UPDATE history SET user = 'dvorak' WHERE seq = 2"_ba << 2ll << 0ll;
        QTest::newRow("change edited")
            << "UPDATE history SET changes = '[]' WHERE seq = 5"_ba << 5ll << 0ll;
        QTest::newRow("start row's hashes edited")
            << "UPDATE history SET state = x'00' WHERE seq = 1"_ba << 1ll << 0ll;
        QTest::newRow("row rehashed without its successor")
            << "UPDATE history SET time = '2020-01-01T00:00:00Z' WHERE seq = 6"_ba << 6ll << 0ll;
    }

    void anEditOutsideTheProgramIsNamed()
    {
        QFETCH(QByteArray, sql);
        QFETCH(qint64, brokenSeq);
        QFETCH(qint64, record);
        const QString path = edited();
        // The change is made to the file outside the DataSet, after edited() has closed it.
        QCOMPARE(testsupport::changeBehindTheProgram(path, sql.constData()), SQLITE_OK);
        const history::Verdict verdict = history::verifyFile(path);
        QVERIFY(!verdict.intact);
        QCOMPARE(verdict.brokenSeq, brokenSeq);
        QCOMPARE(verdict.record, record);
        // The head is given up exactly when a history row breaks. When only a record disagrees,
        // the chain and its head still stand.
        QVERIFY(verdict.head.isEmpty() == (brokenSeq != 0));
        // The message names the broken row or record by its number after "č.".
        if (brokenSeq)
            QVERIFY2(verdict.text.contains(u"č. %1"_s.arg(brokenSeq)), qPrintable(verdict.text));
        else
            QVERIFY2(verdict.text.contains(u"Záznam č. %1"_s.arg(record)),
                     qPrintable(verdict.text));
    }

    void anOlderFileStartsItsChainAtItsFirstWritableOpen()
    {
        const QString path = newPath();
        {
            // With history off, the file gets data and no history table.
            auto ds = table(path, false);
            ds->createEmpty();
            addTrip(*ds, QDate(2025, 1, 1), u"Brno"_s, 10);
            addTrip(*ds, QDate(2025, 1, 2), u"Zlín"_s, 20);
            ds->close();
        }
        QVERIFY(!hasHistoryTable(path));
        // A file with no history does not count as intact.
        QVERIFY(!history::verifyFile(path).intact);
        {
            // Reading it starts nothing.
            auto ds = table(path);
            ds->setReadOnly(true);
            ds->open();
            QVERIFY(ds->historyHead().isEmpty());
            ds->close();
        }
        QVERIFY(!hasHistoryTable(path));
        {
            // The first open that can write, with history on, writes a start row that counts the
            // two records already there.
            auto ds = table(path);
            ds->open();
            QCOMPARE(ds->historyHead().size(), 64);
            const auto entries = ds->history({});
            QCOMPARE(int(entries.size()), 1);
            QCOMPARE(entries[0].recordsAtStart, 2);
            ds->close();
        }
        history::Verdict verdict = history::verifyFile(path);
        QVERIFY2(verdict.intact, qPrintable(verdict.text));
        QCOMPARE(verdict.entries, 1);
        QCOMPARE(verdict.records, 2);
        // The start row holds every record as found: one changed later outside is named.
        QCOMPARE(testsupport::changeBehindTheProgram(
                     path, "UPDATE data SET Misto = 'Zlin' WHERE rowid = 2"),
                 SQLITE_OK);
        verdict = history::verifyFile(path);
        QVERIFY(!verdict.intact);
        QCOMPARE(verdict.record, 2);
        QVERIFY2(verdict.text.contains(u"Zlin"_s), qPrintable(verdict.text));
    }

    void aNewFileHasItsHistoryFromItsCreation()
    {
        const QString path = newPath();
        auto ds = table(path);
        ds->createEmpty();
        // Open and never written: still a file of its own, with nothing beside it.
        QVERIFY(!QFileInfo::exists(path + u"-wal"_s));
        // The head exists straight after creation, before any record is written.
        QCOMPARE(ds->historyHead().size(), 64);
        ds->close();
        const history::Verdict verdict = history::verifyFile(path);
        QVERIFY2(verdict.intact, qPrintable(verdict.text));
        QCOMPARE(verdict.entries, 1);
        QCOMPARE(verdict.records, 0);
        // A table that keeps none gets none.
        const QString plain = newPath();
        auto other = table(plain, false);
        other->createEmpty();
        other->close();
        QVERIFY(!hasHistoryTable(plain));
    }

    void aBulkWritesItsHistoryWholeOrNotAtAll()
    {
        const QString path = edited();
        auto ds = table(path);
        ds->open();
        const QByteArray before = ds->historyHead();
        // Inside a bulk, the edit and the new trip share one transaction, history rows included.
        ds->beginBulk();
        ds->first();
        ds->edit();
        ds->field(u"Km").setAsFloat(1);
        ds->post();
        addTrip(*ds, QDate(2026, 5, 1), u"Tábor"_s, 90);
        // Cancelling drops both changes and their two history rows, so the head and the count of
        // six stay as before.
        ds->cancelBulk();
        QCOMPARE(ds->historyHead(), before);
        QCOMPARE(int(ds->history({}).size()), 6);

        ds->beginBulk();
        ds->first();
        ds->edit();
        ds->field(u"Km").setAsFloat(2);
        ds->post();
        addTrip(*ds, QDate(2026, 5, 1), u"Tábor"_s, 90);
        ds->endBulk();
        // Six rows, plus one for the edit and one for the new trip.
        QCOMPARE(int(ds->history({}).size()), 8);
        QVERIFY(ds->historyHead() != before);
        // A file held open, in the middle of its write-ahead log, verifies from a copy.
        const history::Verdict verdict = history::verifyFile(path);
        QVERIFY2(verdict.intact, qPrintable(verdict.text));
        QCOMPARE(verdict.head, ds->historyHead());
        ds->close();
        QVERIFY(history::verifyFile(path).intact);
    }

    void aChangeWhoseHistoryRowFailsIsNotWritten()
    {
        const QString path = edited();
        // A trigger added outside the program makes any history row written with user blocked
        // fail.
        QCOMPARE(testsupport::changeBehindTheProgram(
                     path, "CREATE TRIGGER refuse BEFORE INSERT ON history WHEN NEW.user = "
                           "'blocked' BEGIN SELECT RAISE(ABORT, 'refused'); END"),
                 SQLITE_OK);
        auto ds = table(path);
        ds->open();
        const QByteArray head = ds->historyHead();
        {
            history::FixedUser user(u"blocked"_s);
            ds->first();
            ds->edit();
            ds->field(u"Km").setAsFloat(500);
            // The refused history row takes the data change down with it. Km is still 125 below.
            QVERIFY_THROWS_EXCEPTION(StoreError, ds->post());
            // Cancelling leaves the edit state that the failed post left behind.
            ds->cancel();
            // addTrip throws from its post, and the cancel that follows drops the appended record.
            QVERIFY_THROWS_EXCEPTION(StoreError, addTrip(*ds, QDate(2026, 6, 1), u"Ostrava"_s, 1));
            ds->cancel();
            ds->beginBulk();
            ds->first();
            QVERIFY_THROWS_EXCEPTION(StoreError, ds->remove());
            // Once the delete in the bulk has failed, ending the bulk throws as well.
            QVERIFY_THROWS_EXCEPTION(StoreError, ds->endBulk());
        }
        QCOMPARE(ds->historyHead(), head);
        // Still the two records that edited() left.
        QCOMPARE(ds->recordCount(), 2);
        ds->first();
        QCOMPARE(ds->field(u"Km").asFloat(), 125.0);
        // The next change goes on from the head the file holds.
        ds->edit();
        ds->field(u"Km").setAsFloat(126);
        ds->post();
        ds->close();
        const history::Verdict verdict = history::verifyFile(path);
        QVERIFY2(verdict.intact, qPrintable(verdict.text));
        // The six rows from edited() plus the Km change to 126.
        QCOMPARE(verdict.entries, 7);
    }

    void theHistoryIsReadByRecordPeriodAndUser()
    {
        const QString path = newPath();
        auto ds = table(path);
        {
            // 23:30 local on 10 January is 22:30 UTC, and the 0:30 local on 11 January below is
            // 23:30 UTC on 10 January. So all four rows have the same UTC day but two different
            // local days.
            Clock::Fixed clock(QDateTime(QDate(2026, 1, 10), QTime(23, 30)));
            history::FixedUser user(u"novak"_s);
            ds->createEmpty();
            addTrip(*ds, QDate(2026, 1, 10), u"Brno"_s, 10);
        }
        {
            Clock::Fixed clock(QDateTime(QDate(2026, 1, 11), QTime(0, 30)));
            history::FixedUser user(u"svoboda"_s);
            // Rows come out as 1 start and 2 Brno (novak), then 3 Zlín and 4 the Brno edit
            // (svoboda). Brno sorts first, so the edit goes to record 1.
            addTrip(*ds, QDate(2026, 1, 11), u"Zlín"_s, 20);
            ds->first();
            ds->edit();
            ds->field(u"Km").setAsFloat(11);
            ds->post();
        }
        // Collects the seq of each entry the filter lets through, in the order history returns
        // them.
        const auto records = [&](const history::Filter& filter) {
            QList<qint64> ids;
            for (const history::Entry& entry : ds->history(filter))
                ids << entry.seq;
            return ids;
        };
        // An empty optional, an invalid date or an empty user leaves that part unfiltered, as
        // records({}) returning all four rows shows.
        const auto filter = [](std::optional<qint64> record, QDate from, QDate to, QString user) {
            history::Filter f;
            f.record = record;
            f.from = from;
            f.to = to;
            f.user = std::move(user);
            return f;
        };
        QCOMPARE(records({}), (QList<qint64>{1, 2, 3, 4}));
        QCOMPARE(records(filter({}, {}, {}, u"novak"_s)), (QList<qint64>{1, 2}));
        // Record 1 is Brno: added in row 2 and changed in row 4.
        QCOMPARE(records(filter(1, {}, {}, {})), (QList<qint64>{2, 4}));
        QCOMPARE(records(filter({}, {}, {}, u"svoboda"_s)), (QList<qint64>{3, 4}));
        // Days are the user's local days, whatever the rows keep.
        QCOMPARE(records(filter({}, QDate(2026, 1, 11), {}, {})), (QList<qint64>{3, 4}));
        // The to day is included, so 10 January gives the two rows written that local evening.
        QCOMPARE(records(filter({}, {}, QDate(2026, 1, 10), {})), (QList<qint64>{1, 2}));
        QCOMPARE(records(filter(1, QDate(2026, 1, 11), {}, u"svoboda"_s)), (QList<qint64>{4}));
        // A user name full of quotes matches no row, not every row.
        QCOMPARE(records(filter({}, {}, {}, u"x' OR '1'='1"_s)), QList<qint64>{});
        ds->close();
    }

    void aBackupIsAVerifiedCopyOfWhatWasCommitted()
    {
        const QString path = edited();
        auto ds = table(path);
        ds->open();
        addTrip(*ds, QDate(2026, 7, 1), u"Písek"_s, 70);
        const QString backup = m_dir.filePath(u"zaloha.trs"_s);
        // The backup has three records: Brno, Aš and Písek. It is one file with no log beside it.
        ds->backupTo(backup);
        QVERIFY(!QFileInfo::exists(backup + u"-wal"_s));
        // Later changes stay out of it.
        addTrip(*ds, QDate(2026, 7, 2), u"Beroun"_s, 40);
        const history::Verdict verdict = history::verifyFile(backup);
        QVERIFY2(verdict.intact, qPrintable(verdict.text));
        QCOMPARE(verdict.records, 3);
        const history::Summary summary = history::summarize(backup);
        QCOMPARE(summary.records, 3);
        QCOMPARE(summary.head, verdict.head);
        // The live table has moved on with Beroun, while the copy keeps the head it had when it
        // was taken.
        QVERIFY(summary.head != ds->historyHead());
        ds->close();
        // The copy opens as a table of its own.
        auto copy = table(backup);
        copy->open();
        QCOMPARE(copy->recordCount(), 3);
        QCOMPARE(copy->historyHead(), verdict.head);
    }

    void theBeforeWriteCallComesOncePerTransaction()
    {
        const QString path = edited();
        auto ds = table(path);
        int calls = 0;
        // Counts how often the DataSet calls back before it writes.
        ds->setBeforeWrite([&] { ++calls; });
        ds->open();
        // Opening a file that already has its history writes nothing.
        QCOMPARE(calls, 0);
        addTrip(*ds, QDate(2026, 8, 1), u"Kolín"_s, 5);
        QCOMPARE(calls, 1);
        ds->beginBulk();
        addTrip(*ds, QDate(2026, 8, 2), u"Kolín"_s, 5);
        addTrip(*ds, QDate(2026, 8, 3), u"Kolín"_s, 5);
        ds->endBulk();
        // The bulk's two posts made one transaction and so one more call.
        QCOMPARE(calls, 2);
        ds->close();
    }

    void aFileThatIsNotATableIsAVerdictNotACrash()
    {
        const QString path = m_dir.filePath(u"nic.trs"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a database at all, just some text");
        file.close();
        // A file that is not a database gives a verdict with a message rather than an exception.
        const history::Verdict verdict = history::verifyFile(path);
        QVERIFY(!verdict.intact);
        QVERIFY(!verdict.text.isEmpty());
        // summarize, unlike verifyFile, reports a file it cannot read by throwing StoreError.
        QVERIFY_THROWS_EXCEPTION(StoreError, history::summarize(path));
        // A file that does not exist is also not intact.
        QVERIFY(!history::verifyFile(m_dir.filePath(u"chybi.trs"_s)).intact);
    }
};

// Runs the tests with a QCoreApplication, so no GUI is needed.
QTEST_GUILESS_MAIN(TestHistory)
#include "tst_history.moc"
