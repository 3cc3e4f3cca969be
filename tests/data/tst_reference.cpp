// The eight reference tables: their loading at start-up with its messages, writing back, and
// the tables the application ships.

#include "data/DataModule.h"
#include "data/StoreError.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace trasovnik;

namespace {

// The directory of shipped tables comes from a compile-time macro, which must expand to a string
// literal for QStringLiteral.
const QString shippedDir = QStringLiteral(TRASOVNIK_REFERENCE_DIR);

// The shipped tables copied into a fresh directory, as ./run seeds the data directory.
bool seed(const QString& dir)
{
    const QDir source(shippedDir);
    const QStringList tables = source.entryList({u"*.db"_s}, QDir::Files);
    // Exactly eight .db files must be shipped. A missing or extra table fails the seeding before
    // anything is copied.
    if (tables.size() != 8)
        return false;
    for (const QString& table : tables) {
        // QFile::copy does not overwrite an existing file, so the destination must be a fresh
        // directory.
        if (!QFile::copy(source.filePath(table), QDir(dir).filePath(table)))
            return false;
    }
    return true;
}

// The row of a rate table valid on a date: the last one whose Od is on or before it.
bool validRow(DataSet& table, const QDate& date)
{
    // The walk goes backward from the last record, which assumes rows are ordered by Od ascending.
    // On success the table is left on the valid row.
    table.last();
    for (;;) {
        // The first row met whose Od is not after the date wins. For example, on 2022-05-13 the
        // walk passes the amendment row dated 2022-05-14 and stops on the one before it.
        if (table.field(u"Od").asDate() <= date)
            return true;
        // recNo is 1-based. Reaching the first row with Od still after the date means no row was
        // valid yet.
        if (table.recNo() == 1)
            return false;
        table.prior();
    }
}

} // namespace

class TestReference : public QObject
{
    Q_OBJECT

private slots:
    // With no files present, every one of the eight tables fails to load and reports one message.
    void emptyDirectoryGivesEightMessages()
    {
        QTemporaryDir dir;
        DataModule data;
        QStringList shown;
        data.loadReferenceTables(dir.path(), [&](const QString& m) { shown << m; });
        QCOMPARE(shown.size(), 8);
        // The first message, for the prices table, ends without a bracketed reason, unlike the
        // seven that follow.
        QCOMPARE(shown[0], u"Nemohu najít nebo otevřít soubor cenyPHM.db . Program nejspíš nebude "
                           u"pracovat správně"_s);
        // The seven names after cenyPHM.db in load order; order[i - 1] matches shown[i], so the
        // load order is fixed.
        const QStringList order{u"zakladni.db"_s, u"ridici.db"_s, u"tr_cars.db"_s, u"caste.db"_s,
                                u"stravne.db"_s,  u"dbcars.db"_s, u"obce.db"_s};
        for (int i = 1; i < 8; ++i) {
            const QString prefix = u"Nemohu najít nebo otevřít soubor "_s + order[i - 1] +
                                   u" . Program nejspíš nebude pracovat správně ("_s;
            QVERIFY2(shown[i].startsWith(prefix), qPrintable(shown[i]));
            QVERIFY(shown[i].endsWith(u")"_s));
            // The +1 covers the closing bracket, so at least one character of the store's reason
            // must lie inside it.
            QVERIFY(shown[i].size() > prefix.size() + 1); // the store's reason is in the brackets
        }
        // No reference table may be active after a failed open.
        for (const auto& table : data.referenceTables())
            QVERIFY(!table.dataSet->isActive());

        // A table that failed to open is never written: shutdown creates no file.
        QVERIFY(data.closeAll().isEmpty());
        // No file may appear in the empty directory, not even after closeAll.
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
        // Reading a closed table is the store's error, not a crash.
        QVERIFY_THROWS_EXCEPTION(StoreError, data.Cars.field(u"SPZ").asString());
    }

    void oneBadTableDoesNotStopTheOthers()
    {
        QTemporaryDir dir;
        QVERIFY(seed(dir.path()));
        // One seeded table is replaced with bytes that are not a valid table. The copy is removed
        // first so the damaged content really takes its place.
        const QString broken = dir.filePath(u"stravne.db"_s);
        QVERIFY(QFile::remove(broken));
        QVERIFY(testsupport::writeFile(broken, "poškozeno"));
        // The hash is taken before loading and compared after closeAll, which shows that a table
        // that failed to open is not written back.
        const QByteArray before = testsupport::fileHash(broken);

        DataModule data;
        QStringList shown;
        data.loadReferenceTables(dir.path(), [&](const QString& m) { shown << m; });
        // Only the broken table reports a message, and the tables before and after it in load
        // order still open.
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].startsWith(u"Nemohu najít nebo otevřít soubor stravne.db . "_s));
        QVERIFY(!data.StravneTAB.isActive());
        QVERIFY(data.Mesta.isActive());
        QVERIFY(data.CarsTab.isActive());
        data.closeAll();
        QCOMPARE(testsupport::fileHash(broken), before);
    }

    void shippedTablesLoadWithTheirSchemas()
    {
        QTemporaryDir dir;
        QVERIFY(seed(dir.path()));
        DataModule data;
        QStringList shown;
        data.loadReferenceTables(dir.path(), [&](const QString& m) { shown << m; });
        // A load message would fail the test, and all messages are printed in the failure text.
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join(u'\n')));

        for (const auto& name : {u"Natural 95", u"Natural 98", u"Special", u"Super", u"Super+",
                                 u"Nafta", u"Nafta diesel+", u"Jine"})
            QVERIFY(data.Ceny.fieldIndex(name) >= 0);
        // Field indexes are zero-based, so Osobní is the third column.
        QCOMPARE(data.Zakladni.fieldIndex(u"Osobní"), 2);
        QCOMPARE(data.StravneTAB.fieldIndex(u"5-12"), 1);
        QCOMPARE(data.StravneTAB.fieldIndex(u"18-"), 3);
        QVERIFY(data.CarsTab.isReadOnly());
        // A read-only table throws StoreError when asked to append.
        QVERIFY_THROWS_EXCEPTION(StoreError, data.CarsTab.append());

        // These counts and the values below hold only for the shipped data, and must change with
        // it.
        QCOMPARE(data.Mesta.recordCount(), 5346);
        QCOMPARE(data.CarsTab.recordCount(), 1847);
        // The key names are separated by a semicolon and matched in order with the two values.
        QVERIFY(data.CarsTab.locate(u"ZNACKA;MODEL"_s, {u"Škoda"_s, u"Octavia"_s}));
        QCOMPARE(data.Cars.recordCount(), 1);
        QCOMPARE(data.Cars.field(u"Kategorie").asString(), u"Osobní"_s);
        QCOMPARE(data.Used.field(u"km").asInteger(), 205);

        // Municipalities in Czech order, and the index refuses a second one of the same name.
        data.Mesta.findNearest({u"Ch"_s});
        // In Czech order "ch" sorts after "h", so the record before the first "Ch" municipality
        // starts with H.
        QVERIFY(data.Mesta.field(u"Mesto").asString().startsWith(u"Ch"_s));
        data.Mesta.prior();
        QVERIFY(data.Mesta.field(u"Mesto").asString().startsWith(u"H"_s));
        data.Mesta.append();
        data.Mesta.field(u"Mesto").setAsString(u"Praha"_s);
        // Praha is already in the shipped table, so the unique index throws on post.
        QVERIFY_THROWS_EXCEPTION(StoreError, data.Mesta.post());
        data.Mesta.cancel();
        // cancel discards the pending duplicate, so the count is unchanged.
        QCOMPARE(data.Mesta.recordCount(), 5346);
    }

    void shippedRatesForKnownDates_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("expected"); // "" = no valid row; "null" = row without value

        QTest::newRow("2026 passenger car")
            << QDate(2026, 6, 1) << u"Zakladni"_s << u"Osobní"_s << u"5,9"_s;
        QTest::newRow("2026 lorry twice the car")
            << QDate(2026, 6, 1) << u"Zakladni"_s << u"Nakladni"_s << u"11,8"_s;
        QTest::newRow("2026 special has no figure")
            << QDate(2026, 6, 1) << u"Zakladni"_s << u"Zvlastni"_s << u"null"_s;
        QTest::newRow("2026 petrol")
            << QDate(2026, 12, 12) << u"Ceny"_s << u"Natural 95"_s << u"34,7"_s;
        QTest::newRow("2026 diesel") << QDate(2026, 12, 12) << u"Ceny"_s << u"Nafta"_s << u"34,1"_s;
        QTest::newRow("2026 electricity")
            << QDate(2026, 12, 12) << u"Ceny"_s << u"Jine"_s << u"7,2"_s;
        QTest::newRow("2026 meal 5-12")
            << QDate(2026, 3, 1) << u"StravneTAB"_s << u"5-12"_s << u"155"_s;
        QTest::newRow("2026 meal over 18")
            << QDate(2026, 3, 1) << u"StravneTAB"_s << u"18-"_s << u"370"_s;
        QTest::newRow("2025 meal 12-18")
            << QDate(2025, 12, 31) << u"StravneTAB"_s << u"12-18"_s << u"225"_s;
        // The amendment day and the day before test that a row applies from its own Od date
        // onward.
        QTest::newRow("2022 amendment day")
            << QDate(2022, 5, 14) << u"Ceny"_s << u"Natural 95"_s << u"44,5"_s;
        QTest::newRow("day before amendment")
            << QDate(2022, 5, 13) << u"Ceny"_s << u"Natural 95"_s << u"37,1"_s;
        QTest::newRow("2001 super as 95")
            << QDate(2001, 7, 1) << u"Ceny"_s << u"Natural 95"_s << u"29,7"_s;
        QTest::newRow("2002 gap stays empty")
            << QDate(2002, 7, 1) << u"Ceny"_s << u"Nafta"_s << u"null"_s;
        // The date precedes every row, so no valid row is expected.
        QTest::newRow("no prices before 1998")
            << QDate(1998, 6, 30) << u"Ceny"_s << u"Nafta"_s << u""_s;
        QTest::newRow("1997 unverified")
            << QDate(1997, 6, 1) << u"Zakladni"_s << u"Osobní"_s << u"null"_s;
        QTest::newRow("no lorry figure before 2007")
            << QDate(2006, 6, 1) << u"Zakladni"_s << u"Nakladni"_s << u"null"_s;
    }

    void shippedRatesForKnownDates()
    {
        QFETCH(QDate, date);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QVERIFY(seed(dir.path()));
        DataModule data;
        // Any load message fails this test at once.
        data.loadReferenceTables(dir.path(), [](const QString& m) { QFAIL(qPrintable(m)); });
        // Any table name other than Ceny or Zakladni selects StravneTAB.
        DataSet& rates = table == u"Ceny"       ? data.Ceny
                         : table == u"Zakladni" ? data.Zakladni
                                                : data.StravneTAB;
        const bool found = validRow(rates, date);
        // A row must be found exactly when the expected value is not empty.
        QCOMPARE(found, !expected.isEmpty());
        if (!found)
            return;
        const Field field = rates.field(column);
        // A null field is turned into the text "null" to compare it with the sentinel in the data.
        QCOMPARE(field.isNull() ? u"null"_s : field.asString(), expected);
    }

    // Grades the decrees stopped naming take the price of the grade they are: Super the
    // 95-octane price from 2008, Super+ the 98-octane price, Nafta diesel+ the diesel price.
    // A price the decrees do not give stays empty, so a trip reports it missing.
    void shippedFuelGrades_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("sameAs");   // the column of the same row with this price
        QTest::addColumn<QString>("expected"); // "" = no valid row; "null" = row without value

        const QString natural95 = u"Natural 95"_s;
        const QString natural98 = u"Natural 98"_s;
        const QString diesel = u"Nafta"_s;
        // Each date's expected prices for the three grades. The loop below turns each entry into
        // three test rows.
        const struct
        {
            QDate date;
            const char* name;
            QString super, superPlus, dieselPlus;
        } rows[] = {
            {QDate(2008, 1, 1), "2008", u"30,9"_s, u"33,1"_s, u"31,2"_s},
            {QDate(2022, 5, 14), "2022 amendment", u"44,5"_s, u"40,5"_s, u"47,1"_s},
            {QDate(2026, 1, 1), "2026", u"34,7"_s, u"39"_s, u"34,1"_s},
        };
        for (const auto& row : rows) {
            QTest::addRow("%s Super", row.name) << row.date << u"Super"_s << natural95 << row.super;
            QTest::addRow("%s Super+", row.name)
                << row.date << u"Super+"_s << natural98 << row.superPlus;
            QTest::addRow("%s Nafta diesel+", row.name)
                << row.date << u"Nafta diesel+"_s << diesel << row.dieselPlus;
        }
        // A date between the 2008 and 2022 rows, to check that Super follows the 95-octane price
        // there too.
        QTest::newRow("amended 95-octane price reaches Super")
            << QDate(2021, 10, 19) << u"Super"_s << natural95 << u"33,8"_s;

        // Every grade has no valid row before the first date and is empty in the 2002 gap. Their
        // sameAs is empty, so no second column is compared.
        for (const QString& column : {u"Super"_s, u"Super+"_s, u"Nafta diesel+"_s}) {
            QTest::addRow("%s before 1998-07-01", qPrintable(column))
                << QDate(1998, 6, 30) << column << QString() << QString();
            QTest::addRow("%s 2002 gap", qPrintable(column))
                << QDate(2002, 7, 1) << column << QString() << u"null"_s;
        }
        QTest::newRow("no Super+ before 2001")
            << QDate(2000, 12, 31) << u"Super+"_s << QString() << u"null"_s;
    }

    void shippedFuelGrades()
    {
        QFETCH(QDate, date);
        QFETCH(QString, column);
        QFETCH(QString, sameAs);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QVERIFY(seed(dir.path()));
        DataModule data;
        data.loadReferenceTables(dir.path(), [](const QString& m) { QFAIL(qPrintable(m)); });
        const bool found = validRow(data.Ceny, date);
        QCOMPARE(found, !expected.isEmpty());
        if (!found)
            return;
        const Field field = data.Ceny.field(column);
        QCOMPARE(field.isNull() ? u"null"_s : field.asString(), expected);
        // When a mirrored column is named, the two prices must also be equal as numbers in the
        // same row.
        if (!sameAs.isEmpty())
            QCOMPARE(field.asFloat(), data.Ceny.field(sameAs).asFloat());
    }

    void editsReachTheFile()
    {
        QTemporaryDir dir;
        QVERIFY(seed(dir.path()));
        {
            // The module lives only inside this block, so its files are closed before the second
            // module reads them.
            DataModule data;
            data.loadReferenceTables(dir.path(), [](const QString&) {});
            data.Ridici.append();
            data.Ridici.field(u"JmenoPrijmeni").setAsString(u"Petra Malá"_s);
            data.Ridici.post();
            // closeAll returns the problems met while closing, and an empty list means the edit
            // was written.
            QVERIFY(data.closeAll().isEmpty());
        }
        DataModule again;
        again.loadReferenceTables(dir.path(), [](const QString&) {});
        // The count of two includes the driver already in the shipped table as well as the one
        // appended above.
        QCOMPARE(again.Ridici.recordCount(), 2);
        QVERIFY(again.Ridici.locate(u"JmenoPrijmeni"_s, u"Petra Malá"_s));
    }
};

QTEST_GUILESS_MAIN(TestReference)
#include "tst_reference.moc"
