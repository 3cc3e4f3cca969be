// Filter texts on the logbook: which trips each form selects, which texts are refused and
// what a refused text leaves behind, and how the filtered view behaves when trips are added.
// Typed queries beside them: what they select, and that they leave the cursor, the filter and
// the record being edited alone, also when they change the records they found.

#include "data/DataSet.h"
#include "data/Field.h"
#include "data/FieldNames.h"
#include "data/Query.h"
#include "data/Schemas.h"
#include "data/StoreError.h"
#include "data/TripRecord.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <ctime>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;
using namespace trasovnik;

Q_DECLARE_METATYPE(trasovnik::Query)

namespace {

// One trip of a fixture. Texts are set with setAsString in their Czech forms; an empty text
// leaves the field null.
struct TripRow
{
    const char16_t* id; // Poznamka
    QDate datum;
    const char16_t* misto;
    const char16_t* vozidlo;
    const char16_t* ridic;
    const char16_t* ucel;
    const char16_t* soukrome;
    const char16_t* prives;
    const char16_t* sazba;
    const char16_t* jizdne;
    const char16_t* ostatni;
    const char16_t* celkem;
};

// The fixture logbook. t10 has no date, no place, no driver and no purpose; its Prives is
// left null and becomes false on post. t11 shares its date with t1 and sorts before it by place.
const std::vector<TripRow>& fixtureTrips()
{
    static const std::vector<TripRow> trips = {
        {u"t1", QDate(1999, 5, 1), u"Praha - Brno", u"1AB 2345", u"Novák", u"Služebně", u"false",
         u"false", u"3,5", u"150", u"0", u"150"},
        {u"t2", QDate(1999, 5, 15), u"Brno - Praha", u"1AB 2345", u"Novák", u"Nákup", u"true",
         u"false", u"3,2", u"80", u"20", u"100"},
        {u"t3", QDate(1999, 5, 31), u"Praha", u"2CD 6789", u"Dvořák", u"Služebně - jednání",
         u"false", u"true", u"4,1", u"300", u"", u"300"},
        {u"t4", QDate(1999, 4, 30), u"Kolín - Praha", u"2CD 6789", u"Dvořák", u"Servis", u"false",
         u"false", u"3,5", u"50", u"0", u"50"},
        {u"t5", QDate(1999, 6, 1), u"praha", u"1AB 2345", u"Svoboda", u"Služebně", u"false",
         u"false", u"2,9", u"0", u"0", u"0"},
        {u"t6", QDate(2000, 1, 31), u"Plzeň", u"3EF 1111", u"Novák", u"Školení", u"false", u"false",
         u"3", u"100", u"10", u"110"},
        {u"t7", QDate(2000, 2, 5), u"Ostrava", u"3EF 1111", u"Černý", u"Jednání", u"false",
         u"false", u"3,6", u"500", u"0", u"500"},
        {u"t8", QDate(2000, 2, 29), u"Brno", u"1AB 2345", u"Novák", u"Jednání", u"false", u"true",
         u"3.5", u"120", u"5", u"125"},
        {u"t9", QDate(2000, 3, 1), u"Praha - Kolín", u"2CD 6789", u"Dvořák", u"Servis", u"false",
         u"false", u"3,49", u"90", u"15", u"105"},
        {u"t10", QDate(), u"", u"1AB 2345", u"", u"", u"false", u"", u"", u"", u"", u""},
        {u"t11", QDate(1999, 5, 1), u"Brno", u"2CD 6789", u"Černý", u"Jednání", u"false", u"false",
         u"3,5", u"200", u"0", u"200"},
    };
    return trips;
}

// The fixture's trips in the logbook's index order (Datum;Misto;Vozidlo;Ridic, no date first).
const QStringList& fixtureOrder()
{
    static const QStringList order = {u"t10"_s, u"t4"_s, u"t11"_s, u"t1"_s, u"t2"_s, u"t3"_s,
                                      u"t5"_s,  u"t6"_s, u"t7"_s,  u"t8"_s, u"t9"_s};
    return order;
}

// "t3 t1" -> {"t1", "t3"}: the named fixture trips in index order.
QStringList inFixtureOrder(const QString& names)
{
    const QStringList wanted = names.split(u' ', Qt::SkipEmptyParts);
    QStringList result;
    for (const QString& id : fixtureOrder()) {
        if (wanted.contains(id))
            result << id;
    }
    return result;
}

void setText(DataSet& tab, QStringView field, const char16_t* value)
{
    const QString text = QString::fromUtf16(value);
    if (!text.isEmpty())
        tab.field(field).setAsString(text);
}

void addTrip(DataSet& tab, const TripRow& trip)
{
    tab.append();
    if (trip.datum.isValid())
        tab.field(u"Datum").setAsDate(trip.datum);
    setText(tab, u"Misto", trip.misto);
    setText(tab, u"Vozidlo", trip.vozidlo);
    setText(tab, u"Ridic", trip.ridic);
    setText(tab, u"Ucel", trip.ucel);
    setText(tab, u"Soukrome", trip.soukrome);
    setText(tab, u"Prives", trip.prives);
    setText(tab, u"Sazba", trip.sazba);
    setText(tab, u"Jizdne", trip.jizdne);
    setText(tab, u"Ostatni", trip.ostatni);
    setText(tab, u"CelkemKC", trip.celkem);
    setText(tab, u"Poznamka", trip.id);
    tab.post();
}

// A logbook in its own temporary directory.
struct Logbook
{
    QTemporaryDir dir;
    std::unique_ptr<DataSet> tab;

    Logbook()
    {
        tab = std::make_unique<DataSet>(u"Tab"_s);
        trip::configureLogbook(*tab);
        tab->setFileName(dir.filePath(u"kniha.trs"_s));
        tab->createEmpty();
    }

    void addFixture()
    {
        tab->beginBulk();
        for (const TripRow& trip : fixtureTrips())
            addTrip(*tab, trip);
        tab->endBulk();
    }
};

// Poznamka of every trip in the view, from the first one on.
QStringList viewIds(DataSet& tab)
{
    QStringList ids;
    tab.first();
    while (!tab.eof()) {
        ids << tab.field(u"Poznamka").asString();
        tab.next();
    }
    return ids;
}

QStringList applyFilter(DataSet& tab, const QString& text)
{
    tab.setFilter(text);
    tab.setFiltered(true);
    return viewIds(tab);
}

// The text of the StoreError the call throws; nothing if it throws none.
template <typename Call> std::optional<QString> storeErrorOf(Call&& call)
{
    try {
        call();
    } catch (const StoreError& error) {
        return error.text();
    }
    return std::nullopt;
}

// Poznamka of every row of a query's result.
QStringList idsOf(const DataSet& tab, const DataSet::Rows& rows)
{
    QStringList ids;
    const int note = tab.fieldIndex(trip::Poznamka);
    for (int row = 0; row < rows.size(); ++row)
        ids << rows.text(row, note);
    return ids;
}

// What a reader beside the cursor must leave as it found it.
struct UserState
{
    QString filter;
    bool filtered = false;
    int recNo = 0;
    QString current;
    DataSet::State state = DataSet::State::Inactive;

    static UserState of(DataSet& tab)
    {
        return {tab.filter(), tab.isFiltered(), tab.recNo(), tab.field(trip::Poznamka).asString(),
                tab.state()};
    }
    bool operator==(const UserState&) const = default;
};

QByteArray rowName(const QString& text)
{
    return text.trimmed().isEmpty() ? u"<%1 blanks>"_s.arg(text.size()).toUtf8() : text.toUtf8();
}

} // namespace

class TestFilter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void fixtureIsAsBuilt();
    void selects_data();
    void selects();
    void otherTableFieldNames();
    void rejects_data();
    void rejects();
    void recordNumbersFollowView();
    void nullDatesNotSelected();
    void postingUnderFilter();
    void dateRangesAgreeWithScan();
    void parseTimeGrowsLinearly();
    void longFilterIsQuotedShort_data();
    void longFilterIsQuotedShort();

    void querySelects_data();
    void querySelects();
    void queryRefusesMistakes();
    void queryLeavesTheUserAlone();
    void queryTakesAnyText();
    void changingFoundRecordsKeepsTheUserView();
    void removingTheCurrentRecordMovesToTheNext();
    void changesWaitForEnabledControls();

private:
    std::unique_ptr<Logbook> m_book; // the fixture, shared by the tests that only read it
};

void TestFilter::initTestCase()
{
    m_book = std::make_unique<Logbook>();
    QVERIFY(m_book->dir.isValid());
    m_book->addFixture();
}

void TestFilter::init()
{
    DataSet& tab = *m_book->tab;
    tab.setFiltered(false);
    tab.setFilter(QString());
}

// The fixture itself: every trip stored, in index order, with the values the other tests
// rely on.
void TestFilter::fixtureIsAsBuilt()
{
    DataSet& tab = *m_book->tab;
    QCOMPARE(tab.recordCount(), int(fixtureTrips().size()));
    QCOMPARE(viewIds(tab), fixtureOrder());

    QVERIFY(tab.locate(u"Poznamka"_s, u"t10"_s));
    QVERIFY(tab.field(u"Datum").isNull());
    QVERIFY(tab.field(u"Misto").isNull());
    QVERIFY(!tab.field(u"Prives").isNull());
    QCOMPARE(tab.field(u"Prives").asBoolean(), false);

    QVERIFY(tab.locate(u"Poznamka"_s, u"t3"_s));
    QVERIFY(tab.field(u"Ostatni").isNull());
    QCOMPARE(tab.field(u"Sazba").asFloat(), 4.1);

    QVERIFY(tab.locate(u"Poznamka"_s, u"t9"_s));
    QVERIFY(tab.field(u"Sazba").asFloat() == 3.49);
}

void TestFilter::selects_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("expected"); // fixture ids, any order

    const auto row = [](const QString& filter, const QString& expected) {
        QTest::newRow(rowName(filter).constData()) << filter << expected;
    };
    const QString all = fixtureOrder().join(u' ');
    const QString vozidlo1AB = u"t10 t1 t2 t5 t8"_s;

    // Nothing to filter by.
    row(QString(), all);
    row(u"   "_s, all);

    // One month, one year, a range of days.
    row(u"Datum>=1.5.1999 AND Datum<=31.5.1999"_s, u"t11 t1 t2 t3"_s);
    row(u"Datum>=1.4.1999 AND Datum<=30.4.1999"_s, u"t4"_s);
    row(u"Datum>=1.2.2000 AND Datum<=29.2.2000"_s, u"t7 t8"_s);
    row(u"Datum>=1.2.2000 AND Datum<=28.2.2000"_s, u"t7"_s);
    row(u"Datum>=1.3.2000 AND Datum<=31.3.2000"_s, u"t9"_s);
    row(u"Datum>=1.1.1999 AND Datum<=31.12.1999"_s, u"t4 t11 t1 t2 t3 t5"_s);
    row(u"Datum>=1.1.2000 AND Datum<=31.12.2000"_s, u"t6 t7 t8 t9"_s);
    row(u"Datum>=1.1.2001 AND Datum<=31.12.2001"_s, QString());
    row(u"Datum>=1.1.00 AND Datum<=31.12.00"_s, u"t6 t7 t8 t9"_s);
    row(u"Datum>=15.05.1999 AND Datum<=31.01.2000"_s, u"t2 t3 t5 t6"_s);
    row(u"Datum>=01.05.1999 AND Datum<=01.05.1999"_s, u"t11 t1"_s);
    row(u"Datum>=1.6.1999 AND Datum<=31.5.1999"_s, QString());

    // Vehicle, alone and first of several conditions.
    row(u"Vozidlo='1AB 2345'"_s, vozidlo1AB);
    row(u"Vozidlo='3EF 1111'"_s, u"t6 t7"_s);
    row(u"Vozidlo='9ZZ 0000'"_s, QString());
    row(u"Vozidlo='1AB 2345' AND Datum>=1.1.2000 AND Datum<=31.12.2000"_s, u"t8"_s);
    row(u"Vozidlo='1AB 2345'AND Datum>=01.05.1999"_s, u"t1 t2 t5 t8"_s);
    row(u"Vozidlo='1AB 2345'AND Datum>=1.5.1999"_s, u"t1 t2 t5 t8"_s);
    row(u"Datum>=1.5.1999 AND Vozidlo='1AB 2345'"_s, u"t1 t2 t5 t8"_s);
    row(u"Vozidlo='2CD 6789'AND Ridic='Dvořák'AND Datum<1.1.2000"_s, u"t4 t3"_s);

    // Field names in any case, blanks around operators.
    row(u"VOZIDLO='1AB 2345'"_s, vozidlo1AB);
    row(u"vozidlo='1AB 2345'"_s, vozidlo1AB);
    row(u"Vozidlo = '1AB 2345'"_s, vozidlo1AB);
    row(u"  Vozidlo =  '1AB 2345'  "_s, vozidlo1AB);
    row(u"datum>=1.5.1999"_s, u"t11 t1 t2 t3 t5 t6 t7 t8 t9"_s);
    row(u"DATUM >= 1.5.1999 AND datum <= 31.5.1999"_s, u"t11 t1 t2 t3"_s);

    // Texts compare with case.
    row(u"Vozidlo='1ab 2345'"_s, QString());
    row(u"Misto='Praha'"_s, u"t3"_s);
    row(u"Misto='praha'"_s, u"t5"_s);

    // Yes/no fields.
    row(u"Soukrome=false"_s, u"t10 t4 t11 t1 t3 t5 t6 t7 t8 t9"_s);
    row(u"Soukrome=true"_s, u"t2"_s);
    row(u"Soukrome=TRUE"_s, u"t2"_s);
    row(u"Soukrome=False"_s, u"t10 t4 t11 t1 t3 t5 t6 t7 t8 t9"_s);
    row(u"Prives=true"_s, u"t3 t8"_s);
    row(u"Prives=false"_s, u"t10 t4 t11 t1 t2 t5 t6 t7 t9"_s);
    row(u"Prives=true AND Soukrome=false AND Datum>=1.1.2000"_s, u"t8"_s);

    // Beginnings of texts.
    row(u"Misto='Praha*'"_s, u"t1 t3 t9"_s);
    row(u"Misto='Brno*'"_s, u"t11 t2 t8"_s);
    row(u"Misto='Plzeň*'"_s, u"t6"_s);
    row(u"Misto='Plzen*'"_s, QString());
    row(u"Misto='*'"_s, all);
    row(u"Misto='Praha - Brno*'"_s, u"t1"_s);
    row(u"Ucel='Služebně*'"_s, u"t1 t3 t5"_s);
    row(u"Ucel='Služebně'"_s, u"t1 t5"_s);
    row(u"Poznamka='t1*'"_s, u"t10 t11 t1"_s);
    row(u"Ridic='Nov*'"_s, u"t1 t2 t6 t8"_s);
    row(u"Ridic='Č*'"_s, u"t11 t7"_s);
    row(u"Vozidlo='2CD*'"_s, u"t4 t11 t3 t9"_s);
    row(u"Vozidlo='2CD*' AND Misto='Praha*'"_s, u"t3 t9"_s);

    // Quoted dates.
    row(u"Datum>='01.02.2000'"_s, u"t7 t8 t9"_s);
    row(u"Datum<'01.02.2000'"_s, u"t4 t11 t1 t2 t3 t5 t6"_s);
    row(u"Datum='5.2.2000'"_s, u"t7"_s);
    row(u"Datum='01.05.1999'"_s, u"t11 t1"_s);

    // Each comparison on dates, at a date some trip has.
    row(u"Datum=31.1.2000"_s, u"t6"_s);
    row(u"Datum<31.1.2000"_s, u"t4 t11 t1 t2 t3 t5"_s);
    row(u"Datum<=31.1.2000"_s, u"t4 t11 t1 t2 t3 t5 t6"_s);
    row(u"Datum>31.1.2000"_s, u"t7 t8 t9"_s);
    row(u"Datum>=31.1.2000"_s, u"t6 t7 t8 t9"_s);
    row(u"Datum>1.1.1900"_s, u"t4 t11 t1 t2 t3 t5 t6 t7 t8 t9"_s);

    // Numbers; a null number never passes.
    row(u"Sazba<3,5"_s, u"t2 t5 t6 t9"_s);
    row(u"Sazba>=3.5"_s, u"t4 t11 t1 t3 t7 t8"_s);
    row(u"Sazba=3,5"_s, u"t4 t11 t1 t8"_s);
    row(u"Sazba>3 AND Sazba<4"_s, u"t4 t11 t1 t2 t7 t8 t9"_s);
    row(u"Sazba = 3"_s, u"t6"_s);
    row(u"Jizdne>100"_s, u"t11 t1 t3 t7 t8"_s);
    row(u"Jizdne>=100 AND Jizdne<=150"_s, u"t1 t6 t8"_s);
    row(u"CelkemKC<=0"_s, u"t5"_s);
    row(u"Ostatni=0"_s, u"t4 t11 t1 t5 t7"_s);
    row(u"Ostatni<1"_s, u"t4 t11 t1 t5 t7"_s);
    row(u"Ostatni>-1"_s, u"t4 t11 t1 t2 t5 t6 t7 t8 t9"_s);

    // A missing text reads as an empty one.
    row(u"Misto=''"_s, u"t10"_s);
}

void TestFilter::selects()
{
    QFETCH(QString, filter);
    QFETCH(QString, expected);
    DataSet& tab = *m_book->tab;

    const QStringList ids = applyFilter(tab, filter);
    QCOMPARE(ids, inFixtureOrder(expected));
    QCOMPARE(tab.recordCount(), int(ids.size()));
    QCOMPARE(tab.filter(), filter);
    QVERIFY(tab.isFiltered());

    // Switched off, every trip is back.
    tab.setFiltered(false);
    QCOMPARE(viewIds(tab), fixtureOrder());
}

// Upper-case field names of another table, with blanks around the operator.
void TestFilter::otherTableFieldNames()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    DataSet cars(u"CarsTab"_s);
    cars.setFieldDefs(schema::carCatalogue());
    cars.setIndexFieldNames(u"ZNACKA;MODEL"_s);
    cars.setFileName(dir.filePath(u"dbcars.db"_s));
    cars.createEmpty();
    const QString models[][2] = {{u"Škoda"_s, u"Octavia"_s},
                                 {u"Škoda"_s, u"Fabia"_s},
                                 {u"Tatra"_s, u"613"_s},
                                 {u"Škoda"_s, u"Felicia"_s}};
    for (const auto& m : models) {
        cars.append();
        cars.field(u"ZNACKA").setAsString(m[0]);
        cars.field(u"MODEL").setAsString(m[1]);
        cars.post();
    }

    const auto modelsIn = [&cars](const QString& filter) {
        cars.setFilter(filter);
        cars.setFiltered(true);
        QStringList result;
        for (cars.first(); !cars.eof(); cars.next())
            result << cars.field(u"MODEL").asString();
        return result;
    };
    const QStringList skodas = {u"Fabia"_s, u"Felicia"_s, u"Octavia"_s};
    QCOMPARE(modelsIn(u"ZNACKA = 'Škoda'"_s), skodas);
    QCOMPARE(modelsIn(u"znacka='Škoda'"_s), skodas);
    QCOMPARE(modelsIn(u"ZNACKA = 'Škoda' AND MODEL = 'F*'"_s),
             (QStringList{u"Fabia"_s, u"Felicia"_s}));
    QCOMPARE(modelsIn(u"ZNACKA = 'Tatra'"_s), QStringList{u"613"_s});
    QCOMPARE(modelsIn(u"ZNACKA = 'škoda'"_s), QStringList());
}

void TestFilter::rejects_data()
{
    QTest::addColumn<QString>("bad");

    const QString bad[] = {
        // Texts.
        u"Misto='O'Brien*'"_s,
        u"Vozidlo=X"_s,
        u"Vozidlo=1AB"_s,
        u"Vozidlo='1AB 2345"_s,
        u"Vozidlo='"_s,
        // Names.
        u"Mesto='x'"_s,
        u"='x'"_s,
        u"'1AB 2345'=Vozidlo"_s,
        u"Sazba 3"_s,
        // Operators.
        u"Datum<>'01.02.2000'"_s,
        u"Sazba!=3"_s,
        u"Sazba=>3"_s,
        u"Sazba==3"_s,
        u"Sazba=<3"_s,
        // Dates.
        u"Datum>=31.2.2000"_s,
        u"Datum>=1.13.2000"_s,
        u"Datum>=abc"_s,
        u"Datum>=1.5"_s,
        u"Datum>='1.13.2000'"_s,
        // Numbers.
        u"Sazba<3,5x"_s,
        u"Sazba<'3,5'"_s,
        u"Sazba<1 000"_s,
        u"Sazba<"_s,
        u"Jizdne>abc"_s,
        // Yes/no.
        u"Soukrome='true'"_s,
        u"Soukrome=ano"_s,
        u"Soukrome=1"_s,
        // Joining conditions.
        u"Vozidlo='1AB 2345' and Datum>=1.5.1999"_s,
        u"Vozidlo='1AB 2345' OR Datum>=1.5.1999"_s,
        u"Vozidlo='1AB 2345' ANDDatum>=1.5.1999"_s,
        u"Datum>=1.1.1999AND Sazba<3"_s,
        u"Datum>=1.1.1999 Sazba<3"_s,
        u"Sazba<3 AND"_s,
        u"Sazba<3 AND "_s,
        u"AND Sazba<3"_s,
        u"Sazba<3 AND AND Jizdne>1"_s,
    };
    for (const QString& text : bad)
        QTest::newRow(rowName(text).constData()) << text;
}

void TestFilter::rejects()
{
    QFETCH(QString, bad);
    DataSet& tab = *m_book->tab;

    // Filtering on with a good text: the bad one is refused and nothing changes.
    const QString good = u"Vozidlo='1AB 2345'"_s;
    const QStringList before = applyFilter(tab, good);
    QCOMPARE(before, inFixtureOrder(u"t10 t1 t2 t5 t8"_s));
    tab.setRecNo(3);
    const QString current = tab.field(u"Poznamka").asString();

    const std::optional<QString> error = storeErrorOf([&] { tab.setFilter(bad); });
    QVERIFY2(error.has_value(), "setFilter while filtered accepted the text");
    QVERIFY2(error->startsWith(u"Chybný filtr"_s), qUtf8Printable(*error));
    QVERIFY2(error->size() > 13, qUtf8Printable(*error));
    QCOMPARE(tab.filter(), good);
    QVERIFY(tab.isFiltered());
    QCOMPARE(tab.recNo(), 3);
    QCOMPARE(tab.field(u"Poznamka").asString(), current);
    QCOMPARE(tab.recordCount(), int(before.size()));
    QCOMPARE(viewIds(tab), before);

    // Filtering off: the text is only kept, and switching on refuses it.
    tab.setFiltered(false);
    tab.setFilter(bad);
    QCOMPARE(tab.filter(), bad);
    const std::optional<QString> onError = storeErrorOf([&] { tab.setFiltered(true); });
    QVERIFY2(onError.has_value(), "setFiltered(true) accepted the text");
    QVERIFY2(onError->startsWith(u"Chybný filtr"_s), qUtf8Printable(*onError));
    QVERIFY(!tab.isFiltered());
    QCOMPARE(tab.recordCount(), int(fixtureOrder().size()));
    QCOMPARE(viewIds(tab), fixtureOrder());
}

void TestFilter::recordNumbersFollowView()
{
    DataSet& tab = *m_book->tab;
    applyFilter(tab, u"Datum>=1.5.1999 AND Datum<=31.5.1999"_s);

    QCOMPARE(tab.recordCount(), 4);
    tab.first();
    QCOMPARE(tab.recNo(), 1);
    tab.setRecNo(1);
    QCOMPARE(tab.field(u"Poznamka").asString(), u"t11"_s);
    tab.setRecNo(3);
    QCOMPARE(tab.recNo(), 3);
    QCOMPARE(tab.field(u"Poznamka").asString(), u"t2"_s);
    tab.last();
    QCOMPARE(tab.recNo(), 4);
    QCOMPARE(tab.field(u"Poznamka").asString(), u"t3"_s);
    QVERIFY(storeErrorOf([&] { tab.setRecNo(5); }).has_value());
    QVERIFY(storeErrorOf([&] { tab.setRecNo(0); }).has_value());
    QCOMPARE(tab.recNo(), 4);

    // A trip outside the view cannot be located.
    QVERIFY(!tab.locate(u"Poznamka"_s, u"t4"_s));
    QVERIFY(tab.locate(u"Poznamka"_s, u"t1"_s));
    QCOMPARE(tab.recNo(), 2);

    // Another filter: numbers start again from the first matching trip.
    tab.setFilter(u"Vozidlo='3EF 1111'"_s);
    QCOMPARE(tab.recordCount(), 2);
    QCOMPARE(tab.recNo(), 1);
    QCOMPARE(tab.field(u"Poznamka").asString(), u"t6"_s);

    // Off again: every trip, numbered in index order.
    tab.setFiltered(false);
    QCOMPARE(tab.recordCount(), int(fixtureOrder().size()));
    tab.setRecNo(int(fixtureOrder().size()));
    QCOMPARE(tab.field(u"Poznamka").asString(), fixtureOrder().last());
    tab.setRecNo(1);
    QCOMPARE(tab.field(u"Poznamka").asString(), fixtureOrder().first());
}

// Several trips without a date sort before the dated ones; no date condition selects them,
// whatever its comparison.
void TestFilter::nullDatesNotSelected()
{
    Logbook book;
    QVERIFY(book.dir.isValid());
    DataSet& tab = *book.tab;
    const QDate dates[] = {QDate(), QDate(2001, 3, 4), QDate(), QDate(2001, 3, 5), QDate()};
    int n = 0;
    for (const QDate& d : dates) {
        tab.append();
        if (d.isValid())
            tab.field(u"Datum").setAsDate(d);
        tab.field(u"Poznamka").setAsString(u"n%1"_s.arg(++n));
        tab.post();
    }
    QCOMPARE(tab.recordCount(), 5);

    const QStringList both = {u"n2"_s, u"n4"_s};
    QCOMPARE(applyFilter(tab, u"Datum>=1.1.1900 AND Datum<=31.12.2100"_s), both);
    QCOMPARE(applyFilter(tab, u"Datum<=31.12.2100"_s), both);
    QCOMPARE(applyFilter(tab, u"Datum<31.12.2100"_s), both);
    QCOMPARE(applyFilter(tab, u"Datum>1.1.1900"_s), both);
    QCOMPARE(applyFilter(tab, u"Datum<=4.3.2001"_s), QStringList{u"n2"_s});
    QCOMPARE(applyFilter(tab, u"Datum<1.1.2001"_s), QStringList());
    QCOMPARE(applyFilter(tab, u"Datum=5.3.2001"_s), QStringList{u"n4"_s});
    QCOMPARE(applyFilter(tab, u"Datum>=1.3.2001 AND Datum<=31.3.2001"_s), both);
    tab.setFiltered(false);
    QCOMPARE(tab.recordCount(), 5);
}

void TestFilter::postingUnderFilter()
{
    Logbook book;
    QVERIFY(book.dir.isValid());
    book.addFixture();
    DataSet& tab = *book.tab;
    QCOMPARE(applyFilter(tab, u"Datum>=1.5.1999 AND Datum<=31.5.1999"_s),
             inFixtureOrder(u"t11 t1 t2 t3"_s));

    // A matching trip joins the view in its place and is the current record.
    tab.append();
    tab.field(u"Datum").setAsDate(QDate(1999, 5, 20));
    tab.field(u"Misto").setAsString(u"Praha - Kolín"_s);
    tab.field(u"Poznamka").setAsString(u"new1"_s);
    tab.post();
    QCOMPARE(tab.field(u"Poznamka").asString(), u"new1"_s);
    QCOMPARE(tab.recNo(), 4);
    QCOMPARE(tab.recordCount(), 5);
    QCOMPARE(viewIds(tab), (QStringList{u"t11"_s, u"t1"_s, u"t2"_s, u"new1"_s, u"t3"_s}));

    // One outside the filter is stored but not counted.
    tab.append();
    tab.field(u"Datum").setAsDate(QDate(1999, 7, 1));
    tab.field(u"Poznamka").setAsString(u"new2"_s);
    tab.post();
    QCOMPARE(tab.recordCount(), 5);
    QVERIFY(!viewIds(tab).contains(u"new2"_s));

    // A trip without a date is not in a date range either.
    tab.append();
    tab.field(u"Poznamka").setAsString(u"new3"_s);
    tab.post();
    QCOMPARE(tab.recordCount(), 5);

    // A trip edited out of the range leaves the view.
    QVERIFY(tab.locate(u"Poznamka"_s, u"t2"_s));
    tab.edit();
    tab.field(u"Datum").setAsDate(QDate(1999, 6, 15));
    tab.post();
    QCOMPARE(tab.recordCount(), 4);
    QCOMPARE(viewIds(tab), (QStringList{u"t11"_s, u"t1"_s, u"new1"_s, u"t3"_s}));

    // Everything is there without the filter.
    tab.setFiltered(false);
    const QStringList all = viewIds(tab);
    QCOMPARE(tab.recordCount(), int(fixtureTrips().size()) + 3);
    for (const QString& id : {u"new1"_s, u"new2"_s, u"new3"_s, u"t2"_s})
        QVERIFY2(all.contains(id), qUtf8Printable(id));

    // Switching on again applies the same text to the new trips.
    tab.setFiltered(true);
    QCOMPARE(viewIds(tab), (QStringList{u"t11"_s, u"t1"_s, u"new1"_s, u"t3"_s}));
}

// The filter narrows date conditions by binary search in the index; the result must be the
// same as checking every trip.
void TestFilter::dateRangesAgreeWithScan()
{
    Logbook book;
    QVERIFY(book.dir.isValid());
    DataSet& tab = *book.tab;

    QRandomGenerator random(20240521);
    const QDate start(1998, 1, 1);
    const int span = int(start.daysTo(QDate(2000, 12, 31))) + 1;
    const QString places[] = {u"Brno"_s, u"Praha"_s, u"Ostrava"_s, u"Čáslav"_s};
    const QString cars[] = {u"1AB 2345"_s, u"2CD 6789"_s};
    std::map<QString, QDate> dates; // Poznamka -> date (invalid: none)
    std::map<QString, QString> carOf;
    std::vector<QDate> used;

    tab.beginBulk();
    for (int i = 0; i < 500; ++i) {
        const QString id = u"r%1"_s.arg(i);
        // Every 25th trip has no date; dates repeat, so equal keys sort by place.
        const QDate d = i % 25 == 7 ? QDate() : start.addDays(random.bounded(span));
        const QString car = cars[random.bounded(2)];
        tab.append();
        if (d.isValid())
            tab.field(u"Datum").setAsDate(d);
        tab.field(u"Misto").setAsString(places[random.bounded(4)]);
        tab.field(u"Vozidlo").setAsString(car);
        tab.field(u"Poznamka").setAsString(id);
        tab.post();
        dates[id] = d;
        carOf[id] = car;
        if (d.isValid())
            used.push_back(d);
    }
    tab.endBulk();
    QCOMPARE(tab.recordCount(), 500);

    // The unfiltered order, checked to be by date with the dateless first.
    const QStringList order = viewIds(tab);
    QCOMPARE(order.size(), 500);
    for (qsizetype i = 1; i < order.size(); ++i) {
        const QDate a = dates.at(order[i - 1]), b = dates.at(order[i]);
        QVERIFY(!b.isValid() ? !a.isValid() : (!a.isValid() || a <= b));
    }

    struct Op
    {
        const char16_t* text;
        bool (*holds)(QDate value, QDate constant);
    };
    const Op ops[] = {
        {u"=",
         [](QDate v, QDate c) {
             return v == c;
         }},
        {u"<",
         [](QDate v, QDate c) {
             return v < c;
         }},
        {u">",
         [](QDate v, QDate c) {
             return v > c;
         }},
        {u">=",
         [](QDate v, QDate c) {
             return v >= c;
         }},
        {u"<=",
         [](QDate v, QDate c) {
             return v <= c;
         }},
    };
    const auto date = [](QDate d) {
        return d.toString(u"d.M.yyyy");
    };
    // A day some trip has (half the time) or any day from before the first to after the last.
    const auto pick = [&] {
        if (random.bounded(2) == 0)
            return used[std::size_t(random.bounded(int(used.size())))];
        return start.addDays(random.bounded(-10, span + 10));
    };
    const auto expectedFor = [&](auto&& holds) {
        QStringList ids;
        for (const QString& id : order) {
            const QDate d = dates.at(id);
            if (d.isValid() && holds(id, d))
                ids << id;
        }
        return ids;
    };
    int partial = 0; // filters that select some trips but not all dated ones
    const auto check = [&](const QString& filter, const QStringList& expected) {
        const QStringList ids = applyFilter(tab, filter);
        if (!expected.isEmpty() && expected.size() < qsizetype(used.size()))
            ++partial;
        if (ids != expected)
            qWarning("%s: %lld trips, expected %lld", qUtf8Printable(filter),
                     static_cast<long long>(ids.size()), static_cast<long long>(expected.size()));
        return ids == expected;
    };

    for (int round = 0; round < 20; ++round) {
        const QDate a = pick(), b = pick();
        const QDate lo = std::min(a, b), hi = std::max(a, b);

        // One condition, every comparison.
        for (const Op& op : ops) {
            const QString filter = u"Datum"_s + QString::fromUtf16(op.text) + date(a);
            QVERIFY2(
                check(filter, expectedFor([&](const QString&, QDate d) { return op.holds(d, a); })),
                qUtf8Printable(filter));
        }
        // A range as the program builds it, and its open and reversed variants.
        const QString range = u"Datum>=%1 AND Datum<=%2"_s.arg(date(lo), date(hi));
        QVERIFY2(
            check(range, expectedFor([&](const QString&, QDate d) { return d >= lo && d <= hi; })),
            qUtf8Printable(range));
        const QString open = u"Datum>%1 AND Datum<%2"_s.arg(date(lo), date(hi));
        QVERIFY2(
            check(open, expectedFor([&](const QString&, QDate d) { return d > lo && d < hi; })),
            qUtf8Printable(open));
        const QString reversed = u"Datum>=%1 AND Datum<=%2"_s.arg(date(hi), date(lo));
        QVERIFY2(check(reversed,
                       expectedFor([&](const QString&, QDate d) { return d >= hi && d <= lo; })),
                 qUtf8Printable(reversed));
        // With a vehicle first, as the program joins them.
        const QString car = cars[round % 2];
        const QString withCar =
            u"Vozidlo='%1'AND Datum>=%2 AND Datum<=%3"_s.arg(car, date(lo), date(hi));
        QVERIFY2(check(withCar, expectedFor([&](const QString& id, QDate d) {
                           return carOf.at(id) == car && d >= lo && d <= hi;
                       })),
                 qUtf8Printable(withCar));
        // The same as queries, which narrow by the same binary search.
        QCOMPARE(idsOf(tab, tab.select(Query().within(trip::Datum, lo, hi))),
                 expectedFor([&](const QString&, QDate d) { return d >= lo && d <= hi; }));
        QCOMPARE(
            idsOf(tab, tab.select(Query().equals(trip::Vozidlo, car).within(trip::Datum, lo, hi))),
            expectedFor([&](const QString& id, QDate d) {
                return carOf.at(id) == car && d >= lo && d <= hi;
            }));
        QCOMPARE(idsOf(tab, tab.select(Query().compare(trip::Datum, Query::Op::Greater, a))),
                 expectedFor([&](const QString&, QDate d) { return d > a; }));
    }
    // The random constants really cut through the data.
    QVERIFY2(partial >= 100, QByteArray::number(partial).constData());
}

// Ten times the conditions take about ten times the work to read, not a hundred times. The
// work is the processor time of the fastest of three parses, and the bound is generous.
void TestFilter::parseTimeGrowsLinearly()
{
    const FieldDefs fields = schema::trip();
    const auto work = [&](int conditions) {
        QStringList parts(conditions, u"UjetoKm>=1"_s);
        const QString text = parts.join(u" AND "_s);
        std::clock_t best = std::numeric_limits<std::clock_t>::max();
        for (int run = 0; run < 3; ++run) {
            const std::clock_t start = std::clock();
            const FilterExpression parsed = FilterExpression::parse(text, fields);
            best = std::min(best, std::clock() - start);
            if (int(parsed.conditions().size()) != conditions)
                return std::clock_t(-1);
        }
        return std::max<std::clock_t>(best, 1);
    };
    const std::clock_t small = work(10'000);
    const std::clock_t large = work(100'000);
    QVERIFY(small > 0 && large > 0);
    const double ratio = double(large) / double(small);
    QVERIFY2(ratio < 30,
             qPrintable(u"100 000 conditions took %1 times the work of 10 000"_s.arg(ratio)));
}

void TestFilter::longFilterIsQuotedShort_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("reason"); // the beginning of the reason
    QTest::addColumn<int>("place");      // 1-based, in characters

    const QString many = u"UjetoKm>=1 AND "_s.repeated(70'000); // about a megabyte
    QTest::newRow("unknown field at the end")
        << many + u"Nic=1"_s << u"neznámé pole \u201ENic\u201C"_s << int(many.size()) + 1;
    QTest::newRow("huge constant")
        << u"Vozidlo="_s + QString(1'000'000, u'x') << u"text \u201Exxx"_s << 9;
    QTest::newRow("stray text") << u"UjetoKm>=1 "_s + QString(1'000'000, u'y')
                                << u"nečekaný text \u201Eyyy"_s << 12;
    QTest::newRow("short") << u"Sazba<3,5x"_s << u"\u201E3,5x\u201C není platné číslo"_s << 7;
}

// A rejected filter is quoted by its first 100 characters at most, and the message says where
// the fault is, so a huge pasted text gives a short message.
void TestFilter::longFilterIsQuotedShort()
{
    QFETCH(QString, filter);
    QFETCH(QString, reason);
    QFETCH(int, place);
    const std::optional<QString> error =
        storeErrorOf([&] { FilterExpression::parse(filter, schema::trip()); });
    QVERIFY(error.has_value());
    QVERIFY2(error->size() <= 400, qUtf8Printable(error->left(400)));
    const QString quoted = filter.size() > 100 ? filter.left(100) + u'\u2026' : filter;
    QVERIFY2(error->startsWith(u"Chybný filtr \u201E"_s + quoted + u"\u201C: "_s + reason),
             qUtf8Printable(*error));
    QVERIFY2(error->endsWith(u" (na %1. znaku)."_s.arg(place)), qUtf8Printable(*error));
}

void TestFilter::querySelects_data()
{
    QTest::addColumn<Query>("query");
    QTest::addColumn<QString>("expected"); // fixture ids, any order

    QTest::newRow("everything") << Query() << fixtureOrder().join(u' ');
    QTest::newRow("vehicle") << Query().equals(trip::Vozidlo, u"1AB 2345"_s)
                             << u"t10 t1 t2 t5 t8"_s;
    QTest::newRow("vehicle with case") << Query().equals(trip::Vozidlo, u"1ab 2345"_s) << QString();
    QTest::newRow("empty text is a missing one")
        << Query().equals(trip::Misto, QString()) << u"t10"_s;
    QTest::newRow("month") << Query().within(trip::Datum, firstOfMonth(1999, 5),
                                             lastOfMonth(1999, 5))
                           << u"t11 t1 t2 t3"_s;
    QTest::newRow("leap February")
        << Query().within(trip::Datum, firstOfMonth(2000, 2), lastOfMonth(2000, 2)) << u"t7 t8"_s;
    QTest::newRow("from a day on")
        << Query().within(trip::Datum, QDate(2000, 2, 5), QDate()) << u"t7 t8 t9"_s;
    QTest::newRow("up to a day") << Query().within(trip::Datum, QDate(), QDate(1999, 4, 30))
                                 << u"t4"_s;
    QTest::newRow("before a day") << Query().compare(trip::Datum, Query::Op::Less,
                                                     QDate(1999, 5, 1))
                                  << u"t4"_s;
    QTest::newRow("vehicle in a year")
        << Query()
               .equals(trip::Vozidlo, u"1AB 2345"_s)
               .within(trip::Datum, QDate(2000, 1, 1), QDate(2000, 12, 31))
        << u"t8"_s;
    QTest::newRow("not private") << Query().isFalse(trip::Soukrome)
                                 << u"t10 t4 t11 t1 t3 t5 t6 t7 t8 t9"_s;
    QTest::newRow("private") << Query().isTrue(trip::Soukrome) << u"t2"_s;
    QTest::newRow("trailer, business, 2000") << Query()
                                                    .isTrue(trip::Prives)
                                                    .isFalse(trip::Soukrome)
                                                    .within(trip::Datum, QDate(2000, 1, 1), QDate())
                                             << u"t8"_s;
    QTest::newRow("rate") << Query().equals(trip::Sazba, 3.5) << u"t4 t11 t1 t8"_s;
    QTest::newRow("fare above") << Query().compare(trip::Jizdne, Query::Op::Greater, 100)
                                << u"t11 t1 t3 t7 t8"_s;
    QTest::newRow("a null number never passes")
        << Query().compare(trip::Ostatni, Query::Op::Less, 1) << u"t4 t11 t1 t5 t7"_s;
    Query joined = Query().equals(trip::Vozidlo, u"2CD 6789"_s);
    joined &= Query().equals(trip::Ridic, u"Dvořák"_s);
    QTest::newRow("joined") << joined << u"t4 t3 t9"_s;
}

// A query selects what the filter of the same conditions selects, in index order.
void TestFilter::querySelects()
{
    QFETCH(Query, query);
    QFETCH(QString, expected);
    const DataSet& tab = *m_book->tab;
    QCOMPARE(idsOf(tab, tab.select(query)), inFixtureOrder(expected));
}

void TestFilter::queryRefusesMistakes()
{
    const DataSet& tab = *m_book->tab;
    for (const Query& query :
         {Query().equals(u"Nic", u"x"_s), Query().equals(trip::Datum, u"1.5.1999"_s),
          Query().equals(trip::Vozidlo, 3.0), Query().isTrue(trip::Ucel),
          Query().within(trip::UjetoKm, QDate(1999, 1, 1), QDate())}) {
        QVERIFY(storeErrorOf([&] { tab.select(query); }).has_value());
    }
    // A closed table selects nothing and refuses nothing.
    DataSet closed(u"Tab"_s);
    QCOMPARE(closed.select(Query().equals(u"Nic", u"x"_s)).size(), 0);
}

// A query read while the user has a filter on, a trip selected and another being edited
// changes none of it and tells no view.
void TestFilter::queryLeavesTheUserAlone()
{
    Logbook book;
    QVERIFY(book.dir.isValid());
    book.addFixture();
    DataSet& tab = *book.tab;
    applyFilter(tab, u"Misto='Praha*'"_s);
    tab.setRecNo(2);
    tab.edit();
    tab.field(trip::Ucel).setAsString(u"Rozepsáno"_s);
    const UserState before = UserState::of(tab);
    QSignalSpy changes(&tab, &DataSet::dataChanged);
    QSignalSpy filterChanges(&tab, &DataSet::afterFilterChange);

    const DataSet::Rows rows = tab.select(Query().isFalse(trip::Soukrome));
    QCOMPARE(rows.size(), 10);
    // The stored record, not the one being edited.
    QCOMPARE(tab.currentAmong(rows), std::optional<int>(4));
    QCOMPARE(rows.text(4, tab.fieldIndex(trip::Ucel)), u"Služebně - jednání"_s);
    std::array<double, 1> sum{};
    tab.forEachNumbers(rows, std::array{tab.fieldIndex(trip::Jizdne)},
                       [&](int, const std::array<double, 1>& v) { sum[0] += v[0]; });
    QCOMPARE(sum[0], 1510.0);

    QVERIFY(UserState::of(tab) == before);
    QVERIFY(tab.isModified());
    QCOMPARE(tab.field(trip::Ucel).asString(), u"Rozepsáno"_s);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(filterChanges.count(), 0);
}

// A value typed by a user is only ever a value: an apostrophe or filter words select the
// trips that hold exactly that text.
void TestFilter::queryTakesAnyText()
{
    Logbook book;
    QVERIFY(book.dir.isValid());
    DataSet& tab = *book.tab;
    const QString odd[] = {u"1A'3456"_s, u"X' OR Vozidlo='1AB 2345"_s, u"Datum>=1.1.1999"_s};
    tab.beginBulk();
    for (const QString& car : {odd[0], odd[1], odd[2], u"1AB 2345"_s}) {
        tab.append();
        tab.field(trip::Datum).setAsDate(QDate(2024, 3, 1));
        tab.field(trip::Vozidlo).setAsString(car);
        tab.field(trip::Poznamka).setAsString(car);
        tab.post();
    }
    tab.endBulk();
    for (const QString& car : odd)
        QCOMPARE(idsOf(tab, tab.select(Query().equals(trip::Vozidlo, car))), QStringList{car});
}

// Readings written into found trips and trips deleted by a query: the user's filter, view
// and current trip stay, and the file holds the change.
void TestFilter::changingFoundRecordsKeepsTheUserView()
{
    Logbook book;
    QVERIFY(book.dir.isValid());
    book.addFixture();
    DataSet& tab = *book.tab;
    applyFilter(tab, u"Vozidlo='1AB 2345'"_s);
    QVERIFY(tab.locate(trip::Poznamka.toString(), u"t5"_s));
    const UserState before = UserState::of(tab);
    QSignalSpy told(&tab, &DataSet::afterRecordsChange);

    // Readings for every trip of another vehicle, in one transaction.
    const DataSet::Rows cars = tab.select(Query().equals(trip::Vozidlo, u"2CD 6789"_s));
    const int reading = tab.fieldIndex(trip::Tachometr);
    tab.beginBulk();
    for (int row = 0; row < cars.size(); ++row)
        tab.setNumberOf(cars, row, reading, 1000.0 + row);
    tab.endBulk();
    QVERIFY(UserState::of(tab) == before);
    QCOMPARE(told.count(), cars.size());
    const DataSet::Rows written = tab.select(Query().equals(trip::Vozidlo, u"2CD 6789"_s));
    for (int row = 0; row < written.size(); ++row)
        QCOMPARE(written.number(row, reading), 1000.0 + row);

    // A deleted period before the current trip.
    tab.removeRows(tab.select(Query().within(trip::Datum, QDate(1999, 5, 1), QDate(1999, 5, 15))));
    QCOMPARE(viewIds(tab), (QStringList{u"t10"_s, u"t5"_s, u"t8"_s}));
    tab.setRecNo(2);
    QCOMPARE(tab.field(trip::Poznamka).asString(), u"t5"_s);
    QVERIFY(tab.isFiltered());
    QCOMPARE(tab.filter(), u"Vozidlo='1AB 2345'"_s);

    // The file holds both changes.
    const QString path = tab.fileName();
    tab.close();
    DataSet again(u"Tab"_s);
    trip::configureLogbook(again);
    again.setFileName(path);
    again.open();
    QCOMPARE(again.recordCount(), int(fixtureTrips().size()) - 3);
    const DataSet::Rows stored = again.select(Query().equals(trip::Vozidlo, u"2CD 6789"_s));
    QCOMPARE(idsOf(again, stored), (QStringList{u"t4"_s, u"t3"_s, u"t9"_s}));
    const int storedReading = again.fieldIndex(trip::Tachometr);
    QCOMPARE(stored.number(0, storedReading), 1000.0);
    QCOMPARE(stored.number(1, storedReading), 1002.0);
    QCOMPARE(stored.number(2, storedReading), 1003.0);
}

void TestFilter::removingTheCurrentRecordMovesToTheNext()
{
    Logbook book;
    QVERIFY(book.dir.isValid());
    book.addFixture();
    DataSet& tab = *book.tab;
    QVERIFY(tab.locate(trip::Poznamka.toString(), u"t2"_s));
    tab.removeRows(tab.select(Query().equals(trip::Vozidlo, u"1AB 2345"_s)));
    QCOMPARE(tab.field(trip::Poznamka).asString(), u"t3"_s);
    // The last records gone: the one left last is current.
    tab.last();
    tab.removeRows(tab.select(Query().within(trip::Datum, QDate(2000, 1, 1), QDate())));
    QCOMPARE(tab.field(trip::Poznamka).asString(), u"t3"_s);
    QCOMPARE(tab.recNo(), tab.recordCount());
    // Everything gone.
    tab.removeRows(tab.all());
    QVERIFY(tab.isEmpty());
    QVERIFY(tab.eof() && tab.bof());
    // A record being edited is refused; nothing is deleted.
    tab.append();
    tab.field(trip::Poznamka).setAsString(u"n"_s);
    tab.post();
    tab.edit();
    QVERIFY(storeErrorOf([&] { tab.removeRows(tab.all()); }).has_value());
    QCOMPARE(tab.recordCount(), 1);
}

// Views hear of changes away from the cursor once, when the controls come back.
void TestFilter::changesWaitForEnabledControls()
{
    Logbook book;
    QVERIFY(book.dir.isValid());
    book.addFixture();
    DataSet& tab = *book.tab;
    QSignalSpy told(&tab, &DataSet::afterRecordsChange);
    const std::uint64_t version = tab.viewVersion();
    tab.disableControls();
    const DataSet::Rows rows = tab.all();
    tab.setNumberOf(rows, 0, tab.fieldIndex(trip::UjetoKm), 12.5);
    tab.setNumberOf(rows, 1, tab.fieldIndex(trip::UjetoKm), 13.5);
    QCOMPARE(told.count(), 0);
    tab.enableControls();
    QCOMPARE(told.count(), 1);
    QVERIFY(tab.viewVersion() > version);
    QCOMPARE(tab.all().number(1, tab.fieldIndex(trip::UjetoKm)), 13.5);
}

QTEST_GUILESS_MAIN(TestFilter)
#include "tst_filter.moc"
