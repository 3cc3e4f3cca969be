// The reference-table editors opened through the application's own wiring: the main window's
// menu entries and tool buttons, the trip form's buttons, and the compensation rules on a
// missing value; each opens the right dialog and the focus comes back where the user was.

#include "MainWindowFixture.h"

#include "calc/Compensation.h"
#include "calc/CompensationTables.h"
#include "entry/TPridat.h"
#include "support/ActiveWindow.h"
#include "support/FindChild.h"
#include "support/TableRows.h"
#include "tables/EditGrid.h"
#include "tables/EditGridModel.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace trasovnik;
using testsupport::activate;
using testsupport::child;
using testsupport::ModalDrive;
using testsupport::StartedMainWindow;
using Kind = ScriptedPrompts::Kind;

namespace {

// Names, for a failure message that says what came instead.
QString nameOf(const QWidget* widget)
{
    // A null widget, as when nothing has the focus, gives a placeholder, so the failure message
    // can still be built without dereferencing null.
    return widget ? widget->objectName() : u"<none>"_s;
}

// While it lives, closes any modal dialog that comes up and remembers its name: a command
// that should open nothing cannot leave the test waiting in a dialog's event loop.
class NoDialogExpected
{
public:
    // The timer polls for as long as the guard lives, so it only covers the commands run inside
    // the guard's scope.
    NoDialogExpected()
    {
        // The polling runs inside a dialog's own exec() loop, because that loop still dispatches
        // timers. Hiding a modal QDialog ends its exec(), so the command that opened it returns
        // instead of blocking the test.
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                // The name is recorded before the dialog is hidden, so a failing test can say
                // which dialog came up.
                m_opened << dialog->objectName();
                dialog->hide();
            }
        });
        m_timer.start();
    }
    // This returns a copy, taken after the commands under test have run.
    QStringList opened() const { return m_opened; }

private:
    // The timer is a member, so it stops when the guard is destroyed at the end of the test's
    // scope.
    QTimer m_timer;
    QStringList m_opened;
};

} // namespace

// Each data row runs on a fresh main window built in init() and destroyed in cleanup(), so no
// dialog or record carries over from one row to the next.
class TestEditorOpeners : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void mainWindowOpens_data();
    void mainWindowOpens();
    void toolButtonsNeedALogbook_data();
    void toolButtonsNeedALogbook();
    void tripFormButtons_data();
    void tripFormButtons();
    void missingValueOpensItsEditor_data();
    void missingValueOpensItsEditor();

private:
    // The trip form is looked up by type among the main window's children. The tests verify the
    // pointer, because this returns null when no such child exists.
    TPridat* tripForm() const { return m_f->form->findChild<TPridat*>(); }

    // The fixture owns the main window, and resetting it tears down everything the test opened.
    std::unique_ptr<StartedMainWindow> m_f;
};

void TestEditorOpeners::init()
{
    // The window must be active before the tests send key clicks and read the focus, or the focus
    // checks would not hold.
    m_f = std::make_unique<StartedMainWindow>();
    QVERIFY(m_f->started);
    m_f->form->show();
    QVERIFY(QTest::qWaitForWindowActive(m_f->form.get()));
}

void TestEditorOpeners::cleanup()
{
    // Destroying the fixture here closes the main window and its dialogs before the next row.
    m_f.reset();
}

void TestEditorOpeners::mainWindowOpens_data()
{
    // "command" is the object name of an action. "dialog" and "caption" are the object name and
    // window title that the opened editor must have.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("caption");
    // Menu rows and tool rows name the same dialogs, so both kinds of entry must reach the same
    // editor. Tool rows exist only for the three editors that have a button.
    QTest::newRow("menu vehicles") << u"vehicles"_s << u"TVozidla"_s << u"Vozidla"_s;
    QTest::newRow("menu drivers") << u"drivers"_s << u"TSeznamRidicu"_s << u"Seznam řidičů"_s;
    QTest::newRow("menu fuel prices")
        << u"fuelPrices"_s << u"TCenyPHmot"_s << u"Ceny pohonných hmot"_s;
    QTest::newRow("menu basic rates")
        << u"basicRates"_s << u"TZakladniNahrady"_s << u"Základní náhrady"_s;
    QTest::newRow("menu meal rates") << u"mealRates"_s << u"TStravne"_s << u"Sazby stravného"_s;
    QTest::newRow("tool vehicles") << u"vehiclesButton"_s << u"TVozidla"_s << u"Vozidla"_s;
    QTest::newRow("tool drivers") << u"driversButton"_s << u"TSeznamRidicu"_s << u"Seznam řidičů"_s;
    QTest::newRow("tool meal rates")
        << u"mealRatesButton"_s << u"TStravne"_s << u"Sazby stravného"_s;
}

// With a logbook open, each command opens its dialog modally over the main window; Esc
// closes it.
void TestEditorOpeners::mainWindowOpens()
{
    QFETCH(QString, command);
    QFETCH(QString, dialog);
    QFETCH(QString, caption);
    // A logbook is created first, because without one the tool buttons refuse to open anything
    // (see toolButtonsNeedALogbook).
    testsupport::createLogbook(*m_f, u"kniha.trs"_s);
    QAction* action = m_f->action(command);
    QVERIFY(action);
    QVERIFY(action->isEnabled());
    // The callback runs on the modal window once it is shown. Besides the name and title, it
    // checks that the dialog is parented to the main window.
    ModalDrive drive([&](QWidget* shown) {
        QCOMPARE(shown->objectName(), dialog);
        QCOMPARE(shown->windowTitle(), caption);
        QCOMPARE(shown->parentWidget(), m_f->form.get());
        activate(shown);
        // Esc goes to whatever widget holds the focus after activation, as a user's key press
        // would. Closing the dialog lets trigger() return.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    // trigger() blocks in the dialog's event loop until the callback above closes it.
    action->trigger();
    VERIFY_MODAL_DRIVEN(drive);
    // Opening an editor with a logbook present must not put up any message.
    QCOMPARE(m_f->prompts.texts(Kind::Message), QStringList());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void TestEditorOpeners::toolButtonsNeedALogbook_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("vehicles") << u"vehiclesButton"_s;
    QTest::newRow("drivers") << u"driversButton"_s;
    QTest::newRow("meal rates") << u"mealRatesButton"_s;
}

// Without a logbook the tool buttons stay enabled but say so and open nothing.
void TestEditorOpeners::toolButtonsNeedALogbook()
{
    QFETCH(QString, command);
    QAction* action = m_f->action(command);
    QVERIFY(action);
    QVERIFY(action->isEnabled());
    // The guard is made before the trigger, so a dialog opened by mistake is closed and named,
    // rather than leaving the test hanging.
    const NoDialogExpected guard;
    action->trigger();
    // Lets any queued work from the trigger run, so a dialog posted later is still caught by the
    // guard.
    QCoreApplication::processEvents();
    QCOMPARE(guard.opened(), QStringList());
    // Exactly one message is expected, with exactly this text.
    QCOMPARE(m_f->prompts.texts(Kind::Message), QStringList{u"Není otevřen žádný soubor !"_s});
}

void TestEditorOpeners::tripFormButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("dialog");
    // "focusAfter" is the object name of the widget that should hold the focus after the editor
    // closes. For vehicles and drivers it is the control beside the button, and for the others it
    // is the button itself.
    QTest::addColumn<QString>("focusAfter");
    QTest::newRow("vehicles") << u"Button1"_s << u"TVozidla"_s << u"rxVozidla"_s;
    QTest::newRow("drivers") << u"Button2"_s << u"TSeznamRidicu"_s << u"RxDBLookupCombo2"_s;
    QTest::newRow("purposes") << u"Button7"_s << u"TUcely"_s << u"Button7"_s;
    QTest::newRow("fuel prices") << u"Button10"_s << u"TCenyPHmot"_s << u"Button10"_s;
    QTest::newRow("basic rates") << u"Button11"_s << u"TZakladniNahrady"_s << u"Button11"_s;
}

// Pressed from the keyboard in the trip form, each button opens its dialog over the form;
// after Esc the form is the active window again with the focus where the user goes on.
void TestEditorOpeners::tripFormButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, dialog);
    QFETCH(QString, focusAfter);
    testsupport::createLogbook(*m_f, u"kniha.trs"_s);
    TPridat* form = tripForm();
    QVERIFY(form);
    // addTrip opens the trip form modally, so the whole scenario runs inside the form's callback.
    // The editor is a second modal level, driven by the nested ModalDrive.
    ModalDrive trip([&](QWidget* shown) {
        QCOMPARE(shown, form);
        activate(form);
        auto* opener = child<QPushButton>(*form, button);
        QVERIFY(opener->isEnabled());
        // Giving the focus with TabFocusReason and then pressing Space is the keyboard path. A
        // mouse click could leave the focus somewhere else.
        opener->setFocus(Qt::TabFocusReason);
        ModalDrive editor([&](QWidget* reference) {
            QCOMPARE(reference->objectName(), dialog);
            activate(reference);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        QTest::keyClick(opener, Qt::Key_Space);
        VERIFY_MODAL_DRIVEN(editor);
        // Reactivating the form after a modal dialog closes happens through window-system events,
        // so QTRY polls until it has happened.
        QTRY_COMPARE(QApplication::activeWindow(), form);
        // On failure, nameOf reports the widget that actually holds the focus, or a placeholder
        // when nothing does.
        QVERIFY2(QApplication::focusWidget() &&
                     QApplication::focusWidget()->objectName() == focusAfter,
                 qPrintable(nameOf(QApplication::focusWidget())));
        QCOMPARE(m_f->prompts.texts(Kind::Message), QStringList());
        // Esc closes the trip form, which ends the outer drive so that addTrip's trigger()
        // returns.
        QTest::keyClick(form, Qt::Key_Escape);
    });
    m_f->action(u"addTrip"_s)->trigger();
    VERIFY_MODAL_DRIVEN(trip);
}

void TestEditorOpeners::missingValueOpensItsEditor_data()
{
    // The vehicle added for the row, the trip's date, and what should come up: the dialog
    // and its control with the focus (a grid: its current column's title).
    QTest::addColumn<QString>("fuel");
    // "category" and "consumption" fill the added vehicle's fields. "meal" chooses the
    // meal-allowance rule instead of the per-kilometre rule.
    QTest::addColumn<QString>("category");
    QTest::addColumn<double>("consumption");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("meal");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("focused");
    // "beforeAll" is the trip date used by the rows that expect no rate period to be found. Every
    // other row uses "shipped".
    const QDate shipped(1999, 5, 3);
    const QDate beforeAll(1990, 1, 1);
    // A zero consumption is treated as missing, so the vehicles editor opens with the focus on the
    // consumption edit.
    QTest::newRow("no consumption") << u"Natural 95"_s << u"Osobní"_s << 0.0 << shipped << false
                                    << u"TVozidla"_s << u"DbLblEdit4"_s;
    // An empty fuel leaves no fuel to look up in the price table.
    QTest::newRow("no fuel") << u""_s << u"Osobní"_s << 7.0 << shipped << false << u"TVozidla"_s
                             << u"Paliv"_s;
    QTest::newRow("no fuel price period") << u"Natural 95"_s << u"Osobní"_s << 7.0 << beforeAll
                                          << false << u"TCenyPHmot"_s << u"DBGrid1"_s;
    // The period exists, but it has no column for this fuel, so the grid's current column must
    // carry the fuel's title.
    QTest::newRow("no price for the fuel") << u"Natural 98"_s << u"Osobní"_s << 7.0 << shipped
                                           << false << u"TCenyPHmot"_s << u"Natural 98"_s;
    // For a category with no basic rate, the focus goes to the rate column titled with that
    // category.
    QTest::newRow("no basic rate for the category")
        << u"Natural 95"_s << u"Nákladní"_s << 7.0 << shipped << false << u"TZakladniNahrady"_s
        << u"Nákladní vozidlo"_s;
    QTest::newRow("no meal rate period") << u"Natural 95"_s << u"Osobní"_s << 7.0 << beforeAll
                                         << true << u"TStravne"_s << u"DBGrid1"_s;
}

// The rules open the application's own editors, on the value that is missing.
void TestEditorOpeners::missingValueOpensItsEditor()
{
    QFETCH(QString, fuel);
    QFETCH(QString, category);
    QFETCH(double, consumption);
    QFETCH(QDate, date);
    QFETCH(bool, meal);
    QFETCH(QString, dialog);
    QFETCH(QString, focused);
    testsupport::createLogbook(*m_f, u"kniha.trs"_s);
    DataModule& data = m_f->form->data();
    {
        // The braces end the BulkPosts before the trip is appended, so the vehicle is in place
        // first.
        const testsupport::BulkPosts bulk(data.Cars);
        testsupport::addRow(data.Cars, {{u"SPZ", u"T-1"_s},
                                        {u"Palivo", fuel},
                                        {u"Kategorie", category},
                                        {u"Spotreba", consumption}});
    }
    // The trip is appended but never posted. The rules read it as the current row, and it is
    // cancelled at the end.
    data.Tab.append();
    data.Tab.field(u"Vozidlo").setAsString(u"T-1"_s);
    data.Tab.field(u"Datum").setAsDate(date);
    // The rules are built directly over the data module's tables, with the main window's prompts,
    // options and reference editors. Any editor they open is therefore the application's own.
    Compensation rules(
        CompensationTables{data.Tab, data.Cars, data.Ceny, data.Zakladni, data.StravneTAB},
        m_f->prompts, m_f->form->options(), m_f->form->referenceEditors());
    ModalDrive drive([&](QWidget* shown) {
        QCOMPARE(shown->objectName(), dialog);
        activate(shown);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        // Where the focus is a grid and the row expects a column title, the grid's current column
        // header is compared. Rows expecting "DBGrid1" compare the widget's object name instead.
        if (auto* grid = qobject_cast<EditGrid*>(focus); grid && focused != u"DBGrid1") {
            const int column = grid->currentIndex().column();
            QCOMPARE(grid->gridModel()->headerData(column, Qt::Horizontal).toString(), focused);
        } else {
            QCOMPARE(focus->objectName(), focused);
        }
        // The vehicles editor must open on the trip's own vehicle, not on the first record.
        if (dialog == u"TVozidla")
            QCOMPARE(data.Cars.field(u"SPZ").asString(), u"T-1"_s);
        QTest::keyClick(focus, Qt::Key_Escape);
    });
    // The rule call blocks inside the editor until the callback presses Esc. The meal rule is
    // given a departure time as its argument.
    const double result = meal ? rules.VypocitejStravne(u"06:00"_s) : rules.VypocitejNahraduNa1km();
    VERIFY_MODAL_DRIVEN(drive);
    // With the value still missing after the editor closes, the rule yields 0.
    QCOMPARE(result, 0.0);
    // Exactly one message must come up, the one that explains what is missing.
    QCOMPARE(m_f->prompts.texts(Kind::Message).size(), 1);
    // Discards the unposted trip, so the fixture tears down without it.
    data.Tab.cancel();
}

int main(int argc, char* argv[])
{
    Application app(argc, argv);
    // The Czech locale is set before any test, so the numbers and dates the tests compare come out
    // in one known format.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    TestEditorOpeners test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_editoropeners.moc"
