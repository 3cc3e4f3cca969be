// The main window's "Exportovat do CSV...": the trips of the grid's view as the user sees them.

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

    void writesTheGridAsShown()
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
                    {{u"UjetoKm"_s, 1300.25}, {u"Vozidlo"_s, u"1AB 2345"_s}});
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
        const QStringList rows = csvRows(path);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0), u"Ujeto km;Datum;Odjezd;Příjezd;Místo;Účel;Stravné;Celkem Kč;Řidič;"
                             u"Vozidlo;Tachometr"_s);
        QVERIFY2(rows.at(1).startsWith(u"1300,3;1.3.1999;;;Č. Budějovice;"_s),
                 qPrintable(rows.at(1)));
        QVERIFY2(rows.at(2).startsWith(u"124,0;2.4.1999;;;\"Praha - Kolín; sklad\";"_s),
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
