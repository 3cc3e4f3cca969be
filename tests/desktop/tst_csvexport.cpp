// CSV export: what Czech spreadsheet programs open without an import dialog, compared byte for
// byte with a file kept beside the test.

#include "data/CsvExport.h"
#include "data/DataSet.h"
#include "data/FieldDef.h"
#include "data/LogbookExport.h"
#include "data/LogbookFile.h"
#include "data/Query.h"
#include "data/TripRecord.h"
#include "desktop/FullDisk.h"
#include "support/TableRows.h"
#include "support/TestSupport.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>

#include <cstdio>

using namespace Qt::StringLiterals;
using namespace trasovnik;
using testsupport::addRow;

namespace {

// Every column of a trip, as the logbook's export writes them.
const QList<csv::Column> columns = tripcsv::columns();

// An empty array for a missing or unreadable file, so the golden-file checks first assert that it
// is not empty.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each CSV test compares exact cell texts or whole files: quoting, number and date formats, the
// rows a filter or query selects, the rows of sums, and what a failed write leaves behind.
class TestCsvExport : public QObject
{
    Q_OBJECT

private:
    // Shared by every slot: initTestCase checks it once, and seed creates its logbook file in it.
    QTemporaryDir m_dir;

    // Three trips on two vehicles: a full business trip, a private trip on the same vehicle, and a
    // trip on the second vehicle with several fields unset. The golden file is built from these
    // rows.
    void seed(DataSet& tab)
    {
        trip::configureLogbook(tab);
        // The callback returns true for any path it is given. The outcome must be Done before any
        // rows are added.
        const auto outcome =
            logbook::create(tab, m_dir.filePath(u"csv.trs"_s), [](const QString&) { return true; });
        QCOMPARE(int(outcome.kind), int(LogbookOutcome::Kind::Done));
        const testsupport::BulkPosts bulk(tab);
        // The place holds both a semicolon and quotes, and the note and driver hold Czech letters,
        // so the golden file covers quoting and UTF-8.
        addRow(tab, {{u"Datum", QDate(2026, 3, 2)},
                     {u"Odjezd", QTime(7, 5)},
                     {u"Prijezd", QTime(16, 40)},
                     {u"Misto", u"Praha - Brno; sklad \"Jih\" - Praha"_s},
                     {u"Ucel", u"Jednání"_s},
                     {u"UjetoKm", 412.5},
                     {u"Stravne", 163.0},
                     {u"CelkemKC", 2734.45},
                     {u"Poznamka", u"Žluťoučký kůň"_s},
                     {u"Ridic", u"Jiří Čermák"_s},
                     {u"Vozidlo", u"1AB 2345"_s},
                     {u"Tachometr", 12412.5}});
        addRow(tab, {{u"Datum", QDate(2026, 3, 14)},
                     {u"Misto", u"Plzeň"_s},
                     {u"Soukrome", true},
                     {u"UjetoKm", 95.0},
                     {u"CelkemKC", 0.0},
                     {u"Ridic", u"Jiří Čermák"_s},
                     {u"Vozidlo", u"1AB 2345"_s},
                     {u"Tachometr", 12507.5}});
        // No distance yet: an empty cell, not a zero.
        addRow(tab, {{u"Datum", QDate(2026, 11, 30)},
                     {u"Misto", u"Ústí nad Labem"_s},
                     {u"Ucel", u"Servis"_s},
                     {u"Poznamka", u" odsazeno"_s},
                     {u"Ridic", u"Eva Řezníčková"_s},
                     {u"Vozidlo", u"2CD 6789"_s}});
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void cells_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << u"Brno"_s << u"Brno"_s;
        QTest::newRow("semicolon") << u"a;b"_s << u"\"a;b\""_s;
        // Each inner quote is doubled and the whole cell is quoted: sklad "Jih" becomes "sklad
        // ""Jih""".
        QTest::newRow("quote") << u"sklad \"Jih\""_s << u"\"sklad \"\"Jih\"\"\""_s;
        QTest::newRow("line break") << u"a\nb"_s << u"\"a\nb\""_s;
        QTest::newRow("leading blank") << u" a"_s << u"\" a\""_s;
        // The separator is a semicolon, so a decimal comma needs no quotes.
        QTest::newRow("comma is no separator") << u"1,5"_s << u"1,5"_s;
        QTest::newRow("empty") << QString() << QString();
    }

    void cells()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        QCOMPARE(csv::quoted(text), written);
    }

    void values_data()
    {
        QTest::addColumn<FieldDef>("def");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        // The display pattern asks for grouping and two decimals. The CSV keeps the decimals and
        // drops the grouping.
        const auto money = FieldDef::number(u"CelkemKC"_s).display(u",0.00"_s);
        QTest::newRow("grouping dropped") << money << QVariant(1300.0) << u"1300,00"_s;
        // The double nearest 2.005 lies just below it, yet the cell must still read 2,01.
        QTest::newRow("rounded half up") << money << QVariant(2.005) << u"2,01"_s;
        QTest::newRow("negative") << money << QVariant(-12.5) << u"-12,50"_s;
        QTest::newRow("general number")
            << FieldDef::number(u"Stravne"_s) << QVariant(72.5) << u"72,5"_s;
        // A null value and an infinite one both give an empty cell, not a zero.
        QTest::newRow("null number") << money << QVariant() << QString();
        QTest::newRow("not finite") << money << QVariant(qInf()) << QString();
        // The display pattern's weekday and two-digit year are not used: the cell is d.M.yyyy
        // without leading zeros.
        QTest::newRow("date") << FieldDef::date(u"Datum"_s).display(u"dd.MM.yy (ddd)"_s)
                              << QVariant(QDate(2026, 1, 5)) << u"5.1.2026"_s;
        QTest::newRow("time") << FieldDef::time(u"Odjezd"_s) << QVariant(QTime(7, 5)) << u"7:05"_s;
        QTest::newRow("boolean words")
            << FieldDef::boolean(u"Soukrome"_s).display(u"Ano;Ne"_s) << QVariant(false) << u"Ne"_s;
        // With no display words, true still becomes Ano.
        QTest::newRow("boolean plain")
            << FieldDef::boolean(u"Prives"_s) << QVariant(true) << u"Ano"_s;
    }

    void values()
    {
        QFETCH(FieldDef, def);
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(csv::cellText(def, value), text);
    }

    // Every column of a trip and the rows of sums.
    void logbookMatchesGoldenFile()
    {
        DataSet tab(u"Tab"_s);
        seed(tab);
        const QString path = m_dir.filePath(u"kniha.csv"_s);
        // An empty string means success. The golden file holds every trip and the three rows of
        // sums.
        QCOMPARE(tripcsv::writeView(path, tab, true), QString());
        const QByteArray expected = readAll(QFINDTESTDATA("golden/logbook.csv"));
        QVERIFY(!expected.isEmpty());
        QCOMPARE(readAll(path), expected);
    }

    // The records a query found are written as the view writes them, byte for byte, whatever
    // the dataset's own filter and cursor, which stay as they were.
    void foundRecordsMatchTheGoldenFile()
    {
        DataSet tab(u"Tab"_s);
        seed(tab);
        // The filter would leave only the second vehicle's trip. The found-records export of all()
        // must still write all three trips and match the same golden file.
        tab.setFilter(u"Vozidlo='2CD 6789'"_s);
        tab.setFiltered(true);
        const QString path = m_dir.filePath(u"nalezene.csv"_s);
        QCOMPARE(csv::writeFile(path, csv::encode(csv::foundRows(tab, tab.all(), columns) +
                                                  tripcsv::sums(tab, tab.all()))),
                 QString());
        const QByteArray expected = readAll(QFINDTESTDATA("golden/logbook.csv"));
        QVERIFY(!expected.isEmpty());
        QCOMPARE(readAll(path), expected);
        // A period of March: the two trips of the month, in their order.
        const QList<QStringList> march = csv::foundRows(
            tab, tab.select(Query().within(u"Datum", QDate(2026, 3, 1), QDate(2026, 3, 31))),
            columns);
        // A header and the two March trips. Column 3 is the place, so the header reads Místo and
        // the second trip Plzeň.
        QCOMPARE(march.size(), 3);
        QCOMPARE(march.at(0).at(3), u"Místo"_s);
        QCOMPARE(march.at(1).at(0), u"2.3.2026"_s);
        QCOMPARE(march.at(2).at(3), u"Plzeň"_s);
        // After both exports the filter is still on, with its one record and the cursor on it.
        QVERIFY(tab.isFiltered());
        QCOMPARE(tab.recordCount(), 1);
        QCOMPARE(tab.recNo(), 1);
    }

    void exportFollowsTheFilter()
    {
        DataSet tab(u"Tab"_s);
        seed(tab);
        tab.setFilter(u"Vozidlo='2CD 6789'"_s);
        tab.setFiltered(true);
        // Moving to the last filtered record sets a cursor position that reading the view must not
        // change.
        tab.last();
        const int before = tab.recNo();
        const QList<QStringList> rows = csv::viewRows(tab, columns);
        // A header and the one trip that passes the filter. Its unset cell at column 7 is written
        // empty.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(1).at(3), u"Ústí nad Labem"_s);
        QCOMPARE(rows.at(1).at(7), QString());
        // Read without moving the cursor the grid shows.
        QCOMPARE(tab.recNo(), before);
    }

    // The file written row by row is what the rows encode to, byte for byte: texts that need
    // quotes (a blank outside ASCII at either end too), the view and found records, and a
    // table large enough to pass many buffers.
    void streamedFileIsTheEncodedRows_data()
    {
        QTest::addColumn<QStringList>("texts"); // places and notes, one pair per trip
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("filtered");
        // Empty texts mean the seeded fixture.
        QTest::newRow("fixture") << QStringList() << 0 << false;
        QTest::newRow("fixture, filtered") << QStringList() << 0 << true;
        QTest::newRow("quotes and blanks")
            << QStringList{u"a;b"_s,     u"\"Jih\""_s, u"řádek\nnový"_s, u"konec\r"_s,
                           u" vpředu"_s, u"vzadu\t"_s, u"Ústí\u00A0"_s,  u"\u2003Čáslav"_s,
                           u"Žatec😀 "_s, u"😀"_s,       u"\u00A0"_s,      u"č"_s}
            << 1 << false;
        QTest::newRow("many buffers")
            << QStringList{u"Praha - Brno; sklad \"Jih\""_s, u"Žluťoučký kůň úpěl ďábelské ódy"_s}
            << 3000 << false;
    }

    void streamedFileIsTheEncodedRows()
    {
        QFETCH(QStringList, texts);
        QFETCH(int, copies);
        QFETCH(bool, filtered);
        QTemporaryDir dir;
        DataSet tab(u"Tab"_s);
        if (texts.isEmpty()) {
            seed(tab);
        } else {
            trip::configureLogbook(tab);
            tab.setFileName(dir.filePath(u"k.trs"_s));
            tab.createEmpty();
            const testsupport::BulkPosts bulk(tab);
            for (int copy = 0; copy < copies; ++copy) {
                // Texts are taken two at a time; an odd last text would be skipped.
                for (qsizetype i = 0; i + 1 < texts.size(); i += 2) {
                    // Dates repeat each 365 copies, and every other copy is private, so the query
                    // below finds about half of them.
                    addRow(tab, {{u"Datum", QDate(2026, 1, 1).addDays(copy % 365)},
                                 {u"Misto", texts[i]},
                                 {u"Poznamka", texts[i + 1]},
                                 {u"UjetoKm", 10.5 + copy},
                                 {u"Soukrome", copy % 2 == 0}});
                }
            }
        }
        // The fixture's first vehicle has two trips; the generated trips have no vehicle.
        if (filtered) {
            tab.setFilter(u"Vozidlo='1AB 2345'"_s);
            tab.setFiltered(true);
        }
        const QString viewPath = dir.filePath(u"pohled.csv"_s);
        QCOMPARE(csv::writeView(viewPath, tab, columns), QString());
        // The streamed file must equal the encoding of the same rows built in memory.
        QCOMPARE(readAll(viewPath), csv::encode(csv::viewRows(tab, columns)));
        // The business trips, written as found records.
        const DataSet::Rows found = tab.select(Query().isFalse(u"Soukrome"));
        const QString foundPath = dir.filePath(u"nalezene.csv"_s);
        QCOMPARE(csv::writeFound(foundPath, tab, found, columns), QString());
        QCOMPARE(readAll(foundPath), csv::encode(csv::foundRows(tab, found, columns)));
        // Over 256 KiB, four times 64 KiB, so the writer must have filled and flushed several
        // buffers.
        if (copies > 1000)
            QVERIFY(readAll(viewPath).size() > 4 * 64 * 1024);
    }

    // The rows of sums add up: business and private trips make every trip, and each sum is
    // that of the cells above it; a filter of the view leaves its trips out of the sums.
    void sumsAddUp_data()
    {
        QTest::addColumn<bool>("filtered");
        QTest::newRow("every trip") << false;
        QTest::newRow("one vehicle") << true;
    }

    void sumsAddUp()
    {
        QFETCH(bool, filtered);
        QTemporaryDir dir;
        DataSet tab(u"Tab"_s);
        trip::configureLogbook(tab);
        tab.setFileName(dir.filePath(u"k.trs"_s));
        tab.createEmpty();
        {
            const testsupport::BulkPosts bulk(tab);
            // Every third trip is on 1AB 2345, so the filter leaves 200. Every fourth is private,
            // and meals are set on every fifth and null otherwise. CelkemKC is Jizdne plus
            // Ostatni.
            for (int i = 0; i < 600; ++i) {
                addRow(tab, {{u"Datum", QDate(2025, 1, 1).addDays(i % 365)},
                             {u"Misto", u"Brno"_s},
                             {u"Vozidlo", i % 3 == 0 ? u"1AB 2345"_s : u"2CD 6789"_s},
                             {u"Soukrome", i % 4 == 0},
                             {u"UjetoKm", 10.5 + i % 17},
                             {u"Jizdne", 0.1 * (i % 29) + 3.45},
                             {u"Stravne", i % 5 == 0 ? QVariant(72.5) : QVariant()},
                             {u"Ostatni", 0.01 * i},
                             {u"CelkemKC", 0.1 * (i % 29) + 3.45 + 0.01 * i}});
            }
        }
        if (filtered) {
            tab.setFilter(u"Vozidlo='1AB 2345'"_s);
            tab.setFiltered(true);
        }
        const QString path = dir.filePath(u"soucty.csv"_s);
        QCOMPARE(tripcsv::writeView(path, tab, true), QString());
        // Skips the three byte-order-mark bytes, splits on CRLF and then on semicolons. This works
        // only because no cell here needs quotes.
        const QList<QStringList> rows = [&path] {
            QList<QStringList> cells;
            const QByteArray bytes = readAll(path);
            for (const QString& row :
                 QString::fromUtf8(bytes.mid(3)).split(u"\r\n"_s, Qt::SkipEmptyParts))
                cells.append(row.split(u';'));
            return cells;
        }();
        // The header, the trips, and three rows of sums.
        QCOMPARE(rows.size(), 1 + (filtered ? 200 : 600) + 3);
        const QList<QStringList> sums = rows.mid(rows.size() - 3);
        QCOMPARE(sums.at(0).at(0), u"Součet služebních jízd"_s);
        QCOMPARE(sums.at(1).at(0), u"Součet soukromých jízd"_s);
        QCOMPARE(sums.at(2).at(0), u"Součet všech jízd"_s);
        // Reads a written cell in whole cents: 3,45 becomes 3.45, then 345. An empty cell counts
        // as 0.
        const auto cents = [](const QString& cell) {
            return qRound64(QString(cell).replace(u',', u'.').toDouble() * 100);
        };
        // Index in columns of the private flag, which is written as Ano for private trips.
        const int privateColumn = 8;
        for (const QString& field :
             {u"UjetoKm"_s, u"Jizdne"_s, u"Stravne"_s, u"Ostatni"_s, u"CelkemKC"_s}) {
            // The column of the field is found by name, so the check does not depend on its
            // position.
            qsizetype column = -1;
            for (qsizetype i = 0; i < columns.size(); ++i) {
                if (columns[i].field == field)
                    column = i;
            }
            QVERIFY(column >= 0);
            // Each trip's cell as written, summed by kind.
            qint64 business = 0;
            qint64 personal = 0;
            // Leaves out the header and the three rows of sums.
            for (const QStringList& row : rows.mid(1, rows.size() - 4))
                (row.at(privateColumn) == u"Ano" ? personal : business) += cents(row.at(column));
            // Both sums must be nonzero to mean anything. For meals this needs trips with i a
            // multiple of 20, or of 60 under the filter.
            QVERIFY(personal > 0 && business > 0);
            // Every value has whole cents, so only the binary sums' last digits may differ.
            const qint64 slack = 1;
            QVERIFY2(qAbs(cents(sums.at(0).at(column)) - business) <= slack, qPrintable(field));
            QVERIFY2(qAbs(cents(sums.at(1).at(column)) - personal) <= slack, qPrintable(field));
            // The total row must equal business plus private exactly.
            QCOMPARE(cents(sums.at(0).at(column)) + cents(sums.at(1).at(column)),
                     cents(sums.at(2).at(column)));
        }
    }

    void failureKeepsTheOldFile()
    {
        const QString path = m_dir.filePath(u"stary.csv"_s);
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        // A directory cannot be written as a file: the message names it, nothing else moves.
        const QString error = csv::writeFile(m_dir.path(), QByteArray("new"));
        QVERIFY(error.contains(m_dir.path()));
        QCOMPARE(readAll(path), QByteArray("old"));
        // The same path then takes a new content normally.
        QCOMPARE(csv::writeFile(path, QByteArray("new")), QString());
        QCOMPARE(readAll(path), QByteArray("new"));
    }

    // The disk fills up while the file is written: the old file stays and the message says
    // why, whether the write that fails is a large one or the last bytes left in the buffer.
    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("size");
        // 256 KiB in one call runs past the 1024-byte limit at once.
        QTest::newRow("one large write") << 256 * 1024;
        // Still past the 1024-byte limit, but the row name has the failure come from the last
        // buffered bytes.
        QTest::newRow("the last buffered bytes") << 4000;
    }

    void fullDiskKeepsTheOldFile()
    {
        QFETCH(int, size);
        const QString path = m_dir.filePath(u"plny.csv"_s);
        QVERIFY(testsupport::writeFile(path, "old"));
        // The file-size limit lasts for the rest of the process, so it is set inside the child.
        // Exit 1 means the limit could not be set, 2 means a wrong message, and 0 means a pass.
        const int code = testsupport::runInChild([&path, size] {
            if (!testsupport::limitFileSize(1024))
                return 1;
            const QString error = csv::writeFile(path, QByteArray(size, 'x'));
            // The message goes to stderr so a failing run shows what was returned.
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return error == u"Soubor %1 nelze uložit (disk je plný)."_s.arg(path) ? 0 : 2;
        });
        QCOMPARE(code, 0);
        // Back in the parent, the old content must still be there.
        QCOMPARE(readAll(path), QByteArray("old"));
    }
};

QTEST_GUILESS_MAIN(TestCsvExport)
#include "tst_csvexport.moc"
