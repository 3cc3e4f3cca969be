// Editing the rate tables in their grids: where a posted row goes, a refused date, and the
// compensation rules using a new row at once and opening the editor of a missing rate.

#include "EditorsFixture.h"

#include "calc/Compensation.h"
#include "calc/ReferenceEditorOpeners.h"
#include "data/TripRecord.h"
#include "platform/Options.h"
#include "support/ActiveWindow.h"
#include "support/FindChild.h"
#include "support/OnModal.h"
#include "tables/EditGrid.h"
#include "tables/EditGridModel.h"
#include "tables/TCenyPHmot.h"
#include "tables/TStravne.h"
#include "tables/TZakladniNahrady.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace trasovnik;
using testsupport::activate;
using namespace editorstest;
using testsupport::child;
using testsupport::ModalDrive;

namespace {

void typeHere(const QString& text)
{
    // Key by key: the first key of a grid cell opens its editor, which takes the rest.
    for (const QChar c : text)
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
}

void keyHere(Qt::Key key)
{
    QTest::keyClick(QApplication::focusWidget(), key);
}

// Enter in a cell editor: the grid ends the editing once the editor has had the key.
void endCell(const QWidget& dialog)
{
    auto* grid = child<EditGrid>(dialog, u"DBGrid1"_s);
    QVERIFY(grid->isEditingCell());
    keyHere(Qt::Key_Return);
    QTRY_VERIFY(!grid->isEditingCell());
}

// A logbook with one trip being inserted, as the trip form has it.
void newTrip(Fixture& f, const QString& vehicle, QDate date)
{
    f.data.Tab.setFileName(QDir(f.dir.path()).filePath(u"kniha.trs"_s));
    if (!f.data.Tab.isActive())
        f.data.Tab.createEmpty();
    f.data.Tab.append();
    f.data.Tab.field(u"Vozidlo").setAsString(vehicle);
    f.data.Tab.field(u"Datum").setAsDate(date);
}

} // namespace

class TestRateGrid : public QObject
{
    Q_OBJECT

private slots:
    // A row typed with a date before the others is shown first once posted, and the meal
    // allowance takes it for a trip on that date, without reopening anything.
    void earlierRowFirstAndUsedAtOnce()
    {
        Fixture f;
        TStravne dialog(f.data.StravneTAB, f.prompts);
        ModalDrive drive([&](QWidget* shown) {
            activate(shown);
            QTest::keyClick(child<QPushButton>(dialog, u"Button2"_s), Qt::Key_Space);
            typeHere(u"1.1.1999"_s);
            keyHere(Qt::Key_Tab);
            typeHere(u"1250,5"_s);
            endCell(dialog); // the dialog stays
            QVERIFY(dialog.isVisible());
            keyHere(Qt::Key_Return); // "OK", with the row posted
        });
        dialog.open();
        VERIFY_MODAL_DRIVEN(drive);
        QVERIFY(f.messages().isEmpty());
        auto* model = child<EditGrid>(dialog, u"DBGrid1"_s)->gridModel();
        QCOMPARE(model->index(0, 0).data().toString(), u"01.01.1999"_s);
        QCOMPARE(model->index(0, 1).data().toString(), u"1\u00a0250,50"_s);

        newTrip(f, u"1A2 3456"_s, QDate(1999, 3, 1));
        NoEditorsHere none;
        Compensation rules(CompensationTables{f.data.Tab, f.data.Cars, f.data.Ceny, f.data.Zakladni,
                                              f.data.StravneTAB},
                           f.prompts, options, none);
        QCOMPARE(rules.VypocitejStravne(u"06:00"_s), 1250.5);
        f.data.Tab.cancel();
        f.reopen(f.data.StravneTAB);
        QCOMPARE(f.column(f.data.StravneTAB, u"5-12"_s).first(), u"1250,5"_s);
    }

    void badDateRefusedRowKept()
    {
        Fixture f;
        TCenyPHmot dialog(f.data.Ceny, f.prompts);
        ModalDrive drive([&](QWidget* shown) {
            activate(shown);
            auto* grid = child<EditGrid>(dialog, u"DBGrid1"_s);
            grid->setFocus();
            grid->setCurrentColumn(0);
            keyHere(Qt::Key_F2);
            QVERIFY(grid->isEditingCell());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            typeHere(u"31.2.2000"_s);
            keyHere(Qt::Key_Return);
            QTRY_VERIFY(!f.messages().isEmpty());
            QVERIFY(dialog.isVisible());
            QCOMPARE(f.data.Ceny.field(u"Od").asDate(), QDate(2000, 1, 1));
            grid->setFocus();
            keyHere(Qt::Key_Return);
        });
        dialog.open();
        VERIFY_MODAL_DRIVEN(drive);
        f.reopen(f.data.Ceny);
        QCOMPARE(f.column(f.data.Ceny, u"Od"_s).size(), 2);
    }

    // A missing basic rate opens the basic rates on the row used with the vehicle's column
    // current; the rate typed there is used by the next computation.
    void missingRateOpensItsEditor()
    {
        Fixture f;
        {
            const testsupport::BulkPosts bulk(f.data.Cars);
            testsupport::addRow(f.data.Cars, {{u"SPZ", u"N-1"_s},
                                              {u"Kategorie", u"Nákladní"_s},
                                              {u"Palivo", u"Natural 95"_s},
                                              {u"Spotreba", 8.0}});
        }
        TZakladniNahrady basic(f.data.Zakladni, f.prompts);
        ReferenceEditorOpeners editors;
        QStringList opened;
        editors.basicRates = [&](const QString& field) {
            opened << field;
            basic.open(field);
        };
        newTrip(f, u"N-1"_s, QDate(2000, 7, 1));
        Compensation rules(CompensationTables{f.data.Tab, f.data.Cars, f.data.Ceny, f.data.Zakladni,
                                              f.data.StravneTAB},
                           f.prompts, options, editors);
        ModalDrive drive([&](QWidget* dialog) {
            activate(dialog);
            QCOMPARE(dialog->objectName(), u"TZakladniNahrady"_s);
            auto* grid = child<EditGrid>(basic, u"DBGrid1"_s);
            QCOMPARE(grid->currentIndex().column(), grid->gridModel()->columnOf(u"Nakladni"));
            typeHere(u"5,5"_s);
            endCell(basic);
            keyHere(Qt::Key_Return);
        });
        QCOMPARE(rules.VypocitejNahraduNa1km(), 0.0);
        VERIFY_MODAL_DRIVEN(drive);
        QCOMPARE(opened, QStringList{u"Nakladni"_s});
        QCOMPARE(rules.VypocitejNahraduNa1km(), 5.5 + 8.0 * 24.9 / 100.0);
        f.reopen(f.data.Zakladni);
        QCOMPARE(f.column(f.data.Zakladni, u"Nakladni"_s), QStringList{u"5,5"_s});
    }

private:
    struct NoEditorsHere : ReferenceEditors
    {
        void openVehicleEditor(const QString&) override { QFAIL("no editor expected"); }
        void openFuelPriceEditor(const QString&) override { QFAIL("no editor expected"); }
        void openBasicRateEditor(const QString&) override { QFAIL("no editor expected"); }
        void openMealRateEditor(const QString&) override { QFAIL("no editor expected"); }
    };

    Options options;
};

QTEST_MAIN(TestRateGrid)
#include "tst_rategrid.moc"
