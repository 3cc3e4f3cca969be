/*
 * Drives the trip entry form the way a user would: it types into the focused control, presses
 * Enter, Escape and Alt letters, and clicks buttons. Afterwards it checks the trip's fields, the
 * messages shown, the focus and the host's counters. Each test gets a fresh `Fixture` from `init`
 * and loses it in `cleanup`. The fixture holds the form, the `Tab`, `Cars` and `Used` tables, the
 * registry, the scripted prompts and the date picker. A modal dialog is answered by a `ModalDrive`
 * callback, which must be created before the key press or click that opens the dialog. The
 * fixture's "today" is 4 March 2024, which is where the empty-date cases start.
 */
#include "TripFormFixture.h"

#include "calc/TVypNahr.h"
#include "widgets/DBCheckBox.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBEdit.h"
#include "widgets/DBLookupCombo.h"
#include "widgets/DBMemo.h"
#include "widgets/SpinButtons.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "support/Mnemonics.h"
#include "support/OnModal.h"
#include "widgets/EnterPressesButton.h"

using namespace Qt::StringLiterals;
using namespace trasovnik;
using tripformtest::Fixture;

namespace {

// Returns null when no widget of the application has the focus.
QWidget* focused()
{
    return QApplication::focusWidget();
}

// Keys go where the user's keys go: to the control with the focus.
void typeText(const QString& text)
{
    // Each character becomes a key event, so the control's filters, masks and completion run just
    // as they would for a user. `setText` would skip all of that.
    QTest::keyClicks(focused(), text);
}

void press(Qt::Key key)
{
    QTest::keyClick(focused(), key);
}

// Also accepts a child that forwards focus to the control or sits directly inside it, such as the
// line edit of an editable combo box.
bool focusIn(QWidget* control)
{
    QWidget* now = focused();
    return now == control || (now && now->focusProxy() == control) ||
           (now && now->parentWidget() == control);
}

} // namespace

// Qt runs the slots in the order they are declared, and each `_data` slot feeds the test of the
// same name.
class TestTripForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void captionsFollowTheMode_data();
    void captionsFollowTheMode();
    void showingEditsTheTripAndFillsPurposes();
    void durationFromTimes_data();
    void durationFromTimes();
    void departureAfterArrivalAsks();
    void typedDurationSetsArrival();
    void timeSpins_data();
    void timeSpins();
    void dateSpinAndFilter();
    void distanceSpinNeverNegative();
    void odometerGivesDistance_data();
    void odometerGivesDistance();
    void saveReportsFirstMissingValue_data();
    void saveReportsFirstMissingValue();
    void correctingWithAddNextStopsAfterLastTrip();
    void addingWithAddNextAppendsNextTrip();
    void closeCancelsTheTrip();
    void fullTripTypedFromTheKeyboard();
    void companyVehicle();
    void routeEnter();
    void newRouteThroughDistanceDialog();
    void noAddToUsedKeepsFocus();
    void routeCompletion_data();
    void routeCompletion();
    void lastPurposeAndSingleDriver();
    void checkBoxesFollowRecord();
    void collapseAndExpand();
    void mealAllowanceBox();
    void enterOnEmptyDateOpensPicker();
    void leavingAmountFields_data();
    void leavingAmountFields();
    void rateButton();
    void routeListInCzechOrder();
    void stateLastsBetweenShowings();
    void altShortcutsToggleBoxes_data();
    void altShortcutsToggleBoxes();
    void eachAltLetterDoesOneThing_data();
    void eachAltLetterDoesOneThing();
    void enterOnTheFocusedSaveButtonSaves_data();
    void enterOnTheFocusedSaveButtonSaves();

private:
    // Waits until the window is active, because typed keys go to the focus widget and an inactive
    // window has none.
    void show();

    // Recreated for every test, so no form or table state carries over from one test to the next.
    std::unique_ptr<Fixture> f;
};

void TestTripForm::init()
{
    f = std::make_unique<Fixture>();
}

void TestTripForm::cleanup()
{
    f.reset();
}

void TestTripForm::show()
{
    f->form->show();
    QVERIFY(QTest::qWaitForWindowActive(f->form.get()));
}

void TestTripForm::captionsFollowTheMode_data()
{
    // `mode` is cast directly to `TripFormMode`. The rows are given in the order new, correct,
    // with purchase.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("save");
    QTest::addColumn<QString>("addNext");
    QTest::addColumn<bool>("addNextEnabled");
    QTest::newRow("new") << 0 << u" Přidat položku"_s << u"&Zapsat"_s
                         << u"Po zapsání vytvoř další"_s << true;
    QTest::newRow("correct") << 1 << u" Oprava položky"_s << u"&Opravit"_s
                             << u"Po zapsání oprav další"_s << true;
    QTest::newRow("with purchase") << 2 << u" Přidat jízdu s nákupem PHM"_s << u"&Zapsat"_s
                                   << u"Po zapsání vytvoř další"_s << false;
}

void TestTripForm::captionsFollowTheMode()
{
    QFETCH(int, mode);
    QFETCH(QString, caption);
    QFETCH(QString, save);
    QFETCH(QString, addNext);
    QFETCH(bool, addNextEnabled);
    // Captions change as soon as the mode is set, even before the form is shown.
    f->form->setMode(static_cast<TripFormMode>(mode));
    QCOMPARE(f->form->windowTitle(), caption);
    QCOMPARE(f->ui<QPushButton>(u"SaveButton")->text(), save);
    QCOMPARE(f->ui<QCheckBox>(u"CheckBox5")->text(), addNext);
    QCOMPARE(f->ui<QCheckBox>(u"CheckBox5")->isEnabled(), addNextEnabled);
    QCOMPARE(f->ui<QCheckBox>(u"CheckBox5")->toolTip(),
             u"Je-li aktivní, po stisknutí tlačítka zapsat (opravit) se\nuloží aktuální jízda a "
             u"vytvoří se nová bez uzavření okna."_s);
    // Buttons whose dialogs do not exist yet are shown disabled.
    QVERIFY(!f->ui<QPushButton>(u"Button4")->isEnabled());
    QVERIFY(!f->ui<QPushButton>(u"Button12")->isEnabled());
    // `Button5` opens the rate dialog tested in `rateButton`.
    QVERIFY(f->ui<QPushButton>(u"Button5")->isEnabled());
    QVERIFY(f->ui<QPushButton>(u"Button18")->isEnabled());
}

void TestTripForm::showingEditsTheTripAndFillsPurposes()
{
    // The trip is dated 1 March, yet the label checked below shows 4 March, the fixture's "today",
    // together with its weekday.
    f->addTrip({{u"Datum", QDate(2024, 3, 1)}, {u"Misto", u"Praha - Brno"_s}});
    show();
    // Showing the form puts the current trip into edit state.
    QCOMPARE(f->data.Tab.state(), DataSet::State::Edit);
    QCOMPARE(f->ui<QLabel>(u"Dat")->text(), u"4. 3. 2024 (pondělí)"_s);
    QVERIFY(focusIn(f->ui<DBEdit>(u"DBEdit3")));
    QCOMPARE(f->ui<DBComboBox>(u"dbTrasa")->currentText(), u"Praha - Brno"_s);
    const QStringList expected{u"Dodávka zboží"_s,    u"Nákup materiálu"_s, u"Rozvoz zboží"_s,
                               u"Nabídka služeb"_s,   u"Školení"_s,         u"Porada"_s,
                               u"Obchodní jednání"_s, u"Dovoz zboží"_s};
    // The eight purposes fill the purpose combo in this order.
    QCOMPARE(f->form->purposes(), expected);
    QCOMPARE(f->ui<DBComboBox>(u"DBUcel")->count(), 8);
    QCOMPARE(f->form->routeList(), QStringList{u"Praha - Brno"_s});
    // The list lasts beyond the run.
    QCOMPARE(f->registry->readInt(Registry::Section::Ucely, u"Count"_s, 0), 8);
    QCOMPARE(f->registry->readString(Registry::Section::Ucely, u"Item7"_s, {}), u"Dovoz zboží"_s);
}

void TestTripForm::durationFromTimes_data()
{
    QTest::addColumn<QString>("departure");
    QTest::addColumn<QString>("arrival");
    QTest::addColumn<QString>("duration");
    // From 08:10 to 17:45 is 9 h 35 min. When the arrival is earlier than the departure, including
    // an arrival at 00:00 or one past midnight, the duration is 00:00 and never wraps into the
    // next day.
    QTest::newRow("working day") << u"0810"_s << u"1745"_s << u"09:35"_s;
    QTest::newRow("arrival before departure") << u"1050"_s << u"1020"_s << u"00:00"_s;
    QTest::newRow("over midnight") << u"2200"_s << u"0100"_s << u"00:00"_s;
    QTest::newRow("arrival at midnight") << u"0800"_s << u"0000"_s << u"00:00"_s;
}

void TestTripForm::durationFromTimes()
{
    QFETCH(QString, departure);
    QFETCH(QString, arrival);
    f->newTrip({{u"Datum", QDate(2024, 3, 4)}});
    // Scripted before showing, so any order question raised in the rows where the arrival comes
    // first is answered yes.
    f->prompts.answerWithCheck(true, false); // a question about the order is answered yes
    show();
    f->ui<DBEdit>(u"DBEdit5")->setFocus();
    // Four digits fill the time mask, so `0810` becomes 08:10.
    typeText(departure);
    f->ui<DBEdit>(u"DBEdit6")->setFocus();
    // No arrival yet: the duration waits for it.
    QCOMPARE(f->ui<QLineEdit>(u"Delka")->text(), u"00:00"_s);
    typeText(arrival);
    // `QTEST` compares the value with the row's `duration` column.
    QTEST(f->ui<QLineEdit>(u"Delka")->text(), "duration");
}

void TestTripForm::departureAfterArrivalAsks()
{
    f->newTrip({{u"Datum", QDate(2024, 3, 4)}});
    show();
    f->ui<DBEdit>(u"DBEdit5")->setFocus();
    typeText(u"1050"_s);
    f->ui<DBEdit>(u"DBEdit6")->setFocus();
    typeText(u"1020"_s);
    // "Ne": back to the arrival.
    f->prompts.answerWithCheck(false, false);
    // Leaving the arrival with a time earlier than the departure raises the question.
    press(Qt::Key_Return);
    const QStringList asked = f->prompts.texts(ScriptedPrompts::Kind::QuestionWithCheck);
    QCOMPARE(asked, QStringList{u"Čas odjezdu je větší než čas příjezdu !\nChcete pokračovat ?"_s});
    // Answering no keeps the arrival in focus, with 10:20 still stored.
    QVERIFY(focusIn(f->ui<DBEdit>(u"DBEdit6")));
    QCOMPARE(f->trip(u"Prijezd").asTime(), QTime(10, 20));
    // Ticking the box answers later questions of the run without asking.
    f->prompts.answerWithCheck(true, true);
    f->ui<QLineEdit>(u"Delka")->setFocus();
    // Leaving the arrival again asks a second time. The tick given with this yes then suppresses
    // the third question below, so the count stays at 2.
    QCOMPARE(f->prompts.texts(ScriptedPrompts::Kind::QuestionWithCheck).size(), 2);
    f->ui<DBEdit>(u"DBEdit6")->setFocus();
    f->ui<QLineEdit>(u"Delka")->setFocus();
    QCOMPARE(f->prompts.texts(ScriptedPrompts::Kind::QuestionWithCheck).size(), 2);
    QVERIFY(focusIn(f->ui<QLineEdit>(u"Delka")));
}

void TestTripForm::typedDurationSetsArrival()
{
    // 21:00 plus the typed 03:30 gives an arrival of 00:30. The arrival wraps past midnight,
    // whereas a duration computed from the times does not.
    f->newTrip({{u"Datum", QDate(2024, 3, 4)}, {u"Odjezd", QTime(21, 0)}});
    show();
    f->ui<QLineEdit>(u"Delka")->setFocus();
    // The cursor goes to the start, so the typed digits fill the mask from the left.
    f->ui<QLineEdit>(u"Delka")->setCursorPosition(0);
    typeText(u"0330"_s);
    QCOMPARE(f->trip(u"Prijezd").asTime(), QTime(0, 30));
    // The arrival's own rule did not overwrite the typed duration.
    QCOMPARE(f->ui<QLineEdit>(u"Delka")->text(), u"03:30"_s);
    // A duration that is no time leaves the arrival alone.
    f->ui<QLineEdit>(u"Delka")->setText(u"99:99"_s);
    QCOMPARE(f->trip(u"Prijezd").asTime(), QTime(0, 30));
}

void TestTripForm::timeSpins_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QTime>("start");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QTime>("result");
    // Each step is 30 minutes. Stepping down never goes below 00:00: 00:20 stays 00:20 and 00:30
    // becomes 00:00. Stepping up wraps: 23:45 becomes 00:15. An empty time counts from 00:00, so
    // up gives 00:30.
    QTest::newRow("arrival down at 00:20") << u"Prijezd"_s << QTime(0, 20) << false << QTime(0, 20);
    QTest::newRow("arrival down at 00:30") << u"Prijezd"_s << QTime(0, 30) << false << QTime(0, 0);
    QTest::newRow("departure up at 23:45") << u"Odjezd"_s << QTime(23, 45) << true << QTime(0, 15);
    QTest::newRow("empty departure up") << u"Odjezd"_s << QTime() << true << QTime(0, 30);
}

void TestTripForm::timeSpins()
{
    QFETCH(QString, field);
    QFETCH(QTime, start);
    QFETCH(bool, up);
    f->newTrip({{u"Datum", QDate(2024, 3, 4)}});
    // An invalid start leaves the field empty, as in the last row.
    if (start.isValid())
        f->data.Tab.field(field).setAsTime(start);
    show();
    SpinButtons* spin =
        field == u"Odjezd" ? f->ui<SpinButtons>(u"OdjezdSpin") : f->ui<SpinButtons>(u"PrijezdSpin");
    (up ? spin->upButton() : spin->downButton())->click();
    QTEST(f->data.Tab.field(field).asTime(), "result");
}

void TestTripForm::dateSpinAndFilter()
{
    f->newTrip();
    show();
    // An empty date starts from today.
    f->ui<SpinButtons>(u"DatumSpin")->upButton()->click();
    QCOMPARE(f->trip(u"Datum").asDate(), QDate(2024, 3, 5));
    f->ui<SpinButtons>(u"DatumSpin")->downButton()->click();
    f->ui<SpinButtons>(u"DatumSpin")->downButton()->click();
    QCOMPARE(f->trip(u"Datum").asDate(), QDate(2024, 3, 3));

    // Typed text is stored before the step; Backspace and letters are ignored, ',' is '.'.
    DBEdit* date = f->ui<DBEdit>(u"DBEdit3");
    date->setFocus();
    date->setCursorPosition(0);
    // `x` and the Backspace are dropped and each comma is taken as a dot. The digits 1 5 0 6 24
    // therefore fill the mask as `15.06.24`.
    typeText(u"1x5,0"_s);
    QTest::keyClick(date, Qt::Key_Backspace);
    typeText(u"6,24"_s);
    QCOMPARE(date->displayText(), u"15.06.24"_s);
    // The typed 15 June is stored first, and the step then makes it 16 June.
    f->ui<SpinButtons>(u"DatumSpin")->upButton()->click();
    QCOMPARE(f->trip(u"Datum").asDate(), QDate(2024, 6, 16));
}

void TestTripForm::distanceSpinNeverNegative()
{
    f->newTrip({{u"Datum", QDate(2024, 3, 4)}, {u"UjetoKm", 0.5}});
    show();
    // 0.5 km minus a step of 1 km is clamped to 0, not -0.5.
    f->ui<SpinButtons>(u"UjetoSpin")->downButton()->click();
    QCOMPARE(f->trip(u"UjetoKm").asFloat(), 0.0);
    f->ui<SpinButtons>(u"UjetoSpin")->downButton()->click();
    QCOMPARE(f->trip(u"UjetoKm").asFloat(), 0.0);
    // Up recomputes the amounts: no vehicle, so the rate is 0 after the warning.
    f->ui<SpinButtons>(u"UjetoSpin")->upButton()->click();
    QCOMPARE(f->trip(u"UjetoKm").asFloat(), 1.0);
    QVERIFY(!f->trip(u"Sazba").isNull());
    QCOMPARE(f->trip(u"Jizdne").asFloat(), 0.0);
}

void TestTripForm::odometerGivesDistance_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<double>("distance");
    // 1150.5 − 1000 gives 150.5. An end reading below the start gives 0, not a negative distance.
    // A dot typed in a reading counts as the decimal separator.
    QTest::newRow("forward") << u"1000"_s << u"1150,5"_s << 150.5;
    QTest::newRow("backward") << u"1200"_s << u"1150"_s << 0.0;
    QTest::newRow("decimal point typed as a dot") << u"1000.5"_s << u"1001"_s << 0.5;
}

void TestTripForm::odometerGivesDistance()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    // No end reading yet.
    f->newTrip({{u"Datum", QDate(2024, 3, 4)}, {u"UjetoKm", 77.0}, {u"Tachometr", QVariant()}});
    show();
    f->ui<QLineEdit>(u"TachBegin")->setFocus();
    // The box is cleared first, so the typed reading replaces the old one instead of being
    // appended to it.
    f->ui<QLineEdit>(u"TachBegin")->clear();
    typeText(start);
    f->ui<DBEdit>(u"TachEnd")->setFocus();
    f->ui<DBEdit>(u"TachEnd")->clear();
    // While the end box is empty the distance stays.
    QCOMPARE(f->trip(u"UjetoKm").asFloat(), 77.0);
    typeText(end);
    QTEST(f->trip(u"UjetoKm").asFloat(), "distance");
    // "-" is never typed into a reading.
    typeText(u"-"_s);
    QVERIFY(!f->ui<DBEdit>(u"TachEnd")->text().contains(u'-'));
}

void TestTripForm::saveReportsFirstMissingValue_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("purpose");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // The checks run in the order date, route, purpose, vehicle, and only the first missing value
    // is reported. The first row also lacks a purpose, but the date wins. No row sets a vehicle,
    // so the last row reaches the vehicle check. `focus` names the control that receives the focus
    // after the message.
    QTest::newRow("date") << QDate() << u"Praha"_s << u""_s << u"Datum nebylo zadáno!"_s
                          << u"DBEdit3"_s;
    QTest::newRow("route") << QDate(2024, 3, 4) << u""_s << u"Porada"_s << u"Trasa nebyla zadána!"_s
                           << u"dbTrasa"_s;
    QTest::newRow("purpose before vehicle")
        << QDate(2024, 3, 4) << u"Praha"_s << u""_s << u"Účel nebyl zadán!"_s << u"DBUcel"_s;
    QTest::newRow("vehicle") << QDate(2024, 3, 4) << u"Praha"_s << u"Porada"_s
                             << u"Vozidlo nebylo zadáno!"_s << u"rxVozidla"_s;
}

void TestTripForm::saveReportsFirstMissingValue()
{
    QFETCH(QDate, date);
    QFETCH(QString, route);
    QFETCH(QString, purpose);
    QFETCH(QString, focus);
    f->newTrip();
    if (date.isValid())
        f->trip(u"Datum").setAsDate(date);
    f->trip(u"Misto").setAsString(route);
    f->trip(u"Ucel").setAsString(purpose);
    show();
    // Moving the focus elsewhere first shows that the save itself moves the focus to the missing
    // value.
    f->ui<QLineEdit>(u"Delka")->setFocus();
    f->ui<QPushButton>(u"SaveButton")->click();
    QTEST(f->messages().value(0), "message");
    QCOMPARE(f->messages().size(), 1);
    QVERIFY(focusIn(f->form->findChild<QWidget*>(focus)));
    // Nothing was posted and the form stays.
    QCOMPARE(f->data.Tab.state(), DataSet::State::Insert);
    QCOMPARE(f->data.Tab.recordCount(), 0);
    QVERIFY(f->form->isVisible());
    // The host never heard of a saved trip.
    QVERIFY(!f->host->lastSaved.isValid());
}

void TestTripForm::correctingWithAddNextStopsAfterLastTrip()
{
    // Two trips, dated 1 and 2 March, that pass every check on saving.
    for (int day = 1; day <= 2; ++day)
        f->addTrip({{u"Datum", QDate(2024, 3, day)},
                    {u"Misto", u"Praha"_s},
                    {u"Ucel", u"Porada"_s},
                    {u"Vozidlo", u"1A2 3456"_s}});
    f->data.Tab.first();
    f->form->setMode(TripFormMode::Correct);
    f->ui<QCheckBox>(u"CheckBox5")->setChecked(true);
    show();
    // In correct mode with "add next" ticked, a save moves on to the next trip and keeps the form
    // open.
    f->ui<QPushButton>(u"SaveButton")->click();
    QVERIFY(f->form->isVisible());
    QCOMPARE(f->data.Tab.recNo(), 2);
    // The last trip: the form stays on it ...
    f->ui<QPushButton>(u"SaveButton")->click();
    QVERIFY(f->form->isVisible());
    QCOMPARE(f->data.Tab.recNo(), 2);
    QCOMPARE(f->host->lastSaved, QDate(2024, 3, 2));
    // ... and one more save closes it.
    f->ui<QPushButton>(u"SaveButton")->click();
    QVERIFY(!f->form->isVisible());
    // Closing tells the host to focus its grid, exactly once.
    QCOMPARE(f->host->gridFocused, 1);
    QVERIFY(f->messages().isEmpty());
}

void TestTripForm::addingWithAddNextAppendsNextTrip()
{
    f->newTrip({{u"Datum", QDate(2024, 3, 4)},
                {u"Misto", u"Praha"_s},
                {u"Ucel", u"Porada"_s},
                {u"Vozidlo", u"1A2 3456"_s}});
    f->form->setMode(TripFormMode::Add);
    f->ui<QCheckBox>(u"CheckBox5")->setChecked(true);
    show();
    f->ui<QPushButton>(u"SaveButton")->click();
    QVERIFY(f->form->isVisible());
    // The first trip was posted, and a new record is already in insert state for the next one.
    QCOMPARE(f->data.Tab.recordCount(), 1);
    QCOMPARE(f->data.Tab.state(), DataSet::State::Insert);
    // The next trip gets the proposed date: the day after the one saved.
    QCOMPARE(f->trip(u"Datum").asDate(), QDate(2024, 3, 5));
    QVERIFY(focusIn(f->ui<DBEdit>(u"DBEdit3")));
    // In the mode with a fuel purchase the form closes after one trip whatever the box says.
    f->trip(u"Misto").setAsString(u"Brno"_s);
    f->trip(u"Ucel").setAsString(u"Porada"_s);
    f->trip(u"Vozidlo").setAsString(u"1A2 3456"_s);
    // In this mode "add next" is disabled (see `captionsFollowTheMode`), so the save closes the
    // form.
    f->form->setMode(TripFormMode::AddWithPurchase);
    f->ui<QPushButton>(u"SaveButton")->click();
    QVERIFY(!f->form->isVisible());
    QCOMPARE(f->data.Tab.recordCount(), 2);
}

void TestTripForm::closeCancelsTheTrip()
{
    f->addTrip({{u"Datum", QDate(2024, 3, 1)}, {u"Misto", u"Praha"_s}});
    show();
    f->ui<DBComboBox>(u"dbTrasa")->setFocus();
    f->ui<DBComboBox>(u"dbTrasa")->lineEdit()->selectAll();
    typeText(u"Kolin"_s);
    f->ui<DBComboBox>(u"DBUcel")->setFocus();
    // Leaving the route box writes the edited route into the trip.
    QCOMPARE(f->trip(u"Misto").asString(), u"Kolin"_s);
    // Escape closes the form and cancels the edit, so the trip is back to `Praha` in browse state.
    press(Qt::Key_Escape);
    QVERIFY(!f->form->isVisible());
    QCOMPARE(f->data.Tab.state(), DataSet::State::Browse);
    QCOMPARE(f->trip(u"Misto").asString(), u"Praha"_s);
    QCOMPARE(f->host->gridFocused, 1);

    // A new trip closed unsaved is not kept.
    f->newTrip({{u"Datum", QDate(2024, 3, 2)}});
    show();
    f->ui<QPushButton>(u"CloseButton")->click();
    // Only the first trip remains.
    QCOMPARE(f->data.Tab.recordCount(), 1);
}

void TestTripForm::fullTripTypedFromTheKeyboard()
{
    f->newTrip({{u"StravneActive", true}});
    show();
    QVERIFY(focusIn(f->ui<DBEdit>(u"DBEdit3")));
    // `040324` fills the date mask as 4 March 2024.
    typeText(u"040324"_s);
    press(Qt::Key_Return);
    QVERIFY(focusIn(f->ui<DBEdit>(u"DBEdit5")));
    typeText(u"0800"_s);
    press(Qt::Key_Return);
    typeText(u"1630"_s);
    press(Qt::Key_Return);
    QVERIFY(focusIn(f->ui<QLineEdit>(u"Delka")));
    // From 08:00 to 16:30 is 8 h 30 min.
    QCOMPARE(f->ui<QLineEdit>(u"Delka")->text(), u"08:30"_s);
    press(Qt::Key_Return);
    QVERIFY(focusIn(f->ui<DBComboBox>(u"dbTrasa")));
    typeText(u"Praha - Brno"_s);
    // A frequent route fills in its distance as it is typed.
    QCOMPARE(f->trip(u"UjetoKm").asFloat(), 205.0);
    press(Qt::Key_Return);
    QVERIFY(focusIn(f->ui<DBComboBox>(u"DBUcel")));
    typeText(u"Porada"_s);
    press(Qt::Key_Return);
    QVERIFY(focusIn(f->ui<QCheckBox>(u"Soukrome")));
    press(Qt::Key_Return);
    QVERIFY(focusIn(f->ui<DBLookupCombo>(u"rxVozidla")));
    press(Qt::Key_Return); // the only vehicle
    QVERIFY(focusIn(f->ui<QCheckBox>(u"prives")));
    press(Qt::Key_Return);
    // The first Enter leaves the trailer box and the second picks the only driver, `Jan Novák`.
    press(Qt::Key_Return); // the only driver
    QVERIFY(focusIn(f->ui<QLineEdit>(u"TachBegin")));
    press(Qt::Key_Return);
    QVERIFY(focusIn(f->ui<DBEdit>(u"TachEnd")));
    press(Qt::Key_Return);
    QVERIFY(focusIn(f->ui<DBEdit>(u"dbUjeto")));
    press(Qt::Key_Return); // leaving the distance computes rate, fare and total
    QVERIFY(focusIn(f->ui<DBEdit>(u"Nahr1km")));
    // 7.5 × 38 / 100 + 5.6 = 8.45 per km, so the fare for 205 km is 1732.25 and the total with the
    // allowance of 140 is 1872.25.
    const double rate = 7.5 * 38.0 / 100.0 + 5.6;
    QCOMPARE(f->trip(u"Sazba").asFloat(), rate);
    QCOMPARE(f->trip(u"Jizdne").asFloat(), 205.0 * rate);
    // Called directly, before the save.
    f->form->PrepocitejClick();
    f->ui<QPushButton>(u"SaveButton")->click();

    QVERIFY(f->messages().isEmpty());
    QVERIFY(!f->form->isVisible());
    DataSet& tab = f->data.Tab;
    QCOMPARE(tab.state(), DataSet::State::Browse);
    QCOMPARE(tab.recordCount(), 1);
    QCOMPARE(f->trip(u"Datum").asDate(), QDate(2024, 3, 4));
    QCOMPARE(f->trip(u"Odjezd").asTime(), QTime(8, 0));
    QCOMPARE(f->trip(u"Prijezd").asTime(), QTime(16, 30));
    QCOMPARE(f->trip(u"Misto").asString(), u"Praha - Brno"_s);
    QCOMPARE(f->trip(u"Ucel").asString(), u"Porada"_s);
    QCOMPARE(f->trip(u"Vozidlo").asString(), u"1A2 3456"_s);
    QCOMPARE(f->trip(u"Ridic").asString(), u"Jan Novák"_s);
    QCOMPARE(f->trip(u"Sazba").asFloat(), rate);
    QCOMPARE(f->trip(u"Jizdne").asFloat(), 205.0 * rate);
    QCOMPARE(f->trip(u"Stravne").asFloat(), 140.0);
    QCOMPARE(f->trip(u"CelkemKC").asFloat(), 140.0 + 205.0 * rate);
    QCOMPARE(f->host->lastSaved, QDate(2024, 3, 4));
}

void TestTripForm::companyVehicle()
{
    f->addTrip({{u"Datum", QDate(2024, 3, 1)}, {u"Misto", u"Praha"_s}});
    // The first car is made company-owned before the form is shown.
    f->data.Cars.first();
    f->data.Cars.edit();
    f->data.Cars.field(u"Vlastnictvi").setAsString(u"Firemní"_s);
    f->data.Cars.post();
    show();
    // `isEnabledTo` checks only up to the form, not the window around it.
    QVERIFY(f->ui<DBEdit>(u"Nahr1km")->isEnabledTo(f->form.get()));
    f->trip(u"Ucel").setAsString(u"Porada"_s);
    f->trip(u"Sazba").setAsFloat(8.0);
    f->trip(u"CelkemKC").setAsFloat(100.0);
    // Any change of the trip while the form is up switches the amount controls.
    f->trip(u"Vozidlo").setAsString(u"1A2 3456"_s);
    QVERIFY(!f->ui<DBEdit>(u"Nahr1km")->isEnabledTo(f->form.get()));
    QVERIFY(!f->ui<DBEdit>(u"DBEdit4")->isEnabled());
    QVERIFY(!f->ui<QPushButton>(u"Prepocitej")->isEnabled());
    // The allowance box and its label stay enabled while the other amount controls are off.
    QVERIFY(f->ui<DBCheckBox>(u"DBCheckBox1")->isEnabled());
    QVERIFY(f->ui<QLabel>(u"StravneLabel")->isEnabled());
    f->ui<QPushButton>(u"SaveButton")->click();
    QVERIFY(!f->form->isVisible());
    // After the save all five amounts of the trip are empty.
    for (const char16_t* amount : {u"Sazba", u"Jizdne", u"Ostatni", u"Stravne", u"CelkemKC"})
        QVERIFY2(f->trip(amount).isNull(), qPrintable(QString::fromUtf16(amount)));
}

void TestTripForm::routeEnter()
{
    f->newTrip({{u"Datum", QDate(2024, 3, 4)}});
    show();
    // Empty: this form was given no route builder, so the focus stays.
    f->ui<DBComboBox>(u"dbTrasa")->setFocus();
    press(Qt::Key_Return);
    QVERIFY(focusIn(f->ui<DBComboBox>(u"dbTrasa")));
    // A known route only gets its capital letter.
    typeText(u"praha"_s);
    f->ui<DBComboBox>(u"dbTrasa")->lineEdit()->setText(u"praha - Brno"_s);
    press(Qt::Key_Return);
    QCOMPARE(f->ui<DBComboBox>(u"dbTrasa")->currentText(), u"Praha - Brno"_s);
    QCOMPARE(f->trip(u"Misto").asString(), u"Praha - Brno"_s);
    QVERIFY(focusIn(f->ui<DBComboBox>(u"DBUcel")));
    // `Used` still has its one route, because a known route is not added again.
    QCOMPARE(f->data.Used.recordCount(), 1);
}

void TestTripForm::newRouteThroughDistanceDialog()
{
    f->newTrip({{u"Datum", QDate(2024, 3, 4)}});
    show();
    f->ui<DBComboBox>(u"dbTrasa")->setFocus();
    f->ui<DBComboBox>(u"dbTrasa")->lineEdit()->setText(u"praha - Beroun"_s);
    // Fills both readings and the total of 41 km, then confirms with `Button2`.
    testsupport::ModalDrive drive([](QWidget* dialog) {
        QCOMPARE(dialog->objectName(), u"TVzdalenost"_s);
        auto* begin = dialog->findChild<QLineEdit*>(u"TBegin"_s);
        auto* end = dialog->findChild<QLineEdit*>(u"TEnd"_s);
        begin->setText(u"1000"_s);
        end->setText(u"1041"_s);
        dialog->findChild<QLineEdit*>(u"Celk"_s)->setText(u"41"_s);
        dialog->findChild<QPushButton*>(u"Button2"_s)->click();
    });
    press(Qt::Key_Return);
    VERIFY_MODAL_DRIVEN(drive);
    // The form becomes active again after the dialog.
    QTRY_VERIFY(focusIn(f->ui<DBComboBox>(u"DBUcel")));
    QCOMPARE(f->trip(u"Misto").asString(), u"Praha - Beroun"_s);
    // The trip keeps the end reading as its odometer value and the total as its distance. The
    // start reading is shown with a decimal comma.
    QCOMPARE(f->trip(u"Tachometr").asFloat(), 1041.0);
    QCOMPARE(f->trip(u"UjetoKm").asFloat(), 41.0);
    QCOMPARE(f->ui<QLineEdit>(u"TachBegin")->text(), u"1000,0"_s);
    // The new route was added to `Used` together with its 41 km, and to the route list.
    QVERIFY(f->data.Used.locate(u"Misto"_s, u"Praha - Beroun"_s));
    QCOMPARE(f->data.Used.field(u"km").asInteger(), 41);
    QVERIFY(f->form->routeList().contains(u"Praha - Beroun"_s));

    // Typed again on another trip, the route brings its distance.
    f->ui<QPushButton>(u"SaveButton")->click(); // no purpose: stays
    // The distance is cleared so that refilling it from `Used` can be seen.
    f->trip(u"UjetoKm").setValue(QVariant());
    f->ui<DBComboBox>(u"dbTrasa")->setFocus();
    f->ui<DBComboBox>(u"dbTrasa")->lineEdit()->clear();
    f->ui<DBComboBox>(u"dbTrasa")->lineEdit()->setText(u"Praha - Beroun"_s);
    QCOMPARE(f->trip(u"UjetoKm").asFloat(), 41.0);
}

void TestTripForm::noAddToUsedKeepsFocus()
{
    // The form reads the option whenever Enter is pressed in the route box.
    f->options.NoAddToUsed = true;
    f->newTrip({{u"Datum", QDate(2024, 3, 4)}});
    show();
    f->ui<DBComboBox>(u"dbTrasa")->setFocus();
    f->ui<DBComboBox>(u"dbTrasa")->lineEdit()->setText(u"kolin"_s);
    press(Qt::Key_Return);
    // The first letter is still capitalised, but with `NoAddToUsed` set the focus stays in the box
    // and `Used` keeps its one record.
    QCOMPARE(f->ui<DBComboBox>(u"dbTrasa")->currentText(), u"Kolin"_s);
    QVERIFY(focusIn(f->ui<DBComboBox>(u"dbTrasa")));
    QCOMPARE(f->data.Used.recordCount(), 1);
    // The typed route reaches the trip when the box is left.
    f->ui<DBComboBox>(u"DBUcel")->setFocus();
    QCOMPARE(f->trip(u"Misto").asString(), u"Kolin"_s);
}

void TestTripForm::routeCompletion_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("selected");
    // After the typed letter a known route is completed and its untyped rest is selected. A dash
    // without blanks gets blanks and is lower-cased with no completion. The next letter after that
    // tidying completes `Praha - Brno`. An upper-case letter or a digit only appends.
    QTest::newRow("completes") << u"Praha - b"_s << u"r"_s << u"Praha - Brno"_s << u"no"_s;
    QTest::newRow("no blanks") << u"Praha-b"_s << u"r"_s << u"Praha - br"_s << u""_s;
    QTest::newRow("next letter after tidying")
        << u"Praha - br"_s << u"n"_s << u"Praha - Brno"_s << u"o"_s;
    QTest::newRow("upper case") << u"Praha - "_s << u"B"_s << u"Praha - B"_s << u""_s;
    QTest::newRow("digit") << u"Praha - Br"_s << u"1"_s << u"Praha - Br1"_s << u""_s;
}

void TestTripForm::routeCompletion()
{
    QFETCH(QString, before);
    QFETCH(QString, typed);
    f->newTrip({{u"Datum", QDate(2024, 3, 4)}});
    show();
    // Put in before the box has the focus, so that only the typed key is processed.
    QLineEdit* edit = f->ui<DBComboBox>(u"dbTrasa")->lineEdit();
    // The text is set before the focus arrives, so only the typed key goes through the key
    // handling.
    edit->setText(before);
    f->ui<DBComboBox>(u"dbTrasa")->setFocus();
    // Puts the cursor at the end without selecting, so the typed key is appended.
    edit->end(false);
    typeText(typed);
    QTEST(edit->text(), "shown");
    QTEST(edit->selectedText(), "selected");
}

void TestTripForm::lastPurposeAndSingleDriver()
{
    f->newTrip({{u"Datum", QDate(2024, 3, 4)}});
    show();
    f->ui<DBComboBox>(u"DBUcel")->setFocus();
    typeText(u"Servis"_s);
    f->ui<DBLookupCombo>(u"rxVozidla")->setFocus();
    // Leaving the purpose box remembers its text as the last purpose.
    QCOMPARE(f->form->lastPurpose(), u"Servis"_s);
    QCOMPARE(f->trip(u"Ucel").asString(), u"Servis"_s);
    f->trip(u"Ucel").setValue(QVariant());
    f->ui<DBComboBox>(u"DBUcel")->setFocus();
    // Enter on an empty purpose fills in the last purpose and moves on to the private-trip box.
    press(Qt::Key_Return);
    QCOMPARE(f->trip(u"Ucel").asString(), u"Servis"_s);
    QVERIFY(focusIn(f->ui<QCheckBox>(u"Soukrome")));
    // A driver already chosen is kept.
    f->trip(u"Ridic").setAsString(u"Petr"_s);
    f->ui<DBLookupCombo>(u"RxDBLookupCombo2")->setFocus();
    press(Qt::Key_Return);
    QCOMPARE(f->trip(u"Ridic").asString(), u"Petr"_s);
    QVERIFY(focusIn(f->ui<QLineEdit>(u"TachBegin")));
}

void TestTripForm::checkBoxesFollowRecord()
{
    f->addTrip({{u"Datum", QDate(2024, 3, 1)}, {u"Soukrome", true}, {u"Prives", true}});
    f->addTrip({{u"Datum", QDate(2024, 3, 2)}, {u"Soukrome", false}, {u"Prives", false}});
    f->data.Tab.first();
    show();
    QVERIFY(f->ui<QCheckBox>(u"Soukrome")->isChecked());
    QVERIFY(f->ui<QCheckBox>(u"prives")->isChecked());
    // Each move to another record refreshes the boxes from that record.
    f->ui<QToolButton>(u"NextButton")->click();
    QCOMPARE(f->data.Tab.recNo(), 2);
    QVERIFY(!f->ui<QCheckBox>(u"Soukrome")->isChecked());
    QVERIFY(!f->ui<QCheckBox>(u"prives")->isChecked());
    // The label text is padded, hence `trimmed`.
    QCOMPARE(f->ui<QLabel>(u"RecNoLabel")->text().trimmed(), u"Položka č. 2"_s);
    // A click writes the flag and has the grid repainted.
    f->ui<QCheckBox>(u"Soukrome")->click();
    QVERIFY(f->trip(u"Soukrome").asBoolean());
    // The host's grid is repainted once per click.
    QCOMPARE(f->host->repaints, 1);
    f->ui<QCheckBox>(u"prives")->click();
    QVERIFY(f->trip(u"Prives").asBoolean());
    // Moving away posts what was changed.
    f->ui<QToolButton>(u"FirstButton")->click();
    QCOMPARE(f->data.Tab.recNo(), 1);
    f->data.Tab.last();
    QVERIFY(f->trip(u"Soukrome").asBoolean());
}

void TestTripForm::collapseAndExpand()
{
    f->newTrip({{u"Datum", QDate(2024, 3, 4)}});
    show();
    QVERIFY(f->ui<QFrame>(u"AmountsPanel")->isVisible());
    const int expanded = f->form->height();
    // The form is at least 474 pixels tall when expanded and at least 365 when collapsed.
    // Expanding again restores exactly the earlier height.
    QVERIFY(expanded >= 474);
    f->ui<QCheckBox>(u"Auto")->click();
    QVERIFY(!f->ui<QFrame>(u"AmountsPanel")->isVisible());
    QVERIFY(f->form->height() < expanded);
    QVERIFY(f->form->height() >= 365);
    f->ui<QCheckBox>(u"Auto")->click();
    QVERIFY(f->ui<QFrame>(u"AmountsPanel")->isVisible());
    QCOMPARE(f->form->height(), expanded);
}

void TestTripForm::mealAllowanceBox()
{
    f->newTrip(
        {{u"Datum", QDate(2024, 3, 4)}, {u"Odjezd", QTime(6, 0)}, {u"Prijezd", QTime(19, 0)}});
    show();
    // From 06:00 to 19:00 is 13 h.
    QCOMPARE(f->ui<QLineEdit>(u"Delka")->text(), u"13:00"_s);
    f->ui<DBCheckBox>(u"DBCheckBox1")->setFocus();
    f->ui<DBCheckBox>(u"DBCheckBox1")->click();
    QVERIFY(f->trip(u"StravneActive").asBoolean());
    QCOMPARE(f->trip(u"Stravne").asFloat(), 212.0);
    // The duration spin recomputes the allowance while the box is on.
    for (int step = 0; step < 10; ++step)
        f->ui<SpinButtons>(u"DelkaSpin")->upButton()->click();
    QCOMPARE(f->ui<QLineEdit>(u"Delka")->text(), u"18:00"_s);
    QCOMPARE(f->trip(u"Stravne").asFloat(), 212.0);
    f->ui<SpinButtons>(u"DelkaSpin")->upButton()->click();
    QCOMPARE(f->trip(u"Stravne").asFloat(), 333.0);
    // The arrival is not changed by the spin.
    QCOMPARE(f->trip(u"Prijezd").asTime(), QTime(19, 0));
    f->ui<DBCheckBox>(u"DBCheckBox1")->click();
    // Unticking clears the allowance itself, not just the flag.
    QVERIFY(f->trip(u"Stravne").isNull());
    // The label toggles the flag without computing.
    QTest::mouseClick(f->ui<QLabel>(u"StravneLabel"), Qt::LeftButton);
    QVERIFY(f->trip(u"StravneActive").asBoolean());
    QVERIFY(f->trip(u"Stravne").isNull());
}

void TestTripForm::enterOnEmptyDateOpensPicker()
{
    f->newTrip();
    show();
    QVERIFY(focusIn(f->ui<DBEdit>(u"DBEdit3")));
    bool opened = false;
    testsupport::ModalDrive drive([&](QWidget* dialog) {
        opened = true;
        QCOMPARE(dialog, static_cast<QWidget*>(&f->datePicker));
        // An empty date starts the calendar on today.
        QCOMPARE(f->datePicker.selectedDate(), QDate(2024, 3, 4));
        // 2024 is a leap year, so 29 February is a valid choice.
        f->datePicker.setSelectedDate(QDate(2024, 2, 29));
        dialog->findChild<QPushButton*>(u"Button1"_s)->click(); // "Vyber"
    });
    press(Qt::Key_Return);
    VERIFY_MODAL_DRIVEN(drive);
    QVERIFY(opened);
    QCOMPARE(f->trip(u"Datum").asDate(), QDate(2024, 2, 29));
    // `QTRY` waits for the focus to come back to the form after the picker closes.
    QTRY_VERIFY(focusIn(f->ui<DBEdit>(u"DBEdit5")));
    // With a date, Enter only moves on.
    f->ui<DBEdit>(u"DBEdit3")->setFocus();
    press(Qt::Key_Return);
    QVERIFY(focusIn(f->ui<DBEdit>(u"DBEdit5")));
}

void TestTripForm::altShortcutsToggleBoxes_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("box");
    // Each Alt letter ticks the box of the same row.
    QTest::newRow("Alt+S private") << int(Qt::Key_S) << u"Soukrome"_s;
    QTest::newRow("Alt+P trailer") << int(Qt::Key_P) << u"prives"_s;
    QTest::newRow("Alt+M collapse") << int(Qt::Key_M) << u"Auto"_s;
}

void TestTripForm::eachAltLetterDoesOneThing_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("collapsed");
    QTest::newRow("new") << int(TripFormMode::Add) << false;
    QTest::newRow("correct") << int(TripFormMode::Correct) << false;
    QTest::newRow("with purchase") << int(TripFormMode::AddWithPurchase) << false;
    // The collapsed row shows that hiding the amounts panel leaves no two controls sharing a
    // letter.
    QTest::newRow("collapsed") << int(TripFormMode::Add) << true;
}

void TestTripForm::eachAltLetterDoesOneThing()
{
    QFETCH(int, mode);
    QFETCH(bool, collapsed);
    f->form->setMode(TripFormMode(mode));
    f->ui<QCheckBox>(u"Auto")->setChecked(collapsed);
    f->newTrip({{u"Datum", QDate(2024, 3, 4)}});
    show();
    // Collects the underlined letters of the shown form. There must be at least ten of them and
    // none may clash.
    const QStringList letters = testsupport::mnemonicsOf(*f->form);
    QVERIFY2(letters.size() >= 10, qPrintable(letters.join(u", ")));
    QVERIFY2(testsupport::clashes(letters).isEmpty(),
             qPrintable(testsupport::clashes(letters).join(u", ")));
    // The note's label now takes the focus to the note.
    QTest::keyClick(focused(), Qt::Key_K, Qt::AltModifier);
    QTRY_VERIFY(focusIn(f->ui<DBMemo>(u"DBMemo1")));
}

void TestTripForm::enterOnTheFocusedSaveButtonSaves_data()
{
    QTest::addColumn<bool>("byAltLetter");
    QTest::newRow("Enter on the focused button") << false;
    QTest::newRow("Alt+Z") << true;
}

void TestTripForm::enterOnTheFocusedSaveButtonSaves()
{
    QFETCH(bool, byAltLetter);
    // Installed on the whole application, so Enter on a focused push button clicks it.
    EnterPressesButton::install(*qApp);
    f->newTrip({{u"Datum", QDate(2024, 3, 4)},
                {u"Misto", u"Praha - Brno"_s},
                {u"Ucel", u"Porada"_s},
                {u"Vozidlo", u"1A2 3456"_s}});
    show();
    auto* save = f->ui<QPushButton>(u"SaveButton");
    if (byAltLetter) {
        QTest::keyClick(focused(), Qt::Key_Z, Qt::AltModifier);
    } else {
        save->setFocus();
        QVERIFY(save->hasFocus());
        QTest::keyClick(save, Qt::Key_Return);
    }
    // `QTRY` because the form may hide only after the key event has been handled.
    QTRY_VERIFY(!f->form->isVisible());
    QCOMPARE(f->data.Tab.state(), DataSet::State::Browse);
    QCOMPARE(f->data.Tab.recordCount(), 1);
    QVERIFY(f->messages().isEmpty());
}

void TestTripForm::altShortcutsToggleBoxes()
{
    QFETCH(int, key);
    QFETCH(QString, box);
    f->newTrip({{u"Datum", QDate(2024, 3, 4)}});
    show();
    auto* check = f->form->findChild<QCheckBox*>(box);
    QVERIFY(check);
    // Every box starts unticked on the new trip.
    QVERIFY(!check->isChecked());
    QTest::keyClick(focused(), Qt::Key(key), Qt::AltModifier);
    QTRY_VERIFY(check->isChecked());
    // The letters belong to the boxes alone: nothing was saved.
    QCOMPARE(f->data.Tab.state(), DataSet::State::Insert);
    // The route-missing message would mean the Alt letter had triggered the save.
    QVERIFY(!f->messages().contains(u"Trasa nebyla zadána!"_s));
    QVERIFY(f->form->isVisible());
    if (box == u"Soukrome")
        QVERIFY(f->trip(u"Soukrome").asBoolean());
    if (box == u"Auto")
        QVERIFY(!f->ui<QFrame>(u"AmountsPanel")->isVisible());
}

void TestTripForm::leavingAmountFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("fare");
    QTest::addColumn<double>("total");
    // Gives 8.45 per km, the same rate as in `fullTripTypedFromTheKeyboard`.
    const double tableRate = 7.5 * 38.0 / 100.0 + 5.6;
    // The trip starts at 100 km, rate 2, fare 50, allowance 10, other 5, total 0.
    QTest::newRow("distance") << u"dbUjeto"_s << u"200"_s << tableRate << 200.0 * tableRate
                              << 10.0 + 200.0 * tableRate + 5.0;
    // A rate of 3 makes the fare 3 × 100 = 300 and the total 10 + 300 + 5 = 315.
    QTest::newRow("rate") << u"Nahr1km"_s << u"3"_s << 3.0 << 300.0 << 315.0;
    // Changing the fare, the allowance or the other costs keeps the rate and sums the total again,
    // for example 10 + 70 + 5 = 85.
    QTest::newRow("fare") << u"DBEdit1"_s << u"70"_s << 2.0 << 70.0 << 85.0;
    QTest::newRow("allowance") << u"DBEdit7"_s << u"40"_s << 2.0 << 50.0 << 95.0;
    QTest::newRow("other") << u"DBEdit2"_s << u"20"_s << 2.0 << 50.0 << 80.0;
    // A typed total is not recomputed.
    QTest::newRow("total stays as typed") << u"DBEdit4"_s << u"1"_s << 2.0 << 50.0 << 1.0;
}

void TestTripForm::leavingAmountFields()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    f->newTrip({{u"Datum", QDate(2024, 3, 4)},
                {u"Vozidlo", u"1A2 3456"_s},
                {u"UjetoKm", 100.0},
                {u"Sazba", 2.0},
                {u"Jizdne", 50.0},
                {u"Stravne", 10.0},
                {u"Ostatni", 5.0},
                {u"CelkemKC", 0.0}});
    show();
    auto* edit = f->form->findChild<QLineEdit*>(field);
    QVERIFY(edit);
    edit->setFocus();
    // Selecting everything lets the typed value replace the starting one.
    edit->selectAll();
    typeText(typed);
    // Moving the focus to the note is what makes the amount field count as left.
    f->ui<DBMemo>(u"DBMemo1")->setFocus();
    QTEST(f->trip(u"Sazba").asFloat(), "rate");
    QTEST(f->trip(u"Jizdne").asFloat(), "fare");
    QTEST(f->trip(u"CelkemKC").asFloat(), "total");
    QVERIFY(f->messages().isEmpty());
}

void TestTripForm::rateButton()
{
    f->newTrip({{u"Datum", QDate(2024, 3, 4)}});
    show();
    f->ui<QPushButton>(u"Button5")->click();
    // Without a vehicle no dialog opens, only this message.
    QCOMPARE(f->messages(), QStringList{u"Nejprve vyberte vozidlo !"_s});

    f->trip(u"Vozidlo").setAsString(u"1A2 3456"_s);
    QString shown;
    testsupport::ModalDrive drive([&](QWidget* dialog) {
        shown = dialog->windowTitle();
        // The dialog computes the same 8.45 per km as the save.
        QCOMPARE(qobject_cast<TVypNahr*>(dialog)->rate(), 7.5 * 38.0 / 100.0 + 5.6);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    f->ui<QPushButton>(u"Button5")->click();
    VERIFY_MODAL_DRIVEN(drive);
    QCOMPARE(shown, u" Výpočet náhrady na 1 km"_s);
    // "Zpět" writes nothing; the focus is back at the rate.
    QVERIFY(f->trip(u"Sazba").isNull());
    QTRY_VERIFY(focusIn(f->ui<DBEdit>(u"Nahr1km")));
}

void TestTripForm::routeListInCzechOrder()
{
    f->newTrip({{u"Datum", QDate(2024, 3, 4)}, {u"Misto", u"Kolín"_s}});
    show();
    f->form->setRouteItems({u"Zlín"_s, u"Cheb"_s, u"Čáslav"_s, u"Hodonín"_s, u"Brno"_s});
    // Czech order puts Č after C and treats Ch as a letter after H, giving Brno, Čáslav, Hodonín,
    // Cheb, Zlín.
    QCOMPARE(f->form->routeList(),
             (QStringList{u"Brno"_s, u"Čáslav"_s, u"Hodonín"_s, u"Cheb"_s, u"Zlín"_s}));
    // The trip's route is not replaced by an item of the list.
    QCOMPARE(f->ui<DBComboBox>(u"dbTrasa")->currentText(), u"Kolín"_s);
    QCOMPARE(f->trip(u"Misto").asString(), u"Kolín"_s);
}

void TestTripForm::stateLastsBetweenShowings()
{
    f->addTrip({{u"Datum", QDate(2024, 3, 1)}});
    // A fresh fixture starts with the amounts panel shown.
    QVERIFY(!f->ui<QCheckBox>(u"Auto")->isChecked()); // a run starts expanded
    f->form->setMode(TripFormMode::Correct);
    show();
    f->ui<QCheckBox>(u"Auto")->click();
    f->ui<QCheckBox>(u"CheckBox5")->setChecked(true);
    f->ui<QLineEdit>(u"TachBegin")->setText(u"1234,5"_s);
    f->ui<QPushButton>(u"CloseButton")->click();
    // The start reading belongs to the trip, not to the form: a trip without a vehicle has
    // none.
    QVERIFY(!f->form->isVisible());

    // Same fixture and same form, so the mode, the collapse box and the add-next box keep what was
    // set before closing.
    show();
    QCOMPARE(f->form->mode(), TripFormMode::Correct);
    QCOMPARE(f->form->windowTitle(), u" Oprava položky"_s);
    QVERIFY(f->ui<QCheckBox>(u"Auto")->isChecked());
    QVERIFY(!f->ui<QFrame>(u"AmountsPanel")->isVisible());
    QVERIFY(f->ui<QCheckBox>(u"CheckBox5")->isChecked());
    QCOMPARE(f->ui<QLineEdit>(u"TachBegin")->text(), QString());
    // Showing again puts the trip back into edit state.
    QCOMPARE(f->data.Tab.state(), DataSet::State::Edit);
}

// Widgets are needed, so a full application object is created.
QTEST_MAIN(TestTripForm)
#include "tst_tripform.moc"
