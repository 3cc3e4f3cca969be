// "Exportovat do CSV..." in the reference editors' context menus: the table's records in the
// columns its grid shows.

#include "CsvRows.h"
#include "EditorsFixture.h"
#include "tables/TCarList.h"
#include "tables/TCenyPHmot.h"
#include "tables/TSeznamRidicu.h"
#include "tables/TVozidla.h"

#include <QAbstractItemView>
#include <QAction>
#include <QFile>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace trasovnik;
using desktoptest::csvRows;
using editorstest::Fixture;

namespace {

using Make = std::function<QWidget*(Fixture&)>;

} // namespace

// Registering the factory type lets QTest keep it in a data column; without it, `addColumn<Make>`
// and `QFETCH(Make, ...)` would not compile.
Q_DECLARE_METATYPE(Make)

class TestEditorExport : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a factory for the editor, the object name of its grid, the expected header
    // line and first record (an empty string skips that check) and the number of records the
    // Fixture's data holds.
    void exportsTheGrid_data()
    {
        QTest::addColumn<Make>("make");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("firstRow");
        QTest::addColumn<int>("rows");

        // For vehicles only the header and the count of three are checked, since firstRow is
        // empty.
        QTest::newRow("vehicles") << Make(
                                         [](Fixture& f) { return new TVozidla(f.data, f.prompts); })
                                  << u"RxDBGrid1"_s << u"SPZ;Typ;Řidič"_s << QString() << 3;
        QTest::newRow("drivers") << Make([](Fixture& f) {
            return new TSeznamRidicu(f.data.Ridici, f.prompts);
        }) << u"RxDBGrid1"_s << u"Jméno a příjmení"_s
                                 << u"Jan Novák"_s << 2;
        // Neither header nor first row is checked for fuel prices; pricesKeepTheirDecimalComma
        // checks their content instead.
        QTest::newRow("fuel prices")
            << Make([](Fixture& f) { return new TCenyPHmot(f.data.Ceny, f.prompts); })
            << u"DBGrid1"_s << QString() << QString() << 2;
        QTest::newRow("car catalogue")
            << Make([](Fixture& f) { return new TCarList(f.data.CarsTab, f.data.Cars, f.prompts); })
            << u"RxDBGrid1"_s << u"Značka;Typ"_s << u"Audi;A4"_s << 5;
    }

    void exportsTheGrid()
    {
        QFETCH(Make, make);
        QFETCH(QString, grid);
        QFETCH(QString, header);
        QFETCH(QString, firstRow);
        QFETCH(int, rows);
        Fixture f;
        // The `unique_ptr` deletes the editor when the test returns, including an early return
        // from a failed QCOMPARE or QVERIFY.
        const std::unique_ptr<QWidget> dialog(make(f));
        auto* view = dialog->findChild<QAbstractItemView*>(grid);
        QVERIFY(view);
        // With `ActionsContextMenu`, the view's own actions form the context menu, so finding the
        // action as a child of the view shows it is on that menu.
        QCOMPARE(view->contextMenuPolicy(), Qt::ActionsContextMenu);
        QAction* exportCsv = view->findChild<QAction*>(u"exportCsv"_s);
        QVERIFY(exportCsv);
        QCOMPARE(exportCsv->text(), u"Exportovat do CSV..."_s);

        const QString path = f.dir.filePath(u"tabulka.csv"_s);
        // The path is queued as the reply to the save dialog; `unusedAnswers()` being 0 afterwards
        // proves the export really asked for a file.
        f.prompts.answer(path);
        exportCsv->trigger();
        QCOMPARE(f.prompts.unusedAnswers(), 0);
        const QStringList written = csvRows(path);
        // One line more than the records, for the header.
        QCOMPARE(written.size(), rows + 1);
        if (!header.isEmpty())
            QCOMPARE(written.first(), header);
        if (!firstRow.isEmpty())
            QCOMPARE(written.at(1), firstRow);
    }

    // The dates are written as d.M.yyyy without leading zeros (1.1.2000), and the prices keep a
    // comma before the decimals (24,90). Three lines means the header plus two prices.
    void pricesKeepTheirDecimalComma()
    {
        Fixture f;
        TCenyPHmot dialog(f.data.Ceny, f.prompts);
        QAction* exportCsv = dialog.findChild<QAction*>(u"exportCsv"_s);
        QVERIFY(exportCsv);
        const QString path = f.dir.filePath(u"ceny.csv"_s);
        f.prompts.answer(path);
        exportCsv->trigger();
        const QStringList written = csvRows(path);
        QCOMPARE(written.size(), 3);
        QVERIFY2(written.at(1).startsWith(u"1.1.2000;"_s), qPrintable(written.at(1)));
        QVERIFY2(written.at(2).contains(u";24,90"_s), qPrintable(written.at(2)));
    }
};

QTEST_MAIN(TestEditorExport)
#include "tst_editorexport.moc"
