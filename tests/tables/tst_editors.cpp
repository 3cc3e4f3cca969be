// The reference-table editors: the plain rules first, then the dialogs driven offscreen over
// tables in a temporary directory; every edit is checked in the table's file.

#include "EditorsFixture.h"

#include "calc/Compensation.h"
#include "calc/ReferenceEditorOpeners.h"
#include "data/StoreError.h"
#include "platform/Options.h"
#include "support/ActiveWindow.h"
#include "support/FindChild.h"
#include "support/Mnemonics.h"
#include "support/OnModal.h"
#include "tables/CarCatalogue.h"
#include "tables/EditGrid.h"
#include "tables/EditGridModel.h"
#include "tables/PurposeEditor.h"
#include "tables/RecordSave.h"
#include "tables/TCarList.h"
#include "tables/TCenyPHmot.h"
#include "tables/TSeznamRidicu.h"
#include "tables/TStravne.h"
#include "tables/TUcely.h"
#include "tables/TVozidla.h"
#include "tables/TZakladniNahrady.h"
#include "widgets/DBEdit.h"
#include "widgets/DBLookupCombo.h"
#include "widgets/DBMemo.h"
#include "widgets/DBNavigator.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace trasovnik;
using testsupport::activate;
using namespace editorstest;
using testsupport::child;
using testsupport::ModalDrive;

namespace {

using RateDialogMaker = std::function<TRateTable*(DataModule&, Prompts&)>;

// Types into the widget that has the focus, as a user does.
void typeHere(const QString& text)
{
    // Key by key: the first key of a grid cell opens its editor, which takes the rest.
    for (const QChar c : text)
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
}

// Sends a single key to whatever has the focus at that moment, which may be a different widget
// after each earlier key.
void keyHere(Qt::Key key)
{
    QTest::keyClick(QApplication::focusWidget(), key);
}

// Replaces the text of a bound box by typing.
void retype(QLineEdit* box, const QString& text)
{
    // The old text is removed with real keys, so the bound field sees an edit. An empty `text`
    // leaves the box cleared.
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

} // namespace

// Lets a dialog factory be a data column, so each row builds its own rate dialog over the fixture
// it gets.
Q_DECLARE_METATYPE(RateDialogMaker)

class TestEditors : public QObject
{
    Q_OBJECT

private slots:
    // --- plain rules ---

    void vehicleType_data()
    {
        // Make plus model gives the vehicle type, cut to the type field's length.
        QTest::addColumn<QString>("make");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("type");
        QTest::newRow("short") << u"Škoda"_s << u"Octavia"_s << u"Škoda Octavia"_s;
        // "Mercedes-benz" (13) + space + "E 320 CDI Avantgarde" (20) makes 34 characters. The cut
        // keeps the first 30, ending in "Avantg".
        QTest::newRow("cut to 30") << u"Mercedes-benz"_s << u"E 320 CDI Avantgarde"_s
                                   << u"Mercedes-benz E 320 CDI Avantg"_s;
        // The joining space stays even when the model is empty.
        QTest::newRow("empty model") << u"Audi"_s << u""_s << u"Audi "_s;
    }

    void vehicleType()
    {
        QFETCH(QString, make);
        QFETCH(QString, model);
        QFETCH(QString, type);
        QCOMPARE(carcatalogue::vehicleType(make, model), type);
        // Every case must also fit `typeLength`, not just match the expected text.
        QVERIFY(carcatalogue::vehicleType(make, model).size() <= carcatalogue::typeLength);
    }

    void makesAndFilter()
    {
        const QStringList makes = carcatalogue::makes();
        // The list is not plain alphabetical: Chrysler comes right after Hyundai, and Škoda right
        // after Suzuki.
        QCOMPARE(makes.size(), 50);
        QCOMPARE(makes.indexOf(u"Chrysler"_s), makes.indexOf(u"Hyundai"_s) + 1);
        QCOMPARE(makes.indexOf(u"Škoda"_s), makes.indexOf(u"Suzuki"_s) + 1);
        QCOMPARE(makes.first(), u"Alfa Romeo"_s);
        QCOMPARE(makes.last(), u"Yugo Zastava"_s);
        QCOMPARE(carcatalogue::makeFilter(u"Audi"_s).value_or(QString()), u"ZNACKA = 'Audi'"_s);
        // A make containing an apostrophe gives no filter at all, instead of a quoted constant.
        QVERIFY(!carcatalogue::makeFilter(u"O'Neil"_s).has_value());
    }

    void purposeList()
    {
        ScriptedPrompts prompts;
        PurposeEditor editor(prompts);
        QStringList handedBack;
        QStringList picked;
        const auto start = [&] {
            editor.start(
                {u"Porada"_s, u"Školení"_s}, [&](const QStringList& l) { handedBack = l; },
                [&](const QString& p) { picked << p; });
        };
        start();
        // A cancelled input adds nothing, and `add` reports -1.
        prompts.answer(QVariant()); // "&Přidat" cancelled
        QCOMPARE(editor.add(), -1);
        prompts.answer(u""_s); // OK with nothing typed: an empty entry
        // OK with an empty text is still an entry. It is appended at index 2, after the two
        // starting entries.
        QCOMPARE(editor.add(), 2);
        QCOMPARE(editor.list(), (QStringList{u"Porada"_s, u"Školení"_s, u""_s}));
        // With index -1, remove is silent, but change and choose each refuse with the selection
        // message. That gives the two messages below.
        editor.remove(-1); // nothing selected: nothing happens, nothing is said
        QCOMPARE(editor.list().size(), 3);
        QVERIFY(!editor.change(-1));
        QVERIFY(!editor.choose(-1));
        // The list went back before the message.
        QCOMPARE(handedBack, editor.list());
        QCOMPARE(prompts.texts(ScriptedPrompts::Kind::Message),
                 (QStringList{u"Nejdříve vyberte položku !"_s, u"Nejdříve vyberte položku !"_s}));
        // A 35-character entry is stored as typed; the editor applies no length cut.
        const QString long35 = QString(35, u'x');
        prompts.answer(long35);
        QVERIFY(editor.change(2));
        QVERIFY(editor.choose(2));
        QCOMPARE(picked, QStringList{long35});
        QCOMPARE(handedBack.last(), long35);
        // Three inputs were asked: two adds and one change. Every scripted answer was taken.
        QCOMPARE(prompts.unusedAnswers(), 0);
        QCOMPARE(prompts.texts(ScriptedPrompts::Kind::Input).size(), 3);
    }

    void recordSave_data()
    {
        // Row 2 is the third car, the one without SPZ. `column` counts rows from 0, while
        // `setRecNo` counts from 1.
        QTest::addColumn<int>("vehicle"); // row in Cars
        QTest::addColumn<QString>("newSpz");
        QTest::addColumn<bool>("change");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("stored"); // SPZ of the row after reopening
        const int close = int(RecordSave::Result::Close);
        // Unchanged, even a row without SPZ is let go: the check applies only to a changed record.
        QTest::newRow("unchanged without SPZ closes") << 2 << u""_s << false << close << u""_s;
        QTest::newRow("changed without SPZ refused")
            << 2 << u""_s << true << int(RecordSave::Result::Required) << u""_s;
        QTest::newRow("changed with SPZ posted")
            << 2 << u"9Z9 9999"_s << true << close << u"9Z9 9999"_s;
    }

    void recordSave()
    {
        QFETCH(int, vehicle);
        QFETCH(QString, newSpz);
        QFETCH(bool, change);
        QFETCH(int, result);
        QFETCH(QString, stored);
        Fixture f;
        DataSet& cars = f.data.Cars;
        cars.setRecNo(vehicle + 1);
        cars.edit();
        if (change) {
            cars.field(u"Typ").setAsString(u"Nový typ"_s);
            cars.field(u"SPZ").setAsString(newSpz);
        }
        RecordSave save(cars, u"SPZ"_s, u"SPZ je nutný parametr !!!"_s, f.prompts);
        QCOMPARE(int(save.save()), result);
        const bool refused = result == int(RecordSave::Result::Required);
        QCOMPARE(f.messages(),
                 refused ? QStringList{u"SPZ je nutný parametr !!!"_s} : QStringList());
        // A refused save leaves the record in edit. It is cancelled so the reopen reads only what
        // the file holds.
        QCOMPARE(cars.isEditing(), refused);
        if (refused)
            cars.cancel();
        f.reopen(cars);
        // Rows past the end read as an empty string from `value`.
        QCOMPARE(f.column(cars, u"SPZ"_s).value(vehicle), stored);
    }

    // --- the vehicle dialog and the catalogue ---

    void vehicleEscInNoteDiscardsAndOkChecksSpz()
    {
        // In the first opening, Esc in the note throws away the engine number and the note
        // together. In the second opening, "OK" refuses until an SPZ is typed.
        Fixture f;
        TVozidla dialog(f.data, f.prompts);
        f.data.Cars.setRecNo(3); // the vehicle without SPZ
        {
            ModalDrive drive([&](QWidget* shown) {
                activate(shown);
                retype(child<DBEdit>(dialog, u"DbLblEdit3"_s), u"M-123"_s);
                auto* note = child<DBMemo>(dialog, u"DbLblMemo1"_s);
                note->setFocus();
                QTest::keyClicks(note, u"poznamka"_s);
                QTest::keyClick(note, Qt::Key_Escape);
            });
            dialog.open();
            VERIFY_MODAL_DRIVEN(drive);
        }
        QVERIFY(!f.data.Cars.isEditing());
        QVERIFY(f.messages().isEmpty());
        {
            ModalDrive drive([&](QWidget* shown) {
                activate(shown);
                retype(child<DBEdit>(dialog, u"DbLblEdit3"_s), u"M-123"_s);
                // Pressing "OK" without an SPZ keeps the dialog open, shows the message and moves
                // the focus to the SPZ box.
                QTest::keyClick(child<QPushButton>(dialog, u"Button3"_s), Qt::Key_Space);
                QCOMPARE(f.messages(), QStringList{u"SPZ je nutný parametr !!!"_s});
                QVERIFY(dialog.isVisible());
                QCOMPARE(QApplication::focusWidget(), child<DBEdit>(dialog, u"DbLblEdit1"_s));
                typeHere(u"3C4 5678"_s);
                keyHere(Qt::Key_Escape); // presses "OK", which saves now
            });
            dialog.open();
            VERIFY_MODAL_DRIVEN(drive);
        }
        f.reopen(f.data.Cars);
        QCOMPARE(f.column(f.data.Cars, u"SPZ"_s).value(2), u"3C4 5678"_s);
        // The engine number comes from the second opening's retype. The note stays empty because
        // the first opening's Esc discarded it.
        QCOMPARE(f.column(f.data.Cars, u"CisloMotoru"_s).value(2), u"M-123"_s);
        QCOMPARE(f.column(f.data.Cars, u"Poznamka"_s).value(2), u""_s);
    }

    void enterInEmptyTypePicksFromCatalogue()
    {
        Fixture f;
        TVozidla dialog(f.data, f.prompts);
        // Record 2 is "Avia". The dialog starts in its SPZ box, which is why one Enter reaches
        // Typ.
        f.data.Cars.setRecNo(2);
        ModalDrive drive([&](QWidget* shown) {
            activate(shown);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // SPZ -> Typ
            QCOMPARE(QApplication::focusWidget(), child<DBEdit>(dialog, u"DBEdit1"_s));
            retype(child<DBEdit>(dialog, u"DBEdit1"_s), u""_s);
            // Enter in an empty type opens the catalogue with pick shown. The last catalogue row
            // is chosen, and its type is cut to 30 characters.
            ModalDrive catalogue([&](QWidget* list) {
                QCOMPARE(list->windowTitle(), u"Databáze automobilů"_s);
                auto* pick = child<QPushButton>(*list, u"Button1"_s);
                QVERIFY(pick->isVisible());
                f.data.CarsTab.last(); // the long Mercedes
                QTest::keyClick(pick, Qt::Key_Space);
            });
            keyHere(Qt::Key_Return);
            VERIFY_MODAL_DRIVEN(catalogue);
            // The catalogue has closed, so the vehicle dialog is activated again before keys go to
            // its controls.
            activate(shown);
            QCOMPARE(f.data.Cars.field(u"Typ").asString(), u"Mercedes-benz E 320 CDI Avantg"_s);
            // A filled type moves on to the engine number.
            child<DBEdit>(dialog, u"DBEdit1"_s)->setFocus();
            keyHere(Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), child<DBEdit>(dialog, u"DbLblEdit3"_s));
            QTest::keyClick(child<QPushButton>(dialog, u"Button3"_s), Qt::Key_Space);
        });
        dialog.open();
        VERIFY_MODAL_DRIVEN(drive);
        f.reopen(f.data.Cars);
        // After the reopen, row 1 of the file (counted from 0) holds the type taken from the
        // catalogue.
        QCOMPARE(f.column(f.data.Cars, u"Typ"_s).value(1), u"Mercedes-benz E 320 CDI Avantg"_s);
    }

    void catalogueMakeFilter()
    {
        Fixture f;
        DataSet& list = f.data.CarsTab;
        TCarList dialog(list, f.data.Cars, f.prompts);
        auto* box = child<QComboBox>(dialog, u"ComboBox1"_s);
        auto* check = child<QCheckBox>(dialog, u"CheckBox1"_s);
        QVERIFY(!check->isChecked());
        // The dialog is not shown, so `isVisibleTo` tests the button's own visibility. Opened
        // directly, the catalogue hides pick.
        QVERIFY(!child<QPushButton>(dialog, u"Button1"_s)->isVisibleTo(&dialog));
        box->setEditText(u"Audi"_s);
        // Typing a make turns the filter on. Audi has 2 of the 5 catalogue rows, and unchecking
        // the box shows all 5.
        QVERIFY(check->isChecked());
        QCOMPARE(list.recordCount(), 2);
        check->click();
        QCOMPARE(list.recordCount(), 5);
        check->click();
        QCOMPARE(list.recordCount(), 2);
        // A make with an apostrophe cannot be a filter constant: said once, list unchanged.
        box->setEditText(u"O'Neil"_s);
        // Two edits that both contain the apostrophe give the message once. The Audi filter stays
        // in force.
        box->setEditText(u"O'Neil R"_s);
        QCOMPARE(f.messages(), QStringList{carcatalogue::apostropheMessage()});
        QCOMPARE(list.filter(), u"ZNACKA = 'Audi'"_s);
        QCOMPARE(list.recordCount(), 2);
        box->setEditText(u"Škoda"_s);
        QCOMPARE(f.column(list, u"MODEL"_s), QStringList{u"Octavia"_s});
    }

    void driverCutToFieldInVehicle()
    {
        Fixture f;
        TVozidla dialog(f.data, f.prompts);
        ModalDrive drive([&](QWidget* shown) {
            activate(shown);
            auto* drivers = child<DBLookupCombo>(dialog, u"RxDBLookupCombo2"_s);
            const int at = drivers->findText(Fixture::longDriver);
            // The long name must be in the combo and not in its first position.
            QVERIFY(at > 0);
            drivers->setCurrentIndex(at);
            // `setCurrentIndex` alone does not emit `activated`, which Qt sends only for user
            // choices. It is emitted here so the dialog takes the pick.
            emit drivers->activated(at);
            QTest::keyClick(child<QPushButton>(dialog, u"Button3"_s), Qt::Key_Space);
        });
        dialog.open();
        VERIFY_MODAL_DRIVEN(drive);
        f.reopen(f.data.Cars);
        // The dialog edits the first car, where the fixture left the table. The name is stored cut
        // to its first 20 characters, "Bohuslava Nováková-D".
        QCOMPARE(f.column(f.data.Cars, u"Ridic"_s).value(0), Fixture::longDriver.left(20));
    }

    void vehicleOpensOnMissingField()
    {
        Fixture f;
        TVozidla dialog(f.data, f.prompts);
        ModalDrive drive([&](QWidget* shown) {
            activate(shown);
            QCOMPARE(QApplication::focusWidget()->objectName(), u"DbLblEdit4"_s);
            keyHere(Qt::Key_Escape);
        });
        // Opening with a field name puts the focus on that field's box: "Spotreba" lands in the
        // consumption box DbLblEdit4.
        dialog.open(u"Spotreba"_s);
        VERIFY_MODAL_DRIVEN(drive);
    }

    // --- drivers ---

    void driversRequireName()
    {
        Fixture f;
        TSeznamRidicu dialog(f.data.Ridici, f.prompts);
        ModalDrive drive([&](QWidget* shown) {
            activate(shown);
            // Unchanged: "&OK" closes at once.
            QTest::keyClick(child<QPushButton>(dialog, u"Button4"_s), Qt::Key_Space);
        });
        // The first opening changes nothing, so no message is expected. The second opening inserts
        // a row and must be refused until a name is typed.
        dialog.exec();
        VERIFY_MODAL_DRIVEN(drive);
        ModalDrive second([&](QWidget* shown) {
            activate(shown);
            child<DBNavigator>(dialog, u"navigator"_s)->trigger(DBNavigator::Insert);
            retype(child<DBEdit>(dialog, u"DBEdit2"_s), u"Dlouha 5"_s);
            keyHere(Qt::Key_Return); // street -> town
            QCOMPARE(QApplication::focusWidget(), child<DBEdit>(dialog, u"DBEdit3"_s));
            keyHere(Qt::Key_Escape); // presses "&OK"
            // Esc pressed "&OK" on a row with a street but no name: the name is required, and the
            // focus goes to the name box.
            QCOMPARE(f.messages(), QStringList{u"Jméno řidiče je nutný parametr !!!"_s});
            QCOMPARE(QApplication::focusWidget(), child<DBEdit>(dialog, u"DBEdit1"_s));
            typeHere(u"Eva Mala"_s);
            keyHere(Qt::Key_Escape);
        });
        dialog.exec();
        VERIFY_MODAL_DRIVEN(second);
        f.reopen(f.data.Ridici);
        QCOMPARE(f.column(f.data.Ridici, u"JmenoPrijmeni"_s),
                 (QStringList{u"Jan Novák"_s, Fixture::longDriver, u"Eva Mala"_s}));
        QCOMPARE(f.column(f.data.Ridici, u"Ulice"_s).value(2), u"Dlouha 5"_s);
    }

    void purposesDialogHandsBack()
    {
        ScriptedPrompts prompts;
        TUcely dialog(prompts);
        QStringList back;
        QString picked;
        ModalDrive drive([&](QWidget* shown) {
            activate(shown);
            // With nothing selected, Button2 only says so. Button3 then consumes the "Servis"
            // answer. After the add, the new entry is the selection that Button2 picks.
            QTest::keyClick(child<QPushButton>(dialog, u"Button2"_s), Qt::Key_Space);
            QCOMPARE(prompts.texts(), QStringList{u"Nejdříve vyberte položku !"_s});
            prompts.answer(u"Servis"_s);
            QTest::keyClick(child<QPushButton>(dialog, u"Button3"_s), Qt::Key_Space);
            QTest::keyClick(child<QPushButton>(dialog, u"Button2"_s), Qt::Key_Space);
        });
        dialog.showModal(
            {u"Porada"_s}, [&](const QStringList& list) { back = list; },
            [&](const QString& purpose) { picked = purpose; });
        VERIFY_MODAL_DRIVEN(drive);
        // The list handed back holds the added entry, and the picked purpose is that entry.
        QCOMPARE(back, (QStringList{u"Porada"_s, u"Servis"_s}));
        QCOMPARE(picked, u"Servis"_s);
    }

    // --- rate tables ---

    void rateDialogs_data()
    {
        QTest::addColumn<RateDialogMaker>("make");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("question");
        QTest::newRow("fuel prices")
            << RateDialogMaker([](DataModule& d, Prompts& p) -> TRateTable* {
                   return new TCenyPHmot(d.Ceny, p);
               })
            << u"Ceny"_s << u"Opravdu chcete smazat tento řádek ?"_s;
        QTest::newRow("basic rates")
            << RateDialogMaker([](DataModule& d, Prompts& p) -> TRateTable* {
                   return new TZakladniNahrady(d.Zakladni, p);
               })
            << u"Zakladni"_s << u"Opravdu chcete vymazat tento řádek ?"_s;
        QTest::newRow("meal rates")
            << RateDialogMaker([](DataModule& d, Prompts& p) -> TRateTable* {
                   return new TStravne(d.StravneTAB, p);
               })
            << u"StravneTAB"_s << u"Opravdu chcete smazat tento řádek ?"_s;
    }

    // "Přidat" then "OK" stores nothing; "Vymazat" asks its own question, "&Ne" keeps the row.
    void rateDialogs()
    {
        QFETCH(RateDialogMaker, make);
        QFETCH(QString, table);
        QFETCH(QString, question);
        Fixture f;
        // The factory returns a new dialog, and the unique_ptr owns and deletes it.
        const std::unique_ptr<TRateTable> dialog(make(f.data, f.prompts));
        DataSet* data = nullptr;
        // The table is found by the name in the row, among the reference tables the fixture
        // created.
        for (const DataModule::Reference& ref : f.data.referenceTables()) {
            if (ref.dataSet->name() == table)
                data = ref.dataSet;
        }
        QVERIFY(data);
        const int before = data->recordCount();
        ModalDrive drive([&](QWidget* shown) {
            activate(shown);
            // "Přidat" and "Vymazat" have Alt letters, each its own.
            const QStringList letters = testsupport::mnemonicsOf(*dialog);
            QCOMPARE(letters, (QStringList{u"p: &Přidat"_s, u"v: &Vymazat"_s}));
            // "Přidat" puts the table into insert. "OK" then leaves it in browse with nothing
            // stored, which the reopen count confirms.
            QTest::keyClick(child<QPushButton>(*dialog, u"Button2"_s), Qt::Key_Space);
            QCOMPARE(data->state(), DataSet::State::Insert);
            QTest::keyClick(child<QPushButton>(*dialog, u"Button1"_s), Qt::Key_Space);
        });
        dialog->open();
        VERIFY_MODAL_DRIVEN(drive);
        QCOMPARE(data->state(), DataSet::State::Browse);
        ModalDrive remove([&](QWidget* shown) {
            activate(shown);
            // The first delete is answered "&Ne" and keeps the row. The second is answered yes and
            // removes one row. Both ask the same question.
            f.prompts.answer(false);
            QTest::keyClick(child<QPushButton>(*dialog, u"Button3"_s), Qt::Key_Space);
            f.prompts.answer(true);
            QTest::keyClick(child<QPushButton>(*dialog, u"Button3"_s), Qt::Key_Space);
            keyHere(Qt::Key_Escape);
        });
        dialog->open();
        VERIFY_MODAL_DRIVEN(remove);
        QCOMPARE(f.prompts.texts(ScriptedPrompts::Kind::Question),
                 (QStringList{question, question}));
        f.reopen(*data);
        // Exactly one row is gone from the file, the one removed by the second answer.
        QCOMPARE(data->recordCount(), before - 1);
    }
};

// The test runs under a QApplication, because the dialogs are driven as widgets.
QTEST_MAIN(TestEditors)
#include "tst_editors.moc"
