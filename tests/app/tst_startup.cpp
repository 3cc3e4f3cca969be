// How the application comes up and goes down: the start-up steps with their messages and
// progress, the close question, what closing stores and writes, and settings that were
// edited by hand or damaged.

#include "MainWindowFixture.h"

#include "app/Application.h"
#include "app/GridLayout.h"
#include "app/TResults.h"
#include "data/DataModule.h"
#include "entry/TOptions.h"
#include "platform/Clock.h"
#include "widgets/DBGrid.h"
#include "widgets/DataSetModel.h"

#include <QHeaderView>
#include <QSettings>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace trasovnik;
using testsupport::addTrip;
using testsupport::createLogbook;
using testsupport::MainWindowFixture;
using Kind = ScriptedPrompts::Kind;

namespace {

// The close question the main window asks; each close attempt adds one copy of it to the prompts
// of Kind::Question, so two attempts give a list of two.
const QString closeQuestion = u"Opravdu chcete ukončit program ?"_s;

// Overwrites the settings file with raw bytes, truncating anything already there; if the file
// cannot be opened, QVERIFY fails the test and returns from this helper only, so the caller goes
// on with whatever file is there.
void writeIni(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

} // namespace

// Each slot runs with a fixed clock on 3 May 1999, made in init and dropped in cleanup, so dates
// the window derives from today, such as PrictiDatum, can be compared with a fixed value.
class TestStartUp : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_clock = std::make_unique<Clock::Fixed>(QDate(1999, 5, 3)); }
    void cleanup() { m_clock.reset(); }

    void startWithoutReferenceFiles();
    void startWithShippedTables();
    void narrowScreenEndsAfterItsMessage_data();
    void narrowScreenEndsAfterItsMessage();
    void closeQuestionAnsweredNoKeepsEverything();
    void escapeAsksTheCloseQuestion();
    void shutdownWritesEveryOpenTable();
    void tableThatFailedIsNotCreated();
    void gridLayoutSurvivesARestart();
    void placementAndPropertiesSurviveARestart();
    void damagedSettingsNeverStopTheStart();
    void gridLayoutValues_data();
    void gridLayoutValues();

private:
    // Owns the fixed clock for the length of one test; resetting it in cleanup ends the fixed date
    // before the next test makes its own.
    std::unique_ptr<Clock::Fixed> m_clock;
};

// With no reference tables in the folder the start still succeeds, shows one message per missing
// table, makes every dialog and leaves a window in which a logbook can be created.
void TestStartUp::startWithoutReferenceFiles()
{
    MainWindowFixture f(MainWindowFixture::Tables::None);
    QVERIFY(f.start());

    const QStringList shown = f.prompts.texts();
    // Eight messages: the first for cenyPHM.db, without a reason in brackets, then one for each of
    // the seven names in the list below.
    QCOMPARE(shown.size(), 8);
    QCOMPARE(shown[0], u"Nemohu najít nebo otevřít soubor cenyPHM.db . Program nejspíš nebude "
                       u"pracovat správně"_s);
    const QStringList order{u"zakladni.db"_s, u"ridici.db"_s, u"tr_cars.db"_s, u"caste.db"_s,
                            u"stravne.db"_s,  u"dbcars.db"_s, u"obce.db"_s};
    // Index i of the shown messages maps to order[i - 1], so shown[1] names zakladni.db and
    // shown[7] names obce.db; each of these ends with a bracketed reason that is not compared.
    for (int i = 1; i < 8; ++i) {
        const QString prefix = u"Nemohu najít nebo otevřít soubor "_s + order[i - 1] +
                               u" . Program nejspíš nebude pracovat správně ("_s;
        QVERIFY2(shown[i].startsWith(prefix), qPrintable(shown[i]));
        QVERIFY(shown[i].endsWith(u")"_s));
    }
    // The splash's progress while the dialogs are made, step by step.
    const QList<int> steps{10, 15, 20, 25, 30, 40, 40, 50, 60, 68, 75, 80, 90, 95, 100};
    // Fifteen steps, with 40 twice; the fixture records each progress value the splash receives,
    // and the list must also equal what StartUp::dialogSteps reports.
    QCOMPARE(f.progress, steps);
    QCOMPARE(StartUp::dialogSteps(), steps);
    QVERIFY(f.form->defaultsDialog());
    QVERIFY(f.form->resultsWindow());
    QVERIFY(f.form->optionsDialog());

    // The window works: the options open, and a logbook can be created and filled.
    f.prompts.clear();
    QVERIFY(f.action(u"options"_s)->isEnabled());
    bool optionsShown = false;
    testsupport::ModalDrive drive([&](QWidget* dialog) {
        optionsShown = dialog == f.form->optionsDialog();
        dialog->close();
    });
    f.action(u"options"_s)->trigger();
    VERIFY_MODAL_DRIVEN(drive);
    QVERIFY(optionsShown);

    // The prompts were cleared above, so the message check after addTrip covers only creating and
    // filling the logbook.
    createLogbook(f, u"kniha.trs"_s);
    QVERIFY(f.form->data().Tab.isActive());
    addTrip(f.form->data().Tab, QDate(1999, 5, 3), u"Praha-Brno"_s, {{u"UjetoKm"_s, 205.0}});
    QCOMPARE(f.form->data().Tab.recordCount(), 1);
    QVERIFY(f.prompts.texts(Kind::Message).isEmpty());

    // Closing writes nothing into the directory beyond the logbook: the missing tables stay
    // missing.
    f.prompts.answer(true);
    // The answer is queued before close, so the close question gets yes and close returns true.
    QVERIFY(f.form->close());
    // Only the logbook is left in the folder: closing writes no file for any table that failed to
    // open.
    QCOMPARE(QDir(f.startDir.path()).entryList(QDir::Files), QStringList{u"kniha.trs"_s});
}

// With the shipped tables the start says nothing, every reference table is open from the start
// folder, and no logbook is open yet.
void TestStartUp::startWithShippedTables()
{
    MainWindowFixture f;
    QVERIFY(f.start());
    QVERIFY2(f.prompts.shown().isEmpty(), qPrintable(f.prompts.texts().join(u'\n')));
    DataModule& data = f.form->data();
    for (const DataModule::Reference& table : data.referenceTables()) {
        QVERIFY2(table.dataSet->isActive(), qPrintable(table.fileName));
        QCOMPARE(QFileInfo(table.dataSet->fileName()).absolutePath(),
                 QFileInfo(f.startDir.path()).absoluteFilePath());
    }
    QVERIFY(!data.Tab.isActive());
    QCOMPARE(f.form->startUpDirectory(), QDir(f.startDir.path()).absolutePath());
    // Each recent-file entry shows "(Není)" while nothing has been opened.
    QCOMPARE(f.action(u"LastTR"_s)->text(), u"Trasovník : (Není)"_s);
    QCOMPARE(f.action(u"LastPHM"_s)->text(), u"Nákupy PHM : (Není)"_s);
    QCOMPARE(f.action(u"LastOpravy"_s)->text(), u"Opravy vozidel : (Není)"_s);
    // The lists of the defaults follow the loaded tables.
    QVERIFY(data.Cars.recordCount() > 0);
}

void TestStartUp::narrowScreenEndsAfterItsMessage_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("starts");
    // Widths below 800 end the start; 800 is the smallest width that starts.
    QTest::newRow("640") << 640 << false;
    QTest::newRow("799") << 799 << false;
    QTest::newRow("800") << 800 << true;
}

void TestStartUp::narrowScreenEndsAfterItsMessage()
{
    QFETCH(int, width);
    QFETCH(bool, starts);
    MainWindowFixture f;
    // start(width) returns whether the program came up at that screen width.
    QCOMPARE(f.start(width), starts);
    if (starts) {
        QVERIFY(f.prompts.shown().isEmpty());
        return;
    }
    QCOMPARE(f.prompts.texts(),
             QStringList{u"Zvyšte rozlišení obrazovky, alespoň na 800x600. Bez tohoto rozlišení "
                         u"program není schopen pracovat (Ovládací panely --> Obrazovka --> "
                         u"Nastavení)."_s});
    // Nothing was loaded, no dialog made, and ending asks nothing.
    QVERIFY(!f.form->data().Ceny.isActive());
    QVERIFY(!f.form->optionsDialog());
    QVERIFY(f.progress.isEmpty());
    // Dropping the window after a refused start adds no close question: the one message stays the
    // only prompt.
    f.drop();
    QCOMPARE(f.prompts.shown().size(), 1);
}

// Answering no to the close question leaves the window shown, the logbook and tables open, and
// writes no grid layout or geometry; these are stored only by a close that goes through.
void TestStartUp::closeQuestionAnsweredNoKeepsEverything()
{
    MainWindowFixture f;
    QVERIFY(f.start());
    createLogbook(f, u"kniha.trs"_s);
    DataSet& tab = f.form->data().Tab;
    addTrip(tab, QDate(1999, 5, 3), u"Praha-Brno"_s, {{u"UjetoKm"_s, 205.0}});
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    f.prompts.clear();

    f.prompts.answer(false);
    QVERIFY(!f.form->close());
    QCOMPARE(f.prompts.texts(Kind::Question), QStringList{closeQuestion});
    QVERIFY(f.form->isVisible());
    QVERIFY(tab.isActive());
    QCOMPARE(tab.recordCount(), 1);
    QVERIFY(f.form->data().Mesta.isActive());
    QVERIFY(f.registry->valueNames(Registry::Section::TForm1Grid).isEmpty());
    QVERIFY(!f.registry->contains(Registry::Section::Main, u"Geometry"_s));

    // Asked again next time, and "Ano" closes.
    f.prompts.answer(true);
    // The question is asked again on the second attempt, so the list holds it twice, and this time
    // the logbook is closed.
    QVERIFY(f.form->close());
    QCOMPARE(f.prompts.texts(Kind::Question), (QStringList{closeQuestion, closeQuestion}));
    QVERIFY(!tab.isActive());
}

// Escape asks the close question from the grid and from the bar's edit alike; the answer no keeps
// the window visible each time.
void TestStartUp::escapeAsksTheCloseQuestion()
{
    MainWindowFixture f;
    QVERIFY(f.start());
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    // Escape in the bar's edit reaches the window as well.
    auto* edit = f.form->findChild<QWidget*>(u"MistoEdit"_s);
    QVERIFY(edit);
    for (QWidget* target : {static_cast<QWidget*>(f.form->grid()), edit}) {
        f.prompts.clear();
        f.prompts.answer(false);
        // The window is activated and the target focused before each key, so the key event goes to
        // the widget being tested.
        f.form->activateWindow();
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        QCOMPARE(f.prompts.texts(Kind::Question), QStringList{closeQuestion});
        QVERIFY(f.form->isVisible());
    }
}

// Closing writes and closes every table, reference tables included; a fresh DataModule then reads
// the added town and the trip back from the files.
void TestStartUp::shutdownWritesEveryOpenTable()
{
    MainWindowFixture f;
    QVERIFY(f.start());
    createLogbook(f, u"kniha.trs"_s);
    DataModule& data = f.form->data();
    addTrip(data.Tab, QDate(1999, 5, 3), u"Praha-Brno"_s, {{u"UjetoKm"_s, 205.0}});
    // A town is added to Mesta so that a change to a reference table, not only to the logbook,
    // must survive the close.
    data.Mesta.append();
    data.Mesta.field(u"Mesto").setAsString(u"Horní Dolní"_s);
    data.Mesta.post();
    const int towns = data.Mesta.recordCount();

    f.prompts.answer(true);
    QVERIFY(f.form->close());
    for (const DataModule::Reference& table : data.referenceTables())
        QVERIFY(!table.dataSet->isActive());
    QVERIFY(!data.Tab.isActive());
    // No journal is left beside any table: each file holds all it has.
    QVERIFY(QDir(f.startDir.path()).entryList({u"*-wal"_s, u"*-journal"_s}).isEmpty());
    f.drop();

    // What the next run reads.
    DataModule next;
    // Any message while loading fails the test, so each table must open cleanly from what the
    // close wrote.
    next.loadReferenceTables(f.startDir.path(),
                             [](const QString& text) { QFAIL(qPrintable(text)); });
    QCOMPARE(next.Mesta.recordCount(), towns);
    QVERIFY(next.Mesta.locate(u"Mesto"_s, u"Horní Dolní"_s));
    next.Tab.setFileName(f.file(u"kniha.trs"_s));
    next.Tab.open();
    QCOMPARE(next.Tab.recordCount(), 1);
    QCOMPARE(next.Tab.field(u"Misto").asString(), u"Praha-Brno"_s);
    next.closeAll();
}

// A table that failed to open at start is not created at close, while a table that did open, such
// as obce.db, stays on disk.
void TestStartUp::tableThatFailedIsNotCreated()
{
    MainWindowFixture f;
    QVERIFY(QFile::remove(f.file(u"stravne.db"_s)));
    QVERIFY(f.start());
    QCOMPARE(f.prompts.texts().size(), 1);
    QVERIFY(f.prompts.texts().first().startsWith(u"Nemohu najít nebo otevřít soubor stravne.db"_s));
    f.prompts.answer(true);
    QVERIFY(f.form->close());
    QVERIFY(!QFile::exists(f.file(u"stravne.db"_s)));
    QVERIFY(QFile::exists(f.file(u"obce.db"_s)));
}

void TestStartUp::gridLayoutSurvivesARestart()
{
    MainWindowFixture f;
    QVERIFY(f.start());
    QHeaderView* header = f.form->grid()->horizontalHeader();
    // Misto (logical 3) first, Datum 123 pixels wide.
    header->moveSection(header->visualIndex(3), 0);
    header->resizeSection(0, 123);
    f.prompts.answer(true);
    QVERIFY(f.form->close());

    const auto names = f.registry->valueNames(Registry::Section::TForm1Grid);
    // One value per column is expected, twelve in all, each named after its field with the "Grid."
    // prefix.
    QCOMPARE(names.size(), 12);
    QVERIFY(names.contains(u"Grid.Datum"_s));
    QVERIFY(names.contains(u"Grid.CelkemKC"_s));
    QCOMPARE(f.registry->readString(Registry::Section::TForm1Grid, u"Grid.Misto"_s, {})
                 .section(u',', 0, 0),
             u"0"_s);
    QCOMPARE(f.registry->readString(Registry::Section::TForm1Grid, u"Grid.Datum"_s, {}),
             u"1,123,0"_s);
    f.drop();
    // The settings are read again from disk, so the second start sees only what the close wrote.
    f.reloadSettings();

    QVERIFY(f.start());
    header = f.form->grid()->horizontalHeader();
    // Read when a logbook opens, not before.
    QCOMPARE(header->visualIndex(3), 3);
    createLogbook(f, u"kniha.trs"_s);
    QCOMPARE(header->visualIndex(3), 0);
    QCOMPARE(header->visualIndex(0), 1);
    QCOMPARE(header->sectionSize(0), 123);
}

void TestStartUp::placementAndPropertiesSurviveARestart()
{
    MainWindowFixture f;
    QVERIFY(f.start());
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    QVERIFY(f.form->resultsWindow()->isVisible()); // the mark is on at the first start
    f.form->toggleTotals();
    f.form->setRowsHeight(22);
    f.form->resize(640, 480);
    f.prompts.answer(true);
    QVERIFY(f.form->close());
    QVERIFY(f.registry->contains(Registry::Section::Main, u"Geometry"_s));
    QCOMPARE(f.registry->readBool(Registry::Section::Main, u"ShowHide.Checked"_s, true), false);
    QCOMPARE(f.registry->readInt(Registry::Section::Main, u"Grid.RowsHeight"_s, 0), 22);
    f.drop();
    f.reloadSettings();

    QVERIFY(f.start());
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    QCOMPARE(f.form->size(), QSize(640, 480));
    QCOMPARE(f.form->rowsHeight(), 22);
    QVERIFY(!f.action(u"ShowHide"_s)->isChecked());
    QVERIFY(!f.form->resultsWindow()->isVisible());
}

// Settings with values of the wrong kind, an empty LastTR and bad column layouts are written by
// hand; the start must show nothing and fall back to defaults.
void TestStartUp::damagedSettingsNeverStopTheStart()
{
    MainWindowFixture f;
    writeIni(f.settingsPath(), "[Main]\n"
                               "Geometry=nesmysl\n"
                               "ShowHide.Checked=možná\n"
                               "Grid.RowsHeight=vysoký\n"
                               "LastTR=\n"
                               "[TForm1Grid]\n"
                               "Grid.Datum=x,y,z\n"
                               "Grid.Misto=0,abc\n"
                               "Grid.Ucel=,,\n"
                               "Grid.Odjezd=99,-5,0\n"
                               "Grid.Vozidlo=1,77777777777777777777\n"
                               "[Nastaven%ED]\n"
                               "dny=deset\n"
                               "SoukromeColor=ne-barva\n");
    f.reloadSettings();
    QVERIFY(f.start());
    QVERIFY2(f.prompts.shown().isEmpty(), qPrintable(f.prompts.texts().join(u'\n')));
    // The unreadable values give the defaults: rows 16 high, the totals mark on and a minimum size
    // of 400 by 350.
    QCOMPARE(f.form->rowsHeight(), 16);
    QVERIFY(f.action(u"ShowHide"_s)->isChecked());
    QCOMPARE(f.form->minimumSize(), QSize(400, 350));

    // The empty LastTR opens nothing and says nothing.
    QCOMPARE(f.action(u"LastTR"_s)->text(), u"Trasovník : "_s);
    // Opening the last logbook with an empty LastTR shows no prompt and leaves the logbook closed.
    f.form->openLastLogbook();
    QVERIFY(f.prompts.shown().isEmpty());
    QVERIFY(!f.form->data().Tab.isActive());

    QHeaderView* header = f.form->grid()->horizontalHeader();
    QList<int> widths;
    for (int column = 0; column < header->count(); ++column)
        widths << header->sectionSize(column);
    createLogbook(f, u"kniha.trs"_s);
    // Misto goes first with its width kept; Vozidlo goes second; the other values change
    // nothing.
    QCOMPARE(header->visualIndex(3), 0);
    // Grid.Vozidlo gives position 1 and Grid.Misto position 0; their unreadable widths, and the
    // out-of-range Odjezd, change no width.
    QCOMPARE(header->visualIndex(10), 1);
    for (int column = 0; column < header->count(); ++column) {
        // The last column stretches to fill the grid, so its width is not compared.
        if (column != header->count() - 1) // the last one fills the rest of the grid
            QCOMPARE(header->sectionSize(column), widths[column]);
    }
    // With the unreadable dny value, PrictiDatum gives the fixed clock's date.
    QCOMPARE(f.form->PrictiDatum(), QDate(1999, 5, 3));
}

void TestStartUp::gridLayoutValues_data()
{
    QTest::addColumn<QString>("text");
    // Position, width and marker are optional; -1 marks a part that parse left empty.
    QTest::addColumn<int>("position"); // -1: none
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("marker");
    QTest::newRow("whole") << u"2,80,0"_s << 2 << 80 << 0;
    QTest::newRow("blanks") << u" 2 , 80 , 1 "_s << 2 << 80 << 1;
    QTest::newRow("no marker") << u"2,80"_s << 2 << 80 << -1;
    QTest::newRow("width not a number") << u"2,široký,0"_s << 2 << -1 << 0;
    QTest::newRow("nothing") << QString() << -1 << -1 << -1;
    // "2.5" is not a whole number, so only the position is dropped while the width and marker are
    // still read.
    QTest::newRow("decimal") << u"2.5,80,0"_s << -1 << 80 << 0;
}

void TestStartUp::gridLayoutValues()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(int, width);
    QFETCH(int, marker);
    const GridLayout::Column column = GridLayout::parse(text);
    QCOMPARE(column.position.value_or(-1), position);
    QCOMPARE(column.width.value_or(-1), width);
    QCOMPARE(column.sortMarker.value_or(-1), marker);
    // Only a value with all three parts is formatted back; blanks are removed before comparing, so
    // " 2 , 80 , 1 " must come back as "2,80,1".
    if (position >= 0 && width >= 0 && marker >= 0)
        QCOMPARE(GridLayout::format(position, width, marker), text.simplified().remove(u' '));
}

// Builds the program's Application object and sets the Czech locale as the default before qExec
// runs every slot of the test.
int main(int argc, char* argv[])
{
    Application app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    TestStartUp test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"
