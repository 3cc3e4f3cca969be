// The image of a table kept in the cache: an open of an unchanged file takes it instead of
// reading the rows, and any doubt about it means the rows are read, with exactly what a read
// of the rows gives.

#include "support/ChangeBehind.h"
#include "data/DataSet.h"
#include "data/StoreError.h"
#include "data/TableImage.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace trasovnik;

namespace {

FieldDefs tripLikeFields()
{
    return {
        FieldDef::date(u"Datum"_s),       FieldDef::time(u"Odjezd"_s),
        FieldDef::text(u"Misto"_s, 60),   FieldDef::text(u"Vozidlo"_s, 20),
        FieldDef::number(u"Km"_s),        FieldDef::integer(u"Osob"_s),
        FieldDef::boolean(u"Soukrome"_s), FieldDef::memo(u"Poznamka"_s),
    };
}

const QStringList places = {u"Brno"_s,        u"Břeclav"_s, u"Cheb"_s,    u"Čáslav"_s,
                            u"Hodonín"_s,     u"Chrudim"_s, u"Šumperk"_s, u"Ústí nad Labem"_s,
                            u"Žďár; \"x\""_s, u"brno"_s};

std::unique_ptr<DataSet> table(const QString& path, std::size_t snapshotRows)
{
    auto ds = std::make_unique<DataSet>(u"Tab"_s);
    ds->setFieldDefs(tripLikeFields());
    ds->setIndexFieldNames(u"Datum;Misto;Vozidlo"_s);
    ds->setFileName(path);
    ds->setSnapshotRows(snapshotRows);
    return ds;
}

// Every value of every record in view order, with the record's id: what two opens must agree
// on to the last field.
QStringList contents(const DataSet& ds)
{
    QStringList lines;
    const DataSet::Rows rows = ds.all();
    for (int row = 0; row < rows.size(); ++row) {
        QStringList values{QString::number(rows.id(row))};
        for (int f = 0; f < ds.fieldCount(); ++f)
            values << (rows.isNull(row, f) ? u"<null>"_s : rows.value(row, f).toString());
        lines << values.join(u'|');
    }
    return lines;
}

// What a read of the rows gives, with no image involved.
QStringList readRows(const QString& path)
{
    auto ds = table(path, 0);
    ds->setReadOnly(true);
    ds->open();
    return contents(*ds);
}


// Puts the file's time of change back, so that only what is inside it tells the change.
void setModified(const QString& path, const TableStamp& before)
{
    struct timespec times[2];
    times[0].tv_sec = before.modified / 1'000'000'000;
    times[0].tv_nsec = before.modified % 1'000'000'000;
    times[1] = times[0];
    QCOMPARE(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Rewrites an image and puts a checksum that fits it at its end, so that only what was
// changed can make the image unusable.
void rewriteImage(const QString& imagePath, const std::function<void(QByteArray&)>& change)
{
    QFile file(imagePath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    bytes.chop(8);
    change(bytes);
    image::Checksum sum;
    sum.add(bytes.constData(), std::size_t(bytes.size()));
    const std::uint64_t value = sum.value();
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class TestSnapshot : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_fileNo = 0;

    // A logbook-like table of rows records, with texts that repeat and ones that do not,
    // nulls, and records changed and deleted after they were first written, closed with its
    // image kept.
    QString filled(int rows)
    {
        const QString path = m_dir.filePath(u"kniha%1.trs"_s.arg(++m_fileNo));
        auto ds = table(path, 1);
        ds->createEmpty();
        ds->beginBulk();
        for (int i = 0; i < rows; ++i) {
            ds->append();
            ds->field(u"Datum").setAsDate(QDate(2024, 1, 1).addDays(i / 7));
            if (i % 5 != 0)
                ds->field(u"Odjezd").setAsTime(QTime(6 + i % 12, i % 60));
            ds->field(u"Misto").setAsString(places[i % places.size()]);
            ds->field(u"Vozidlo").setAsString(i % 3 == 0 ? u"1AB 2345"_s : u"2BC 3456"_s);
            ds->field(u"Km").setAsFloat(10.5 + i % 97);
            ds->field(u"Osob").setAsInteger(i % 4);
            ds->field(u"Soukrome").setAsBoolean(i % 6 == 0);
            if (i % 2 == 0)
                ds->field(u"Poznamka").setAsString(u"poznámka %1"_s.arg(i));
            ds->post();
        }
        ds->endBulk();
        // Changes after the first write: a record moved by its key, one with a text new to
        // the pool, deleted ones whose slots a later insert takes.
        ds->setRecNo(3);
        ds->edit();
        ds->field(u"Datum").setAsDate(QDate(2030, 5, 5));
        ds->post();
        ds->setRecNo(10);
        ds->edit();
        ds->field(u"Misto").setAsString(u"Aš – nové místo"_s);
        ds->post();
        ds->setRecNo(20);
        ds->remove();
        ds->setRecNo(21);
        ds->remove();
        ds->append();
        ds->field(u"Datum").setAsDate(QDate(2024, 1, 1));
        ds->field(u"Misto").setAsString(u"Brno"_s);
        ds->post();
        ds->close();
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The images go to a cache folder of the test's own, never the user's.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_dir.filePath(u"cache"_s)));
    }

    void opensFromTheImageWhatTheRowsGive()
    {
        const QString path = filled(3000);
        QVERIFY(QFileInfo::exists(image::pathFor(path)));
        const QStringList rows = readRows(path);
        QCOMPARE(rows.size(), 2999);

        auto ds = table(path, 1);
        ds->open();
        QVERIFY(ds->openedFromSnapshot());
        QCOMPARE(contents(*ds), rows);
        // The order and the search work on what the image gave, new texts included.
        ds->append();
        ds->field(u"Datum").setAsDate(QDate(2024, 1, 1));
        ds->field(u"Misto").setAsString(u"Cheb"_s);
        ds->field(u"Vozidlo").setAsString(u"Zcela nové"_s);
        ds->post();
        QVERIFY(ds->locate(u"Misto"_s, u"Aš – nové místo"_s));
        ds->close();

        const QStringList changed = readRows(path);
        QCOMPARE(changed.size(), 3000);
        ds->open();
        QVERIFY(ds->openedFromSnapshot());
        QCOMPARE(contents(*ds), changed);
        // A read-only open, such as an export's, takes the image too.
        ds->close();
        ds->setReadOnly(true);
        ds->open();
        QVERIFY(ds->openedFromSnapshot());
        QCOMPARE(contents(*ds), changed);
    }

    void anyDoubtReadsTheRows_data()
    {
        QTest::addColumn<std::function<void(const QString& path, const QString& image)>>("change");
        using Change = std::function<void(const QString&, const QString&)>;
        const auto byOtherClient = [](const char* sql) {
            return Change([sql](const QString& path, const QString&) {
                TableStamp before;
                QVERIFY(before.takeFileState(path));
                QCOMPARE(testsupport::changeBehindTheProgram(path, sql), SQLITE_OK);
                setModified(path, before);
            });
        };
        QTest::newRow("a post by the store without an image")
            << Change([](const QString& path, const QString&) {
                   auto ds = table(path, 0);
                   ds->open();
                   ds->setRecNo(100);
                   ds->edit();
                   ds->field(u"Km").setAsFloat(1234.5);
                   ds->post();
                   ds->close();
               });
        QTest::newRow("an update by another client")
            << byOtherClient("UPDATE data SET Km = 99 WHERE rowid = 7");
        QTest::newRow("an update by another client, same value")
            << byOtherClient("UPDATE data SET Km = Km WHERE rowid = 7");
        QTest::newRow("an insert by another client")
            << byOtherClient("INSERT INTO data(Datum, Misto) VALUES('2024-02-02', 'Opava')");
        QTest::newRow("a delete by another client")
            << byOtherClient("DELETE FROM data WHERE rowid = 9");
        QTest::newRow("counting dropped, then an update") << byOtherClient(
            "DROP TRIGGER generation_update; UPDATE data SET Km = 1 WHERE rowid = 5");
        QTest::newRow("a change of schema")
            << byOtherClient("CREATE INDEX by_place ON data(Misto)");
        QTest::newRow("another format of image")
            << Change([](const QString&, const QString& image) {
                   rewriteImage(image, [](QByteArray& bytes) {
                       image::Header header;
                       std::memcpy(&header, bytes.constData(), sizeof header);
                       ++header.format;
                       std::memcpy(bytes.data(), &header, sizeof header);
                   });
               });
        QTest::newRow("another version of ICU") << Change([](const QString&, const QString& image) {
            rewriteImage(image, [](QByteArray& bytes) {
                image::Header header;
                std::memcpy(&header, bytes.constData(), sizeof header);
                header.collation[1] ^= 1;
                std::memcpy(bytes.data(), &header, sizeof header);
            });
        });
        QTest::newRow("another table's image") << Change([](const QString&, const QString& image) {
            rewriteImage(image, [](QByteArray& bytes) {
                image::Header header;
                std::memcpy(&header, bytes.constData(), sizeof header);
                header.shape ^= 1;
                std::memcpy(bytes.data(), &header, sizeof header);
            });
        });
        QTest::newRow("a truncated image") << Change([](const QString&, const QString& image) {
            QFile file(image);
            QVERIFY(file.resize(file.size() - 100));
        });
        QTest::newRow("a bit flipped") << Change([](const QString&, const QString& image) {
            QFile file(image);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QByteArray bytes = file.readAll();
            bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x10);
            QVERIFY(file.seek(0));
            QCOMPARE(file.write(bytes), bytes.size());
        });
        QTest::newRow("the file replaced by another")
            << Change([](const QString& path, const QString&) {
                   // A copy of the same logbook, changed on its own, moved over the file.
                   const QString other = path + u".jina"_s;
                   QVERIFY(QFile::copy(path, other));
                   auto ds = table(other, 0);
                   ds->open();
                   ds->first();
                   ds->remove();
                   ds->close();
                   QVERIFY(QFile::remove(path));
                   QVERIFY(QFile::rename(other, path));
               });
        QTest::newRow("the file's bytes replaced in place") << Change([](const QString& path,
                                                                         const QString&) {
            TableStamp before;
            QVERIFY(before.takeFileState(path));
            const QString other = path + u".jina"_s;
            QVERIFY(QFile::copy(path, other));
            QCOMPARE(testsupport::changeBehindTheProgram(
                         other, "UPDATE data SET Misto = 'Opava' WHERE rowid = 3"),
                     SQLITE_OK);
            QFile source(other), target(path);
            QVERIFY(source.open(QIODevice::ReadOnly));
            QVERIFY(target.open(QIODevice::ReadWrite | QIODevice::Truncate));
            QVERIFY(target.write(source.readAll()) > 0);
            target.close();
            setModified(path, before);
        });
    }

    void anyDoubtReadsTheRows()
    {
        QFETCH(std::function<void(const QString&, const QString&)>, change);
        const QString path = filled(600);
        const QString image = image::pathFor(path);
        QVERIFY(QFileInfo::exists(image));
        change(path, image);
        if (QTest::currentTestFailed())
            return;
        const QStringList rows = readRows(path);

        auto ds = table(path, 1);
        ds->open();
        QVERIFY(!ds->openedFromSnapshot());
        QCOMPARE(contents(*ds), rows);
        ds->close();
        // The close kept an image of the file as it is now, which the next open takes.
        ds->open();
        QVERIFY(ds->openedFromSnapshot());
        QCOMPARE(contents(*ds), rows);
    }

    void aFileStartsCountingItsChangesOnce()
    {
        const QString path = filled(50);
        QCOMPARE(testsupport::changeBehindTheProgram(path, "DROP TRIGGER generation_insert; DROP TRIGGER generation_update;"
                               " DROP TRIGGER generation_delete; DROP TABLE generation;"),
                 SQLITE_OK);
        QFile::remove(image::pathFor(path));
        // A read-only open changes nothing in the file and keeps no image.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        {
            auto ds = table(path, 1);
            ds->setReadOnly(true);
            ds->open();
            QCOMPARE(ds->recordCount(), 49);
            ds->close();
        }
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        file.close();
        QVERIFY(!QFileInfo::exists(image::pathFor(path)));

        // The first open for writing makes it count, and the image follows.
        auto ds = table(path, 1);
        ds->open();
        QVERIFY(!ds->openedFromSnapshot());
        ds->close();
        ds->open();
        QVERIFY(ds->openedFromSnapshot());
        ds->setRecNo(2);
        ds->remove();
        ds->close();
        QCOMPARE(testsupport::changeBehindTheProgram(path, "UPDATE data SET Km = 5 WHERE rowid = 4"), SQLITE_OK);
        const QStringList rows = readRows(path);
        ds->open();
        QVERIFY(!ds->openedFromSnapshot());
        QCOMPARE(contents(*ds), rows);
    }

    void aSmallTableKeepsNoImage()
    {
        const QString path = m_dir.filePath(u"mala.trs"_s);
        auto ds = table(path, 100);
        ds->createEmpty();
        for (int i = 0; i < 99; ++i) {
            ds->append();
            ds->field(u"Misto").setAsString(places[i % places.size()]);
            ds->post();
        }
        ds->close();
        QVERIFY(!QFileInfo::exists(image::pathFor(path)));
        ds->open();
        ds->append();
        ds->post();
        ds->close();
        QVERIFY(QFileInfo::exists(image::pathFor(path)));
    }

    void aGivenUpBulkKeepsNoImageOfIt()
    {
        const QString path = filled(200);
        const QStringList rows = readRows(path);
        auto ds = table(path, 1);
        ds->open();
        ds->beginBulk();
        ds->setRecNo(5);
        ds->edit();
        ds->field(u"Km").setAsFloat(777.0);
        ds->post();
        try {
            ds->cancelBulk();
        } catch (const StoreError&) {
        }
        ds->close();
        QCOMPARE(readRows(path), rows);
        ds->open();
        QCOMPARE(contents(*ds), rows);
    }

    void anOpenThatReadTheRowsKeepsTheImageInTheBackground()
    {
        const QString path = filled(3000);
        const QString image = image::pathFor(path);
        QVERIFY(QFile::remove(image));
        const QStringList rows = readRows(path);
        // A read-only open keeps none: it may not be the file's only reader.
        readRows(path);
        QVERIFY(!QFileInfo::exists(image));

        auto ds = table(path, 1);
        ds->open();
        QVERIFY(!ds->openedFromSnapshot());
        QVERIFY(ds->isKeepingImage());
        ds->waitForImage();
        QVERIFY(!ds->isKeepingImage());
        QVERIFY(QFileInfo::exists(image));
        const QByteArray kept = bytesOf(image);
        // The close finds the image of the unchanged file kept and leaves it as it is, so
        // what the next open takes is what the background wrote, as after a crash.
        ds->close();
        QCOMPARE(bytesOf(image), kept);
        ds->open();
        QVERIFY(ds->openedFromSnapshot());
        QVERIFY(!ds->isKeepingImage());
        QCOMPARE(contents(*ds), rows);
    }

    void aChangeRightAfterTheOpenWinsOverTheBackgroundImage()
    {
        // Large enough that the image is often still being written when the change comes;
        // whenever it comes, the image left behind never gives what the file does not hold:
        // one kept before the change counts a generation the file has left.
        const QString path = filled(40000);
        for (int round = 0; round < 3; ++round) {
            const QString image = image::pathFor(path);
            QFile::remove(image);
            TableStamp before;
            QVERIFY(before.takeFileState(path));
            auto ds = table(path, 1);
            ds->open();
            QVERIFY(!ds->openedFromSnapshot());
            // Once with the image kept before the change, then with the change at once.
            if (round == 0)
                ds->waitForImage();
            ds->setRecNo(100 + round);
            ds->edit();
            ds->field(u"Km").setAsFloat(500.0 + round);
            ds->post();
            ds->waitForImage();
            // Left without a close, only what the background kept would be there.
            const QByteArray kept = QFileInfo::exists(image) ? bytesOf(image) : QByteArray();
            ds->close();
            const QStringList rows = readRows(path);
            // The changed value is in the file: an image of the open would not give it.
            QVERIFY(rows.join(u'\n').contains(u'|' + QString::number(500.0 + round) + u'|'));
            // Back to what a crash would have left: the background's image or none.
            if (kept.isEmpty()) {
                QFile::remove(image);
            } else {
                writeBytes(image, kept);
                setModified(path, before);
            }
            ds->open();
            QVERIFY(!ds->openedFromSnapshot());
            QCOMPARE(contents(*ds), rows);
            ds->close();
        }
    }

    void aStoppedWriterLeavesNoImage()
    {
        const QString path = m_dir.filePath(u"zastaveno.img"_s);
        std::atomic<bool> stop{false};
        image::Writer out(path);
        QVERIFY(out.isOpen());
        out.stopWhen(&stop);
        const QByteArray bytes(3 << 20, 'x');
        out.put(bytes.constData(), std::size_t(bytes.size()));
        QVERIFY(out.isWhole());
        stop = true;
        out.put(bytes.constData(), std::size_t(bytes.size()));
        QVERIFY(!out.isWhole());
        QVERIFY(!out.commit());
        QVERIFY(!QFileInfo::exists(path));
    }

    void aDamagedFileIsNotWrittenToCountItsChanges()
    {
        // A tree that SQLite still reads but its check finds broken: a table for counting
        // written into it left the whole file unreadable.
        const QString path = m_dir.filePath(u"poskozena.trs"_s);
        QVERIFY(QFile::copy(QStringLiteral(TRASOVNIK_TABLE_CORPUS "/damaged-tree.trs"), path));
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        const auto ownRows = [&path] {
            DataSet own(u"Tabulka"_s);
            own.setReadOnly(true);
            own.setFileName(path);
            own.open();
            return contents(own);
        };
        const QStringList before = ownRows();
        QVERIFY(!before.isEmpty());
        {
            DataSet writable(u"Tab"_s);
            writable.setFileName(path);
            writable.setSnapshotRows(1);
            writable.open();
            writable.close();
        }
        QCOMPARE(ownRows(), before);
        QVERIFY(testsupport::changeBehindTheProgram(path, "SELECT counter FROM generation") != SQLITE_OK);
        QVERIFY(!QFileInfo::exists(image::pathFor(path)));
    }

    void anOpenTellsItsProgressAndCanBeGivenUp()
    {
        const QString path = filled(40000);
        QFile::remove(image::pathFor(path));
        auto ds = table(path, 0);
        std::vector<std::pair<std::size_t, std::size_t>> told;
        ds->setOpenProgress([&told](std::size_t done, std::size_t expected) {
            told.emplace_back(done, expected);
            return true;
        });
        ds->open();
        QVERIFY(told.size() >= 4);
        QCOMPARE(told.front().first, std::size_t(0));
        QCOMPARE(told.back(), std::make_pair(std::size_t(39999), std::size_t(39999)));
        for (std::size_t i = 1; i < told.size(); ++i) {
            QVERIFY(told[i].first > told[i - 1].first);
            QVERIFY(told[i].first <= told[i].second);
        }
        ds->close();

        int calls = 0;
        ds->setOpenProgress([&calls](std::size_t, std::size_t) { return ++calls < 2; });
        QVERIFY_THROWS_EXCEPTION(StoreCancelled, ds->open());
        QVERIFY(!ds->isActive());
        ds->setOpenProgress({});
        ds->open();
        QCOMPARE(ds->recordCount(), 39999);
    }
};

QTEST_GUILESS_MAIN(TestSnapshot)
#include "tst_snapshot.moc"
