// The main window: its commands with their captions, shortcuts and states, the menus, the
// tool bar and the context menus, the grid, the bar and the status bar.

#include "MainWindowFixture.h"

#include "app/AppSetup.h"
#include "app/Application.h"
#include "app/DateBox.h"
#include "app/GridHeader.h"
#include "app/QtProgress.h"
#include "app/TResults.h"
#include "app/ToolWindowPlacement.h"
#include "entry/TOptions.h"
#include "platform/Clock.h"
#include "widgets/DBEdit.h"
#include "widgets/DBGrid.h"
#include "widgets/DataSetModel.h"
#include "widgets/TextWidths.h"

#include "platform/ScriptedProgress.h"

#include "calc/CalculatorEdit.h"
#include "support/FindChild.h"
#include "support/Mnemonics.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include <utility>

using namespace Qt::StringLiterals;
using namespace trasovnik;
using testsupport::addTrip;
using testsupport::createLogbook;
using testsupport::MainWindowFixture;
using testsupport::StartedMainWindow;
using Kind = ScriptedPrompts::Kind;

namespace {

QString panel(const MainWindowFixture& f, int number)
{
    auto* label = f.form->statusBar()->findChild<QLabel*>(u"Panel%1"_s.arg(number));
    return label ? label->text() : u"<none>"_s;
}

// What of the filter indication disagrees with the logbook's own filter: the blinking
// "< Filtr >", the check of "Použít filtr..."; empty when everything agrees.
QString filterShownWrongly(const MainWindowFixture& f)
{
    // Reads the table straight from the window's data, so the check sees the table's true state
    // whatever the window has been told.
    const DataSet& tab = f.form->data().Tab;
    // A closed table counts as unfiltered even if its filtered flag was left set, so after a close
    // the indication must be off.
    const bool filtered = tab.isActive() && tab.isFiltered();
    auto* label = f.form->findChild<QLabel*>(u"FiltrLabel"_s);
    auto* timer = f.form->findChild<QTimer*>(u"Timer1"_s);
    QStringList wrong;
    // The label must exist, keep its text and be hidden exactly when the table is unfiltered;
    // hidden while filtered, or shown while whole, both count as wrong.
    if (!label || label->text() != u"< Filtr >"_s || label->isHidden() == filtered)
        wrong << u"FiltrLabel"_s;
    // The blink timer must run only while the table is filtered; a missing timer counts as wrong.
    if (!timer || timer->isActive() != filtered)
        wrong << u"Timer1"_s;
    // The check of "Použít filtr..." must mirror the same flag.
    if (f.action(u"applyFilter"_s)->isChecked() != filtered)
        wrong << u"applyFilter"_s;
    // Joins the names that disagree, e.g. "FiltrLabel, Timer1"; an empty result means all three
    // agree, which is what the tests compare against.
    return wrong.join(u", "_s);
}

// Types into a date box as a user does.
void typeDate(QWidget& dialog, const QString& box, const QString& typed)
{
    // Finds the named DateBox in the dialog, then the line edit called "edit" inside it; the
    // helper from the test support is expected to fail the test when either is missing.
    auto* edit =
        testsupport::child<QLineEdit>(*testsupport::child<DateBox>(dialog, box), u"edit"_s);
    // Clearing first makes the typed text replace the box's contents instead of being appended to
    // the date already shown.
    edit->clear();
    // Real key clicks go through the box's input mask and validation, as a user's typing would.
    QTest::keyClicks(edit, typed);
}

} // namespace

// Each test slot runs against its own freshly started main window, built by init and destroyed by
// cleanup, so no state passes from one test to the next.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and every data row.
    void init();
    // Runs after every test function and every data row, even when the test failed.
    void cleanup();

    void commands_data();
    void commands();
    void menus();
    void toolBar();
    void contextMenus();
    void gridColumns();
    void widerWindowWidensTheTextColumns();
    void windowSize();
    void statusBar();
    void barShowsTheCurrentTrip();
    void privateTripsColoured();
    void filterIndicator();
    void filterIndicatorFollowsEveryCommand_data();
    void filterIndicatorFollowsEveryCommand();
    void calculator_data();
    void calculator();
    void aboutAndPrinterSetup();
    void gridTakesFocusOnActivation();
    void totalsWindowFirstPlacedClearOfTheTripForm();
    void showingTheTotalsKeepsTheFocus();
    void everyDialogsAltLettersDoOneThingEach();
    void everyMaskedBoxShowsItsWholeMask();
    void cancelledOpenShowsTheStartPage();
    void quickOpenShowsNoProgressDialog();
    void longOpenShowsItsProgressOverTheWindow_data();
    void longOpenShowsItsProgressOverTheWindow();
    void startUpOpenWaitsForTheFirstPaint();
    void handOverWaitsForTheOpen();

private:
    // The only owner of the started window with its prompts, settings and folder; reset before
    // each test's window is made again.
    std::unique_ptr<StartedMainWindow> m_f;
};

void TestMainWindow::init()
{
    // A new window for each row, so a logbook opened by one row never shows in the next.
    m_f = std::make_unique<StartedMainWindow>();
    // A window that failed to start would make every later check meaningless, so the test stops
    // here.
    QVERIFY(m_f->started);
    // Start-up must pass without any question or message.
    QVERIFY(m_f->prompts.shown().isEmpty());
}

void TestMainWindow::cleanup()
{
    // Destroys the window before the next init, so two windows never share the fixture's folder or
    // settings.
    m_f.reset();
}

void TestMainWindow::commands_data()
{
    // The object name by which the action is looked up.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    // An empty shortcut text becomes an empty key sequence, so rows without one demand that the
    // action has no shortcut.
    QTest::addColumn<QString>("shortcut");
    // Whether the action is enabled with no logbook open, and with one open.
    QTest::addColumn<bool>("withoutLogbook");
    QTest::addColumn<bool>("withLogbook");
    // Builds a row named after the action, so a failure names the action it concerns.
    auto row = [](const char* name, const QString& text, const QString& shortcut, bool without,
                  bool with) {
        QTest::newRow(name) << QString::fromLatin1(name) << text << shortcut << without << with;
    };
    row("Nov1", u"Nová..."_s, u"Ctrl+N"_s, true, true);
    row("Otevt1", u"Otevřít..."_s, u"Ctrl+O"_s, true, true);
    row("newFuelLog", u"Nový - Nákupy PHM..."_s, {}, true, true);
    row("openFuelLog", u"Otevřít - Nákupy PHM..."_s, u"Ctrl+P"_s, true, true);
    row("newRepairLog", u"Nový - Opravy vozidel..."_s, {}, true, true);
    row("openRepairLog", u"Otevřít - Opravy vozidel..."_s, u"Ctrl+V"_s, true, true);
    row("information", u"Informace..."_s, u"F10"_s, true, true);
    row("odometer", u"Tachometr..."_s, u"F7"_s, false, true);
    row("print", u"&Tisk..."_s, u"Ctrl+T"_s, false, true);
    row("printerSetup", u"Nastav&it tiskárnu"_s, {}, true, true);
    row("LastTR", u"Trasovník : (Není)"_s, {}, true, true);
    row("LastPHM", u"Nákupy PHM : (Není)"_s, {}, true, true);
    row("LastOpravy", u"Opravy vozidel : (Není)"_s, {}, true, true);
    row("quit", u"&Konec"_s, u"Esc"_s, true, true);
    row("ShowHide", u"Zobraz / Schovej  součty"_s, {}, true, true);
    row("addTrip", u"&Nová..."_s, {}, false, true);
    // The trip with a purchase also needs a fuel-purchase file.
    row("addTripWithPurchase", u"Nová s nákupem &PHM..."_s, {}, false, false);
    row("correctTrip", u"&Opravit..."_s, {}, false, true);
    row("deleteTrip", u"&Vymazat jízdu..."_s, {}, false, true);
    row("deleteRange", u"Vymazat jízdy od ... do ..."_s, {}, false, true);
    row("search", u"Vyhledat jízdu přes filtr"_s, u"Ctrl+F"_s, false, true);
    row("applyFilter", u"Použít filtr..."_s, {}, false, true);
    row("goTo", u"Přejít na jízdu č. ..."_s, {}, false, true);
    row("ReCalc", u"Přepočítat celkové hodnoty"_s, u"F12"_s, false, true);
    row("drivers", u"Seznam ři&dičů..."_s, {}, false, true);
    row("vehicles", u"Seznam &vozidel..."_s, {}, false, true);
    row("frequentRoutes", u"Časté jízdy..."_s, {}, true, true);
    row("municipalities", u"Seznam obcí..."_s, {}, true, true);
    row("fuelPrices", u"Ceny pohonných hmot..."_s, {}, false, true);
    row("basicRates", u"Sazby &základních náhrad..."_s, {}, false, true);
    row("mealRates", u"Sazby straveného..."_s, {}, false, true);
    row("options", u"Nastavení ..."_s, {}, true, true);
    row("calculator", u"Kalkulačka..."_s, u"Alt+F12"_s, true, true);
    row("calendar", u"Kalendář..."_s, u"Alt+F11"_s, true, true);
    row("about", u"O programu..."_s, {}, true, true);
    row("gridPurchase", u"Přidat &nákup PHM..."_s, {}, false, true);
    // Tool bar, by hint.
    row("BitBtn1", u"Přidat jízdu"_s, {}, false, true);
    row("BitBtn3", u"Smazat jízdu"_s, {}, true, true);
    row("BitBtn2", u"Opravit jízdu"_s, {}, true, true);
    row("vehiclesButton", u"Seznam vozidel"_s, {}, true, true);
    row("driversButton", u"Seznam řidičů"_s, {}, true, true);
    row("mealRatesButton", u"Stravné"_s, {}, true, true);
    row("printButton", u"Tisk"_s, {}, true, true);
}

// Checks each action's caption, shortcut and enabled state before a logbook is open, while one is
// open and after it is closed again.
void TestMainWindow::commands()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, shortcut);
    QFETCH(bool, withoutLogbook);
    QFETCH(bool, withLogbook);
    // Looks the action up by the row's object name; a renamed action fails here instead of
    // crashing below.
    QAction* action = m_f->action(name);
    QVERIFY(action);
    QCOMPARE(action->text(), text);
    QCOMPARE(action->shortcut(), QKeySequence(shortcut));
    QCOMPARE(action->isEnabled(), withoutLogbook);
    // Creates and opens a new logbook through the fixture, which must enable the logbook's
    // commands.
    createLogbook(*m_f, u"kniha.trs"_s);
    QCOMPARE(action->isEnabled(), withLogbook);
    // Closing the logbook takes the commands away again.
    m_f->form->data().Tab.close();
    QCOMPARE(action->isEnabled(), withoutLogbook);
}

void TestMainWindow::menus()
{
    // The menu bar's actions stand for its menus; their texts carry the "&" of the Alt letter.
    QStringList titles;
    for (QAction* menu : m_f->form->menuBar()->actions())
        titles << menu->text();
    // The first title keeps a trailing space, and the comparison demands it as it stands.
    QCOMPARE(titles, (QStringList{u"&Trasovník "_s, u"&Jízdy"_s, u"&Nastavení"_s, u"&Ostatní"_s,
                                  u"Nápo&věda"_s}));
    // Each Alt letter opens one menu, and inside each menu each letter picks one entry.
    QStringList menuLetters;
    for (const QAction* menu : m_f->form->menuBar()->actions())
        menuLetters << testsupport::mnemonicOf(menu->text()) + QStringLiteral(": ") + menu->text();
    QVERIFY2(testsupport::clashes(menuLetters).isEmpty(), qPrintable(menuLetters.join(u", ")));
    // Every QMenu under the window, the context and recent menus included, is checked on its own,
    // since letters only need to differ within one menu.
    for (const QMenu* menu : m_f->form->findChildren<QMenu*>()) {
        const QStringList entries = testsupport::mnemonicsOf(*menu);
        QVERIFY2(testsupport::clashes(entries).isEmpty(),
                 qPrintable(menu->objectName() + QStringLiteral(": ") + entries.join(u", ")));
    }
    // The recent-files submenu is found by object name.
    auto* recent = m_f->form->findChild<QMenu*>(u"recentMenu"_s);
    QVERIFY(recent);
    QCOMPARE(recent->title(), u"Naposledy otevřené"_s);
    // Exactly three entries in the recent menu.
    QCOMPARE(recent->actions().size(), 3);
    // The totals toggle is a checkable action and starts checked, that is with the totals shown.
    QVERIFY(m_f->action(u"ShowHide"_s)->isCheckable());
    QVERIFY(m_f->action(u"ShowHide"_s)->isChecked());
    // With no logbook open, no filter is applied.
    QVERIFY(!m_f->action(u"applyFilter"_s)->isChecked());
}

void TestMainWindow::toolBar()
{
    // The tool bar is found by object name; the checks below depend on its order of actions.
    auto* bar = m_f->form->findChild<QToolBar*>(u"toolBar"_s);
    QVERIFY(bar);
    QStringList hints;
    for (QAction* action : bar->actions()) {
        // Separators have neither a tool tip nor a button, so they are skipped.
        if (action->isSeparator())
            continue;
        hints << action->toolTip();
        // Each action must have a real button widget, whose tool tip stays up for 15000 ms.
        QWidget* button = bar->widgetForAction(action);
        QVERIFY(button);
        QCOMPARE(button->toolTipDuration(), 15000);
    }
    // Hints in tool bar order, separators left out.
    QCOMPARE(hints, (QStringList{u"Přidat jízdu"_s, u"Smazat jízdu"_s, u"Opravit jízdu"_s,
                                 u"Nový trasovník"_s, u"Otevřít trasovník"_s, u"Seznam vozidel"_s,
                                 u"Seznam řidičů"_s, u"Stravné"_s, u"Tisk"_s}));
    // Real icons of the freedesktop names, from the desktop's theme or the installed Tango,
    // never the style's stand-ins (a floppy disk for printing).
    QStringList icons;
    for (QAction* action : bar->actions()) {
        if (!action->isSeparator())
            icons << action->icon().name();
    }
    // Icons are compared by their theme names, which are empty when an icon comes from elsewhere.
    QCOMPARE(icons,
             (QStringList{u"list-add"_s, u"edit-delete"_s, u"document-properties"_s,
                          u"document-new"_s, u"document-open"_s, u"x-office-address-book"_s,
                          u"system-users"_s, u"accessories-calculator"_s, u"document-print"_s}));

    // "Přidat jízdu" needs the trip form and a logbook, as the menu entry does; a
    // fuel-purchase log neither enables nor disables it.
    m_f->form->setTripForm([](TripFormMode) {});
    QAction* add = m_f->action(u"BitBtn1"_s);
    // A trip form without a logbook still leaves the button disabled.
    QVERIFY(!add->isEnabled());
    createLogbook(*m_f, u"kniha.trs"_s);
    QVERIFY(add->isEnabled());
    // Creating and then closing the purchase table must leave the button as it was both times.
    DataSet& fuel = m_f->form->data().Nakup;
    fuel.setFileName(m_f->file(u"nakupy.phm"_s));
    fuel.createEmpty();
    QVERIFY(add->isEnabled());
    fuel.close();
    QVERIFY(add->isEnabled());
    // The button and the menu entry must agree in the end.
    QCOMPARE(add->isEnabled(), m_f->action(u"addTrip"_s)->isEnabled());
}

// Checks the entries of the grid's and the route band's context menus, their bold default entries,
// and what triggering them does with and without a logbook.
void TestMainWindow::contextMenus()
{
    auto* grid = m_f->form->findChild<QMenu*>(u"gridMenu"_s);
    auto* route = m_f->form->findChild<QMenu*>(u"routeMenu"_s);
    QVERIFY(grid && route);
    QStringList texts;
    for (QAction* action : grid->actions()) {
        if (!action->isSeparator())
            texts << action->text();
    }
    // The grid menu's texts in order, separators left out.
    QCOMPARE(texts, (QStringList{u"&Přidat položku"_s, u"&Opravit položku"_s, u"&Vymazat položku"_s,
                                 u"Přidat &nákup PHM..."_s, u"Přepočítat tachometr..."_s,
                                 u"Nastavení..."_s, u"Kalendář..."_s, u"&Tisk..."_s,
                                 u"&Exportovat do CSV..."_s}));
    // The bold font is the one demanded of the correcting entry.
    QVERIFY(m_f->action(u"gridCorrect"_s)->font().bold());
    // The context menu's odometer entry carries the same F7 key as the main odometer command.
    QCOMPARE(m_f->action(u"gridOdometer"_s)->shortcut(), QKeySequence(Qt::Key_F7));
    texts.clear();
    for (QAction* action : route->actions())
        texts << action->text();
    QCOMPARE(texts, (QStringList{u"Smazat vybranou jízdu..."_s,
                                 u"Smazat všechny položky podle data..."_s}));
    // The bold entry in the route band's menu.
    QAction* deleteFromBand = m_f->action(u"routeDeleteTrip"_s);
    QVERIFY(deleteFromBand->font().bold());

    // An entry that stands for a disabled entry does nothing.
    QVERIFY(!deleteFromBand->isEnabled());
    // Enabled by hand, yet triggering must still do nothing, because the entry follows the state
    // of the command it stands for, which is still disabled.
    deleteFromBand->setEnabled(true);
    deleteFromBand->trigger();
    QVERIFY(m_f->prompts.shown().isEmpty());

    createLogbook(*m_f, u"kniha.trs"_s);
    // One trip, so there is a current record to delete.
    addTrip(m_f->form->data().Tab, QDate(1999, 5, 3), u"Praha-Brno"_s);
    QVERIFY(deleteFromBand->isEnabled());
    // Answering "no" to the confirmation leaves the trip in place; the check only needs the
    // question's text.
    m_f->prompts.answer(false);
    deleteFromBand->trigger();
    QCOMPARE(m_f->prompts.texts(Kind::Confirm),
             QStringList{u"Opravdu chcete vymazat označenou položku ?"_s});

    // "Nastavení..." opens the options with the font button focused.
    QWidget* focused = nullptr;
    // The drive gets the dialog the command shows, notes which widget has the focus, and closes it
    // so the trigger can return.
    testsupport::ModalDrive drive([&](QWidget* dialog) {
        focused = dialog->focusWidget();
        dialog->close();
    });
    m_f->action(u"gridOptions"_s)->trigger();
    // Fails the test when no dialog reached the drive.
    VERIFY_MODAL_DRIVEN(drive);
    QVERIFY(focused);
    QCOMPARE(focused->objectName(), u"SpeedButton1"_s);
}

void TestMainWindow::gridColumns()
{
    // The grid is checked through its model, so the headers are the ones the model reports.
    DBGrid* grid = m_f->form->grid();
    QCOMPARE(grid->objectName(), u"Grid"_s);
    QAbstractItemModel* model = grid->model();
    QStringList headers;
    for (int column = 0; column < model->columnCount(); ++column)
        headers << model->headerData(column, Qt::Horizontal).toString();
    // Twelve columns, in this order.
    QCOMPARE(headers, (QStringList{u"Datum"_s, u"Odjezd"_s, u"Příjezd"_s, u"Místo"_s, u"Účel"_s,
                                   u"Ujeto km"_s, u"Stravné"_s, u"Celkem Kč"_s, u"Poznámka"_s,
                                   u"Řidič"_s, u"Vozidlo"_s, u"Tachometr"_s}));
    auto* header = qobject_cast<GridHeader*>(grid->horizontalHeader());
    QVERIFY(header);
    // Only "Stravné" and "Celkem Kč" share the upper caption "Náhrada"; every other column has an
    // empty group caption.
    for (int column = 0; column < model->columnCount(); ++column)
        QCOMPARE(header->groupCaption(column),
                 column == 6 || column == 7 ? u"Náhrada"_s : QString());
    // The grid is read-only and selects whole rows; a long text ends in an ellipsis on the right.
    QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(grid->textElideMode(), Qt::ElideRight);
    // Row height of 16 pixels.
    QCOMPARE(m_f->form->rowsHeight(), 16);

    // Painting the two-level header works wherever the grouped columns stand.
    m_f->form->show();
    // Painting needs a window on screen, so the test waits for it to be exposed.
    QVERIFY(QTest::qWaitForWindowExposed(m_f->form.get()));
    // Moving "Celkem Kč" to the front splits the "Náhrada" group, and the header must still paint.
    header->moveSection(7, 0);
    QVERIFY(!header->grab().isNull());
    // The two-level header must be taller than a plain one-level header.
    QVERIFY(header->sizeHint().height() > QHeaderView(Qt::Horizontal).sizeHint().height());
}

void TestMainWindow::widerWindowWidensTheTextColumns()
{
    // Needs a logbook, so that the grid has its columns laid out.
    TForm1& form = *m_f->form;
    testsupport::createLogbook(*m_f, u"kniha.trs"_s);
    form.resize(800, 600);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QHeaderView* header = form.grid()->horizontalHeader();
    const auto model = form.findChild<DataSetModel*>(u"gridModel"_s);
    // Columns are found by field name, so the test keeps working if the column order changes.
    const int route = model->columnOf(u"Misto");
    const int purpose = model->columnOf(u"Ucel");
    const int note = model->columnOf(u"Poznamka");
    const int odometer = model->columnOf(u"Tachometr");
    // Snapshots every section's width, so one resize can be compared with the next.
    const auto widths = [header] {
        QList<int> result;
        for (int column = 0; column < header->count(); ++column)
            result << header->sectionSize(column);
        return result;
    };
    const QList<int> before = widths();
    // At the start width every column fits: none is cut at the right edge.
    QTRY_COMPARE(header->length(), form.grid()->viewport()->width());

    // 300 pixels wider: the route must widen, and the waiting check gives the resize time to reach
    // the grid.
    form.resize(1100, 600);
    QTRY_VERIFY(header->sectionSize(route) > before[route]);
    const QList<int> wider = widths();
    QVERIFY(wider[purpose] > before[purpose]);
    QVERIFY(wider[note] > before[note]);
    // The route takes the largest share; every other column keeps its width.
    QVERIFY(wider[route] - before[route] >= wider[purpose] - before[purpose]);
    for (int column = 0; column < header->count(); ++column) {
        if (column != route && column != purpose && column != note)
            QCOMPARE(wider[column], before[column]);
    }
    // The columns still fill the grid, without a scroll bar.
    QCOMPARE(header->length(), form.grid()->viewport()->width());

    // A width set by dragging stays when the window changes again.
    header->resizeSection(odometer, before[odometer] + 40);
    form.resize(1200, 600);
    QTRY_VERIFY(header->sectionSize(route) > wider[route]);
    // After a further resize the dragged column keeps its width, and the rest still fill the grid.
    QCOMPARE(header->sectionSize(odometer), before[odometer] + 40);
    QCOMPARE(header->length(), form.grid()->viewport()->width());

    // Narrower again: the text columns give the width back.
    form.resize(800, 600);
    // Back at 800 the route shrinks again, while the dragged column still keeps its 40 extra
    // pixels.
    QTRY_VERIFY(header->sectionSize(route) < wider[route]);
    QCOMPARE(header->sectionSize(odometer), before[odometer] + 40);
}

void TestMainWindow::windowSize()
{
    // At least 400 by 350, and 800 wide at start; only a minimum height is checked.
    QCOMPARE(m_f->form->minimumSize(), QSize(400, 350));
    QCOMPARE(m_f->form->width(), 800);
    QVERIFY(m_f->form->height() >= 562);
}

void TestMainWindow::statusBar()
{
    QCOMPARE(m_f->form->statusBar()->objectName(), u"StatusBar2"_s);
    // Before any logbook the panels show their captions alone, with trailing spaces as given.
    QCOMPARE(panel(*m_f, 1), u"Datum :  "_s);
    QCOMPARE(panel(*m_f, 2), u"Položka č. "_s);
    QCOMPARE(panel(*m_f, 3), u"Počet položek : "_s);
    QCOMPARE(panel(*m_f, 4), QString());

    createLogbook(*m_f, u"kniha.trs"_s);
    DataSet& tab = m_f->form->data().Tab;
    // Today's date, not the trip's.
    addTrip(tab, QDate(2001, 1, 2), u"Praha-Brno"_s);
    addTrip(tab, QDate(2001, 1, 1), u"Brno-Praha"_s);
    // The date is the same for both trips and matches neither of them.
    QCOMPARE(panel(*m_f, 1), u"Datum: 03.05.1999"_s);
    // Starts at the first record, after the two appends.
    QCOMPARE(panel(*m_f, 2), u"Položka č. 1"_s);
    QCOMPARE(panel(*m_f, 3), u"Počet položek: 2"_s);
    tab.last();
    // Moving to the last record updates the position panel.
    QCOMPARE(panel(*m_f, 2), u"Položka č. 2"_s);
    tab.append();
    // While a record is being inserted, the panel says so instead of giving a number.
    QCOMPARE(panel(*m_f, 2), u"Vkládání"_s);
    // Cancelling first, so that the filter is applied to a table in browse state.
    tab.cancel();
    tab.setFilter(u"Misto='Praha*'"_s);
    tab.setFiltered(true);
    // Only "Praha-Brno" starts with "Praha", so the count follows the filter and drops from 2 to
    // 1.
    QCOMPARE(panel(*m_f, 3), u"Počet položek: 1"_s);
    tab.close();
    // Closing returns the panels to their empty captions.
    QCOMPARE(panel(*m_f, 1), u"Datum :  "_s);
}

void TestMainWindow::barShowsTheCurrentTrip()
{
    createLogbook(*m_f, u"kniha.trs"_s);
    DataSet& tab = m_f->form->data().Tab;
    // Extra field values are passed as name and value pairs to the helper.
    addTrip(tab, QDate(1999, 5, 3), u"Praha-Brno-Praha"_s,
            {{u"Ucel"_s, u"Jednání"_s}, {u"Poznamka"_s, u"dálnice"_s}});
    const std::pair<QString, QString> shown[] = {{u"MistoEdit"_s, u"Praha-Brno-Praha"_s},
                                                 {u"UcelEdit"_s, u"Jednání"_s},
                                                 {u"PoznamkaEdit"_s, u"dálnice"_s}};
    // Each edit of the bar shows the current trip's field.
    for (const auto& [name, text] : shown) {
        auto* edit = m_f->form->findChild<DBEdit*>(name);
        QVERIFY(edit);
        QCOMPARE(edit->text(), text);
    }
    // Typing there edits the trip.
    auto* note = m_f->form->findChild<DBEdit*>(u"PoznamkaEdit"_s);
    // Selecting all makes the typing replace "dálnice".
    note->selectAll();
    QTest::keyClicks(note, u"objizdka"_s);
    // Flushing passes the edit's text to the field, which puts the table into Edit state.
    QVERIFY(note->flush());
    QCOMPARE(tab.state(), DataSet::State::Edit);
    // Posting writes the edited value, which is then read back from the field.
    tab.post();
    QCOMPARE(tab.field(u"Poznamka").asString(), u"objizdka"_s);
}

void TestMainWindow::privateTripsColoured()
{
    createLogbook(*m_f, u"kniha.trs"_s);
    DataSet& tab = m_f->form->data().Tab;
    addTrip(tab, QDate(1999, 5, 3), u"Praha-Brno"_s, {{u"Soukrome"_s, true}});
    addTrip(tab, QDate(1999, 5, 4), u"Brno-Praha"_s);
    // Column 3 is "Místo", the column the test reads for its colour.
    QAbstractItemModel* model = m_f->form->grid()->model();
    const auto background = [model](int row) {
        return model->index(row, 3).data(Qt::BackgroundRole);
    };
    // A private trip gets an orange background (255, 128, 0); an ordinary trip has no background
    // role at all.
    QCOMPARE(background(0).value<QColor>(), QColor(255, 128, 0));
    QVERIFY(!background(1).isValid());
    // The option belongs to the options dialog; unchecking it must remove the colour at once,
    // without reopening the logbook.
    auto* mark = m_f->form->optionsDialog()->findChild<QCheckBox*>(u"OznacSoukrome"_s);
    QVERIFY(mark);
    mark->setChecked(false);
    QVERIFY(!background(0).isValid());
}

void TestMainWindow::filterIndicator()
{
    createLogbook(*m_f, u"kniha.trs"_s);
    DataSet& tab = m_f->form->data().Tab;
    addTrip(tab, QDate(1999, 5, 3), u"Praha-Brno"_s);
    addTrip(tab, QDate(1999, 5, 4), u"Brno-Praha"_s);
    m_f->form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_f->form.get()));
    // The label and the timer are found by object name, as filterShownWrongly does.
    auto* label = m_f->form->findChild<QLabel*>(u"FiltrLabel"_s);
    auto* timer = m_f->form->findChild<QTimer*>(u"Timer1"_s);
    QVERIFY(label && timer);
    QCOMPARE(label->text(), u"< Filtr >"_s);
    QVERIFY(label->font().bold());
    // Without a filter, the label stays hidden even in a shown window.
    QVERIFY(!label->isVisible());
    // Blinks every half second.
    QCOMPARE(timer->interval(), 500);

    // Any filter switched on shows the indicator, without the window being told.
    tab.setFilter(u"Misto='Praha*'"_s);
    tab.setFiltered(true);
    QVERIFY(label->isVisible());
    QVERIFY(timer->isActive());
    QAction* apply = m_f->action(u"applyFilter"_s);
    // The menu check follows the table's filter, not the command that set it.
    QVERIFY(apply->isChecked());
    const QColor first = label->palette().color(QPalette::WindowText);
    // Each blink switches the label's text colour between black and grey (192, 192, 192).
    m_f->form->blinkFilterIndicator();
    const QColor second = label->palette().color(QPalette::WindowText);
    m_f->form->blinkFilterIndicator();
    // The label may start in either colour, so the check only demands that the two colours seen
    // are black and grey and that they alternate.
    QVERIFY(first != second || second == QColor(192, 192, 192));
    QVERIFY(second == QColor(192, 192, 192) || second == QColor(Qt::black));
    // A third colour, after the second blink, must be the opposite of the second.
    QCOMPARE(label->palette().color(QPalette::WindowText),
             second == QColor(Qt::black) ? QColor(192, 192, 192) : QColor(Qt::black));

    // With a filter on, the command switches it off: the label hides, the timer stops, and both
    // trips are back.
    apply->trigger();
    QVERIFY(!apply->isChecked());
    QVERIFY(!label->isVisible());
    QVERIFY(!timer->isActive());
    QVERIFY(!tab.isFiltered());
    QCOMPARE(tab.recordCount(), 2);
    // Without a filter it only switches the filter off again.
    apply->trigger();
    QVERIFY(!apply->isChecked());
    QVERIFY(!tab.isFiltered());
}

// Each command runs twice, from a whole and from a filtered logbook, giving rows such as "search,
// filtered".
void TestMainWindow::filterIndicatorFollowsEveryCommand_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("startFiltered");
    // "search back" leaves the search with "Zpět", "search error" types a filter that cannot be
    // parsed, and "close" closes the logbook through the document.
    const char* commands[] = {"search",     "search back", "search error", "applyFilter",
                              "statistics", "odometer",    "print",        "deleteRange",
                              "Nov1",       "close"};
    for (const char* command : commands) {
        for (const bool filtered : {false, true}) {
            QTest::addRow("%s, %s", command, filtered ? "filtered" : "whole")
                << QString::fromLatin1(command) << filtered;
        }
    }
}

// Every command that can switch the logbook's filter, run through the window as the user runs
// it: the indication agrees with the logbook while the command's dialog is open and after it.
void TestMainWindow::filterIndicatorFollowsEveryCommand()
{
    using testsupport::child;
    using testsupport::ModalDrive;
    QFETCH(QString, command);
    QFETCH(bool, startFiltered);
    const QString car = u"1AB 2345"_s; // a shipped vehicle
    createLogbook(*m_f, u"kniha.trs"_s);
    DataSet& tab = m_f->form->data().Tab;
    // Three trips of one vehicle; two of them start with "Praha".
    addTrip(tab, QDate(1999, 3, 1), u"Praha - Brno"_s,
            {{u"UjetoKm"_s, 200.0}, {u"Vozidlo"_s, car}});
    addTrip(tab, QDate(1999, 3, 2), u"Brno - Praha"_s,
            {{u"UjetoKm"_s, 200.0}, {u"Vozidlo"_s, car}});
    addTrip(tab, QDate(1999, 3, 3), u"Praha"_s, {{u"UjetoKm"_s, 10.0}, {u"Vozidlo"_s, car}});
    // The indication is right before any command.
    QCOMPARE(filterShownWrongly(*m_f), QString());

    // The search with a route typed, "OK" or "Zpět".
    const auto search = [&](const QString& route, const QString& button) {
        // The drive selects RB1, types the route over the old text, presses the given button and
        // checks the indication while the dialog may still be open.
        ModalDrive drive([&](QWidget* dialog) {
            child<QRadioButton>(*dialog, u"RB1"_s)->click();
            auto* edit = child<QLineEdit>(*dialog, u"Edit1"_s);
            edit->selectAll();
            QTest::keyClicks(edit, route);
            child<QPushButton>(*dialog, button)->click();
            QCOMPARE(filterShownWrongly(*m_f), QString());
            // A dialog still open, as after a filter error, is closed with "Zpět" so the trigger
            // returns.
            if (dialog->isVisible())
                child<QPushButton>(*dialog, u"Button2"_s)->click();
        });
        m_f->action(u"search"_s)->trigger();
        VERIFY_MODAL_DRIVEN(drive);
    };
    // A filtered start comes from the search itself, as the user would set it.
    if (startFiltered) {
        search(u"Praha"_s, u"Button1"_s);
        QVERIFY(tab.isFiltered());
        // Two of the three trips start with "Praha".
        QCOMPARE(tab.recordCount(), 2);
    }
    QCOMPARE(filterShownWrongly(*m_f), QString());
    // Forgets the start's prompts, so the checks below see only what the command said.
    m_f->prompts.clear();

    // A dialog of a command, driven by steps; the indication is checked after each step.
    const auto drive = [&](const QString& action, const std::function<void(QWidget&)>& steps) {
        // The steps run inside the modal dialog, and the indication is checked again before the
        // dialog is gone.
        ModalDrive driven([&](QWidget* dialog) {
            steps(*dialog);
            QCOMPARE(filterShownWrongly(*m_f), QString());
        });
        m_f->action(action)->trigger();
        VERIFY_MODAL_DRIVEN(driven);
    };
    if (command == u"search") {
        // Searching for "Brno" leaves the logbook filtered, whether or not it was filtered before.
        search(u"Brno"_s, u"Button1"_s);
        QVERIFY(tab.isFiltered());
    } else if (command == u"search back") {
        // "Zpět" leaves the logbook whole, even when it was filtered before the search.
        search(u"Brno"_s, u"Button2"_s);
        QVERIFY(!tab.isFiltered());
    } else if (command == u"search error") {
        // The filter cannot be parsed: "Chyba filtru!" and the logbook is whole.
        search(u"O'Brien"_s, u"Button1"_s);
        QCOMPARE(m_f->prompts.texts(Kind::PlainMessage).value(0), u"Chyba filtru!"_s);
        QVERIFY(!tab.isFiltered());
    } else if (command == u"applyFilter") {
        // From a filtered start this switches the filter off; from a whole one it only keeps it
        // off.
        m_f->action(u"applyFilter"_s)->trigger();
        QVERIFY(!tab.isFiltered());
    } else if (command == u"statistics") {
        drive(u"information"_s, [&](QWidget& dialog) {
            // Button1 runs the statistics; the filter must stay shown as it was.
            child<QPushButton>(dialog, u"Button1"_s)->click();
            QCOMPARE(filterShownWrongly(*m_f), QString());
            child<QPushButton>(dialog, u"close"_s)->click();
        });
    } else if (command == u"odometer") {
        drive(u"odometer"_s, [&](QWidget& dialog) {
            auto* vehicle = child<QComboBox>(dialog, u"CarSel"_s);
            // Picks the trips' vehicle and a starting odometer value of 1000 before recounting.
            vehicle->setCurrentIndex(vehicle->findText(car));
            child<CalculatorEdit>(dialog, u"PS"_s)->setValue(1000.0);
            child<QPushButton>(dialog, u"Button1"_s)->click();
            QVERIFY(m_f->prompts.texts(Kind::PlainMessage)
                        .value(0)
                        .startsWith(u"Přepočet tachometru dokončen."_s));
            QCOMPARE(filterShownWrongly(*m_f), QString());
            // Button3 closes the odometer dialog.
            child<QPushButton>(dialog, u"Button3"_s)->click();
        });
    } else if (command == u"print") {
        drive(u"print"_s, [&](QWidget& dialog) {
            // Without a vehicle nothing is printed, and the message says why.
            child<QPushButton>(dialog, u"Button3"_s)->click();
            QCOMPARE(filterShownWrongly(*m_f), QString());
            // Button5 closes the print dialog; the prompt said why nothing was printed.
            child<QPushButton>(dialog, u"Button5"_s)->click();
        });
        QVERIFY(!m_f->prompts.texts().isEmpty());
    } else if (command == u"deleteRange") {
        // The answer is queued before the dialog opens, for the confirmation the deletion asks.
        m_f->prompts.answer(true);
        drive(u"deleteRange"_s, [&](QWidget& dialog) {
            // From and to the same day, 02.03.1999, so only the "Brno - Praha" trip is deleted.
            typeDate(dialog, u"DateEdit1"_s, u"02.03.1999"_s);
            typeDate(dialog, u"DateEdit2"_s, u"02.03.1999"_s);
            child<QPushButton>(dialog, u"Button1"_s)->click();
        });
        QCOMPARE(m_f->prompts.texts(Kind::PlainMessage),
                 QStringList(u"Položky byly odstraněny."_s));
    } else if (command == u"Nov1") {
        // The new logbook's file name comes from the queued answer; its table starts without a
        // filter.
        m_f->prompts.answer(m_f->file(u"druha.trs"_s));
        m_f->action(u"Nov1"_s)->trigger();
        QCOMPARE(tab.fileName(), m_f->file(u"druha.trs"_s));
        QVERIFY(!tab.isFiltered());
    } else if (command == u"close") {
        // Closing through the document, not the window, must still hide the indication.
        m_f->form->document().closeLogbook();
        QVERIFY(!tab.isActive());
    } else {
        // Each row must have a branch here.
        QFAIL("a command without a drive");
    }
    QCOMPARE(filterShownWrongly(*m_f), QString());
    // Every queued answer was asked for, so each expected question actually came.
    QCOMPARE(m_f->prompts.unusedAnswers(), 0);
}

void TestMainWindow::calculator_data()
{
    // Whether the launcher finds a calculator program.
    QTest::addColumn<bool>("starts");
    QTest::newRow("starts") << true;
    QTest::newRow("none found") << false;
}

void TestMainWindow::calculator()
{
    QFETCH(bool, starts);
    QStringList started;
    // The first function finds the program, giving a path under /usr/bin or an empty string; the
    // second records each start and reports success.
    m_f->form->setCalculatorLauncher(CalculatorLauncher(
        [starts](const QString& program) { return starts ? u"/usr/bin/"_s + program : QString(); },
        [&started](const QString& path, const QStringList&) {
            started << path;
            return true;
        }));
    m_f->action(u"calculator"_s)->trigger();
    // When no program is found nothing is started, and the launcher's failure text is shown as a
    // message instead.
    QCOMPARE(started.size(), starts ? 1 : 0);
    QCOMPARE(m_f->prompts.texts(Kind::Message),
             starts ? QStringList() : QStringList{CalculatorLauncher::failureText()});
}

void TestMainWindow::aboutAndPrinterSetup()
{
    QString shownName;
    // Records the dialog's object name and closes it, so the trigger returns.
    testsupport::ModalDrive drive([&](QWidget* dialog) {
        shownName = dialog->objectName();
        dialog->close();
    });
    m_f->action(u"about"_s)->trigger();
    VERIFY_MODAL_DRIVEN(drive);
    QCOMPARE(shownName, u"TAboutBoxIn"_s);
    // The printer setup goes through the prompts; answering "no" cancels it.
    m_f->prompts.answer(false);
    m_f->action(u"printerSetup"_s)->trigger();
    QCOMPARE(m_f->prompts.shown().size(), 1);
    // Exactly one prompt, of the printer setup kind.
    QCOMPARE(m_f->prompts.shown().first().kind, Kind::PrinterSetup);
}

void TestMainWindow::gridTakesFocusOnActivation()
{
    testsupport::createLogbook(*m_f, u"kniha.trs"_s);
    m_f->form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_f->form.get()));
    auto* edit = m_f->form->findChild<QWidget*>(u"UcelEdit"_s);
    // The focus is put into an edit of the bar first, so the test can tell the grid really took
    // it.
    edit->setFocus();
    // A second top-level window takes the activation away from the main window.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    m_f->form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_f->form.get()));
    // Coming back to the window moves the focus to the grid, not to the edit that had it.
    QCOMPARE(QApplication::focusWidget(), m_f->form->grid());
}

void TestMainWindow::totalsWindowFirstPlacedClearOfTheTripForm()
{
    // No position stored: the window opens where the placement rule puts it beside this
    // window, on the screen, and clear of the trip form whenever the screen leaves room.
    TForm1& form = *m_f->form;
    // A small window in the screen's corner leaves room beside it for the totals.
    form.resize(420, 400);
    form.move(0, 0);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The totals window is visible at start, as "ShowHide" starts checked.
    TResults* totals = form.resultsWindow();
    QVERIFY(totals->isVisible());
    auto* tripForm = form.findChild<QDialog*>(u"TPridat"_s);
    QVERIFY(tripForm);
    const QRect available = form.screen()->availableGeometry();
    // The difference between frame and client size is the frame, added to the trip form's client
    // size to get its frame size.
    const QSize frame = form.frameGeometry().size() - form.geometry().size();
    // The expected position is computed with the same placement functions the window uses, from
    // the same frames and screen area.
    const QRect expectedForm =
        expectedTripFormFrame(form.frameGeometry(), available, tripForm->size() + frame);
    QCOMPARE(totals->frameGeometry().topLeft(),
             placeToolWindow(form.frameGeometry(), available, totals->frameGeometry().size(),
                             expectedForm));
    // The totals must lie wholly inside the available screen area.
    QVERIFY(available.contains(totals->frameGeometry()));
}

void TestMainWindow::showingTheTotalsKeepsTheFocus()
{
    TForm1& form = *m_f->form;
    QAction* showHide = m_f->action(u"ShowHide"_s);
    // Unchecking hides the totals, so that triggering below shows them again.
    showHide->setChecked(false);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto* edit = form.findChild<QWidget*>(u"UcelEdit"_s);
    // The focus is put into an edit of the bar first, so a focus stolen by the totals would show.
    edit->setFocus();
    QVERIFY(edit->hasFocus());
    showHide->trigger();
    QVERIFY(form.resultsWindow()->isVisible());
    // Activation can come back later, hence the waiting compare; then the same edit must have the
    // focus.
    QTRY_COMPARE(QApplication::activeWindow(), &form);
    QCOMPARE(QApplication::focusWidget(), edit);
}

void TestMainWindow::everyDialogsAltLettersDoOneThingEach()
{
    // Every dialog made at start-up, also those that other dialogs own (the car catalogue).
    const QList<QDialog*> dialogs = m_f->form->findChildren<QDialog*>();
    // Expects at least ten dialogs, so that a lookup that found too few is caught.
    QVERIFY(dialogs.size() >= 10);
    for (const QDialog* dialog : dialogs) {
        // Within one dialog each Alt letter may be used once; letters may repeat across dialogs.
        const QStringList letters = testsupport::mnemonicsOf(*dialog);
        QVERIFY2(testsupport::clashes(letters).isEmpty(),
                 qPrintable(dialog->objectName() + QStringLiteral(": ") + letters.join(u", ")));
    }
}

void TestMainWindow::everyMaskedBoxShowsItsWholeMask()
{
    // Each window of the application as it is laid out when shown: no masked date or time box
    // is narrower than its whole mask in the application's font, and no title is cut.
    QList<QWidget*> windows{m_f->form.get()};
    // Direct children only: dialogs owned by other dialogs are left out of this list of windows to
    // show.
    for (QDialog* dialog : m_f->form->findChildren<QDialog*>(Qt::FindDirectChildrenOnly))
        windows << dialog;
    int masked = 0;
    for (QWidget* window : windows) {
        // Widths are known only once the window is laid out, so each is shown and exposed first.
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        for (const QLineEdit* box : window->findChildren<QLineEdit*>()) {
            // Only masked boxes visible in this window are measured.
            if (box->inputMask().isEmpty() || !box->isVisibleTo(window))
                continue;
            ++masked;
            // The whole mask's text must fit in the box's width.
            const QString whole = fullMaskText(box->inputMask());
            QVERIFY2(box->width() >= widthToShow(*box, whole),
                     qPrintable(window->objectName() + u'/' + box->objectName() + u": "_s +
                                QString::number(box->width())));
        }
        // For this one dialog the width must also fit its title bar.
        if (window->objectName() == u"TVzdalenost")
            QVERIFY(window->width() >= titleBarWidth(*window));
        // Hidden again, so that the next window is shown on its own.
        window->hide();
    }
    QVERIFY(masked >= 5); // the trip form's times and duration, the defaults' date and times
}

// A logbook open that the user cancels leaves the window on its start page, with nothing said
// and the last logbook still offered.
void TestMainWindow::cancelledOpenShowsTheStartPage()
{
    TForm1& form = *m_f->form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    createLogbook(*m_f, u"kniha.trs"_s);
    addTrip(form.data().Tab, QDate(1999, 5, 3), u"Praha - Brno"_s);
    auto* stack = form.findChild<QStackedWidget*>(u"gridStack"_s);
    // After the new logbook the stack shows the grid.
    QCOMPARE(stack->currentWidget(), form.grid());

    ScriptedProgress progress;
    // The scripted reporter cancels the open once it has advanced.
    progress.cancelAt(1);
    // The scripted reporter replaces the window's own one for this open, and the window's own is
    // put back right after.
    form.document().setProgressReporter(&progress);
    m_f->prompts.clear();
    form.openLogbook(m_f->file(u"kniha.trs"_s));
    form.document().setProgressReporter(&form.openProgress());

    QCOMPARE(progress.calls(ScriptedProgress::Kind::Begin).size(), 1);
    // The cancelled open closed the logbook that was open, and said nothing about it.
    QVERIFY(!form.data().Tab.isActive());
    QCOMPARE(m_f->prompts.shown().size(), 0);
    // The stack leaves the grid for the start page, with its hint shown.
    QVERIFY(stack->currentWidget() != form.grid());
    QVERIFY(form.findChild<QLabel*>(u"startHint"_s)->isVisible());
    auto* last = form.findChild<QPushButton*>(u"startLast"_s);
    QVERIFY(last->isVisible());
    // The offered button names the last logbook's file name.
    QCOMPARE(last->text(), u"Otevřít naposledy otevřenou: kniha.trs"_s);
    // The count panel and the add command fall back to their no-logbook states.
    QCOMPARE(panel(*m_f, 3), u"Počet položek : "_s);
    QVERIFY(!m_f->action(u"addTrip"_s)->isEnabled());
    // The scripted reporter never makes a progress dialog, and none is left in the window.
    QVERIFY(!form.findChild<QProgressDialog*>());

    // The offered logbook opens whole.
    last->click();
    QVERIFY(form.data().Tab.isActive());
    QCOMPARE(form.data().Tab.recordCount(), 1);
    QCOMPARE(stack->currentWidget(), form.grid());
}

// A logbook that opens at once shows no dialog and leaves none behind; the status bar said
// what was opened only while it was.
void TestMainWindow::quickOpenShowsNoProgressDialog()
{
    TForm1& form = *m_f->form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    createLogbook(*m_f, u"kniha.trs"_s);
    form.data().Tab.close();
    QStringList seen;
    // The connections are made through a child object, so deleting it right after the open cuts
    // them before the captured locals go out of scope.
    auto* watcher = new QObject(&form);
    connect(form.statusBar(), &QStatusBar::messageChanged, watcher,
            [&seen](const QString& text) { seen << text; });
    int dialogs = 0;
    // A visible progress dialog at the moment the table has opened would mean the quick open
    // showed one.
    connect(&form.data().Tab, &DataSet::afterOpen, watcher, [&form, &dialogs] {
        if (QProgressDialog* dialog = form.openProgress().dialog(); dialog && dialog->isVisible())
            ++dialogs;
    });
    form.openLogbook(m_f->file(u"kniha.trs"_s));
    delete watcher;
    QVERIFY(form.data().Tab.isActive());
    QCOMPARE(dialogs, 0);
    // The window's reporter keeps no dialog after the open.
    QVERIFY(!form.openProgress().dialog());
    QVERIFY(!form.findChild<QProgressDialog*>());
    // The status bar showed the open's text, with native separators, then was cleared.
    QCOMPARE(seen, (QStringList{u"Otevírá se kniha jízd %1…"_s.arg(
                                    QDir::toNativeSeparators(m_f->file(u"kniha.trs"_s))),
                                QString()}));
    QCOMPARE(form.statusBar()->currentMessage(), QString());
}

// A long command gets its dialog over the window once it has run for a while: the text, the
// bar, "Zrušit", modal to the window alone. Each way of giving up cancels the command.
void TestMainWindow::longOpenShowsItsProgressOverTheWindow_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("button") << u"button"_s;
    QTest::newRow("escape") << u"escape"_s;
    QTest::newRow("close") << u"close"_s;
    QTest::newRow("finished") << QString();
}
void TestMainWindow::longOpenShowsItsProgressOverTheWindow()
{
    QFETCH(QString, how);
    TForm1& form = *m_f->form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QtProgress& progress = form.openProgress();
    // The path only appears in the text; no file is opened.
    const QString text = u"Otevírá se kniha jízd /tmp/velka.trs…"_s;
    progress.begin(text);
    // Beginning shows the text in the status bar at once.
    QCOMPARE(form.statusBar()->currentMessage(), text);
    QProgressDialog* dialog = progress.dialog();
    QVERIFY(dialog);
    // A true result means go on; right after begin the dialog stays hidden.
    QVERIFY(progress.advance(0, 1000));
    QVERIFY(!dialog->isVisible());
    // Waiting past QtProgress::showDelayMs makes the next advance show the dialog.
    QTest::qWait(QtProgress::showDelayMs + 50);
    QVERIFY(progress.advance(100, 1000));
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowModality(), Qt::WindowModal);
    QCOMPARE(dialog->parentWidget(), &form);
    QCOMPARE(dialog->labelText(), text);
    QCOMPARE(dialog->windowTitle(), u"Trasovník"_s);
    // The dialog's value stands for a tenth of its range, as 100 of 1000 done does.
    QCOMPARE(dialog->value() * 10, dialog->maximum());
    auto* cancel = dialog->findChild<QPushButton*>();
    QVERIFY(cancel);
    QCOMPARE(cancel->text(), u"Zrušit"_s);
    // Modal to the window only, not to the whole application.
    QCOMPARE(QApplication::activeModalWidget(), dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));

    // Three ways to give up through the dialog; the empty row gives up nothing and runs to the
    // end.
    if (how == u"button")
        QTest::mouseClick(cancel, Qt::LeftButton);
    else if (how == u"escape")
        QTest::keyClick(dialog, Qt::Key_Escape);
    else if (how == u"close")
        dialog->close();
    // Once cancelled, the command hears it on every step until it stops.
    QCOMPARE(progress.advance(200, 1000), how.isEmpty());
    QCOMPARE(progress.advance(1000, 1000), how.isEmpty());
    // Ending removes the dialog and clears the status bar.
    progress.end();
    QVERIFY(!progress.dialog());
    QVERIFY(!form.findChild<QProgressDialog*>());
    QCOMPARE(form.statusBar()->currentMessage(), QString());
    QVERIFY(!QApplication::activeModalWidget());
}

// At start-up the logbook opens from the event loop once the window has painted, never over
// a window not painted yet; a window that is never shown runs it all the same.
void TestMainWindow::startUpOpenWaitsForTheFirstPaint()
{
    TForm1& form = *m_f->form;
    form.show();
    bool ran = false;
    bool exposed = false;
    // The job records whether the window was exposed when the job ran.
    form.whenPainted([&] {
        ran = true;
        exposed = form.windowHandle() && form.windowHandle()->isExposed();
    });
    // Shown is not enough: the job must not run before the event loop runs.
    QVERIFY(!ran);
    QTRY_VERIFY(ran);
    QVERIFY(exposed);

    // Once the window is up, the job still waits for the event loop.
    int runs = 0;
    form.whenPainted([&runs] { ++runs; });
    QCOMPARE(runs, 0);
    QTRY_COMPARE(runs, 1);
    // 700 ms more prove it ran once and not again.
    QTest::qWait(700);
    QCOMPARE(runs, 1);

    // A second window never shown must still run its job, within three seconds.
    TForm1 hidden(m_f->prompts, *m_f->registry, m_f->startDir.path());
    bool hiddenRan = false;
    hidden.whenPainted([&hiddenRan] { hiddenRan = true; });
    QVERIFY(!hiddenRan);
    QTRY_VERIFY_WITH_TIMEOUT(hiddenRan, 3000);
}

// A second start hands its file over while a logbook is being opened: the file waits, without
// a message, and opens once the open is over.
void TestMainWindow::handOverWaitsForTheOpen()
{
    TForm1& form = *m_f->form;
    // Two logbooks made through the window; the second stays open and is closed right after.
    createLogbook(*m_f, u"druha.trs"_s);
    createLogbook(*m_f, u"kniha.trs"_s);
    form.data().Tab.close();
    m_f->prompts.clear();
    ScriptedProgress progress;
    bool handed = false;
    progress.onAdvance([&] {
        // Only the first advance hands the file over, so later advances do nothing.
        if (std::exchange(handed, true))
            return;
        // The handed-over file arrives while the open is still running.
        form.takeHandOver({m_f->file(u"druha.trs"_s)});
    });
    form.document().setProgressReporter(&progress);
    form.openLogbook(m_f->file(u"kniha.trs"_s));
    form.document().setProgressReporter(&form.openProgress());
    QVERIFY(handed);
    QCOMPARE(m_f->prompts.shown().size(), 0);
    // The running open is not interrupted: right after it the table still holds the first file.
    QCOMPARE(form.data().Tab.fileName(), m_f->file(u"kniha.trs"_s));
    // Later the handed-over file replaces it, and still without a message.
    QTRY_COMPARE(form.data().Tab.fileName(), m_f->file(u"druha.trs"_s));
    QVERIFY(form.data().Tab.isActive());
    QCOMPARE(m_f->prompts.shown().size(), 0);
}

int main(int argc, char* argv[])
{
    // The application object the window expects, with its icons set up before any window is made.
    Application app(argc, argv);
    setUpIcons();
    // Czech locale, so dates and numbers are written as the texts compared above, for example
    // 03.05.1999.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    TestMainWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindow.moc"
