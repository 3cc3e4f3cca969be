// The compensation rules without widgets: rate per km, meal allowance, trip amounts, the
// company-vehicle rule and the calculator's arithmetic.

#include "calc/CompensationFixture.h"
#include "calc/NoReferenceEditors.h"
#include "data/StoreError.h"

#include <QTest>

using namespace calctest;

namespace {

// The rules put this prefix before every rate-per-km failure reason, so the tests build each
// expected message as ratePrefix + reason.
const QString ratePrefix = u"Nemohu spočítat náhradu na 1 km : "_s;
// The meal-allowance messages: noMealPeriod is expected when the trip's date comes before every
// meal-table row, and noMealValue when the band's cell in the row that applies is empty.
const QString noMealPeriod = u"V tabulce stravného neexistuje období k tomuto datu !"_s;
const QString noMealValue =
    u"V tabulce stravného není doplněna hodnota pro toto časové rozmezí !!!"_s;
// The plain message expected once when takeOverCalculatorRate rejects a rate; rejected rates never
// change the trip.
const QString implausible = u"Pravděpodobně jste špatně zadal některou hodnotu."_s;

// Bit-for-bit equality: amounts are never rounded, so "close enough" would hide a bug.
bool exactly(double actual, double expected)
{
    // Plain == on doubles on purpose: 6.0675 and a value one ulp away must fail.
    if (actual == expected)
        return true;
    // %.17g prints enough significant digits to tell any two distinct doubles apart, so the
    // warning shows where they differ, for example 0.6000000000000001 against 0.6.
    qWarning("%.17g != %.17g", actual, expected);
    return false;
}

// QVERIFY reports the failed expression and file line, while exactly() has already logged both
// values.
#define COMPARE_EXACTLY(actual, expected) QVERIFY(exactly((actual), (expected)))

// Builds the Recompute flags for VypocitejNahrady from two booleans, so each flag can be its own
// data column; asked(false, true) requests only the fare.
Recomputes asked(bool rate, bool fare)
{
    Recomputes what;
    what.setFlag(Recompute::Rate, rate);
    what.setFlag(Recompute::Fare, fare);
    return what;
}

// Where the four reference tables' cursors are and what their filters are, as one text per
// table, so that a test compares them before and after in one line.
using Cursors = QStringList;

// Reads the tables in the fixed order Cars, Ceny, Zakladni, StravneTAB, so two snapshots compare
// entry by entry; each entry joins name, record number, filter text and whether filtering is on.
Cursors cursorsOf(const Fixture& f)
{
    Cursors result;
    for (const DataSet* table : {&f.Cars, &f.Ceny, &f.Zakladni, &f.StravneTAB})
        result << u"%1 %2 %3 %4"_s.arg(table->name())
                      .arg(table->recNo())
                      .arg(table->filter())
                      .arg(table->isFiltered() ? u"filtered"_s : u"all"_s);
    return result;
}

} // namespace

// Each test builds its own Fixture, so no table contents, options or messages carry over between
// tests or data rows.
class TestCompensation : public QObject
{
    Q_OBJECT

private slots:
    // ---- rate per km ---------------------------------------------------------------------

    void ratePerKm_data()
    {
        QTest::addColumn<QString>("fuel");
        QTest::addColumn<QString>("category");
        QTest::addColumn<bool>("trailer");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("basic");

        // Rows are picked by date relative to the fixture's price rows: June 1 has a row of its
        // own, May 31 falls before it and July 15 after the last one.
        const QDate june1(2000, 6, 1);
        // Worked example: 7.5 l per 100 km at 24.90 gives 0.075 × 24.90 = 1.8675, and adding the
        // basic rate 4.20 gives 6.0675.
        QTest::newRow("worked example, price row of that very day")
            << u"Natural 95"_s << u"Osobní"_s << false << june1 << 6.0675 << 24.90 << 4.20;
        // With a trailer only the basic rate grows, from 4.20 to 4.83; the fuel part stays 1.8675,
        // so the rate is 6.6975.
        QTest::newRow("trailer raises the basic rate only")
            << u"Natural 95"_s << u"Osobní"_s << true << june1 << 6.6975 << 24.90 << 4.83;
        // May 31 comes before the June 1 price row, so the earlier row applies: 0.075 × 20.00 +
        // 4.00 = 5.5.
        QTest::newRow("day before a row takes the row before")
            << u"Natural 95"_s << u"Osobní"_s << false << QDate(2000, 5, 31) << 5.5 << 20.00
            << 4.00;
        // July 15 is past the last price row, so that row applies: 0.075 × 30.00 + 4.20 = 6.45.
        QTest::newRow("after the last row takes the last row")
            << u"Natural 95"_s << u"Osobní"_s << false << QDate(2000, 7, 15) << 6.45 << 30.00
            << 4.20;
        // The fuel written with diacritics finds the column Jine: 0.075 × 22.00 + 4.20 = 5.85.
        QTest::newRow("Jiné reads Jine")
            << u"Jiné"_s << u"Osobní"_s << false << june1 << 5.85 << 22.00 << 4.20;
        // Same fuel part as the worked example; only the category column changes the basic rate:
        // 1.8675 + 5.00 = 6.8675.
        QTest::newRow("Nákladní reads Nakladni")
            << u"Natural 95"_s << u"Nákladní"_s << false << june1 << 6.8675 << 24.90 << 5.00;
        QTest::newRow("Zvláštní reads Zvlastni")
            << u"Natural 95"_s << u"Zvláštní"_s << false << june1 << 7.8675 << 24.90 << 6.00;
        QTest::newRow("Osobní reads Osobní")
            << u"Natural 95"_s << u"Osobní"_s << false << june1 << 6.0675 << 24.90 << 4.20;
        // Motocykl's basic rate 1.10 gives 1.8675 + 1.10 = 2.9675.
        QTest::newRow("Motocykl") << u"Natural 95"_s << u"Motocykl"_s << false << june1 << 2.9675
                                  << 24.90 << 1.10;
        // Lower-case fuel and category names still find the same columns as the worked example.
        QTest::newRow("column names ignore case")
            << u"natural 95"_s << u"osobní"_s << false << june1 << 6.0675 << 24.90 << 4.20;
    }

    void ratePerKm()
    {
        QFETCH(QString, fuel);
        QFETCH(QString, category);
        QFETCH(bool, trailer);
        QFETCH(QDate, date);
        QFETCH(double, rate);
        QFETCH(double, price);
        QFETCH(double, basic);

        Fixture f;
        // The trip's car sits between two others with different consumption, so a lookup that took
        // the first or last row would give a different rate.
        f.addCar(u"5B6 7890"_s, 9.9, u"Nafta"_s, u"Osobní"_s);
        f.addCar(u"1A2 3456"_s, 7.5, fuel, category);
        f.addCar(u"8C8 0000"_s, 6.0, u"Nafta"_s, u"Osobní"_s);
        f.newTrip(u"1A2 3456"_s, date, trailer);
        // Snapshot of every reference table's cursor and filter, compared again after the
        // computation.
        const Cursors before = cursorsOf(f);

        // VypocitejNahraduNa1km only returns the rate; it writes nothing to the trip, which is
        // checked below.
        QCOMPARE(f.rules.VypocitejNahraduNa1km(), rate);
        QCOMPARE(f.messages(), QStringList());
        // A successful computation opens no reference editor.
        QCOMPARE(f.editors.opened, QStringList());
        // The calculator gets the inputs, the basic rate with the surcharge.
        QCOMPARE(f.rules.calculatorInputs().consumption, 7.5);
        // The price and basic rate handed to the calculator are those of the row that applied,
        // with any trailer surcharge already in the basic rate.
        QCOMPARE(f.rules.calculatorInputs().price, price);
        QCOMPARE(f.rules.calculatorInputs().basicRate, basic);
        // The tables are read beside their cursors; the trip is not written.
        QCOMPARE(cursorsOf(f), before);
        // Sazba stays null until VypocitejNahrady stores a rate.
        QVERIFY(f.Tab.field(u"Sazba").isNull());
    }

    // Rows also fix the order of the checks: a row with several broken inputs expects only the
    // first failing check's reason, for example zero consumption with no fuel and no date still
    // reports consumption.
    void ratePerKmFailure_data()
    {
        QTest::addColumn<QString>("vehicle");
        QTest::addColumn<QVariant>("consumption");
        QTest::addColumn<QString>("fuel");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("reason");
        // The editors column lists the reference editors that open, each named by its key:
        // vehicle, fuel or basic, or none at all.
        QTest::addColumn<QStringList>("editors");

        const QString car = u"1A2 3456"_s;
        const QDate june1(2000, 6, 1);
        const QDate march15(2000, 3, 15);
        const QStringList none;
        const QStringList vehicle{u"vehicle"_s};
        const QStringList fuel{u"fuel"_s};
        const QStringList basic{u"basic"_s};

        // An unknown vehicle has no row to edit, so no editor opens.
        QTest::newRow("vehicle not found")
            << u"9Z9"_s << QVariant(7.5) << u"Natural 95"_s << u"Osobní"_s << june1
            << u"Vozidlo '9Z9' nebylo nalezeno."_s << none;
        // Consumption is checked before fuel and date, so only its reason appears and the vehicle
        // editor opens.
        QTest::newRow("consumption 0 before fuel and date")
            << car << QVariant(0.0) << u""_s << u""_s << QDate() << u"Chybí spotřeba vozidla."_s
            << vehicle;
        QTest::newRow("consumption empty") << car << QVariant() << u"Natural 95"_s << u"Osobní"_s
                                           << june1 << u"Chybí spotřeba vozidla."_s << vehicle;
        // Fuel is checked before the date, so an empty fuel with no date reports the fuel.
        QTest::newRow("fuel empty before date")
            << car << QVariant(7.5) << u""_s << u"Osobní"_s << QDate()
            << u"Neúplné nastavení vozidla (palivo)."_s << vehicle;
        // A missing date is reported without opening any editor.
        QTest::newRow("date missing") << car << QVariant(7.5) << u"Natural 95"_s << u"Osobní"_s
                                      << QDate() << u"Není vyplněno datum."_s << none;
        // December 31, 1999 comes before the first price row, so the fuel-price editor opens.
        QTest::newRow("date before the first price row")
            << car << QVariant(7.5) << u"Natural 95"_s << u"Osobní"_s << QDate(1999, 12, 31)
            << u"V tabulce cen PHM neexistuje období pro tuto jízdu (Možnosti / Ceny pohonných "
               u"hmot)."_s
            << fuel;
        // Special has a column whose cell in the June 1 row is empty; Bionafta further down has no
        // column at all and throws instead.
        QTest::newRow("no price for the fuel")
            << car << QVariant(7.5) << u"Special"_s << u"Osobní"_s << june1
            << u"V tabulce cen PHM neexistuje průměrná cena pro Special."_s << fuel;
        // On March 15 the Jine cell is empty, and the message names the column Jine, not the car's
        // text Jiné.
        QTest::newRow("no price names the column")
            << car << QVariant(7.5) << u"Jiné"_s << u"Osobní"_s << march15
            << u"V tabulce cen PHM neexistuje průměrná cena pro Jine."_s << fuel;
        // January 15 has a price row but comes before the first basic-rate row, which is dated
        // February 1, so the basic-rate editor opens.
        QTest::newRow("date before the first basic-rate row")
            << car << QVariant(7.5) << u"Natural 95"_s << u"Osobní"_s << QDate(2000, 1, 15)
            << u"V tabulce základních náhrad neexistuje období pro tuto jízdu (Možnosti / Sazby "
               u"základních náhrad)."_s
            << basic;
        // An empty category is reported without opening an editor, even though the prices are
        // found.
        QTest::newRow("category empty") << car << QVariant(7.5) << u"Natural 95"_s << u""_s << june1
                                        << u"Chybí kategorie vozidla."_s << none;
        // The basic-rate row in force on March 15 has no Motocykl value.
        QTest::newRow("no basic rate for the category")
            << car << QVariant(7.5) << u"Natural 95"_s << u"Motocykl"_s << march15
            << u"V tabulce základních náhrad neexistuje průměrná cena pro Motocykl."_s << basic;
        QTest::newRow("no basic rate names the column")
            << car << QVariant(7.5) << u"Natural 95"_s << u"Nákladní"_s << march15
            << u"V tabulce základních náhrad neexistuje průměrná cena pro Nakladni."_s << basic;
    }

    // checkFailure reads this test's data row through QFETCH; the silenced variant passes true and
    // reuses the same rows.
    void ratePerKmFailure() { checkFailure(false); }

    // NahradaNoWarning silences the message; the editor opens all the same.
    void ratePerKmFailureSilenced_data() { ratePerKmFailure_data(); }
    // Silenced, no message is expected but the same editors must open.
    void ratePerKmFailureSilenced() { checkFailure(true); }

    // With a whole rate table emptied, the failure is the missing-value reason for the car's own
    // fuel or category text, not the missing-period reason.
    void emptyRateTableReportsTheMissingValue_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("editor");
        QTest::newRow("prices") << u"Ceny"_s
                                << u"V tabulce cen PHM neexistuje průměrná cena pro Natural 95."_s
                                << u"fuel"_s;
        QTest::newRow("basic rates")
            << u"Zakladni"_s
            << u"V tabulce základních náhrad neexistuje průměrná cena pro Osobní."_s << u"basic"_s;
    }

    void emptyRateTableReportsTheMissingValue()
    {
        QFETCH(QString, table);
        QFETCH(QString, reason);
        QFETCH(QString, editor);
        Fixture f;
        // The table name in the data row picks which of the two rate tables loses every row.
        removeAllRows(table == u"Ceny" ? f.Ceny : f.Zakladni);
        f.addCar(u"1A2 3456"_s, 7.5, u"Natural 95"_s, u"Osobní"_s);
        f.newTrip(u"1A2 3456"_s, QDate(2000, 6, 1));

        // The failure returns 0.0 and opens the editor of the emptied table.
        QCOMPARE(f.rules.VypocitejNahraduNa1km(), 0.0);
        QCOMPARE(f.messages(), QStringList{ratePrefix + reason});
        QCOMPARE(f.editors.opened, QStringList{editor});
    }

    // found is the index of the car the lookup must pick; each car's consumption is 5.0 plus its
    // index.
    void vehicleLookup_data()
    {
        QTest::addColumn<QStringList>("cars");
        QTest::addColumn<QString>("vehicle");
        QTest::addColumn<int>("found");

        // A prefix match ignores letter case: "1A2" finds "1a2 3456".
        QTest::newRow("prefix in other letters")
            << QStringList{u"5B6 7890"_s, u"1a2 3456"_s} << u"1A2"_s << 1;
        // A whole-SPZ match, case ignored, beats an earlier row that matches only by prefix.
        QTest::newRow("whole SPZ wins over an earlier prefix")
            << QStringList{u"1A2 3456"_s, u"1a2"_s} << u"1A2"_s << 1;
        // A whole-SPZ match listed first is picked, even though a later row also has that prefix.
        QTest::newRow("whole SPZ listed first")
            << QStringList{u"1A2"_s, u"1A2 3456"_s} << u"1A2"_s << 0;
        // Among prefix matches only, the first row wins.
        QTest::newRow("first of two prefixes")
            << QStringList{u"1A2 1111"_s, u"1A2 2222"_s} << u"1a2"_s << 0;
        // "ab 12" and "ab 1x" only start with "ab 1", while "AB 1" equals it apart from case and
        // wins.
        QTest::newRow("whole SPZ in other letters")
            << QStringList{u"ab 12"_s, u"AB 1"_s, u"ab 1x"_s} << u"ab 1"_s << 1;
    }

    void vehicleLookup()
    {
        QFETCH(QStringList, cars);
        QFETCH(QString, vehicle);
        QFETCH(int, found);
        Fixture f;
        // Each vehicle has its own consumption, so the rate tells which one was used.
        for (int i = 0; i < cars.size(); ++i)
            f.addCar(cars[i], 5.0 + i, u"Natural 95"_s, u"Osobní"_s);
        f.newTrip(vehicle, QDate(2000, 6, 1));
        const int carBefore = f.Cars.recNo();

        // Example: found 1 gives consumption 6.0, and 0.06 × 24.90 + 4.20 = 5.694.
        const double consumption = 5.0 + found;
        QCOMPARE(f.rules.VypocitejNahraduNa1km(), consumption / 100 * 24.90 + 4.20);
        // The lookup reads Cars without moving its cursor.
        QCOMPARE(f.Cars.recNo(), carBefore);
        QCOMPARE(f.rules.calculatorInputs().consumption, consumption);
        QCOMPARE(f.messages(), QStringList());
    }

    // ---- the tables are read beside their cursors ----------------------------------------

    void computingLeavesTheTablesAsTheyWere()
    {
        // Each table's filter hides the row the rules need and its cursor stands elsewhere;
        // the amounts are those of the whole tables all the same.
        Fixture f;
        f.addCar(u"5B6 7890"_s, 9.9, u"Nafta"_s, u"Osobní"_s);
        f.addCar(u"1A2 3456"_s, 7.5, u"Natural 95"_s, u"Osobní"_s);
        // Cars shows only the 5B6 car, which hides the trip's car; the rate tables show only rows
        // before June 1, which hides the June 1 rows the trip needs.
        const std::pair<DataSet*, QString> filters[] = {
            {&f.Cars, u"SPZ='5B6*'"_s},
            {&f.Ceny, u"Od<1.6.2000"_s},
            {&f.Zakladni, u"Od<1.6.2000"_s},
            {&f.StravneTAB, u"Od<1.6.2000"_s},
        };
        for (const auto& [table, filter] : filters) {
            table->setFilter(filter);
            table->setFiltered(true);
            // first() leaves each cursor on the first visible row, away from the row the rules
            // read.
            table->first();
        }
        f.newTrip(u"1A2 3456"_s, QDate(2000, 6, 1));
        f.setTrip({{u"UjetoKm", 120.0}});
        const Cursors before = cursorsOf(f);

        f.rules.VypocitejNahrady(Recompute::RateAndFare);
        // 13:00 on June 1 falls in the 12-18 band of the June 1 meal row, which the filter hides:
        // 105.
        QCOMPARE(f.rules.VypocitejStravne(u"13:00"_s), 105.0);
        // The car is added without the ownership argument, and the rule reports false for it here.
        QVERIFY(!f.rules.companyVehicleRuleHolds(u"1A2 3456"_s));

        QCOMPARE(f.Tab.field(u"Sazba").asFloat(), 6.0675);
        // 120 km × 6.0675 = 728.1.
        QCOMPARE(f.Tab.field(u"Jizdne").asFloat(), 728.1);
        QCOMPARE(f.rules.calculatorInputs().consumption, 7.5);
        // Neither the filters nor the cursors moved, although all four tables were read.
        QCOMPARE(cursorsOf(f), before);
        QCOMPARE(f.messages(), QStringList());
        QCOMPARE(f.editors.opened, QStringList());
    }

    void undatedRowHoldsFromTheStart_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("meal");
        // Each table gains a row without a date: Natural 95 10.00, Osobní 3.00, 5-12 50.
        QTest::newRow("before every dated row")
            << QDate(1999, 12, 31) << 7.5 / 100 * 10.0 + 3.0 << 50.0;
        // On January 15 Ceny and StravneTAB have dated rows, but Zakladni's first dated row is
        // February 1, so the undated 3.00 applies: 0.075 × 20.0 + 3.0 = 4.5, meal 60.
        QTest::newRow("dated rows started in two tables")
            << QDate(2000, 1, 15) << 7.5 / 100 * 20.0 + 3.0 << 60.0;
        // June 1: 1.8675 + 4.2 = 6.0675, and the meal is 70 from the June 1 row.
        QTest::newRow("dated rows started in all")
            << QDate(2000, 6, 1) << 7.5 / 100 * 24.9 + 4.2 << 70.0;
    }

    void undatedRowHoldsFromTheStart()
    {
        QFETCH(QDate, date);
        QFETCH(double, rate);
        QFETCH(double, meal);
        Fixture f;
        // addRow is given no Od, so these rows have a null date and apply before every dated row.
        addRow(f.Ceny, {{u"Natural 95", 10.0}});
        addRow(f.Zakladni, {{u"Osobní", 3.0}});
        addRow(f.StravneTAB, {{u"5-12", 50.0}});
        f.addCar(u"1A2 3456"_s, 7.5, u"Natural 95"_s, u"Osobní"_s);
        f.newTrip(u"1A2 3456"_s, date);

        QCOMPARE(f.rules.VypocitejNahraduNa1km(), rate);
        // 08:00 falls in the 5-12 band.
        QCOMPARE(f.rules.VypocitejStravne(u"08:00"_s), meal);
        QCOMPARE(f.messages(), QStringList());
    }

    void editorOpensOnTheRowOfTheMissingValue_data()
    {
        QTest::addColumn<QVariant>("consumption");
        QTest::addColumn<QString>("fuel");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("duration"); // the meal allowance's; empty: the rate's
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("field");
        // current holds the value the edited table's cursor shows when the editor opens, which
        // proves the editor was placed on the row whose value is missing.
        QTest::addColumn<QString>("current"); // the edited table's SPZ or Od when it opens

        const QDate june1(2000, 6, 1);
        const QDate march15(2000, 3, 15);
        // The field column names the field the editor is asked to focus; for vehicle data that is
        // the Cars column that is missing.
        QTest::newRow("consumption") << QVariant(0.0) << u"Natural 95"_s << u"Osobní"_s << june1
                                     << QString() << u"vehicle"_s << u"Spotreba"_s << u"1A2 3456"_s;
        QTest::newRow("fuel") << QVariant(7.5) << QString() << u"Osobní"_s << june1 << QString()
                              << u"vehicle"_s << u"Palivo"_s << u"1A2 3456"_s;
        // June 1 takes the June 1 price row, so the editor opens there although Ceny's cursor was
        // put on its first row.
        QTest::newRow("fuel price") << QVariant(7.5) << u"Special"_s << u"Osobní"_s << june1
                                    << QString() << u"fuel"_s << u"Special"_s << u"2000-06-01"_s;
        // March 15 takes the basic-rate row dated February 1, although Zakladni's cursor was put
        // on its last row.
        QTest::newRow("basic rate") << QVariant(7.5) << u"Natural 95"_s << u"Motocykl"_s << march15
                                    << QString() << u"basic"_s << u"Motocykl"_s << u"2000-02-01"_s;
        // 20:00 falls in the 18- band, and the June 1 meal row has no value for it.
        QTest::newRow("meal band") << QVariant(7.5) << u"Natural 95"_s << u"Osobní"_s << june1
                                   << u"20:00"_s << u"meal"_s << u"18-"_s << u"2000-06-01"_s;
    }

    void editorOpensOnTheRowOfTheMissingValue()
    {
        QFETCH(QVariant, consumption);
        QFETCH(QString, fuel);
        QFETCH(QString, category);
        QFETCH(QDate, date);
        QFETCH(QString, duration);
        QFETCH(QString, editor);
        QFETCH(QString, field);
        QFETCH(QString, current);
        Fixture f;
        f.addCar(u"1A2 3456"_s, consumption, fuel, category);
        f.addCar(u"5B6 7890"_s, 9.9, u"Nafta"_s, u"Osobní"_s);
        // Every cursor stands on a row other than the one the value is missing from.
        f.Ceny.first();
        // Cursors are moved away first, so a matching current proves the rules positioned the
        // table before opening its editor.
        f.Zakladni.last();
        f.StravneTAB.first();
        f.newTrip(u"1A2 3456"_s, date);
        QString seen;
        // Runs when an editor opens and records where the edited table's cursor stands: the SPZ
        // for Cars, the Od date for the other tables.
        f.editors.onOpen = [&](const QString& opened) {
            const auto od = [](DataSet& table) {
                return table.field(u"Od").asDate().toString(Qt::ISODate);
            };
            if (opened == u"vehicle")
                seen = f.Cars.field(u"SPZ").asString();
            else if (opened == u"fuel")
                seen = od(f.Ceny);
            else if (opened == u"basic")
                seen = od(f.Zakladni);
            else
                seen = od(f.StravneTAB);
        };

        // An empty duration selects the rate path; otherwise the meal allowance is computed for
        // that duration.
        if (duration.isEmpty())
            QCOMPARE(f.rules.VypocitejNahraduNa1km(), 0.0);
        else
            QCOMPARE(f.rules.VypocitejStravne(duration), 0.0);

        QCOMPARE(f.editors.opened, QStringList{editor});
        QCOMPARE(f.editors.fields, QStringList{field});
        QCOMPARE(seen, current);
        // Exactly one message per failure, whatever its text.
        QCOMPARE(f.messages().size(), 1);
    }

    void unknownColumnReachesTheCaller_data()
    {
        QTest::addColumn<QString>("fuel");
        QTest::addColumn<QString>("category");
        // Bionafta and Autobus have no columns in the tables at all, unlike Special or Motocykl,
        // whose cells are only empty.
        QTest::newRow("fuel") << u"Bionafta"_s << u"Osobní"_s;
        QTest::newRow("category") << u"Natural 95"_s << u"Autobus"_s;
    }

    void unknownColumnReachesTheCaller()
    {
        QFETCH(QString, fuel);
        QFETCH(QString, category);
        Fixture f;
        f.addCar(u"1A2 3456"_s, 7.5, fuel, category);
        f.newTrip(u"1A2 3456"_s, QDate(2000, 6, 1));
        f.setTrip({{u"UjetoKm", 100.0},
                   {u"Sazba", 3.0},
                   {u"Jizdne", 300.0},
                   {u"Stravne", 60.0},
                   {u"CelkemKC", 360.0}});

        // The StoreError passes out of VypocitejNahrady instead of becoming a message, and Sazba,
        // Jizdne and CelkemKC keep their earlier values.
        QVERIFY_THROWS_EXCEPTION(StoreError, f.rules.VypocitejNahrady(Recompute::RateAndFare));
        QCOMPARE(f.Tab.field(u"Sazba").asFloat(), 3.0);
        QCOMPARE(f.Tab.field(u"Jizdne").asFloat(), 300.0);
        QCOMPARE(f.Tab.field(u"CelkemKC").asFloat(), 360.0);
        QCOMPARE(f.messages(), QStringList());
        QCOMPARE(f.editors.opened, QStringList());
    }

    // ---- meal allowance ------------------------------------------------------------------

    void mealAllowance_data()
    {
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QDate>("date");
        // quiet sets StravneNoWarning.
        QTest::addColumn<bool>("quiet");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("message");

        const QDate march1(2000, 3, 1);
        const QDate beforeAll(1999, 12, 31);
        const QDate june1(2000, 6, 1);
        // Bands of the March 1 row: under 5 hours nothing; 5:00 to 12:00 gives 60, up to 18:00
        // gives 90, above that 140; each upper limit belongs to the lower band.
        QTest::newRow("4:59") << u"04:59"_s << march1 << false << 0.0 << u""_s;
        QTest::newRow("5:00") << u"05:00"_s << march1 << false << 60.0 << u""_s;
        QTest::newRow("12:00") << u"12:00"_s << march1 << false << 60.0 << u""_s;
        QTest::newRow("12:01") << u"12:01"_s << march1 << false << 90.0 << u""_s;
        QTest::newRow("18:00") << u"18:00"_s << march1 << false << 90.0 << u""_s;
        QTest::newRow("18:01") << u"18:01"_s << march1 << false << 140.0 << u""_s;
        // The blank mask "  :  " counts as no duration: 0 and no message.
        QTest::newRow("nothing typed") << u"  :  "_s << march1 << false << 0.0 << u""_s;
        // 24:00 gives 0 and no message.
        QTest::newRow("24 hours") << u"24:00"_s << march1 << false << 0.0 << u""_s;
        // With no date the result is 0 and nothing is shown.
        QTest::newRow("no date") << u"08:00"_s << QDate() << false << 0.0 << u""_s;
        QTest::newRow("row of that very day") << u"08:00"_s << june1 << false << 70.0 << u""_s;
        QTest::newRow("before the first row")
            << u"08:00"_s << beforeAll << false << 0.0 << noMealPeriod;
        // Quiet, a date before every row takes the first row, so 08:00 gets its 60.
        QTest::newRow("before the first row, quiet: first row")
            << u"08:00"_s << beforeAll << true << 60.0 << u""_s;
        // Even under 5 hours the missing period is reported when not quiet, so the period check
        // comes before the band check.
        QTest::newRow("3 hours before the first row")
            << u"03:00"_s << beforeAll << false << 0.0 << noMealPeriod;
        QTest::newRow("3 hours before the first row, quiet")
            << u"03:00"_s << beforeAll << true << 0.0 << u""_s;
        // 20:00 falls in the 18- band, whose cell in the June 1 row is empty.
        QTest::newRow("band without a value") << u"20:00"_s << june1 << false << 0.0 << noMealValue;
        QTest::newRow("band without a value, quiet") << u"20:00"_s << june1 << true << 0.0 << u""_s;
    }

    void mealAllowance()
    {
        QFETCH(QString, duration);
        QFETCH(QDate, date);
        QFETCH(bool, quiet);
        QFETCH(double, amount);
        QFETCH(QString, message);
        Fixture f;
        f.options.StravneNoWarning = quiet;
        f.newTrip(u"1A2 3456"_s, date);

        COMPARE_EXACTLY(f.rules.VypocitejStravne(duration), amount);
        if (message.isEmpty()) {
            QCOMPARE(f.messages(), QStringList());
            QCOMPARE(f.editors.opened, QStringList());
        } else {
            QCOMPARE(f.messages(), QStringList{message});
            // Every meal failure opens the meal editor.
            QCOMPARE(f.editors.opened, QStringList{u"meal"_s});
        }
        // VypocitejStravne returns the amount only and never writes Stravne.
        QVERIFY(f.Tab.field(u"Stravne").isNull());
    }

    void mealTableStaysWhereItWas()
    {
        Fixture f;
        // After newTrip the meal cursor stands on the June 1 row (checked below), yet May 31 takes
        // the earlier row: 13:00 gives 90, not June's 105.
        f.newTrip(u"1A2 3456"_s, QDate(2000, 5, 31));
        const int before = f.StravneTAB.recNo();
        QCOMPARE(f.StravneTAB.field(u"Od").asDate(), QDate(2000, 6, 1));
        QCOMPARE(f.rules.VypocitejStravne(u"13:00"_s), 90.0);
        // Computing the meal does not move StravneTAB's cursor.
        QCOMPARE(f.StravneTAB.recNo(), before);
    }

    void mealColumnMissingIsReported()
    {
        // A meal table without the band's column: the store's error shown as a message.
        Fixture f;
        // A separate meal table whose only band column is 5-12, with its own Compensation over it;
        // f.rules is not used in this test.
        DataSet odd(u"StravneTAB"_s);
        odd.setFieldDefs({FieldDef::date(u"Od"_s), FieldDef::number(u"5-12"_s)});
        odd.setIndexFieldNames(u"Od"_s);
        odd.setFileName(f.dir.filePath(u"odd.db"_s));
        odd.createEmpty();
        addRow(odd, {{u"Od", QDate(2000, 1, 1)}, {u"5-12", 60.0}});
        Compensation rules(CompensationTables{f.Tab, f.Cars, f.Ceny, f.Zakladni, odd}, f.prompts,
                           f.options, f.editors);
        f.newTrip(u"1A2 3456"_s, QDate(2000, 3, 1));

        // 06:00 falls in 5-12, the one column present: 60.
        QCOMPARE(rules.VypocitejStravne(u"06:00"_s), 60.0);
        // 13:00 needs the 12-18 column; the store error is caught, shown as one message naming the
        // column, and the call returns 0.
        QCOMPARE(rules.VypocitejStravne(u"13:00"_s), 0.0);
        const QStringList shown = f.messages();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].startsWith(u"Chyba při výpočtu ("_s) && shown[0].endsWith(u")."_s) &&
                     shown[0].contains(u"12-18"_s),
                 qPrintable(shown[0]));
        // The missing column opens no editor.
        QCOMPARE(f.editors.opened, QStringList());
    }

    // ---- trip amounts --------------------------------------------------------------------

    void tripAmounts_data()
    {
        QTest::addColumn<bool>("recomputeRate");
        QTest::addColumn<bool>("recomputeFare");
        QTest::addColumn<QString>("vehicle");
        QTest::addColumn<QVariant>("km");
        QTest::addColumn<QVariant>("rate");
        QTest::addColumn<QVariant>("fare");
        QTest::addColumn<QVariant>("meal");
        QTest::addColumn<QVariant>("other");
        QTest::addColumn<double>("expectedRate");
        QTest::addColumn<double>("expectedFare");
        QTest::addColumn<double>("expectedTotal");
        QTest::addColumn<QStringList>("messages");

        const QString car = u"1A2 3456"_s;
        const QString unknown = u"9Z9"_s; // asking the tables for it would warn
        // The worked rate 6.0675 for the 1A2 car on June 1.
        const double computed = 7.5 / 100 * 24.90 + 4.20;
        const QVariant null;

        // 120 × 6.0675 = 728.1 for the fare, and 60 + 728.1 + 15 for the total.
        QTest::newRow("distance left: rate, fare and total")
            << true << true << car << QVariant(120.0) << null << null << QVariant(60.0)
            << QVariant(15.0) << computed << 120 * computed << 60.0 + 120 * computed + 15.0
            << QStringList();
        // The rate is not recomputed, so the typed 5.0 stays: fare 100 × 5 = 500, total 60 + 500 +
        // 15 = 575; the empty message list shows that the unknown vehicle was never looked up.
        QTest::newRow("typed rate: fare from it, tables not asked")
            << false << true << unknown << QVariant(100.0) << QVariant(5.0) << QVariant(1.0)
            << QVariant(60.0) << QVariant(15.0) << 5.0 << 500.0 << 575.0 << QStringList();
        // With neither flag the typed fare 333.33 is kept and only the total is recomputed.
        QTest::newRow("typed fare kept")
            << false << false << unknown << QVariant(100.0) << QVariant(5.0) << QVariant(333.33)
            << QVariant(60.0) << QVariant(15.0) << 5.0 << 333.33 << 60.0 + 333.33 + 15.0
            << QStringList();
        // (0.1 + 0.2) + 0.3 is 0.6000000000000001 in doubles while 0.1 + (0.2 + 0.3) is 0.6, so
        // the exact check pins the grouping: allowance plus fare first, then other.
        QTest::newRow("total adds allowance, fare, other in that order")
            << false << false << unknown << null << null << QVariant(0.2) << QVariant(0.1)
            << QVariant(0.3) << 0.0 << 0.2 << (0.1 + 0.2) + 0.3 << QStringList();
        // A null distance and rate read as 0, so the fare is 0; a null allowance and other add
        // nothing.
        QTest::newRow("empty amounts read 0") << false << true << unknown << null << null << null
                                              << null << null << 0.0 << 0.0 << 0.0 << QStringList();
        // The failed rate writes 0 over the typed 9 and 999, so the total is 60 + 0 + 15 = 75,
        // with one message.
        QTest::newRow("rate that cannot be computed writes 0")
            << true << true << unknown << QVariant(120.0) << QVariant(9.0) << QVariant(999.0)
            << QVariant(60.0) << QVariant(15.0) << 0.0 << 0.0 << 75.0
            << QStringList{ratePrefix + u"Vozidlo '9Z9' nebylo nalezeno."_s};
    }

    void tripAmounts()
    {
        QFETCH(bool, recomputeRate);
        QFETCH(bool, recomputeFare);
        QFETCH(QString, vehicle);
        QFETCH(QVariant, km);
        QFETCH(QVariant, rate);
        QFETCH(QVariant, fare);
        QFETCH(QVariant, meal);
        QFETCH(QVariant, other);
        QFETCH(double, expectedRate);
        QFETCH(double, expectedFare);
        QFETCH(double, expectedTotal);
        QFETCH(QStringList, messages);

        Fixture f;
        f.addCar(u"1A2 3456"_s, 7.5, u"Natural 95"_s, u"Osobní"_s);
        f.newTrip(vehicle, QDate(2000, 6, 1));
        // CelkemKC starts at 12345, so a total that was never written would fail the check.
        f.setTrip({{u"UjetoKm", km},
                   {u"Sazba", rate},
                   {u"Jizdne", fare},
                   {u"Stravne", meal},
                   {u"Ostatni", other},
                   {u"CelkemKC", 12345.0}});

        f.rules.VypocitejNahrady(asked(recomputeRate, recomputeFare));

        COMPARE_EXACTLY(f.Tab.field(u"Sazba").asFloat(), expectedRate);
        COMPARE_EXACTLY(f.Tab.field(u"Jizdne").asFloat(), expectedFare);
        COMPARE_EXACTLY(f.Tab.field(u"CelkemKC").asFloat(), expectedTotal);
        // Stravne and Ostatni are inputs and come back exactly as set.
        QCOMPARE(f.Tab.field(u"Stravne").value(), meal);
        QCOMPARE(f.Tab.field(u"Ostatni").value(), other);
        QCOMPARE(f.messages(), messages);
    }

    void fareIsNotRounded()
    {
        Fixture f;
        f.addCar(u"1A2 3456"_s, 7.5, u"Natural 95"_s, u"Osobní"_s);
        f.newTrip(u"1A2 3456"_s, QDate(2000, 6, 1));
        f.setTrip({{u"UjetoKm", 120.0}});
        f.rules.VypocitejNahrady(Recompute::RateAndFare);
        // Both values are exact: no rounding to hundredths is applied anywhere.
        QCOMPARE(f.Tab.field(u"Sazba").asFloat(), 6.0675);
        QCOMPARE(f.Tab.field(u"Jizdne").asFloat(), 728.1);
        // The stored fare equals km times the stored rate bit for bit.
        COMPARE_EXACTLY(f.Tab.field(u"Jizdne").asFloat(), 120 * f.Tab.field(u"Sazba").asFloat());
    }

    void browsedTripIsLeftAlone_data()
    {
        QTest::addColumn<bool>("recomputeRate");
        QTest::addColumn<bool>("recomputeFare");
        QTest::newRow("both") << true << true;
        QTest::newRow("fare") << false << true;
        QTest::newRow("neither") << false << false;
    }

    void browsedTripIsLeftAlone()
    {
        QFETCH(bool, recomputeRate);
        QFETCH(bool, recomputeFare);
        Fixture f;
        // The unknown vehicle would produce a message if a rate were attempted.
        f.newTrip(u"9Z9"_s, QDate(2000, 6, 1));
        f.setTrip({{u"UjetoKm", 100.0}, {u"Sazba", 3.0}, {u"Jizdne", 1.0}, {u"Stravne", 60.0}});
        // After post() the trip is only browsed; VypocitejNahrady then writes nothing and does not
        // start editing.
        f.Tab.post();

        f.rules.VypocitejNahrady(asked(recomputeRate, recomputeFare));

        QCOMPARE(f.Tab.state(), DataSet::State::Browse);
        QCOMPARE(f.Tab.field(u"Sazba").asFloat(), 3.0);
        QCOMPARE(f.Tab.field(u"Jizdne").asFloat(), 1.0);
        // The total is not filled in either, even though the allowance is set.
        QVERIFY(f.Tab.field(u"CelkemKC").isNull());
        QCOMPARE(f.messages(), QStringList());
    }

    // ---- company-vehicle rule ------------------------------------------------------------

    void companyVehicleRule_data()
    {
        QTest::addColumn<QString>("ownership");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("vehicle");
        QTest::addColumn<bool>("holds");

        const QString company = u"Firemní"_s;
        // The rule holds only for a Firemní car with CanIfFiremni off and an SPZ that matches
        // exactly, case included.
        QTest::newRow("company vehicle") << company << false << u"1A2 3456"_s << true;
        QTest::newRow("allowed by CanIfFiremni") << company << true << u"1A2 3456"_s << false;
        QTest::newRow("private vehicle") << u"Soukromé"_s << false << u"1A2 3456"_s << false;
        // Unlike the rate lookup, a match in other letters or by prefix does not count here.
        QTest::newRow("SPZ in other letters") << company << false << u"1a2 3456"_s << false;
        QTest::newRow("SPZ prefix only") << company << false << u"1A2"_s << false;
        QTest::newRow("vehicle not in the table") << company << false << u"9Z9"_s << false;
    }

    void companyVehicleRule()
    {
        QFETCH(QString, ownership);
        QFETCH(bool, allowed);
        QFETCH(QString, vehicle);
        QFETCH(bool, holds);
        Fixture f;
        f.options.CanIfFiremni = allowed;
        // A first company car matches "1A2" by none of the tested rules, so a lookup that took the
        // wrong row would give a different result.
        f.addCar(u"5B6 7890"_s, 9.0, u"Nafta"_s, u"Osobní"_s, u"Firemní"_s);
        f.addCar(u"1A2 3456"_s, 7.5, u"Natural 95"_s, u"Osobní"_s, ownership);

        QCOMPARE(f.rules.companyVehicleRuleHolds(vehicle), holds);
        f.controls.enabled = holds; // the opposite of what the rule should switch to
        // applyCompanyVehicleRule returns the same answer and switches the controls once,
        // disabling them when the rule holds.
        QCOMPARE(f.rules.applyCompanyVehicleRule(vehicle), holds);
        QCOMPARE(f.controls.enabled, !holds);
        QCOMPARE(f.controls.switched, 1);
    }

    void companyVehicleAmounts_data()
    {
        QTest::addColumn<bool>("allowed");
        QTest::newRow("cleared") << false;
        QTest::newRow("computed with CanIfFiremni") << true;
    }

    void companyVehicleAmounts()
    {
        QFETCH(bool, allowed);
        Fixture f;
        f.options.CanIfFiremni = allowed;
        f.addCar(u"1A2 3456"_s, 7.5, u"Natural 95"_s, u"Osobní"_s, u"Firemní"_s);
        f.newTrip(u"1A2 3456"_s, QDate(2000, 6, 1));
        f.setTrip({{u"UjetoKm", 120.0}, {u"Stravne", 60.0}, {u"Ostatni", 15.0}});

        // The rule is applied before computing; when it holds without CanIfFiremni,
        // VypocitejNahrady leaves all five amounts null.
        f.rules.applyCompanyVehicleRule(u"1A2 3456"_s);
        f.rules.VypocitejNahrady(Recompute::RateAndFare);

        const QStringList amounts{u"Sazba"_s, u"Jizdne"_s, u"CelkemKC"_s, u"Ostatni"_s,
                                  u"Stravne"_s};
        for (const QString& name : amounts)
            QCOMPARE(f.Tab.field(name).isNull(), !allowed);
        if (allowed) {
            // With CanIfFiremni the amounts are computed as usual: 120 × 6.0675 = 728.1, and 60 +
            // 728.1 + 15 = 803.1.
            QCOMPARE(f.Tab.field(u"Jizdne").asFloat(), 728.1);
            QCOMPARE(f.Tab.field(u"CelkemKC").asFloat(), 803.1);
        }
    }

    void companyVehicleRuleIsRememberedByTheRules()
    {
        // Without any form attached the rules still know whether the rule held last time.
        Fixture f;
        // No amount controls are attached, so only the rules' own memory of the last result
        // remains.
        f.rules.setAmountControls(nullptr);
        f.addCar(u"1A2 3456"_s, 7.5, u"Natural 95"_s, u"Osobní"_s, u"Firemní"_s);
        f.addCar(u"5B6 7890"_s, 9.0, u"Natural 95"_s, u"Osobní"_s);
        f.newTrip(u"1A2 3456"_s, QDate(2000, 6, 1));
        f.setTrip({{u"UjetoKm", 120.0}, {u"Ostatni", 15.0}});

        // Before any apply the rule is reported as not held.
        QVERIFY(!f.rules.companyVehicleRuleHeld());
        QVERIFY(f.rules.applyCompanyVehicleRule(u"1A2 3456"_s));
        QVERIFY(f.rules.companyVehicleRuleHeld());
        f.rules.VypocitejNahrady(Recompute::RateAndFare);
        // While the rule holds, computing clears the total and other instead of filling them.
        QVERIFY(f.Tab.field(u"CelkemKC").isNull());
        QVERIFY(f.Tab.field(u"Ostatni").isNull());

        // Switching the trip to the private car and applying the rule again lifts it.
        f.Tab.field(u"Vozidlo").setAsString(u"5B6 7890"_s);
        QVERIFY(!f.rules.applyCompanyVehicleRule(u"5B6 7890"_s));
        QVERIFY(!f.rules.companyVehicleRuleHeld());
        f.rules.VypocitejNahrady(Recompute::RateAndFare);
        QVERIFY(f.Tab.field(u"Jizdne").asFloat() > 0.0);
        // The total equals the fare because Ostatni was cleared while the rule held and Stravne
        // was never set.
        QCOMPARE(f.Tab.field(u"CelkemKC").asFloat(), f.Tab.field(u"Jizdne").asFloat());
    }

    void clearAmountsEditsABrowsedTrip()
    {
        Fixture f;
        f.newTrip(u"1A2 3456"_s, QDate(2000, 6, 1));
        f.setTrip({{u"Sazba", 6.0},
                   {u"Jizdne", 600.0},
                   {u"Stravne", 60.0},
                   {u"Ostatni", 15.0},
                   {u"CelkemKC", 675.0},
                   {u"UjetoKm", 100.0}});
        f.Tab.post();

        // clearAmounts starts editing a browsed trip, nulls the five amount fields and keeps the
        // distance.
        f.rules.clearAmounts();

        QCOMPARE(f.Tab.state(), DataSet::State::Edit);
        for (const auto name : {u"Sazba", u"Jizdne", u"CelkemKC", u"Ostatni", u"Stravne"})
            QVERIFY2(f.Tab.field(name).isNull(), qPrintable(QString::fromUtf16(name)));
        QCOMPARE(f.Tab.field(u"UjetoKm").asFloat(), 100.0);
    }

    // ---- calculator ----------------------------------------------------------------------

    void calculatorArithmetic_data()
    {
        QTest::addColumn<double>("consumption");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("basic");
        QTest::addColumn<double>("rate");
        // 0.08 × 25.00 = 2.0, and 2.0 + 4.20 = 6.2.
        QTest::newRow("8.0 l at 25.00 plus 4.20") << 8.0 << 25.00 << 4.20 << 6.2;
        // rate() adds the basic rate as given, so a basic rate already raised to 4.83 gets no
        // further surcharge: 1.8675 + 4.83 = 6.6975.
        QTest::newRow("no surcharge on a raised basic rate") << 7.5 << 24.90 << 4.83 << 6.6975;
        // All zeros give 0 without any error.
        QTest::newRow("nothing") << 0.0 << 0.0 << 0.0 << 0.0;
    }

    void calculatorArithmetic()
    {
        QFETCH(double, consumption);
        QFETCH(double, price);
        QFETCH(double, basic);
        QFETCH(double, rate);
        QCOMPARE((CalculatorInputs{consumption, price, basic}.rate()), rate);
    }

    // The rows bound what is accepted: 0.001 up to 15.0 inclusive; 15.001, just over 15, zero and
    // negatives are rejected.
    void calculatorTakeOver_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("15.000") << 15.0 << true;
        QTest::newRow("15.001") << 15.001 << false;
        QTest::newRow("just over 15") << 15.000000001 << false;
        QTest::newRow("0") << 0.0 << false;
        QTest::newRow("negative") << -1.0 << false;
        QTest::newRow("0.001") << 0.001 << true;
        QTest::newRow("6.0675 unrounded") << 6.0675 << true;
    }

    void calculatorTakeOver()
    {
        QFETCH(double, rate);
        QFETCH(bool, accepted);
        Fixture f;
        f.newTrip(u"1A2 3456"_s, QDate(2000, 6, 1));
        f.setTrip({{u"Sazba", 3.0}});
        f.Tab.post(); // the trip is only browsed: taking over edits it

        QCOMPARE(f.rules.takeOverCalculatorRate(rate), accepted);

        // An accepted rate starts editing and stores the unrounded value with no prompt; a
        // rejected one leaves the trip browsed with Sazba 3.0 and shows one plain message.
        if (accepted) {
            QCOMPARE(f.Tab.state(), DataSet::State::Edit);
            COMPARE_EXACTLY(f.Tab.field(u"Sazba").asFloat(), rate);
            QCOMPARE(f.prompts.shown().size(), 0);
        } else {
            QCOMPARE(f.Tab.state(), DataSet::State::Browse);
            QCOMPARE(f.Tab.field(u"Sazba").asFloat(), 3.0);
            QCOMPARE(f.prompts.texts(ScriptedPrompts::Kind::PlainMessage),
                     QStringList{implausible});
            QCOMPARE(f.prompts.shown().size(), 1);
        }
        QCOMPARE(f.Tab.field(u"Jizdne").isNull(), true); // the fare waits for the form
    }

    void noEditorsDoNothing()
    {
        // The application's stand-in until the editors exist: the rule reports and goes on.
        Fixture f;
        // NoReferenceEditors replaces the fixture's recording editors, so no editor list is
        // checked here.
        NoReferenceEditors none;
        Compensation rules(CompensationTables{f.Tab, f.Cars, f.Ceny, f.Zakladni, f.StravneTAB},
                           f.prompts, f.options, none);
        f.addCar(u"1A2 3456"_s, 0.0, u"Natural 95"_s, u"Osobní"_s);
        f.newTrip(u"1A2 3456"_s, QDate(2000, 6, 1));
        // Zero consumption still fails with 0.0 and the usual message.
        QCOMPARE(rules.VypocitejNahraduNa1km(), 0.0);
        QCOMPARE(f.messages(), QStringList{ratePrefix + u"Chybí spotřeba vozidla."_s});
    }

private:
    // Shared body of ratePerKmFailure and its silenced variant; QFETCH reads the current row of
    // whichever test calls it.
    void checkFailure(bool silenced)
    {
        QFETCH(QString, vehicle);
        QFETCH(QVariant, consumption);
        QFETCH(QString, fuel);
        QFETCH(QString, category);
        QFETCH(QDate, date);
        QFETCH(QString, reason);
        QFETCH(QStringList, editors);

        Fixture f;
        f.options.NahradaNoWarning = silenced;
        f.addCar(u"1A2 3456"_s, consumption, fuel, category);
        f.newTrip(vehicle, date);
        // Sentinel values 1, 2 and 3 show that a failed computation never overwrites the
        // calculator inputs.
        f.rules.calculatorInputs() = {1.0, 2.0, 3.0};

        QCOMPARE(f.rules.VypocitejNahraduNa1km(), 0.0);
        QCOMPARE(f.messages(), silenced ? QStringList() : QStringList{ratePrefix + reason});
        QCOMPARE(f.editors.opened, editors);
        // A failed computation leaves the calculator with the previous values.
        QCOMPARE(f.rules.calculatorInputs().consumption, 1.0);
        QCOMPARE(f.rules.calculatorInputs().price, 2.0);
        QCOMPARE(f.rules.calculatorInputs().basicRate, 3.0);
        // A failure writes no rate to the trip either.
        QVERIFY(f.Tab.field(u"Sazba").isNull());
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication, not a QApplication, before running the test
// slots.
QTEST_GUILESS_MAIN(TestCompensation)
#include "tst_compensation.moc"
