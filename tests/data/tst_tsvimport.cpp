// Reading the reference TSV files into a table: every row or none, and the bad line named.

#include "TsvImport.h"

#include "data/DataSet.h"
#include "data/StoreError.h"
#include "support/TableRows.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace trasovnik;

namespace {

// Three fields, with the name text limited to 20 characters; makeTable gives these to every table
// the tests build.
FieldDefs priceFields()
{
    return {FieldDef::date(u"Od"_s), FieldDef::text(u"Nazev"_s, 20), FieldDef::number(u"Cena"_s)};
}

// Every record of the table as "Od|Nazev|Cena", in the order of the index.
QStringList rowsOf(DataSet& table)
{
    // Walks the records from first() until eof(), so the list follows the index order, and the
    // cursor is left past the last record.
    QStringList rows;
    table.first();
    while (!table.eof()) {
        rows << table.field(u"Od").asString() + u'|' + table.field(u"Nazev").asString() + u'|' +
                    table.field(u"Cena").asString();
        table.next();
    }
    return rows;
}

} // namespace

class TestTsvImport : public QObject
{
    Q_OBJECT

private:
    // A price table with one row already in it, open.
    void makeTable(DataSet& table, const QString& dir)
    {
        // Field definitions and the index are set before createEmpty(). The unique index on Nazev
        // is what makes a repeated name fail an import.
        table.setFieldDefs(priceFields());
        table.setIndexFieldNames(u"Nazev"_s);
        table.setUniqueIndex(true);
        table.setFileName(QDir(dir).filePath(u"ceny.db"_s));
        table.createEmpty();
        // The seeded row, with no price, lets each test check that an import keeps rows already in
        // the table.
        testsupport::addRow(table, {{u"Od", QDate(2020, 1, 1)}, {u"Nazev", u"stará"_s}});
    }

private slots:
    void goodFileStoresEveryRow()
    {
        QTemporaryDir dir;
        DataSet table(u"Ceny"_s);
        makeTable(table, dir.path());
        const QString tsv = dir.filePath(u"ceny.tsv"_s);
        // The extra Zdroj column and the blank line must not stop the import. The second row's
        // empty price becomes an empty cell.
        QVERIFY(testsupport::writeFile(tsv, "Od\tNazev\tCena\tZdroj\n"
                                            "2024-01-01\tA\t1.5\tvyhláška\n"
                                            "\n"
                                            "2024-02-01\tB\t\tvyhláška\n"));
        importTsv(table, tsv);
        // Sorted by name: A, B, then stará. Dates come back as dd.MM.yyyy and 1.5 as 1,5.
        const QStringList expected{u"01.01.2024|A|1,5"_s, u"01.02.2024|B|"_s,
                                   u"01.01.2020|stará|"_s};
        QCOMPARE(rowsOf(table), expected);
        // Closing and reopening reads the rows from the file, so the import reached the disk and
        // not only memory.
        table.close();
        table.open();
        QCOMPARE(rowsOf(table), expected);
    }

    void badLineStoresNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected"); // after the file name

        const QByteArray header = "Od\tNazev\tCena\n2024-01-01\tA\t1.5\n2024-02-01\tB\t2\n";
        QTest::newRow("bad date on line 4")
            << header + "2024-13-01\tC\t3\n2024-04-01\tD\t4\n"
            << u", řádek 4: neplatná hodnota \u201E2024-13-01\u201C."_s;
        QTest::newRow("too few columns on line 4")
            << header + "2024-03-01\tC\n"
            << u", řádek 4: počet sloupců nesouhlasí se záhlavím."_s;
        QTest::newRow("duplicate key on line 5") << header + "2024-03-01\tC\t3\n2024-04-01\tA\t4\n"
                                                 << u", řádek 5: "_s;
    }

    // A file with a bad line stores none of its rows, in memory or in the file.
    void badLineStoresNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        DataSet table(u"Ceny"_s);
        makeTable(table, dir.path());
        const QStringList before = rowsOf(table);
        const QString tsv = dir.filePath(u"ceny.tsv"_s);
        QVERIFY(testsupport::writeFile(tsv, content));

        // Stays empty if importTsv throws nothing, and then the startsWith check below fails.
        QString error;
        try {
            importTsv(table, tsv);
        } catch (const StoreError& e) {
            error = e.text();
        }
        // The message begins with the file name in native separators, then the text this data row
        // expects.
        QVERIFY2(error.startsWith(QDir::toNativeSeparators(tsv) + expected), qPrintable(error));
        // A failed import leaves the table open as well as unchanged.
        QVERIFY(table.isActive());
        QCOMPARE(rowsOf(table), before);
        table.close();
        table.open();
        QCOMPARE(rowsOf(table), before);
    }
};

QTEST_GUILESS_MAIN(TestTsvImport)
#include "tst_tsvimport.moc"
