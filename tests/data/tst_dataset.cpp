// The table store in memory: editing, order, navigation, searching, fields and signals.

#include "data/DataSet.h"
#include "data/Schemas.h"
#include "data/StoreError.h"
#include "support/TestSupport.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <QTest>
#include <optional>

using namespace Qt::StringLiterals;
using namespace trasovnik;

namespace {

// Seven fields in a fixed order, so Jmeno is field 0 and Castka field 4, as fieldLookupIgnoresCase
// expects. Jmeno holds at most 10 letters, so longer names are cut. Vek is capped at 150. Castka
// and Aktivni have defaults, which append fills in without marking the record modified.
FieldDefs peopleFields()
{
    return {
        FieldDef::text(u"Jmeno"_s, 10),
        FieldDef::integer(u"Vek"_s).maximum(150),
        FieldDef::date(u"Narozen"_s).display(u"dd.MM.yy (ddd)"_s).edit(u"dd.MM.yy"_s),
        FieldDef::time(u"Cas"_s).display(u"hh:mm"_s),
        FieldDef::number(u"Castka"_s).display(u",0.00"_s).edit(u"0.00"_s).byDefault(0.0),
        FieldDef::boolean(u"Aktivni"_s).display(u"Ano;Ne"_s).byDefault(false),
        FieldDef::memo(u"Pozn"_s),
    };
}

// Names in the view, in view order.
QStringList names(DataSet& ds)
{
    // Walks the current view with first/next and collects each Jmeno, so filters and the index
    // order both apply.
    QStringList result;
    // An empty view returns at once, before first() or setRecNo() can be called on it.
    if (ds.isEmpty())
        return result;
    // The cursor is remembered and put back afterwards, so a test can check the current record
    // after calling names(). A recNo of 0 is not restored, because setRecNo(0) throws (see
    // navigationFlags).
    const int keep = ds.recNo();
    ds.first();
    while (!ds.eof()) {
        result << ds.field(u"Jmeno").asString();
        ds.next();
    }
    if (keep > 0)
        ds.setRecNo(keep);
    return result;
}

// Appends and posts one record with only Jmeno and Vek set. The default age of 30 is what
// rowsReadWithoutMovingTheCursor later reads back as "30".
void add(DataSet& ds, const QString& name, int age = 30)
{
    ds.append();
    ds.field(u"Jmeno").setAsString(name);
    ds.field(u"Vek").setAsInteger(age);
    ds.post();
}

} // namespace

class TestDataSet : public QObject
{
    Q_OBJECT

private:
    // Every table file of the run lives here, and the directory is removed with the test object.
    QTemporaryDir m_dir;
    // Counts up with each newTable call, giving lide1.db, lide2.db and so on, so no test reopens
    // another test's file.
    int m_fileNo = 0;

    // A new empty table of peopleFields in its own file, open, indexed by index.
    std::unique_ptr<DataSet> newTable(const QString& index = u"Jmeno"_s, bool unique = false)
    {
        // The table name "Lide" is the one that appears in the error text checked in
        // indexOnAMissingFieldFailsTheOpen.
        auto ds = std::make_unique<DataSet>(u"Lide"_s);
        ds->setFieldDefs(peopleFields());
        ds->setIndexFieldNames(index);
        ds->setUniqueIndex(unique);
        ds->setFileName(m_dir.filePath(u"lide%1.db"_s.arg(++m_fileNo)));
        // The tests use the result straight away, so createEmpty leaves the table open and in
        // Browse state.
        ds->createEmpty();
        return ds;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void appendAppliesDefaultsAndPostPersists()
    {
        auto ds = newTable();
        ds->append();
        QCOMPARE(ds->state(), DataSet::State::Insert);
        QCOMPARE(ds->field(u"Aktivni").isNull(), false);
        QCOMPARE(ds->field(u"Aktivni").asBoolean(), false);
        QCOMPARE(ds->field(u"Castka").asFloat(), 0.0);
        QVERIFY(ds->field(u"Jmeno").isNull());
        // Right after append only defaults are set, and the test expects them not to count as a
        // change.
        QVERIFY(!ds->isModified());
        ds->field(u"Jmeno").setAsString(u"Eva"_s);
        ds->field(u"Narozen").setAsString(u"5.2.2000"_s);
        ds->field(u"Cas").setAsString(u"8:05"_s);
        // A decimal comma is accepted. The value is read back below as 1234.5.
        ds->field(u"Castka").setAsString(u"1234,5"_s);
        ds->field(u"Pozn"_s).setAsString(u"dlouhá poznámka bez omezení délky"_s);
        QVERIFY(ds->isModified());
        ds->post();
        QCOMPARE(ds->state(), DataSet::State::Browse);
        QCOMPARE(ds->recordCount(), 1);

        const QString path = ds->fileName();
        ds->close();
        // A second DataSet with no index set reads the same file, so everything checked below
        // comes from disk, not from the first object's memory.
        DataSet again(u"Lide"_s);
        again.setFieldDefs(peopleFields());
        again.setFileName(path);
        again.open();
        QCOMPARE(again.recordCount(), 1);
        QCOMPARE(again.field(u"Jmeno").asString(), u"Eva"_s);
        QCOMPARE(again.field(u"Narozen").asDate(), QDate(2000, 2, 5));
        // The display mask "dd.MM.yy (ddd)" adds the short day name. The edit mask "dd.MM.yy"
        // leaves it out.
        QCOMPARE(again.field(u"Narozen").displayText(), u"05.02.00 (so)"_s);
        QCOMPARE(again.field(u"Narozen").editText(), u"05.02.00"_s);
        QCOMPARE(again.field(u"Cas").asTime(), QTime(8, 5));
        QCOMPARE(again.field(u"Cas").displayText(), u"08:05"_s);
        QCOMPARE(again.field(u"Castka").asFloat(), 1234.5);
        // The ",0.00" display mask groups thousands with a no-break space (U+00A0) and always
        // shows two decimals with a comma. The edit mask "0.00" drops the grouping.
        QCOMPARE(again.field(u"Castka").displayText(), u"1\u00A0234,50"_s);
        QCOMPARE(again.field(u"Castka").editText(), u"1234,50"_s);
        QCOMPARE(again.field(u"Aktivni").displayText(), u"Ne"_s);
        QVERIFY(again.field(u"Vek").isNull());
        // A null integer is expected to read as 0, while isNull still reports it as empty.
        QCOMPARE(again.field(u"Vek").asInteger(), 0);
        QCOMPARE(again.field(u"Pozn").asString(), u"dlouhá poznámka bez omezení délky"_s);
    }

    // Rows read by position agree with the fields of the record made current, while another
    // record is being edited and through a filter; booleans count as 1 and 0.
    void rowsReadWithoutMovingTheCursor()
    {
        auto ds = newTable();
        ds->append();
        ds->field(u"Jmeno").setAsString(u"Adam"_s);
        ds->field(u"Aktivni").setAsBoolean(true);
        ds->field(u"Pozn").setAsString(u"první"_s);
        ds->post();
        add(*ds, u"Bára"_s);
        add(*ds, u"Cyril"_s);
        ds->last();
        ds->edit();
        ds->field(u"Jmeno").setAsString(u"Zdeněk"_s);
        // textAt takes a view position from 0 and a field index. Adam is at position 0, because
        // Jmeno orders the view.
        QCOMPARE(ds->textAt(0, 0), u"Adam"_s);
        QCOMPARE(ds->textAt(0, ds->fieldIndex(u"Pozn")), u"první"_s);
        // Bára was added without Pozn, so the null memo reads as an empty string.
        QCOMPARE(ds->textAt(1, ds->fieldIndex(u"Pozn")), QString());
        // The stored text, not the one being typed.
        QCOMPARE(ds->textAt(2, 0), u"Cyril"_s);
        // Position 3 is past the three records, and field 99 below is past the seven fields. Both
        // are expected to give an empty string rather than throw.
        QCOMPARE(ds->textAt(3, 0), QString());
        QCOMPARE(ds->textAt(0, 99), QString());
        // Bára's age comes from add's default of 30 and is given as text.
        QCOMPARE(ds->textAt(1, ds->fieldIndex(u"Vek")), u"30"_s);
        const int active = ds->fieldIndex(u"Aktivni");
        QCOMPARE(ds->numberAt(0, active), std::optional<double>(1.0));
        QCOMPARE(ds->numberAt(1, active), std::optional<double>(0.0));
        // Field 0 is the text Jmeno, which has no number, so the optional is empty.
        QCOMPARE(ds->numberAt(0, 0), std::optional<double>());
        // The edit is dropped before filtering, so Cyril keeps his stored name.
        ds->cancel();
        // With Jmeno>='B' only Bára and Cyril remain, and positions are counted within the
        // filtered view, so Bára is now 0.
        ds->setFilter(u"Jmeno>='B'"_s);
        ds->setFiltered(true);
        QCOMPARE(ds->textAt(0, 0), u"Bára"_s);
        QCOMPARE(ds->textAt(1, 0), u"Cyril"_s);
        QCOMPARE(ds->textAt(2, 0), QString());
    }

    // forEachNumbers hands every row of the view to the callback as five doubles, one for each
    // entry in fields. The expected values are those of numberAt, with no number read as 0.
    void numbersOfTheWholeViewAsNumberAtReadsThem()
    {
        auto ds = newTable();
        ds->append();
        ds->field(u"Jmeno").setAsString(u"Adam"_s);
        ds->field(u"Aktivni").setAsBoolean(true);
        ds->field(u"Castka").setAsFloat(12.5);
        ds->post();
        add(*ds, u"Bára"_s);
        add(*ds, u"Cyril"_s);
        ds->first();
        ds->edit();
        ds->field(u"Castka").setAsFloat(99.0); // being typed, not stored
        // The 99.0 typed during the edit is cancelled, so the stored 12.5 is what must come back.
        ds->cancel();
        ds->setFilter(u"Jmeno<='B'"_s);
        // A filter is set but not switched on, so all three records are visited.
        ds->setFiltered(false);

        // The list mixes a number, a boolean, a null integer, a text and -1, which names no field.
        // That covers every way a slot can read as 0.
        const std::array<int, 5> fields = {ds->fieldIndex(u"Castka"), ds->fieldIndex(u"Aktivni"),
                                           ds->fieldIndex(u"Vek"), ds->fieldIndex(u"Jmeno"), -1};
        const auto collect = [&] {
            std::vector<std::array<double, 5>> rows;
            ds->forEachNumbers(fields, [&](int row, const std::array<double, 5>& values) {
                // A row is kept only when it is the next one expected. A row skipped, repeated or
                // out of order leaves rows short, and the size check below fails.
                if (row == int(rows.size()))
                    rows.push_back(values);
            });
            return rows;
        };
        std::vector<std::array<double, 5>> rows = collect();
        QCOMPARE(int(rows.size()), ds->recordCount());
        for (int row = 0; row < ds->recordCount(); ++row) {
            for (std::size_t i = 0; i < fields.size(); ++i)
                QCOMPARE(rows[std::size_t(row)][i], ds->numberAt(row, fields[i]).value_or(0.0));
        }
        QCOMPARE(rows[0][0], 12.5);
        QCOMPARE(rows[0][1], 1.0);
        QCOMPARE(rows[0][3], 0.0); // a text reads as nothing to add

        // With Jmeno<='B' switched on only Adam remains, since Bára sorts after a bare B.
        ds->setFiltered(true);
        rows = collect();
        QCOMPARE(int(rows.size()), 1);
        QCOMPARE(rows[0][0], 12.5);
        ds->close();
        // A closed table is expected to call the callback for no row at all.
        QVERIFY(collect().empty());
    }

    void fieldLookupIgnoresCase()
    {
        auto ds = newTable();
        QCOMPARE(ds->fieldIndex(u"JMENO"), 0);
        // Castka is the fifth field of peopleFields, so index 4.
        QCOMPARE(ds->fieldIndex(u"castka"), 4);
        QCOMPARE(ds->fieldIndex(u"Neni"), -1);
        // fieldIndex reports a missing field as -1, while field() throws StoreError for it.
        QVERIFY_THROWS_EXCEPTION(StoreError, ds->field(u"Neni"));
    }

    void typedValuesAndNulls_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        // stored is asString after the attempt. An empty stored value also means the field must be
        // null.
        QTest::addColumn<QString>("stored"); // asString afterwards

        // The 16-letter input is cut to the 10 letters of the field, giving "Maximilián".
        QTest::newRow("text cut to length")
            << u"Jmeno"_s << u"Maximilián Novák"_s << true << u"Maximilián"_s;
        QTest::newRow("empty text is null") << u"Jmeno"_s << u""_s << true << u""_s;
        QTest::newRow("whole number") << u"Vek"_s << u"42"_s << true << u"42"_s;
        QTest::newRow("whole number with fraction") << u"Vek"_s << u"4,5"_s << false << u""_s;
        QTest::newRow("over the maximum") << u"Vek"_s << u"151"_s << false << u""_s;
        QTest::newRow("maximum itself") << u"Vek"_s << u"150"_s << true << u"150"_s;
        QTest::newRow("decimal comma") << u"Castka"_s << u"3,25"_s << true << u"3,25"_s;
        QTest::newRow("decimal point") << u"Castka"_s << u"3.25"_s << true << u"3,25"_s;
        // A refused number leaves the field at its default 0, which counts as not null.
        QTest::newRow("not a number keeps the default")
            << u"Castka"_s << u"tři"_s << false << u"0"_s;
        // A two-digit year below 50 falls in the 2000s, so 49 gives 2049 and 50 gives 1950.
        QTest::newRow("date two-digit year")
            << u"Narozen"_s << u"01.05.49"_s << true << u"01.05.2049"_s;
        QTest::newRow("date 1950") << u"Narozen"_s << u"01.05.50"_s << true << u"01.05.1950"_s;
        QTest::newRow("date not a day") << u"Narozen"_s << u"31.02.2000"_s << false << u""_s;
        QTest::newRow("last date") << u"Narozen"_s << u"31.12.9999"_s << true << u"31.12.9999"_s;
        QTest::newRow("date of a five-digit year")
            << u"Narozen"_s << u"01.01.10000"_s << false << u""_s;
        QTest::newRow("date garbage") << u"Narozen"_s << u"zítra"_s << false << u""_s;
        // Only blanks and separators, with no digit, are refused. Blanks alone (next row) are
        // taken as null.
        QTest::newRow("date empty mask") << u"Narozen"_s << u"  .  .  "_s << false << u""_s;
        QTest::newRow("date blank is null") << u"Narozen"_s << u"   "_s << true << u""_s;
        QTest::newRow("time") << u"Cas"_s << u"23:59"_s << true << u"23:59"_s;
        QTest::newRow("time hour 24") << u"Cas"_s << u"24:00"_s << false << u""_s;
        QTest::newRow("time empty mask") << u"Cas"_s << u"  :  "_s << false << u""_s;
        // The display word "Ano" is accepted as true. asString then gives "true", not the display
        // text.
        QTest::newRow("boolean word") << u"Aktivni"_s << u"Ano"_s << true << u"true"_s;
        QTest::newRow("boolean false") << u"Aktivni"_s << u"false"_s << true << u"false"_s;
        // A word that is neither true nor false is refused, and the default false stays.
        QTest::newRow("boolean garbage") << u"Aktivni"_s << u"možná"_s << false << u"false"_s;
    }

    void typedValuesAndNulls()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(QString, stored);
        auto ds = newTable();
        ds->append();
        // Each case either sets the value or throws StoreError. Neither QVERIFY2 passes for the
        // wrong outcome, and a refusal must name the field in its message.
        try {
            ds->field(field).setAsString(text);
            QVERIFY2(accepted, "a bad text was accepted");
        } catch (const StoreError& error) {
            QVERIFY2(!accepted, qPrintable(error.text()));
            QVERIFY(error.text().contains(ds->field(field).name()));
        }
        QCOMPARE(ds->field(field).asString(), stored);
        QCOMPARE(ds->field(field).isNull(), stored.isEmpty());
        // Stored, and read back from the file.
        ds->post();
        QCOMPARE(ds->field(field).asString(), stored);
        ds->close();
        ds->open();
        QCOMPARE(ds->field(field).asString(), stored);
        QCOMPARE(ds->field(field).isNull(), stored.isEmpty());
    }

    void writingNeedsEditState()
    {
        auto ds = newTable();
        add(*ds, u"Eva"_s);
        // In Browse state setAsString throws, and the stored name is left unchanged.
        QVERIFY_THROWS_EXCEPTION(StoreError, ds->field(u"Jmeno").setAsString(u"Jana"_s));
        QCOMPARE(ds->field(u"Jmeno").asString(), u"Eva"_s);
    }

    void czechCollationOrdersTheIndex()
    {
        auto ds = newTable();
        // The names are added out of order. The expected list follows Czech collation: Ch after H,
        // Č after C, Ř after R, Š after S and Ž after Z.
        for (const auto& name : {u"Hora"_s, u"Chlum"_s, u"Cáb"_s, u"Čech"_s, u"Dub"_s, u"Žák"_s,
                                 u"Zajíc"_s, u"Řehoř"_s, u"Rak"_s, u"Šíma"_s, u"Svoboda"_s})
            add(*ds, name);
        QCOMPARE(names(*ds),
                 (QStringList{u"Cáb"_s, u"Čech"_s, u"Dub"_s, u"Hora"_s, u"Chlum"_s, u"Rak"_s,
                              u"Řehoř"_s, u"Svoboda"_s, u"Šíma"_s, u"Zajíc"_s, u"Žák"_s}));
    }

    void textsAddedAfterOpenSortAmongTheLoadedOnes()
    {
        auto ds = newTable();
        for (const auto& name : {u"Hodonín"_s, u"Cáb"_s, u"Zlín"_s})
            add(*ds, name);
        ds->close();
        ds->open(); // the loaded texts are ranked once; new ones compare by collation key
        for (const auto& name : {u"Chrudim"_s, u"Čech"_s, u"Žatec"_s, u"Cheb"_s})
            add(*ds, name);
        QCOMPARE(names(*ds), (QStringList{u"Cáb"_s, u"Čech"_s, u"Hodonín"_s, u"Cheb"_s,
                                          u"Chrudim"_s, u"Zlín"_s, u"Žatec"_s}));
        // "Ci" sorts after Cáb and before Čech, so the nearest record at or after it is Čech.
        ds->findNearest({u"Ci"_s});
        QCOMPARE(ds->field(u"Jmeno").asString(), u"Čech"_s);
        // A second reopen must give the same order once all seven are loaded and ranked together.
        ds->close();
        ds->open();
        QCOMPARE(names(*ds), (QStringList{u"Cáb"_s, u"Čech"_s, u"Hodonín"_s, u"Cheb"_s,
                                          u"Chrudim"_s, u"Zlín"_s, u"Žatec"_s}));
    }

    void reopenedOrderMatchesPostedOrder_data()
    {
        QTest::addColumn<QString>("index");
        QTest::newRow("number then text") << u"Castka;Jmeno"_s;
        QTest::newRow("date then text") << u"Narozen;Jmeno"_s;
        QTest::newRow("time, boolean, text") << u"Cas;Aktivni;Jmeno"_s;
        QTest::newRow("text then number") << u"Jmeno;Castka"_s;
        QTest::newRow("five fields") << u"Aktivni;Narozen;Cas;Castka;Jmeno"_s;
    }

    // Records are ordered one way while they are posted (comparing values) and another when a
    // file is read (sorting whole-number keys); both must give the same order, nulls and
    // negative numbers included.
    void reopenedOrderMatchesPostedOrder()
    {
        QFETCH(QString, index);
        auto ds = newTable(index);
        // The amounts include 0.0 and -0.0, a null, a very large negative and a tiny positive
        // value, and -2.5 twice. Together they test the order of nulls, signs and equal keys.
        const QList<QVariant> amounts{-2.5, 0.0, -0.0, 3.0, QVariant(), -1e9, 1e-9, 2.5, -2.5, 7.0};
        const QStringList people{u"Čech"_s, u"Cáb"_s, u"Chrudim"_s, u"Hora"_s, QString(),
                                 u"cáb"_s,  u"Žák"_s, u"Zajíc"_s,   u"Čech"_s, u"Ádám"_s};
        // The name is chosen by (i*7)%10 and the amount by (i*3)%10, so both depend only on i%10.
        // Each pair of name and amount therefore comes four times, and equal keys must keep their
        // posting order.
        for (int i = 0; i < 40; ++i) {
            ds->append();
            ds->field(u"Jmeno").setAsString(people[(i * 7) % people.size()]);
            ds->field(u"Castka").setValue(amounts[(i * 3) % amounts.size()]);
            // Narozen stays null on every fifth row and Cas on every fourth, so the date and time
            // indexes meet nulls too.
            if (i % 5)
                ds->field(u"Narozen").setAsDate(QDate(2020, 1 + i % 3, 1));
            if (i % 4)
                ds->field(u"Cas").setAsTime(QTime(i % 24, 0));
            ds->field(u"Aktivni").setAsBoolean(i % 3 == 0);
            // Pozn holds the row number, which serves as the record's id when the orders are
            // compared.
            ds->field(u"Pozn").setAsString(QString::number(i));
            ds->post();
        }
        const auto order = [&] {
            QStringList ids;
            ds->first();
            while (!ds->eof()) {
                ids << ds->field(u"Pozn").asString();
                ds->next();
            }
            return ids;
        };
        const QStringList posted = order();
        ds->close();
        ds->open();
        // The order after reading the file must equal the order built while posting, id for id.
        QCOMPARE(order(), posted);
    }

    void fileInDateOrderSortsWithinEachDay()
    {
        auto ds = newTable(u"Narozen;Jmeno"_s);
        const QStringList day1{u"Zlín"_s, u"Cheb"_s, u"Hodonín"_s};
        const QStringList day2{u"Brno"_s, u"Ústí"_s, u"Aš"_s, u"Čáslav"_s};
        // Written day by day, each day's names in no order: the file is in date order only.
        for (const auto& [date, list] :
             {std::pair{QDate(2024, 1, 1), day1}, std::pair{QDate(2024, 1, 2), day2}}) {
            for (const QString& name : list) {
                ds->append();
                ds->field(u"Narozen").setAsDate(date);
                ds->field(u"Jmeno").setAsString(name);
                ds->post();
            }
        }
        ds->close();
        ds->open();
        // Within each date the names follow Czech collation: Hodonín before Cheb, and Aš, Brno,
        // Čáslav, Ústí.
        QCOMPARE(names(*ds), (QStringList{u"Hodonín"_s, u"Cheb"_s, u"Zlín"_s, u"Aš"_s, u"Brno"_s,
                                          u"Čáslav"_s, u"Ústí"_s}));
    }

    void equalKeysKeepInsertionOrder()
    {
        // The index is on Vek alone, so the three records aged 40 have equal keys.
        auto ds = newTable(u"Vek"_s);
        add(*ds, u"prvni"_s, 40);
        add(*ds, u"mladsi"_s, 20);
        add(*ds, u"druhy"_s, 40);
        add(*ds, u"treti"_s, 40);
        // The 20-year-old comes first, and the three 40-year-olds keep the order they were added
        // in.
        QCOMPARE(names(*ds), (QStringList{u"mladsi"_s, u"prvni"_s, u"druhy"_s, u"treti"_s}));
        // An edit that keeps the key keeps the place.
        ds->locate(u"Jmeno"_s, u"prvni"_s);
        // Only Pozn changes, so the key stays the same and the record must keep its place and stay
        // current.
        ds->edit();
        ds->field(u"Pozn").setAsString(u"x"_s);
        ds->post();
        QCOMPARE(names(*ds), (QStringList{u"mladsi"_s, u"prvni"_s, u"druhy"_s, u"treti"_s}));
        QCOMPARE(ds->field(u"Jmeno").asString(), u"prvni"_s);
    }

    void indexByTwoFieldsAndReindex()
    {
        // The blank after the semicolon in the field list is accepted.
        auto ds = newTable(u"Vek; Jmeno"_s);
        add(*ds, u"B"_s, 2);
        add(*ds, u"A"_s, 2);
        add(*ds, u"C"_s, 1);
        // C (age 1) comes first, then A and B (age 2) ordered by name.
        QCOMPARE(names(*ds), (QStringList{u"C"_s, u"A"_s, u"B"_s}));
        ds->locate(u"Jmeno"_s, u"A"_s);
        ds->setIndexFieldNames(u"Jmeno"_s);
        QCOMPARE(names(*ds), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
        // The cursor follows record A across the reindex rather than keeping its position.
        QCOMPARE(ds->field(u"Jmeno").asString(), u"A"_s); // still on the same record
        // An index on a missing field throws and leaves the previous index in place.
        QVERIFY_THROWS_EXCEPTION(StoreError, ds->setIndexFieldNames(u"Neni"_s));
        QCOMPARE(ds->indexFieldNames(), u"Jmeno"_s);
    }

    void postMovesEditedRecordToItsPlace()
    {
        auto ds = newTable();
        for (const auto& n : {u"A"_s, u"B"_s, u"C"_s, u"D"_s})
            add(*ds, n);
        // recNo counts from 1, so this is record A.
        ds->setRecNo(1);
        ds->edit();
        ds->field(u"Jmeno").setAsString(u"E"_s);
        ds->post();
        // Renamed to E, the record moves to the end, and recNo 4 shows that the cursor went with
        // it.
        QCOMPARE(names(*ds), (QStringList{u"B"_s, u"C"_s, u"D"_s, u"E"_s}));
        QCOMPARE(ds->recNo(), 4);
        QCOMPARE(ds->field(u"Jmeno").asString(), u"E"_s);
    }

    void navigationFlags()
    {
        auto ds = newTable();
        // An empty table is at both ends at once and reports recNo 0.
        QVERIFY(ds->bof() && ds->eof());
        QCOMPARE(ds->recNo(), 0);
        ds->next();
        QVERIFY(ds->eof());

        for (const auto& n : {u"A"_s, u"B"_s, u"C"_s})
            add(*ds, n);
        ds->first();
        QVERIFY(ds->bof());
        QVERIFY(!ds->eof());
        QCOMPARE(ds->recNo(), 1);
        // prior on the first record sets the begin flag and stays at 1.
        ds->prior();
        QVERIFY(ds->bof());
        QCOMPARE(ds->recNo(), 1);
        ds->next();
        QVERIFY(!ds->bof() && !ds->eof());
        ds->next();
        QCOMPARE(ds->recNo(), 3);
        QVERIFY(!ds->eof());
        ds->next(); // past the last: end flag, stays on the last record
        QVERIFY(ds->eof());
        QCOMPARE(ds->recNo(), 3);
        QCOMPARE(ds->field(u"Jmeno").asString(), u"C"_s);
        ds->last();
        // The test expects last() to set the end flag as well, while the begin flag stays clear.
        QVERIFY(ds->eof());
        QVERIFY(!ds->bof());
        ds->prior();
        QVERIFY(!ds->eof());
        QCOMPARE(ds->recNo(), 2);

        ds->setRecNo(3);
        QCOMPARE(ds->field(u"Jmeno").asString(), u"C"_s);
        QVERIFY(!ds->bof() && !ds->eof());
        // recNo counts from 1 up to recordCount, and both 0 and 4 are out of range. A refused
        // setRecNo leaves the cursor where it was.
        QVERIFY_THROWS_EXCEPTION(StoreError, ds->setRecNo(4));
        QVERIFY_THROWS_EXCEPTION(StoreError, ds->setRecNo(0));
        QCOMPARE(ds->recNo(), 3);
    }

    void leavingAnEditedRecord()
    {
        auto ds = newTable();
        for (const auto& n : {u"A"_s, u"B"_s})
            add(*ds, n);

        // Modified: moving away posts it.
        ds->first();
        ds->edit();
        ds->field(u"Vek").setAsInteger(77);
        // Moving to another record posts the pending change, as the 77 read back after first()
        // shows.
        ds->next();
        QCOMPARE(ds->state(), DataSet::State::Browse);
        ds->first();
        QCOMPARE(ds->field(u"Vek").asInteger(), 77);

        // Not modified: moving away cancels it, nothing is written.
        ds->edit();
        ds->next();
        QCOMPARE(ds->state(), DataSet::State::Browse);
        QCOMPARE(ds->recordCount(), 2);

        // An appended record left without changes is dropped.
        ds->append();
        ds->first();
        QCOMPARE(ds->recordCount(), 2);
        // ...and one with changes is kept.
        ds->append();
        ds->field(u"Jmeno").setAsString(u"C"_s);
        ds->locate(u"Jmeno"_s, u"A"_s);
        QCOMPARE(ds->recordCount(), 3);
        QCOMPARE(ds->field(u"Jmeno").asString(), u"A"_s);
    }

    void cancelRestores()
    {
        auto ds = newTable();
        add(*ds, u"A"_s, 10);
        ds->edit();
        ds->field(u"Vek").setAsInteger(99);
        QCOMPARE(ds->field(u"Vek").asInteger(), 99);
        ds->cancel();
        QCOMPARE(ds->field(u"Vek").asInteger(), 10);
        ds->append();
        ds->field(u"Jmeno").setAsString(u"B"_s);
        // Cancelling an append drops the new record, leaving the one posted before.
        ds->cancel();
        QCOMPARE(ds->recordCount(), 1);
    }

    void deleteMakesNextCurrent()
    {
        auto ds = newTable();
        for (const auto& n : {u"A"_s, u"B"_s, u"C"_s})
            add(*ds, n);
        QSignalSpy deleted(ds.get(), &DataSet::afterDelete);
        // Position 2 is B. After the delete the record that followed it, C, becomes current.
        ds->setRecNo(2);
        ds->remove();
        QCOMPARE(deleted.count(), 1);
        QCOMPARE(ds->field(u"Jmeno").asString(), u"C"_s);
        ds->remove(); // the last one: the new last becomes current
        QCOMPARE(ds->field(u"Jmeno").asString(), u"A"_s);
        ds->remove();
        // Once the last record is gone the table is at both ends, its fields read as null, and a
        // further remove throws.
        QVERIFY(ds->isEmpty());
        QVERIFY(ds->bof() && ds->eof());
        QVERIFY(ds->field(u"Jmeno").isNull());
        QVERIFY_THROWS_EXCEPTION(StoreError, ds->remove());

        const QString path = ds->fileName();
        ds->close();
        // Deletions are written to the file, so the reopened table is empty.
        ds->open();
        QCOMPARE(ds->recordCount(), 0);
    }

    void editOnEmptyTableInserts()
    {
        auto ds = newTable();
        // With no record to edit, edit() is expected to start an insert instead.
        ds->edit();
        QCOMPARE(ds->state(), DataSet::State::Insert);
    }

    void uniqueIndexRefusesDuplicate()
    {
        auto ds = newTable(u"Jmeno"_s, true);
        add(*ds, u"Brno"_s);
        add(*ds, u"Praha"_s);
        ds->append();
        ds->field(u"Jmeno").setAsString(u"Brno"_s);
        // The duplicate is refused, but the record stays in Insert so it can still be corrected or
        // cancelled.
        QVERIFY_THROWS_EXCEPTION(StoreError, ds->post());
        QCOMPARE(ds->state(), DataSet::State::Insert);
        ds->cancel();
        QCOMPARE(ds->recordCount(), 2);

        // Renaming onto another record's key is refused too; keeping one's own key is not.
        ds->locate(u"Jmeno"_s, u"Praha"_s);
        ds->edit();
        ds->field(u"Jmeno").setAsString(u"Brno"_s);
        try {
            ds->post();
            QFAIL("a duplicate key was posted");
        } catch (const StoreError& error) {
            // The error message names the duplicated key.
            QVERIFY(error.text().contains(u"Brno"_s));
        }
        // Setting the record's own key back is not a clash with itself, so the post goes through.
        ds->field(u"Jmeno").setAsString(u"Praha"_s);
        ds->post();
        QCOMPARE(names(*ds), (QStringList{u"Brno"_s, u"Praha"_s}));
        // Letter case makes a different name.
        add(*ds, u"praha"_s);
        QCOMPARE(ds->recordCount(), 3);
    }

    void locate_data()
    {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<int>("options");
        QTest::addColumn<QString>("found"); // empty: not found

        // The option flags are stored as an int and combined with | in the rows, then turned back
        // into LocateOptions in locate().
        const int ci = DataSet::CaseInsensitive;
        const int partial = DataSet::PartialKey;
        QTest::newRow("exact") << u"Jmeno"_s << QStringList{u"1AB 2345"_s} << 0 << u"1AB 2345"_s;
        QTest::newRow("exact is case-sensitive")
            << u"Jmeno"_s << QStringList{u"1ab 2345"_s} << 0 << u""_s;
        QTest::newRow("exact needs the whole text")
            << u"Jmeno"_s << QStringList{u"1AB"_s} << 0 << u""_s;
        QTest::newRow("case-insensitive")
            << u"Jmeno"_s << QStringList{u"1ab 2345"_s} << ci << u"1AB 2345"_s;
        // Three names start with "1a" when case is ignored. The expected match is 1A2 0001, the
        // first of them in the Jmeno order.
        QTest::newRow("prefix, first in order")
            << u"Jmeno"_s << QStringList{u"1a"_s} << (ci | partial) << u"1A2 0001"_s;
        QTest::newRow("prefix no match")
            << u"Jmeno"_s << QStringList{u"9"_s} << (ci | partial) << u""_s;
        // An empty value with a partial key matches only an empty name. No name here is empty, so
        // nothing is found.
        QTest::newRow("empty value finds only empty")
            << u"Jmeno"_s << QStringList{u""_s} << (ci | partial) << u""_s;
        QTest::newRow("two fields")
            << u"Vek;Narozen"_s << QStringList{u"30"_s, u"01.05.1999"_s} << 0 << u"1AB 2345"_s;
        // Blanks around the field names are trimmed, and "1.5.1999" is parsed as a date. Three
        // people share that date, and Vek 40 narrows them to 1A2 0001.
        QTest::newRow("two fields, blanks")
            << u" Narozen ; Vek "_s << QStringList{u"1.5.1999"_s, u"40"_s} << 0 << u"1A2 0001"_s;
        QTest::newRow("two fields, no match")
            << u"Vek;Narozen"_s << QStringList{u"31"_s, u"01.05.1999"_s} << 0 << u""_s;
        // The value is parsed with a decimal comma and compared as the number 2.5.
        QTest::newRow("number with comma")
            << u"Castka"_s << QStringList{u"2,5"_s} << 0 << u"5XY 0000"_s;
    }

    void locate()
    {
        QFETCH(QString, fields);
        QFETCH(QStringList, values);
        QFETCH(int, options);
        QFETCH(QString, found);
        auto ds = newTable();
        const auto put = [&](const QString& name, int age, const QString& date, double amount) {
            ds->append();
            ds->field(u"Jmeno").setAsString(name);
            ds->field(u"Vek").setAsInteger(age);
            ds->field(u"Narozen").setAsString(date);
            ds->field(u"Castka").setAsFloat(amount);
            ds->post();
        };
        put(u"5XY 0000"_s, 20, u"2.5.1999"_s, 2.5);
        put(u"1AB 2345"_s, 30, u"1.5.1999"_s, 1.0);
        put(u"1A2 0001"_s, 40, u"1.5.1999"_s, 1.0);
        put(u"1a2 9999"_s, 50, u"1.5.1999"_s, 1.0);
        // The cursor starts on the last record. A failed locate must leave it there, so the
        // expected name is then the one read before.
        ds->last();
        const QString before = ds->field(u"Jmeno").asString();
        const bool ok = ds->locate(fields, values, DataSet::LocateOptions(options));
        QCOMPARE(ok, !found.isEmpty());
        QCOMPARE(ds->field(u"Jmeno").asString(), found.isEmpty() ? before : found);
    }

    void locateSearchesTheFilteredView()
    {
        auto ds = newTable();
        add(*ds, u"A"_s, 10);
        add(*ds, u"B"_s, 20);
        ds->setFilter(u"Vek>15"_s);
        ds->setFiltered(true);
        // A is filtered out by Vek>15, so locate cannot find it. B is found at position 1 of the
        // filtered view.
        QVERIFY(!ds->locate(u"Jmeno"_s, u"A"_s));
        QVERIFY(ds->locate(u"Jmeno"_s, u"B"_s));
        QCOMPARE(ds->recNo(), 1);
    }

    void findNearest()
    {
        auto ds = newTable();
        for (const auto& n : {u"Brno"_s, u"Břeclav"_s, u"Cheb"_s, u"Hodonín"_s, u"Praha"_s})
            add(*ds, n);
        // findNearest goes to the first record at or after the given prefix in Czech order, so
        // "Br" finds Brno and "Bř" finds Břeclav.
        ds->findNearest({u"Br"_s});
        QCOMPARE(ds->field(u"Jmeno").asString(), u"Brno"_s);
        ds->findNearest({u"Bř"_s});
        QCOMPARE(ds->field(u"Jmeno").asString(), u"Břeclav"_s);
        ds->findNearest({u"Ch"_s});
        QCOMPARE(ds->field(u"Jmeno").asString(), u"Cheb"_s);
        ds->findNearest({u"I"_s}); // after H and Ch
        QCOMPARE(ds->field(u"Jmeno").asString(), u"Praha"_s);
        // Nothing sorts at or after "Z", so the last record stays current.
        ds->findNearest({u"Z"_s}); // nothing at or after: the last one
        QCOMPARE(ds->field(u"Jmeno").asString(), u"Praha"_s);
    }

    void disabledControlsAreQuiet()
    {
        auto ds = newTable();
        add(*ds, u"A"_s);
        add(*ds, u"B"_s);
        QSignalSpy changed(ds.get(), &DataSet::dataChanged);
        QSignalSpy fieldChanged(ds.get(), &DataSet::fieldChanged);
        // Disabling is counted. Two calls need two enableControls before dataChanged is sent
        // again.
        ds->disableControls();
        ds->disableControls();
        QVERIFY(ds->controlsDisabled());
        ds->first();
        ds->next();
        ds->edit();
        ds->field(u"Vek").setAsInteger(5);
        ds->post();
        QCOMPARE(changed.count(), 0);
        // fieldChanged is still sent while controls are disabled. Only dataChanged is held back.
        QCOMPARE(fieldChanged.count(), 1); // field reactions decide for themselves
        ds->enableControls();
        QCOMPARE(changed.count(), 0);
        ds->enableControls();
        QVERIFY(!ds->controlsDisabled());
        // The last enableControls sends one dataChanged for everything that changed meanwhile.
        // Each later move sends another.
        QCOMPARE(changed.count(), 1);
        ds->first();
        QCOMPARE(changed.count(), 2);
    }

    void eventsInOrder()
    {
        auto ds = newTable();
        QStringList events;
        connect(ds.get(), &DataSet::afterInsert, this, [&] { events << u"insert"_s; });
        connect(ds.get(), &DataSet::beforePost, this, [&] {
            events << u"beforePost"_s;
            // A reaction may still change the record before it is written.
            ds->field(u"Pozn").setAsString(u"doplněno"_s);
        });
        connect(ds.get(), &DataSet::afterPost, this, [&] { events << u"afterPost"_s; });
        connect(ds.get(), &DataSet::fieldChanged, this,
                [&](int f) { events << u"field "_s + ds->fieldDef(f).name; });
        ds->append();
        ds->field(u"Jmeno").setAsString(u"A"_s);
        ds->post();
        QCOMPARE(events, (QStringList{u"insert"_s, u"field Jmeno"_s, u"beforePost"_s,
                                      u"field Pozn"_s, u"afterPost"_s}));
        QCOMPARE(ds->field(u"Pozn").asString(), u"doplněno"_s);
        QSignalSpy closed(ds.get(), &DataSet::afterClose);
        QSignalSpy opened(ds.get(), &DataSet::afterOpen);
        ds->close();
        ds->open();
        QCOMPARE(closed.count(), 1);
        QCOMPARE(opened.count(), 1);
    }

    void closedTableRefusesWork()
    {
        DataSet ds(u"Zavrena"_s);
        ds.setFieldDefs(peopleFields());
        // recordCount is the only call here that answers a closed table without throwing.
        QCOMPARE(ds.recordCount(), 0);
        QVERIFY_THROWS_EXCEPTION(StoreError, ds.field(u"Jmeno").asString());
        QVERIFY_THROWS_EXCEPTION(StoreError, ds.first());
        QVERIFY_THROWS_EXCEPTION(StoreError, ds.append());
        QVERIFY_THROWS_EXCEPTION(StoreError, ds.open()); // no file named
    }

    void readOnlyTableRefusesChanges()
    {
        auto ds = newTable();
        add(*ds, u"A"_s);
        const QString path = ds->fileName();
        ds->close();
        // The file's hash is taken before the read-only open and compared after close, so any
        // write at all would show.
        const QByteArray before = testsupport::fileHash(path);
        DataSet ro(u"Katalog"_s);
        ro.setFieldDefs(peopleFields());
        ro.setReadOnly(true);
        ro.setFileName(path);
        ro.open();
        QCOMPARE(ro.recordCount(), 1);
        QVERIFY_THROWS_EXCEPTION(StoreError, ro.append());
        QVERIFY_THROWS_EXCEPTION(StoreError, ro.edit());
        QVERIFY_THROWS_EXCEPTION(StoreError, ro.remove());
        QCOMPARE(ro.field(u"Jmeno").asString(), u"A"_s);
        // A read-only table holds no lock and never writes: its file is left as it was.
        ro.close();
        QCOMPARE(testsupport::fileHash(path), before);
    }

    // Open sorts a file by its index whatever order it was written in: by the leading field
    // alone, or in runs of equal leading values, short or long, with nulls first, negative
    // amounts before positive ones and equal keys in the order written. A large table with
    // many distinct texts ranks them while it is read.
    void openSortsByTheIndex_data()
    {
        QTest::addColumn<QString>("index");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("run"); // rows per leading value written in order; 0: at random
        QTest::newRow("short runs") << u"Castka;Jmeno"_s << 2000 << 3;
        QTest::newRow("long runs") << u"Castka;Jmeno"_s << 2000 << 40;
        QTest::newRow("out of order") << u"Castka;Jmeno"_s << 2000 << 0;
        QTest::newRow("texts first, large") << u"Jmeno;Castka"_s << 9000 << 0;
    }

    void openSortsByTheIndex()
    {
        QFETCH(QString, index);
        QFETCH(int, rows);
        QFETCH(int, run);
        // A Row is what was written for one record. An empty amount stands for a null Castka.
        struct Row
        {
            QString name;
            std::optional<double> amount;
        };
        // At most ten letters in all, the size of the field.
        const QStringList stems = {u"Čeněk"_s, u"Cyril"_s, u"Hugo"_s,  u"Chrpa"_s,
                                   u"řeka"_s,  u"Řeka"_s,  u"Zdena"_s, u"Žofie"_s};
        QRandomGenerator random(42);
        std::vector<Row> written;
        for (int i = 0; i < rows; ++i) {
            Row row;
            // A quarter of the names repeat; the rest are new, to pass the thread's threshold.
            const int n = random.bounded(4) == 0 ? random.bounded(20) : i;
            row.name = stems[n % stems.size()] + u" %1"_s.arg(n);
            // Every eleventh row, counting from i=5, gets a null amount.
            if (i % 11 != 5)
                row.amount = run > 0 ? i / run - rows / run / 2 : random.bounded(200) * 0.5 - 50;
            written.push_back(row);
        }
        auto ds = newTable(index);
        ds->beginBulk();
        for (const Row& row : written) {
            ds->append();
            ds->field(u"Jmeno").setAsString(row.name);
            if (row.amount)
                ds->field(u"Castka").setAsFloat(*row.amount);
            else
                ds->field(u"Castka").clear();
            ds->post();
        }
        ds->endBulk();
        ds->close();
        ds->open();

        const auto byAmount = [](const Row& a, const Row& b) {
            // Null sorts before any number, and two nulls compare equal.
            if (!a.amount || !b.amount)
                return !a.amount && b.amount;
            return *a.amount < *b.amount;
        };
        const auto byName = [](const Row& a, const Row& b) {
            return compareCzech(a.name, b.name) < 0;
        };
        std::vector<Row> expected = written;
        // stable_sort keeps rows with equal keys in the order written, as the table must. The
        // leading field of the index decides first, and the other breaks ties.
        std::stable_sort(expected.begin(), expected.end(), [&](const Row& a, const Row& b) {
            if (index.startsWith(u"Castka"))
                return byAmount(a, b) || (!byAmount(b, a) && byName(a, b));
            return byName(a, b) || (!byName(b, a) && byAmount(a, b));
        });
        QCOMPARE(ds->recordCount(), rows);
        const int name = ds->fieldIndex(u"Jmeno"), amount = ds->fieldIndex(u"Castka");
        for (int r = 0; r < rows; ++r) {
            const Row& want = expected[std::size_t(r)];
            // Each row is checked by position for both the name and the amount, nulls included,
            // and the first mismatch is reported.
            if (ds->textAt(r, name) != want.name || ds->numberAt(r, amount) != want.amount)
                QFAIL(qPrintable(u"row %1: %2 %3, expected %4 %5"_s.arg(r).arg(
                    ds->textAt(r, name), QString::number(ds->numberAt(r, amount).value_or(-1)),
                    want.name, QString::number(want.amount.value_or(-1)))));
        }
    }

    // An index on a field the table lacks stops the open with the table's own message, with
    // or without rows to read first, and leaves the table closed.
    void indexOnAMissingFieldFailsTheOpen_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("empty") << 0;
        QTest::newRow("with rows") << 3;
    }

    void indexOnAMissingFieldFailsTheOpen()
    {
        QFETCH(int, rows);
        auto ds = newTable();
        for (int i = 0; i < rows; ++i)
            add(*ds, u"N%1"_s.arg(i));
        ds->close();
        // The index is changed while the table is closed, so the missing field shows up only when
        // open() runs.
        ds->setIndexFieldNames(u"Jmeno;Prijmeni"_s);
        try {
            ds->open();
            QFAIL("the open went through");
        } catch (const StoreError& error) {
            QCOMPARE(error.text(),
                     u"Tabulku Lide nelze seřadit podle pole Prijmeni: takové pole nemá."_s);
        }
        QVERIFY(!ds->isActive());
        // With a valid index again the same file opens with all its rows.
        ds->setIndexFieldNames(u"Jmeno"_s);
        ds->open();
        QCOMPARE(ds->recordCount(), rows);
    }

    // A large table's open sizes its pools from a sample of the rows and files the rest
    // straight after: every value, empty or not, comes back to its own record, with the
    // gaps that deleted rows leave in the ids between them, writable or read-only.
    void largeTableReadsBackEveryValue_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("writable") << false;
        QTest::newRow("read-only") << true;
    }

    void largeTableReadsBackEveryValue()
    {
        QFETCH(bool, readOnly);
        constexpr int rows = 12000;
        auto ds = newTable(u"Castka"_s);
        QRandomGenerator random(7);
        ds->beginBulk();
        for (int i = 0; i < rows; ++i) {
            ds->append();
            // Each field is left null on a different cycle (every 3rd, 13th, 5th, 7th and 4th
            // row), so the null patterns do not line up from field to field.
            if (i % 3 != 1)
                ds->field(u"Jmeno").setAsString(u"Jan %1"_s.arg(random.bounded(400)));
            if (i % 13 != 0)
                ds->field(u"Vek").setAsInteger(i % 150);
            if (i % 5 != 2)
                ds->field(u"Narozen").setAsDate(QDate(1950, 1, 1).addDays(random.bounded(25000)));
            if (i % 7 != 3)
                ds->field(u"Cas").setAsTime(QTime(0, 0).addSecs(60 * random.bounded(1440)));
            // Castka equals i, so the index order on Castka is the order of writing.
            ds->field(u"Castka").setAsFloat(i);
            ds->field(u"Aktivni").setAsBoolean(i % 2 == 0);
            if (i % 4 != 0)
                ds->field(u"Pozn").setAsString(u"poznámka č. %1"_s.arg(i));
            ds->post();
        }
        ds->endBulk();
        // Deleted rows leave their ids unused.
        ds->beginBulk();
        // Deleting from the end keeps the positions of the earlier records unchanged, so recNo i+1
        // is still row i. For i from 11999 down in steps of 9 this deletes 1334 rows, which is
        // (rows+8)/9.
        for (int i = rows - 1; i >= 0; i -= 9) {
            ds->setRecNo(i + 1);
            ds->remove();
        }
        ds->endBulk();

        const auto everything = [](DataSet& table) {
            QStringList values;
            for (table.first(); !table.eof(); table.next()) {
                for (int f = 0; f < table.fieldCount(); ++f) {
                    // Every field of every record is read as text, with null written as <empty>,
                    // so a value that comes back on the wrong record or as the wrong null changes
                    // the list.
                    const Field field = table.field(f);
                    values << (field.isNull() ? u"<empty>"_s : field.asString());
                }
            }
            return values;
        };
        const QStringList before = everything(*ds);
        ds->close();
        // The read-only flag is set between close and open, so the same file is read back both
        // ways.
        ds->setReadOnly(readOnly);
        ds->open();
        QCOMPARE(ds->recordCount(), rows - (rows + 8) / 9);
        const QStringList after = everything(*ds);
        QCOMPARE(after.size(), before.size());
        for (qsizetype i = 0; i < before.size(); ++i) {
            if (after[i] != before[i])
                QFAIL(qPrintable(u"value %1: %2, expected %3"_s.arg(i).arg(after[i], before[i])));
        }
    }

    void bulkWritesLandTogether()
    {
        auto ds = newTable();
        ds->beginBulk();
        for (int i = 0; i < 200; ++i)
            add(*ds, u"N%1"_s.arg(i, 3, 10, QChar(u'0')), i % 100);
        ds->endBulk();
        ds->close();
        ds->open();
        QCOMPARE(ds->recordCount(), 200);
        ds->last();
        QCOMPARE(ds->field(u"Jmeno").asString(), u"N199"_s);
    }
};

QTEST_GUILESS_MAIN(TestDataSet)
#include "tst_dataset.moc"
