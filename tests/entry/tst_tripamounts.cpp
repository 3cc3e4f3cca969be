// What the trip form stores: the amounts of a saved trip always add up, whatever the focus did
// before saving, and the odometer readings follow the vehicle's trips.
#include "TripFormFixture.h"

#include "entry/TripOdometer.h"
#include "tables/FrequentRoutes.h"
#include "widgets/DBCheckBox.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBEdit.h"
#include "widgets/DBLookupCombo.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "support/OnModal.h"

using namespace Qt::StringLiterals;
using namespace trasovnik;
using tripformtest::Fixture;

namespace {

// The fixture's vehicle: 7.5 l/100 km of Natural 95 at 38 Kč, basic rate 5.60 Kč.
const double rate = 7.5 * 38.0 / 100.0 + 5.6;

// Tab-focuses the box as a user would. Only a QLineEdit, or a subclass of it, has its text
// selected first, so the typed keys replace what it shows; in other widgets the keys land wherever
// focus leaves them.
void typeInto(QWidget* box, const QString& text)
{
    box->setFocus(Qt::TabFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(box))
        edit->selectAll();
    QTest::keyClicks(box, text);
}

// A null field gives no value rather than 0.0, so companyVehicleSaysWhy can tell an empty amount
// from a zero one.
std::optional<double> amount(Field field)
{
    return field.isNull() ? std::nullopt : std::optional(field.asFloat());
}

} // namespace

// Each test function and data row gets a new fixture from init, which cleanup drops. Trips, dialog
// values and scripted answers therefore never carry over between rows.
class TestTripAmounts : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void savedAmountsAddUp_data();
    void savedAmountsAddUp();
    void focusAloneChangesNoTrip_data();
    void focusAloneChangesNoTrip();
    void startReading_data();
    void startReading();
    void startReadingSeesEveryTrip_data();
    void startReadingSeesEveryTrip();
    void startBoxFollowsTheVehicle();
    void readingsThatDisagreeAreQuestioned_data();
    void readingsThatDisagreeAreQuestioned();
    void distanceDialogStartsFromTheTrip();
    void companyVehicleSaysWhy();
    void vehicleListShowsRegistration();
    void entryAddedThroughItsDialogIsChosen_data();
    void entryAddedThroughItsDialogIsChosen();

private:
    void show();
    void newTrip(testsupport::Values values = {});
    QPushButton* saveButton() const { return f->ui<QPushButton>(u"SaveButton"); }

    // Made in init and reset in cleanup, so it is null only between tests.
    std::unique_ptr<Fixture> f;
};

void TestTripAmounts::init()
{
    f = std::make_unique<Fixture>();
}

void TestTripAmounts::cleanup()
{
    f.reset();
}

// Fails the test unless the form becomes the active window, so that focus moves and typed keys
// reach its boxes.
void TestTripAmounts::show()
{
    f->form->show();
    QVERIFY(QTest::qWaitForWindowActive(f->form.get()));
}

// Starts a new trip with the date, route, purpose, vehicle 1A2 3456 and times the amounts depend
// on. Each value passed in is then written over the matching field of that new trip.
void TestTripAmounts::newTrip(testsupport::Values values)
{
    f->newTrip({{u"Datum", QDate(2024, 3, 4)},
                {u"Misto", u"Praha - Brno"_s},
                {u"Ucel", u"Porada"_s},
                {u"Vozidlo", u"1A2 3456"_s},
                {u"Odjezd", QTime(8, 0)},
                {u"Prijezd", QTime(17, 30)}});
    for (const auto& [name, value] : values)
        f->trip(name).setValue(value);
}

void TestTripAmounts::savedAmountsAddUp_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<double>("fare");
    QTest::addColumn<double>("meal");
    QTest::addColumn<double>("other");
    QTest::newRow("distance typed, saved at once") << u"typed"_s << 120 * rate << 0.0 << 0.0;
    QTest::newRow("frequent route, saved at once") << u"route"_s << 205 * rate << 0.0 << 0.0;
    QTest::newRow("meal allowance ticked after the amounts")
        << u"meal"_s << 120 * rate << 140.0 << 0.0;
    QTest::newRow("other expenses typed, saved at once") << u"other"_s << 120 * rate << 0.0 << 35.5;
    QTest::newRow("fare typed by hand") << u"fare"_s << 500.0 << 0.0 << 0.0;
    QTest::newRow("rate typed by hand") << u"rate"_s << 120 * 9.0 << 0.0 << 0.0;
    QTest::newRow("distance from the odometer") << u"odometer"_s << 150 * rate << 0.0 << 0.0;
    QTest::newRow("saved and the next one made") << u"next"_s << 120 * rate << 0.0 << 0.0;
    QTest::newRow("left by moving to another trip") << u"move"_s << 120 * rate << 0.0 << 0.0;
}

// Every way a trip is saved from the form stores a total that is its fare, meal allowance
// and other expenses, with the fare computed from the distance it is saved with.
void TestTripAmounts::savedAmountsAddUp()
{
    QFETCH(QString, path);
    QFETCH(double, fare);
    QFETCH(double, meal);
    QFETCH(double, other);
    // The "move" path saves by moving to the next trip instead of pressing Save. The first of two
    // saved trips is given the purpose and vehicle its fare needs, then opened in Correct mode.
    if (path == u"move") {
        f->addTrip({{u"Datum", QDate(2024, 3, 1)}, {u"Misto", u"Beroun"_s}});
        f->addTrip({{u"Datum", QDate(2024, 3, 2)}, {u"Misto", u"Brno"_s}});
        f->data.Tab.first();
        f->form->setMode(TripFormMode::Correct);
        f->data.Tab.edit();
        testsupport::setValues(f->data.Tab, {{u"Ucel", u"Porada"_s}, {u"Vozidlo", u"1A2 3456"_s}});
        f->data.Tab.post();
    } else {
        newTrip();
    }
    // With CheckBox5 ticked, Save keeps the form open on a new trip, which the "next" branch below
    // checks.
    if (path == u"next")
        f->ui<QCheckBox>(u"CheckBox5")->setChecked(true);
    show();

    if (path == u"route") {
        // The frequent route goes straight into the trip record, not through typing in the route
        // box.
        writeRouteIntoTrip(f->data.Tab, {u"Praha - Brno"_s, 205});
    } else if (path == u"odometer") {
        // Readings of 1000 and 1150 give the 150 km of that row.
        typeInto(f->ui<QLineEdit>(u"TachBegin"), u"1000"_s);
        typeInto(f->ui<DBEdit>(u"TachEnd"), u"1150"_s);
    } else {
        typeInto(f->ui<DBEdit>(u"dbUjeto"), u"120"_s);
    }
    if (path == u"meal") {
        // The fare is checked before the meal allowance is ticked. The saved total must then still
        // include the 140 added afterwards.
        f->ui<DBEdit>(u"DBEdit2")->setFocus(Qt::TabFocusReason); // the amounts are computed
        QCOMPARE(f->trip(u"Jizdne").asFloat(), 120 * rate);
        f->ui<DBCheckBox>(u"DBCheckBox1")->setFocus();
        f->ui<DBCheckBox>(u"DBCheckBox1")->click();
        QCOMPARE(f->trip(u"Stravne").asFloat(), 140.0);
    } else if (path == u"other") {
        // A decimal comma is typed; the stored value must be 35.5.
        typeInto(f->ui<DBEdit>(u"DBEdit2"), u"35,5"_s);
    } else if (path == u"fare") {
        // Focus passes through the rate box before the fare is typed over. The typed 500 must
        // survive both that visit and saving.
        f->ui<DBEdit>(u"Nahr1km")->setFocus(Qt::TabFocusReason);
        typeInto(f->ui<DBEdit>(u"DBEdit1"), u"500"_s);
    } else if (path == u"rate") {
        typeInto(f->ui<DBEdit>(u"Nahr1km"), u"9"_s);
    }

    Field total = f->trip(u"CelkemKC");
    if (path == u"move") {
        // Moving on to record 2 must save the first trip's amounts. The cursor then goes back to
        // that trip for the checks.
        f->ui<QToolButton>(u"NextButton")->click();
        QCOMPARE(f->data.Tab.recNo(), 2);
        f->data.Tab.first();
    } else {
        saveButton()->click();
        QCOMPARE(f->messages(), QStringList());
        // After saving, "next" expects the form still shown and a new trip being inserted without
        // amounts. Close then hides the form.
        if (path == u"next") {
            QVERIFY(f->form->isVisible());
            QCOMPARE(f->data.Tab.state(), DataSet::State::Insert);
            QVERIFY(f->trip(u"CelkemKC").isNull()); // the next one starts without amounts
            f->ui<QPushButton>(u"CloseButton")->click();
        }
        QVERIFY(!f->form->isVisible());
        f->data.Tab.first();
    }
    // Each path must end with the table in Browse and a total equal to the three amounts. For
    // example, the meal row gives 1014 + 140 + 0 = 1154.
    QCOMPARE(f->data.Tab.state(), DataSet::State::Browse);
    QCOMPARE(f->trip(u"Jizdne").asFloat(), fare);
    QCOMPARE(f->trip(u"Stravne").asFloat(), meal);
    QCOMPARE(f->trip(u"Ostatni").asFloat(), other);
    // Read again now that the saved trip is current.
    total = f->trip(u"CelkemKC");
    QVERIFY(!total.isNull());
    QCOMPARE(total.asFloat(), meal + fare + other);
}

// Runs the walk with and without an earlier trip of the same vehicle.
void TestTripAmounts::focusAloneChangesNoTrip_data()
{
    QTest::addColumn<bool>("startKnown");
    QTest::newRow("start reading from the previous trip") << true;
    QTest::newRow("no start reading") << false;
}

// A saved trip walked through from the first box to the last and back, without a key typed,
// is the same trip: no box turning from its shown text to its edit text counts as typing.
void TestTripAmounts::focusAloneChangesNoTrip()
{
    QFETCH(bool, startKnown);
    // A previous reading that disagrees with this trip's: not the user's change, so not asked.
    if (startKnown)
        f->addTrip(
            {{u"Datum", QDate(2024, 3, 1)}, {u"Vozidlo", u"1A2 3456"_s}, {u"Tachometr", 15400.0}});
    // The trip's own figures agree with each other: 95 km at the hand-typed 7 Kč gives a fare of
    // 665, and 665 + 155 = 820. The tables would give 8.45 Kč, so any box that recomputed on focus
    // would change the fare.
    f->addTrip({{u"Datum", QDate(2024, 3, 4)},
                {u"Misto", u"Praha - Brno"_s},
                {u"Ucel", u"Porada"_s},
                {u"Vozidlo", u"1A2 3456"_s},
                {u"UjetoKm", 95.0},
                {u"Tachometr", 15534.0},
                {u"Sazba", 7.0}, // typed by hand once; the tables give another rate
                {u"Jizdne", 665.0},
                {u"Stravne", 155.0},
                {u"StravneActive", true},
                {u"CelkemKC", 820.0}});
    f->data.Tab.last();
    // A snapshot of every field value, compared with the values after saving.
    QVariantList before;
    for (int field = 0; field < f->data.Tab.fieldCount(); ++field)
        before << f->data.Tab.value(field);
    f->form->setMode(TripFormMode::Correct);
    show();
    // Two rounds tab-focus each visible, enabled, tab-focusable widget in findChildren order.
    // Every box is thus entered and left, and the second round enters boxes the first round has
    // already left.
    for (int round = 0; round < 2; ++round) {
        for (QWidget* box : f->form->findChildren<QWidget*>()) {
            if (box->isVisible() && box->isEnabled() && (box->focusPolicy() & Qt::TabFocus))
                box->setFocus(Qt::TabFocusReason);
        }
    }
    // The end box shows its reading with a decimal comma. Without the earlier trip, the start box
    // shows 15534 − 95 = 15439.
    QCOMPARE(f->ui<DBEdit>(u"TachEnd")->text(), u"15534,0"_s);
    // Without a previous trip the start is what the trip's own figures give.
    QCOMPARE(f->ui<QLineEdit>(u"TachBegin")->text(), startKnown ? u"15400,0"_s : u"15439,0"_s);
    // Focus alone must leave the record unmodified. Save must then ask nothing, even though 15400
    // to 15534 is 134 km against the stored 95.
    QVERIFY(!f->data.Tab.isModified());
    saveButton()->click();
    QCOMPARE(f->prompts.texts(), QStringList());
    QVariantList after;
    for (int field = 0; field < f->data.Tab.fieldCount(); ++field)
        after << f->data.Tab.value(field);
    QCOMPARE(after, before);
}

void TestTripAmounts::startReading_data()
{
    // The logbook: the fixture's vehicle 1A2 3456 on 1 and 10 March (readings 1 000 and
    // 1 200), another vehicle on 5 March (9 000).
    QTest::addColumn<QString>("vehicle");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("saved"); // a saved trip (the one of 10 March) or a new one
    QTest::addColumn<double>("carReading");
    QTest::addColumn<double>("expected"); // 0: none
    // A new trip takes its vehicle's reading from the last trip dated before it, and a trip on the
    // same day counts as earlier. A saved trip being edited takes the trip before it, never its
    // own 1200.
    QTest::newRow("new trip after both")
        << u"1A2 3456"_s << QDate(2024, 3, 20) << false << 0.0 << 1200.0;
    QTest::newRow("new trip between")
        << u"1A2 3456"_s << QDate(2024, 3, 6) << false << 0.0 << 1000.0;
    QTest::newRow("new trip on the same day comes after")
        << u"1A2 3456"_s << QDate(2024, 3, 10) << false << 0.0 << 1200.0;
    QTest::newRow("saved trip: the one before it")
        << u"1A2 3456"_s << QDate(2024, 3, 10) << true << 0.0 << 1000.0;
    // A saved trip whose date is being changed: the trips before its new date, never itself.
    QTest::newRow("saved trip given a later date")
        << u"1A2 3456"_s << QDate(2024, 3, 20) << true << 0.0 << 1000.0;
    QTest::newRow("saved trip given an earlier date")
        << u"1A2 3456"_s << QDate(2024, 3, 3) << true << 0.0 << 1000.0;
    // When no trip of the vehicle comes earlier, the reading held in Cars is used, here 800. The
    // next row has no reading there, so the result is none, shown as 0.
    QTest::newRow("saved trip given a date before every trip")
        << u"1A2 3456"_s << QDate(2024, 2, 1) << true << 800.0 << 800.0;
    QTest::newRow("before every trip: the vehicle's reading")
        << u"1A2 3456"_s << QDate(2024, 2, 1) << false << 800.0 << 800.0;
    QTest::newRow("before every trip, no reading")
        << u"1A2 3456"_s << QDate(2024, 2, 1) << false << 0.0 << 0.0;
    // A vehicle's own trips count, not the latest trip of any vehicle: 9Z9 9999 gets 9000. With no
    // vehicle there is no reading.
    QTest::newRow("another vehicle")
        << u"9Z9 9999"_s << QDate(2024, 3, 20) << false << 0.0 << 9000.0;
    QTest::newRow("no vehicle") << QString() << QDate(2024, 3, 20) << false << 0.0 << 0.0;
}

void TestTripAmounts::startReading()
{
    QFETCH(QString, vehicle);
    QFETCH(QDate, date);
    QFETCH(bool, saved);
    QFETCH(double, carReading);
    QFETCH(double, expected);
    {
        // Setup runs in a BulkPosts scope over both tables. The scope ends at the closing brace,
        // before the trip under test is opened.
        const testsupport::BulkPosts bulk{&f->data.Tab, &f->data.Cars};
        f->data.Cars.first();
        f->data.Cars.edit();
        // A carReading of 0 clears the vehicle's reading to null.
        f->data.Cars.field(u"Tachometr")
            .setValue(carReading > 0 ? QVariant(carReading) : QVariant());
        f->data.Cars.post();
        f->addTrip(
            {{u"Datum", QDate(2024, 3, 1)}, {u"Vozidlo", u"1A2 3456"_s}, {u"Tachometr", 1000.0}});
        f->addTrip(
            {{u"Datum", QDate(2024, 3, 5)}, {u"Vozidlo", u"9Z9 9999"_s}, {u"Tachometr", 9000.0}});
        f->addTrip({{u"Datum", QDate(2024, 3, 10)},
                    {u"Vozidlo", u"1A2 3456"_s},
                    {u"Tachometr", 1200.0},
                    {u"UjetoKm", 200.0}});
    }
    // The 10 March trip is put into edit mode with its new date left unposted, so tripStartReading
    // has to go by the date being edited.
    if (saved) {
        f->data.Tab.last(); // 10 March
        f->data.Tab.edit();
        f->data.Tab.field(u"Datum").setAsDate(date);
    } else {
        f->newTrip({{u"Datum", date}, {u"Vozidlo", vehicle}});
    }
    // Kept so the test can check that tripStartReading leaves Tab's cursor where it was.
    const int before = f->data.Tab.recNo();
    const auto start = tripStartReading(f->data.Tab, f->data.Cars);
    QCOMPARE(start.value_or(0.0), expected);
    QCOMPARE(f->data.Tab.recNo(), before); // read beside the cursor
}

void TestTripAmounts::startReadingSeesEveryTrip_data()
{
    // The logbook: 1A2 3456 on 1 March (1 000) and 10 March to "A-Praha" (1 300 after 200 km),
    // 9Z9 9999 on 5 March (9 000) and 10 March to "B-Brno" (9 500), which comes after the
    // trip to "A-Praha" in the logbook's order. Cars holds 800 for 1A2 3456.
    QTest::addColumn<QString>("tripFilter");
    QTest::addColumn<QString>("carsFilter");
    QTest::addColumn<bool>("saved");     // the trip to "A-Praha", or a new one of 1A2 3456
    QTest::addColumn<QDate>("date");     // of a new trip
    QTest::addColumn<QString>("moveTo"); // another vehicle for the saved trip
    QTest::addColumn<double>("expected");
    const QDate none;
    // The filter hides the 1 March trip, yet the saved A-Praha trip still gets its 1000: filters
    // must not narrow the search.
    QTest::newRow("filter hides the trip before a saved one")
        << u"Datum>=5.3.2024"_s << QString() << true << none << QString() << 1000.0;
    // The filter hides every trip of 1A2 3456, yet a new trip on 20 March still gets 1300.
    QTest::newRow("filter hides every trip of the vehicle")
        << u"Vozidlo='9Z9*'"_s << QString() << false << QDate(2024, 3, 20) << QString() << 1300.0;
    // The Cars filter hides 1A2 3456, yet a new trip before any trip still gets Cars' 800.
    QTest::newRow("filter on Cars hides the vehicle")
        << QString() << u"SPZ='9Z9*'"_s << false << QDate(2024, 2, 1) << QString() << 800.0;
    // Moved to 9Z9 9999, the saved A-Praha trip takes that vehicle's 9000 from 5 March. The B-Brno
    // trip on the same date comes after it in the logbook and is not counted.
    QTest::newRow("saved trip given another vehicle")
        << QString() << QString() << true << none << u"9Z9 9999"_s << 9000.0;
    QTest::newRow("saved trip given a vehicle the filter hides")
        << u"Vozidlo='1A2*'"_s << QString() << true << none << u"9Z9 9999"_s << 9000.0;
}

void TestTripAmounts::startReadingSeesEveryTrip()
{
    QFETCH(QString, tripFilter);
    QFETCH(QString, carsFilter);
    QFETCH(bool, saved);
    QFETCH(QDate, date);
    QFETCH(QString, moveTo);
    QFETCH(double, expected);
    DataSet& tab = f->data.Tab;
    DataSet& cars = f->data.Cars;
    {
        const testsupport::BulkPosts bulk{&tab, &cars};
        cars.first();
        cars.edit();
        cars.field(u"Tachometr").setAsFloat(800.0);
        cars.post();
        f->addTrip({{u"Datum", QDate(2024, 3, 1)},
                    {u"Misto", u"Kolín"_s},
                    {u"Vozidlo", u"1A2 3456"_s},
                    {u"Tachometr", 1000.0}});
        f->addTrip({{u"Datum", QDate(2024, 3, 5)},
                    {u"Misto", u"Kolín"_s},
                    {u"Vozidlo", u"9Z9 9999"_s},
                    {u"Tachometr", 9000.0}});
        f->addTrip({{u"Datum", QDate(2024, 3, 10)},
                    {u"Misto", u"A-Praha"_s},
                    {u"Vozidlo", u"1A2 3456"_s},
                    {u"Tachometr", 1300.0},
                    {u"UjetoKm", 200.0}});
        f->addTrip({{u"Datum", QDate(2024, 3, 10)},
                    {u"Misto", u"B-Brno"_s},
                    {u"Vozidlo", u"9Z9 9999"_s},
                    {u"Tachometr", 9500.0}});
    }
    // A filter is set and switched on only for a table whose row gives one. The filter text is
    // checked afterwards.
    for (const auto& [table, filter] :
         {std::pair{&tab, tripFilter}, std::pair{&cars, carsFilter}}) {
        if (!filter.isEmpty()) {
            table->setFilter(filter);
            table->setFiltered(true);
        }
    }
    if (saved) {
        QVERIFY(tab.locate(u"Misto"_s, u"A-Praha"_s));
        tab.edit();
        if (!moveTo.isEmpty())
            tab.field(u"Vozidlo").setAsString(moveTo);
    } else {
        f->newTrip({{u"Datum", date}, {u"Vozidlo", u"1A2 3456"_s}});
    }
    // Both cursors are kept so the test can check that tripStartReading moves neither.
    const int tripAt = tab.recNo();
    const int carAt = cars.recNo();

    QCOMPARE(tripStartReading(tab, cars).value_or(0.0), expected);
    QCOMPARE(tab.recNo(), tripAt);
    QCOMPARE(cars.recNo(), carAt);
    QCOMPARE(tab.filter(), tripFilter);
    QCOMPARE(cars.filter(), carsFilter);
    // Drops the unposted edit or insert.
    tab.cancel();
}

// The start box shows the chosen vehicle's last reading, follows another choice of vehicle,
// and keeps what the user typed into it.
void TestTripAmounts::startBoxFollowsTheVehicle()
{
    f->addTrip(
        {{u"Datum", QDate(2024, 3, 1)}, {u"Vozidlo", u"1A2 3456"_s}, {u"Tachometr", 1000.0}});
    f->addTrip(
        {{u"Datum", QDate(2024, 3, 1)}, {u"Vozidlo", u"9Z9 9999"_s}, {u"Tachometr", 9000.0}});
    // The new trip has no vehicle yet, so the start box starts empty.
    f->newTrip({{u"Datum", QDate(2024, 3, 4)}});
    show();
    auto* start = f->ui<QLineEdit>(u"TachBegin");
    QCOMPARE(start->text(), QString());
    f->trip(u"Vozidlo").setAsString(u"1A2 3456"_s);
    QCOMPARE(start->text(), u"1000,0"_s);
    f->trip(u"Vozidlo").setAsString(u"9Z9 9999"_s);
    QCOMPARE(start->text(), u"9000,0"_s);
    // Once the user has typed into the start box, a later change of vehicle leaves it as typed.
    typeInto(start, u"9100"_s);
    f->trip(u"Vozidlo").setAsString(u"1A2 3456"_s);
    QCOMPARE(start->text(), u"9100"_s);
    // The next trip starts afresh, never from what an earlier one left in the box.
    f->ui<QPushButton>(u"CloseButton")->click();
    f->newTrip({{u"Datum", QDate(2024, 3, 5)}, {u"Vozidlo", u"1A2 3456"_s}});
    show();
    QCOMPARE(start->text(), u"1000,0"_s);
}

void TestTripAmounts::readingsThatDisagreeAreQuestioned_data()
{
    QTest::addColumn<QString>("distance");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("answer");
    QTest::newRow("they agree") << u"95"_s << false << false;
    QTest::newRow("they disagree, saved anyway") << u"92"_s << true << true;
    QTest::newRow("they disagree, corrected") << u"92"_s << true << false;
}

void TestTripAmounts::readingsThatDisagreeAreQuestioned()
{
    QFETCH(QString, distance);
    QFETCH(bool, asked);
    QFETCH(bool, answer);
    f->addTrip(
        {{u"Datum", QDate(2024, 3, 1)}, {u"Vozidlo", u"1A2 3456"_s}, {u"Tachometr", 15439.0}});
    newTrip();
    show();
    typeInto(f->ui<DBEdit>(u"TachEnd"), u"15534"_s);
    typeInto(f->ui<DBEdit>(u"dbUjeto"), distance);
    // The answer is queued before Save so that the question can be answered when it is asked.
    if (asked)
        f->prompts.answer(answer);
    saveButton()->click();
    const QStringList questions = f->prompts.texts(ScriptedPrompts::Kind::Question);
    if (!asked) {
        QCOMPARE(questions, QStringList());
    } else {
        // The question quotes both readings and the distance with a no-break space between
        // thousands and a decimal comma.
        QCOMPARE(questions, QStringList{u"Stav tachometru na začátku (15\u00A0439,0) a na konci "
                                        u"(15\u00A0534,0) nesouhlasí s ujetými km (92,0).\n"
                                        u"Chcete jízdu přesto uložit ?"_s});
    }
    // The trip is saved when nothing was asked or the user said yes. A no keeps the form open in
    // Insert with focus on the distance box.
    const bool saved = !asked || answer;
    QCOMPARE(f->form->isVisible(), !saved);
    QCOMPARE(f->data.Tab.state(), saved ? DataSet::State::Browse : DataSet::State::Insert);
    if (!saved)
        QCOMPARE(QApplication::focusWidget(), f->ui<DBEdit>(u"dbUjeto"));
}

// The distance dialog shows this trip's readings, and what it returns agrees with itself:
// a distance typed there moves the end reading, so the trip is saved with what was typed.
void TestTripAmounts::distanceDialogStartsFromTheTrip()
{
    f->addTrip(
        {{u"Datum", QDate(2024, 3, 1)}, {u"Vozidlo", u"1A2 3456"_s}, {u"Tachometr", 15439.0}});
    // An earlier trip left other values in the dialog.
    f->distanceDialog.setValues(100.0, 192.0, 92.0);
    newTrip();
    show();
    // Inside the dialog: the start shows the previous trip's 15439, and the end shows 0 rather
    // than the 192 left by setValues. Then 95 is typed as the distance and Button2 is clicked.
    testsupport::ModalDrive drive([](QWidget* dialog) {
        auto* begin = dialog->findChild<QLineEdit*>(u"TBegin"_s);
        auto* end = dialog->findChild<QLineEdit*>(u"TEnd"_s);
        QCOMPARE(begin->text(), u"15439"_s);
        QCOMPARE(end->text(), u"0"_s);
        auto* celk = dialog->findChild<QLineEdit*>(u"Celk"_s);
        celk->setFocus();
        celk->selectAll();
        QTest::keyClicks(celk, u"95"_s);
        QTest::mouseClick(dialog->findChild<QPushButton*>(u"Button2"_s), Qt::LeftButton);
    });
    // askDistance returns true once the dialog is confirmed. The trip then holds 95 km and an end
    // reading of 15439 + 95 = 15534.
    QVERIFY(f->form->askDistance());
    VERIFY_MODAL_DRIVEN(drive);
    QCOMPARE(f->trip(u"UjetoKm").asFloat(), 95.0);
    QCOMPARE(f->trip(u"Tachometr").asFloat(), 15534.0);
    // Walking on through the readings keeps the distance.
    for (const char16_t* name : {u"TachBegin", u"TachEnd", u"dbUjeto", u"Nahr1km"})
        f->ui<QWidget>(name)->setFocus(Qt::TabFocusReason);
    QCOMPARE(f->trip(u"UjetoKm").asFloat(), 95.0);
    saveButton()->click();
    QCOMPARE(f->prompts.texts(), QStringList());
    // 95 km at 8.45 Kč per km gives a fare of 802.75.
    QCOMPARE(f->trip(u"Jizdne").asFloat(), 95 * rate);
}

// Makes the fixture's first vehicle company-owned. The form shows the note and disables the rate
// box, and the saved trip keeps every amount null rather than zero.
void TestTripAmounts::companyVehicleSaysWhy()
{
    f->data.Cars.first();
    f->data.Cars.edit();
    f->data.Cars.field(u"Vlastnictvi").setAsString(u"Firemní"_s);
    f->data.Cars.post();
    newTrip({{u"UjetoKm", 120.0}});
    show();
    auto* note = f->ui<QLabel>(u"CompanyNote");
    QVERIFY(note->isVisible());
    QVERIFY(note->text().startsWith(u"Firemní vozidlo"_s));
    QVERIFY(!f->ui<DBEdit>(u"Nahr1km")->isEnabled());
    saveButton()->click();
    f->data.Tab.last();
    for (const char16_t* name : {u"Sazba", u"Jizdne", u"Stravne", u"Ostatni", u"CelkemKC"})
        QVERIFY2(!amount(f->trip(name)), qPrintable(QString::fromUtf16(name)));

    // An own vehicle hides the note again.
    f->newTrip({{u"Datum", QDate(2024, 3, 5)}, {u"Vozidlo", u"9Z9 9999"_s}});
    // The form is shown again for the new trip, which is what hides the note for the other
    // vehicle.
    show();
    QVERIFY(!note->isVisible());
}

// The list shows the registration and the vehicle's name joined by an en dash. Its key is the
// registration alone.
void TestTripAmounts::vehicleListShowsRegistration()
{
    newTrip();
    show();
    auto* vehicles = f->ui<DBLookupCombo>(u"rxVozidla");
    QCOMPARE(vehicles->currentText(), u"1A2 3456 \u2013 Škoda Octavia"_s);
    QCOMPARE(vehicles->currentKey(), u"1A2 3456"_s);
}

void TestTripAmounts::entryAddedThroughItsDialogIsChosen_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("added"); // what the dialog adds
    QTest::addColumn<QString>("chosen");    // empty: the trip keeps its value
    QTest::newRow("a new driver") << u"Button2"_s << u"Ridic"_s << QStringList{u"Eva Malá"_s}
                                  << u"Eva Malá"_s;
    QTest::newRow("a new vehicle")
        << u"Button1"_s << u"Vozidlo"_s << QStringList{u"5C6 7890"_s} << u"5C6 7890"_s;
    QTest::newRow("a new purpose")
        << u"Button7"_s << u"Ucel"_s << QStringList{u"Servis"_s} << u"Servis"_s;
    // With two new entries there is no single choice, so the trip keeps the value it had.
    QTest::newRow("two new drivers: no guess")
        << u"Button2"_s << u"Ridic"_s << QStringList{u"Eva Malá"_s, u"Ota Velký"_s} << QString();
    QTest::newRow("nothing new") << u"Button2"_s << u"Ridic"_s << QStringList() << QString();
}

// What the user has just added through a "..." dialog is what they meant to choose.
void TestTripAmounts::entryAddedThroughItsDialogIsChosen()
{
    QFETCH(QString, button);
    QFETCH(QString, field);
    QFETCH(QStringList, added);
    QFETCH(QString, chosen);
    // Adds each added value as a new row of the given list, keyed by the named field.
    const auto addTo = [&added](DataSet& list, const char16_t* key) {
        for (const QString& value : std::as_const(added))
            testsupport::addRow(list, {{key, value}});
    };
    // The dialogs are scripted. Drivers and vehicles add rows straight into their tables, and
    // purposes hands back the list it was given plus the added values.
    TripFormDialogs dialogs;
    dialogs.drivers = [&] {
        addTo(f->data.Ridici, u"JmenoPrijmeni");
    };
    dialogs.vehicles = [&] {
        addTo(f->data.Cars, u"SPZ");
    };
    dialogs.purposes = [&](const QStringList& list, TripFormDialogs::HandBack handBack,
                           TripFormDialogs::Pick) {
        handBack(list + added);
    };
    f->form->setDialogs(dialogs);
    newTrip({{u"Ridic", u"Jan Novák"_s}});
    // The value before the click: Jan Novák for the driver, 1A2 3456 for the vehicle, and Porada
    // for the purpose.
    const QString before = f->data.Tab.field(field).asString();
    show();
    f->ui<QPushButton>(button)->click();
    QCOMPARE(f->data.Tab.field(field).asString(), chosen.isEmpty() ? before : chosen);
}

QTEST_MAIN(TestTripAmounts)
#include "tst_tripamounts.moc"
