// The reference-table editors from the keyboard alone: the order in which Tab visits their
// controls, and what Enter and Esc do in each control that gives them a meaning.

#include "EditorsFixture.h"

#include "support/ActiveWindow.h"
#include "support/FindChild.h"
#include "support/OnModal.h"
#include "tables/EditGrid.h"
#include "tables/TCarList.h"
#include "tables/TCenyPHmot.h"
#include "tables/TSeznamRidicu.h"
#include "tables/TStravne.h"
#include "tables/TUcely.h"
#include "tables/TVozidla.h"
#include "tables/TZakladniNahrady.h"
#include "widgets/EnterPressesButton.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace trasovnik;
using testsupport::activate;
using namespace editorstest;
using testsupport::ModalDrive;

namespace {

// One value per reference-table editor; the data rows below pick the dialog to drive by it, and
// `dialogOf` and `Editors::open` turn it back into that dialog.
enum class Editor { Vehicles, Catalogue, Drivers, Purposes, FuelPrices, BasicRates, MealRates };

// The editors over the fixture's tables, opened modally as the application opens them.
class Editors
{
public:
    // Each dialog is built over the fixture's own tables and the shared scripted prompts. The
    // purposes dialog gets only the prompts, because its list is handed in when it is shown.
    explicit Editors(Fixture& f)
        : vehicles(f.data, f.prompts), catalogue(f.data.CarsTab, f.data.Cars, f.prompts),
          drivers(f.data.Ridici, f.prompts), purposes(f.prompts),
          fuelPrices(f.data.Ceny, f.prompts), basicRates(f.data.Zakladni, f.prompts),
          mealRates(f.data.StravneTAB, f.prompts)
    {
        // The vehicle dialog is given this drivers dialog, so the "vehicle driver ... Enter" row
        // expects a window named TSeznamRidicu to come up.
        vehicles.setDriversDialog(&drivers);
    }

    // Every dialog is opened through the call the application uses. The drive callback, set up
    // before this call, presses the keys and closes the dialog.
    void open(Editor which)
    {
        switch (which) {
        case Editor::Vehicles:
            vehicles.open();
            break;
        case Editor::Catalogue:
            // As the vehicle dialog opens it: with "&Vybrat".
            catalogue.setPickVisible(true);
            // Pick is shown only for this one opening and is hidden again afterwards. A later
            // direct opening therefore shows the list without "&Vybrat", as in
            // `catalogueMakeFilter`.
            catalogue.exec();
            catalogue.setPickVisible(false);
            break;
        case Editor::Drivers:
            drivers.exec();
            break;
        case Editor::Purposes:
            // The list always starts with the same two entries. The list handed back is ignored,
            // and a chosen entry lands in `picked`.
            purposes.showModal(
                {u"Porada"_s, u"Školení"_s}, [](const QStringList&) {},
                [this](const QString& purpose) { picked = purpose; });
            break;
        case Editor::FuelPrices:
            fuelPrices.open();
            break;
        case Editor::BasicRates:
            basicRates.open();
            break;
        case Editor::MealRates:
            mealRates.open();
            break;
        }
    }

    TVozidla vehicles;
    TCarList catalogue;
    TSeznamRidicu drivers;
    TUcely purposes;
    TCenyPHmot fuelPrices;
    TZakladniNahrady basicRates;
    TStravne mealRates;
    QString picked;
};

QString focusName()
{
    const QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return u"<none>"_s;
    // A navigator's buttons by the bar and the button: "navigatorInsert/insert".
    if (focus->parentWidget() && focus->objectName().size() &&
        focus->parentWidget()->objectName().startsWith(u"navigator"))
        return focus->parentWidget()->objectName() + u'/' + focus->objectName();
    return focus->objectName();
}

// Makes the control with this name (or "navigatorX/button") the focus.
void focusOn(QDialog& dialog, const QString& name)
{
    // "navigatorInsert/insert" splits into the bar and the button inside it. A plain name gives
    // one part and is looked up directly.
    const QStringList path = name.split(u'/');
    QWidget* control = testsupport::child<QWidget>(dialog, path.first());
    if (control && path.size() > 1)
        control = testsupport::child<QWidget>(*control, path.last());
    // The check returns from this void helper as soon as it fails, so a missing control never gets
    // `setFocus` called on it.
    QVERIFY(control);
    control->setFocus(Qt::TabFocusReason);
    // This catches a control that refuses the focus right here, not later as a wrong step in the
    // Tab walk.
    QCOMPARE(focusName(), name);
}

// Maps an editor value to its dialog object. MealRates falls through to the final return, so every
// path returns a reference.
QDialog& dialogOf(Editors& e, Editor which)
{
    switch (which) {
    case Editor::Vehicles:
        return e.vehicles;
    case Editor::Catalogue:
        return e.catalogue;
    case Editor::Drivers:
        return e.drivers;
    case Editor::Purposes:
        return e.purposes;
    case Editor::FuelPrices:
        return e.fuelPrices;
    case Editor::BasicRates:
        return e.basicRates;
    case Editor::MealRates:
        break;
    }
    return e.mealRates;
}

} // namespace

// Lets `Editor` serve as a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(Editor)

class TestEditorKeys : public QObject
{
    Q_OBJECT

private slots:
    // Installed once on the application before any row runs. The Enter outcomes listed below are
    // what the editors show with it in place.
    void initTestCase() { EnterPressesButton::install(*qApp); }

    void tabOrder_data()
    {
        // Each order lists object names in the format `focusName` gives.
        QTest::addColumn<Editor>("editor");
        QTest::addColumn<QStringList>("order"); // from the first control, back to it
        // The list ends on the control it began with. That takes 19 Tab presses, and the last one
        // must wrap from the delete button back to the SPZ box.
        QTest::newRow("vehicles") << Editor::Vehicles
                                  << QStringList{u"DbLblEdit1"_s,
                                                 u"DBEdit1"_s,
                                                 u"Button2"_s,
                                                 u"DbLblEdit3"_s,
                                                 u"DbLblComboBox1"_s,
                                                 u"RxDBLookupCombo2"_s,
                                                 u"Button1"_s,
                                                 u"Paliv"_s,
                                                 u"DbLblEdit2"_s,
                                                 u"DbLblComboBox2"_s,
                                                 u"DBEdit2"_s,
                                                 u"DbLblEdit4"_s,
                                                 u"DbLblMemo1"_s,
                                                 u"Button3"_s,
                                                 u"RxDBGrid1"_s,
                                                 u"navigatorMove/prior"_s,
                                                 u"navigatorMove/next"_s,
                                                 u"navigatorInsert/insert"_s,
                                                 u"navigatorDelete/delete"_s,
                                                 u"DbLblEdit1"_s};
        // The walk starts at the make check box and comes back to it after the pick and close
        // buttons.
        QTest::newRow("catalogue")
            << Editor::Catalogue
            << QStringList{u"CheckBox1"_s, u"ComboBox1"_s, u"RxDBGrid1"_s, u"DBEdit1"_s,
                           u"DBEdit2"_s,   u"Button1"_s,   u"Button2"_s,   u"CheckBox1"_s};
        // The drivers' list has one column: Tab passes the row below the current one, then
        // goes on to the bar.
        QTest::newRow("drivers") << Editor::Drivers
                                 << QStringList{u"DBEdit1"_s,          u"DBEdit2"_s,
                                                u"DBEdit3"_s,          u"DBEdit4"_s,
                                                u"Button4"_s,          u"RxDBGrid1"_s,
                                                u"RxDBGrid1"_s,        u"navigator/prior"_s,
                                                u"navigator/next"_s,   u"navigator/insert"_s,
                                                u"navigator/delete"_s, u"DBEdit1"_s};
        // In the order the buttons stand.
        QTest::newRow("purposes") << Editor::Purposes
                                  << QStringList{u"EList"_s,   u"Button2"_s, u"Button3"_s,
                                                 u"Button5"_s, u"Button4"_s, u"Button1"_s,
                                                 u"EList"_s};
        // Tab moves between the cells inside the grid; the buttons follow it.
        for (const auto& [name, editor] : {std::pair{"fuel prices", Editor::FuelPrices},
                                           std::pair{"basic rates", Editor::BasicRates},
                                           std::pair{"meal rates", Editor::MealRates}})
            QTest::newRow(name) << editor
                                << QStringList{u"Button2"_s, u"Button3"_s, u"Button1"_s,
                                               u"DBGrid1"_s};
    }

    // Walks the Tab chain of one editor and compares the names it visits with the row's order.
    void tabOrder()
    {
        QFETCH(Editor, editor);
        QFETCH(QStringList, order);
        Fixture f;
        Editors e(f);
        {
            // The posts are made inside this scope, so they are complete before the dialog is
            // opened below.
            const testsupport::BulkPosts bulk(f.data.Ridici);
            addRow(f.data.Ridici, {{u"JmenoPrijmeni", u"Eva Malá"_s}});
        }
        // In the middle of the lists, where the bars can go both ways.
        f.data.Cars.setRecNo(2);
        f.data.Ridici.setRecNo(2);
        QDialog& dialog = dialogOf(e, editor);
        ModalDrive drive([&](QWidget* shown) {
            activate(shown);
            // The walk starts from the first name and presses Tab `order.size() - 1` times. For
            // purposes, 7 names mean 6 presses.
            focusOn(dialog, order.first());
            QStringList visited{focusName()};
            for (qsizetype i = 1; i < order.size(); ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                visited << focusName();
            }
            // The whole path is compared at once, so a failure shows every control visited, not
            // just the first one that went wrong.
            QCOMPARE(visited, order);
            // Closing here lets the modal opening return, and the check after `open` can then run.
            dialog.done(QDialog::Rejected);
        });
        e.open(editor);
        VERIFY_MODAL_DRIVEN(drive);
    }

    // One row per editor whose grid takes Tab for itself: `after` and `before` are the controls on
    // either side of the grid.
    void tabLeavesTheGrid_data()
    {
        QTest::addColumn<Editor>("editor");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("after");  // Tab in the last cell
        QTest::addColumn<QString>("before"); // Shift+Tab in the first cell
        // The drivers' grid leaves forward to its navigator bar and backward to "&OK". The rate
        // grids leave to "Přidat" forward and to "OK" backward.
        QTest::newRow("drivers") << Editor::Drivers << u"RxDBGrid1"_s << u"navigator/prior"_s
                                 << u"Button4"_s;
        for (const auto& [name, editor] : {std::pair{"fuel prices", Editor::FuelPrices},
                                           std::pair{"basic rates", Editor::BasicRates},
                                           std::pair{"meal rates", Editor::MealRates}})
            QTest::newRow(name) << editor << u"DBGrid1"_s << u"Button2"_s << u"Button1"_s;
    }

    // Tab moves between the cells, and out of the grid past its last cell: the buttons stay
    // within reach of the keyboard.
    void tabLeavesTheGrid()
    {
        QFETCH(Editor, editor);
        QFETCH(QString, grid);
        QFETCH(QString, after);
        QFETCH(QString, before);
        Fixture f;
        Editors e(f);
        QDialog& dialog = dialogOf(e, editor);
        ModalDrive drive([&](QWidget* shown) {
            activate(shown);
            // The grid is looked up by the row's object name as an EditGrid, so `setCurrentIndex`
            // and `model` act on the editor's own view.
            auto* view = testsupport::child<EditGrid>(dialog, grid);
            QAbstractItemModel* model = view->model();
            // Without rows the indexes below would be invalid, and the test would say nothing
            // about leaving the grid.
            QVERIFY(model->rowCount() > 0);
            view->setFocus(Qt::TabFocusReason);
            // The bottom-right cell is the last one, so Tab there must leave the grid, not wrap to
            // another cell.
            view->setCurrentIndex(model->index(model->rowCount() - 1, model->columnCount() - 1));
            QTest::keyClick(view, Qt::Key_Tab);
            QCOMPARE(focusName(), after);
            // Focus is given back to the grid, because the previous Tab took it away.
            view->setFocus(Qt::TabFocusReason);
            view->setCurrentIndex(model->index(0, 0));
            // A grid with one column has no next cell in the row. The drivers' list skips this
            // check, and its first Shift+Tab already leaves.
            if (model->columnCount() > 1) {
                // Within the row Tab goes to the next cell and stays in the grid.
                QTest::keyClick(view, Qt::Key_Tab);
                QCOMPARE(focusName(), grid);
                QCOMPARE(view->currentIndex(), model->index(0, 1));
                QTest::keyClick(view, Qt::Key_Backtab, Qt::ShiftModifier);
                QCOMPARE(view->currentIndex(), model->index(0, 0));
            }
            // From cell (0, 0) there is no earlier cell, so Shift+Tab must leave the grid to
            // `before`.
            QTest::keyClick(view, Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(focusName(), before);
            dialog.done(QDialog::Rejected);
        });
        e.open(editor);
        VERIFY_MODAL_DRIVEN(drive);
    }

    void enterAndEsc_data()
    {
        QTest::addColumn<Editor>("editor");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        // "focus X": the focus moved to X and the dialog stays; "closed": the dialog closed;
        // "edits": a new row's first cell is being edited;
        // "opens X": the dialog X came up (closed again with Esc); "says X": the message X,
        // and the dialog stays.
        QTest::addColumn<QString>("outcome");
        // Keys are stored as plain ints in the data table and cast back to `Qt::Key` when pressed.
        const int enter = Qt::Key_Return;
        const int esc = Qt::Key_Escape;
        // Wraps `newRow` so that each outcome fits on one line below.
        const auto row = [](const char* name, Editor editor, const QString& control, int key,
                            const QString& outcome) {
            QTest::newRow(name) << editor << control << key << outcome;
        };
        const Editor v = Editor::Vehicles;
        row("vehicle SPZ Enter", v, u"DbLblEdit1"_s, enter, u"focus DBEdit1"_s);
        row("vehicle type Enter", v, u"DBEdit1"_s, enter, u"focus DbLblEdit3"_s);
        row("vehicle engine Enter", v, u"DbLblEdit3"_s, enter, u"focus DbLblComboBox1"_s);
        row("vehicle ownership Enter", v, u"DbLblComboBox1"_s, enter, u"focus RxDBLookupCombo2"_s);
        row("vehicle driver Enter", v, u"RxDBLookupCombo2"_s, enter, u"focus Button1"_s);
        row("vehicle fuel Enter", v, u"Paliv"_s, enter, u"focus DbLblEdit2"_s);
        row("vehicle capacity Enter", v, u"DbLblEdit2"_s, enter, u"focus DbLblComboBox2"_s);
        row("vehicle category Enter", v, u"DbLblComboBox2"_s, enter, u"focus DBEdit2"_s);
        row("vehicle odometer Enter", v, u"DBEdit2"_s, enter, u"focus DbLblEdit4"_s);
        row("vehicle consumption Enter", v, u"DbLblEdit4"_s, enter, u"focus DbLblMemo1"_s);
        row("vehicle note Enter", v, u"DbLblMemo1"_s, enter, u"focus Button3"_s);
        // Enter on a "..." button brings up another editor. The test closes that editor with Esc
        // and checks that the vehicle dialog is still open.
        row("vehicle type ... Enter", v, u"Button2"_s, enter, u"opens TCarList"_s);
        row("vehicle driver ... Enter", v, u"Button1"_s, enter, u"opens TSeznamRidicu"_s);
        row("vehicle OK Enter", v, u"Button3"_s, enter, u"closed"_s);
        row("vehicle SPZ Esc", v, u"DbLblEdit1"_s, esc, u"closed"_s);
        row("vehicle note Esc", v, u"DbLblMemo1"_s, esc, u"closed"_s);
        const Editor c = Editor::Catalogue;
        row("catalogue list Enter", c, u"RxDBGrid1"_s, enter, u"closed"_s);
        row("catalogue pick Enter", c, u"Button1"_s, enter, u"closed"_s);
        row("catalogue close Enter", c, u"Button2"_s, enter, u"closed"_s);
        row("catalogue list Esc", c, u"RxDBGrid1"_s, esc, u"closed"_s);
        const Editor d = Editor::Drivers;
        row("driver name Enter", d, u"DBEdit1"_s, enter, u"focus DBEdit2"_s);
        row("driver street Enter", d, u"DBEdit2"_s, enter, u"focus DBEdit3"_s);
        row("driver town Enter", d, u"DBEdit3"_s, enter, u"focus DBEdit4"_s);
        row("driver note Enter", d, u"DBEdit4"_s, enter, u"focus Button4"_s);
        row("driver OK Enter", d, u"Button4"_s, enter, u"closed"_s);
        row("driver name Esc", d, u"DBEdit1"_s, esc, u"closed"_s);
        row("driver list Esc", d, u"RxDBGrid1"_s, esc, u"closed"_s);
        const Editor p = Editor::Purposes;
        // With nothing selected in the list, Enter gives the selection message instead of picking.
        row("purposes list Enter", p, u"EList"_s, enter, u"says Nejdříve vyberte položku !"_s);
        row("purposes close Enter", p, u"Button1"_s, enter, u"closed"_s);
        row("purposes list Esc", p, u"EList"_s, esc, u"closed"_s);
        for (const auto& [name, editor] : {std::pair{"fuel prices", Editor::FuelPrices},
                                           std::pair{"basic rates", Editor::BasicRates},
                                           std::pair{"meal rates", Editor::MealRates}}) {
            // Each tag joins the editor's name and the case, e.g. "fuel prices grid Enter", so
            // every row name stays unique across the three editors.
            const QByteArray tag(name);
            row(tag + " grid Enter", editor, u"DBGrid1"_s, enter, u"closed"_s);
            row(tag + " grid Esc", editor, u"DBGrid1"_s, esc, u"closed"_s);
            row(tag + " OK Enter", editor, u"Button1"_s, enter, u"closed"_s);
            row(tag + " add Enter", editor, u"Button2"_s, enter, u"edits"_s);
        }
    }

    // Focuses one control, presses Enter or Esc, and checks the outcome the data row names.
    void enterAndEsc()
    {
        QFETCH(Editor, editor);
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(QString, outcome);
        Fixture f;
        Editors e(f);
        QDialog& dialog = dialogOf(e, editor);
        // "focus DBEdit1" splits into "focus" and "DBEdit1". In "says Nejdříve vyberte položku !"
        // the detail keeps its inner spaces, because section 1 runs to the end. "closed" leaves
        // the detail empty.
        const QString what = outcome.section(u' ', 0, 0);
        const QString detail = outcome.section(u' ', 1);
        ModalDrive drive([&](QWidget* shown) {
            activate(shown);
            focusOn(dialog, control);
            if (what == u"opens") {
                // The nested drive is in place before the key, so it can take over the second
                // dialog the key opens. Its Esc is what lets the key press return.
                ModalDrive nested([&](QWidget* other) {
                    QCOMPARE(other->objectName(), detail);
                    activate(other);
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                });
                QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
                VERIFY_MODAL_DRIVEN(nested);
                // After the nested editor closes, the editor that opened it must still be showing.
                QVERIFY(dialog.isVisible());
            } else {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
            }
            if (what == u"closed") {
                // The check is retried for a while, so a close that completes later in the event
                // loop still counts.
                QTRY_VERIFY(!dialog.isVisible());
                // The dialog is already closed, so `done` below must not be reached.
                return;
            }
            QVERIFY(dialog.isVisible());
            if (what == u"focus")
                QCOMPARE(focusName(), detail);
            if (what == u"edits") {
                auto* grid = testsupport::child<EditGrid>(dialog, u"DBGrid1"_s);
                // "Přidat" must start editing the new row's first cell, ready for typing. Column 0
                // is checked because the new row's first cell is the one being edited.
                QVERIFY(grid->isEditingCell());
                QCOMPARE(grid->currentIndex().column(), 0);
            }
            if (what == u"says")
                QCOMPARE(f.messages(), QStringList{detail});
            // Each outcome other than "closed" leaves the dialog open, so it is closed here to let
            // the test finish.
            dialog.done(QDialog::Rejected);
        });
        e.open(editor);
        VERIFY_MODAL_DRIVEN(drive);
        // Every row except "says" must end with no message at all, checked after the dialog has
        // closed.
        if (what != u"says")
            QCOMPARE(f.messages(), QStringList());
    }
};

// The test runs under a QApplication, because the editors are widgets and need one.
QTEST_MAIN(TestEditorKeys)
#include "tst_editorkeys.moc"
