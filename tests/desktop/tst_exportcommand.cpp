// The main window's "Exportovat do CSV...": the trips of the grid's view (its filter, its order)
// with every column of a trip, for an accountant, and the sums when the box is ticked.

#include "CsvRows.h"
#include "MainWindowFixture.h"
#include "data/DataModule.h"
#include "desktop/FullDisk.h"
#include "support/TableRows.h"
#include "support/TestSupport.h"
#include "widgets/DBGrid.h"
#include "widgets/DataSetModel.h"

#include <QHeaderView>
#include <QTest>

#include <cstdio>

using namespace Qt::StringLiterals;
using namespace trasovnik;
using desktoptest::csvRows;
using namespace testsupport;

class TestExportCommand : public QObject
{
    Q_OBJECT

private slots:
    void disabledWithoutLogbook()
    {
        StartedMainWindow f;
        QVERIFY(f.started);
        QAction* exportCsv = f.action(u"exportCsv"_s);
        QVERIFY(exportCsv);
        QCOMPARE(exportCsv->text(), u"Exportovat do CSV..."_s);
        QVERIFY(!exportCsv->isEnabled());
        createLogbook(f, u"kniha.trs"_s);
        QVERIFY(exportCsv->isEnabled());
    }

    // Whatever columns the grid shows, in whatever order: the file holds every column of a
    // trip in its own order, and the trips the filter lets through.
    void writesEveryColumnOfTheTripsShown()
    {
        StartedMainWindow f;
        QVERIFY(f.started);
        createLogbook(f, u"kniha.trs"_s);
        DataSet& tab = f.form->data().Tab;
        {
            const BulkPosts bulk(tab);
            addTrip(tab, QDate(1999, 4, 2), u"Praha - Kolín; sklad"_s,
                    {{u"UjetoKm"_s, 124.0}, {u"Vozidlo"_s, u"1AB 2345"_s}});
            addTrip(tab, QDate(1999, 4, 20), u"Brno"_s,
                    {{u"UjetoKm"_s, 8.5}, {u"Vozidlo"_s, u"2CD 6789"_s}});
            addTrip(tab, QDate(1999, 3, 1), u"Č. Budějovice"_s,
                    {{u"UjetoKm"_s, 1300.25},
                     {u"Vozidlo"_s, u"1AB 2345"_s},
                     {u"Sazba"_s, 5.2},
                     {u"Jizdne"_s, 6761.3},
                     {u"Ostatni"_s, 150.0},
                     {u"Soukrome"_s, true}});
        }
        // The user dragged the distance to the front and hid the remark.
        QHeaderView* header = f.form->grid()->horizontalHeader();
        const int distance = 5; // "Ujeto km" in the grid's column list
        header->moveSection(header->visualIndex(distance), 0);
        header->hideSection(8);
        tab.setFilter(u"Vozidlo='1AB 2345'"_s);
        tab.setFiltered(true);

        const QString path = f.file(u"vyvoz.csv"_s);
        f.prompts.answer(path);
        f.action(u"exportCsv"_s)->trigger();
        QCOMPARE(f.prompts.unusedAnswers(), 0);
        // The box is offered, not ticked.
        const ScriptedPrompts::Shown& dialog = f.prompts.shown().last();
        QCOMPARE(int(dialog.kind), int(ScriptedPrompts::Kind::SaveFile));
        QCOMPARE(dialog.file.checkBox, u"Připojit řádek součtů"_s);
        QVERIFY(!dialog.checked);
        const QStringList rows = csvRows(path);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0), u"Datum;Odjezd;Příjezd;Místo;Účel;Řidič;Vozidlo;Ujeto km;"
                             u"Soukromá jízda;Tachometr;Sazba Kč/km;Jízdné;Stravné;Ostatní;"
                             u"Celkem Kč;Poznámka"_s);
        QVERIFY2(rows.at(1).startsWith(u"1.3.1999;;;Č. Budějovice;;"_s), qPrintable(rows.at(1)));
        QVERIFY2(rows.at(1).contains(u";1AB 2345;1300,3;Ano;"_s), qPrintable(rows.at(1)));
        QVERIFY2(rows.at(1).contains(u";5,200;6761,30;;150,00;"_s), qPrintable(rows.at(1)));
        QVERIFY2(rows.at(2).startsWith(u"2.4.1999;;;\"Praha - Kolín; sklad\";"_s),
                 qPrintable(rows.at(2)));

        // Again into the same file: the question, answered "Ne", leaves it as it was.
        tab.setFiltered(false);
        f.prompts.answer(path);
        f.prompts.answer(false);
        f.action(u"exportCsv"_s)->trigger();
        QCOMPARE(f.prompts.texts().last(), u"Chcete přepsat soubor vyvoz.csv?"_s);
        QCOMPARE(csvRows(path).size(), 3);
        f.prompts.answer(path);
        f.prompts.answer(true);
        f.action(u"exportCsv"_s)->trigger();
        QCOMPARE(csvRows(path).size(), 4);
    }

    // The box ticked: the sums of business and of private trips, and of both, follow the
    // trips of the view.
    void tickedBoxAddsTheSums()
    {
        StartedMainWindow f;
        QVERIFY(f.started);
        createLogbook(f, u"kniha.trs"_s);
        DataSet& tab = f.form->data().Tab;
        {
            const BulkPosts bulk(tab);
            addTrip(tab, QDate(1999, 4, 2), u"Brno"_s,
                    {{u"UjetoKm"_s, 124.0}, {u"Jizdne"_s, 600.5}, {u"Vozidlo"_s, u"1AB 2345"_s}});
            addTrip(tab, QDate(1999, 4, 3), u"Kuřim"_s,
                    {{u"UjetoKm"_s, 20.5},
                     {u"Jizdne"_s, 99.5},
                     {u"Soukrome"_s, true},
                     {u"Vozidlo"_s, u"1AB 2345"_s}});
            addTrip(tab, QDate(1999, 4, 4), u"Tišnov"_s,
                    {{u"UjetoKm"_s, 1000.0}, {u"Vozidlo"_s, u"2CD 6789"_s}});
        }
        tab.setFilter(u"Vozidlo='1AB 2345'"_s);
        tab.setFiltered(true);
        const QString path = f.file(u"soucty.csv"_s);
        f.prompts.answerFile(path, true);
        f.action(u"exportCsv"_s)->trigger();
        QCOMPARE(f.prompts.unusedAnswers(), 0);
        const QStringList rows = csvRows(path);
        QCOMPARE(rows.size(), 6);
        QVERIFY2(rows.at(3).startsWith(u"Součet služebních jízd;;;;;;;124,0;Ne;;;600,50;"_s),
                 qPrintable(rows.at(3)));
        QVERIFY2(rows.at(4).startsWith(u"Součet soukromých jízd;;;;;;;20,5;Ano;;;99,50;"_s),
                 qPrintable(rows.at(4)));
        QVERIFY2(rows.at(5).startsWith(u"Součet všech jízd;;;;;;;144,5;;;;700,00;"_s),
                 qPrintable(rows.at(5)));
    }

    // The disk fills up while the file is written: the user is told why, the old file stays.
    void fullDiskKeepsTheOldFile()
    {
        StartedMainWindow f;
        QVERIFY(f.started);
        createLogbook(f, u"kniha.trs"_s);
        addTrip(f.form->data().Tab, QDate(1999, 4, 2), u"Brno"_s, {{u"UjetoKm"_s, 12.0}});
        const QString path = f.file(u"vyvoz.csv"_s);
        QVERIFY(writeFile(path, "old"));
        const int code = runInChild([&] {
            if (!limitFileSize(64))
                return 1;
            f.prompts.answer(path);
            f.prompts.answer(true);
            f.action(u"exportCsv"_s)->trigger();
            const QString shown = f.prompts.texts().value(f.prompts.texts().size() - 1);
            std::fprintf(stderr, "%s\n", qPrintable(shown));
            return shown == u"Soubor %1 nelze uložit (disk je plný)."_s.arg(path) ? 0 : 2;
        });
        QCOMPARE(code, 0);
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));
    }

    void cancelledDialogWritesNothing()
    {
        StartedMainWindow f;
        QVERIFY(f.started);
        createLogbook(f, u"kniha.trs"_s);
        f.prompts.answer(QVariant());
        f.action(u"exportCsv"_s)->trigger();
        QVERIFY(QDir(f.startDir.path()).entryList({u"*.csv"_s}).isEmpty());
    }
};

int main(int argc, char* argv[])
{
    Application app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    TestExportCommand test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_exportcommand.moc"
