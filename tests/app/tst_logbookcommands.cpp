// The logbook commands with their messages, new trips with their defaults and proposed
// date, deleting trips, the totals, the questions, and errors that stop at their command.

#include "MainWindowFixture.h"

#include "app/Application.h"
#include "app/TResults.h"
#include "data/LogbookTotals.h"
#include "data/Schemas.h"
#include "data/StoreError.h"
#include "entry/TDefaultF.h"
#include "entry/TOptions.h"
#include "platform/Clock.h"
#include "support/TestSupport.h"
#include "widgets/DBGrid.h"
#include "widgets/DataSetModel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace trasovnik;
using testsupport::addTrip;
using testsupport::createLogbook;
using testsupport::MainWindowFixture;
using testsupport::StartedMainWindow;
using Kind = ScriptedPrompts::Kind;

namespace {

// The text each logbook command shows when no logbook is open; addTripNeedsALogbook expects it
// once for every command tried without a file.
const QString noLogbook = u"Není otevřen žádný soubor !"_s;

// Totals that fail to sum while asked to.
class FailingResults : public TResults
{
public:
    using TResults::TResults;
    // Public so the test can turn the failure off and see the same window succeed on the next
    // recalculation.
    bool fail = true;

protected:
    // While fail is set, this throws StoreError from inside the summing, so recalculateTotals
    // meets a failure there. Otherwise it hands the table to the base computation unchanged.
    std::optional<LogbookTotals> computeTotals(DataSet& tab) override
    {
        if (fail)
            throw StoreError(u"Tabulka Tab je zavřena."_s);
        return TResults::computeTotals(tab);
    }
};

QString box(const MainWindowFixture& f, const QString& name)
{
    auto* edit = f.form->resultsWindow()->findChild<QLineEdit*>(name);
    return edit ? edit->text() : u"<none>"_s;
}

// Sets a spin box of the options dialog found by object name. prictiDatum sets the "dny" step
// through it before it asks for the proposed date.
void setOption(MainWindowFixture& f, const QString& name, int value)
{
    auto* spin = f.form->optionsDialog()->findChild<QSpinBox*>(name);
    QVERIFY(spin);
    spin->setValue(value);
}

} // namespace

// Each slot runs on a freshly started main window built in init and dropped in cleanup. Scripted
// prompts answer its dialogs from the answers queued before each command.
class TestLogbookCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void createOverExistingFileAnsweredNo();
    void createAndCancel();
    void openNonLogbookFile();
    void reopenLastLogbook();
    void reopenDeletedLastLogbook();
    void reopenAtStart_data();
    void reopenAtStart();
    void startPageUntilALogbookIsOpen();
    void searchFilterStaysWithItsLogbook();
    void defaultsFillANewTrip();
    void badDefaultDateGivesTheDefaultsError();
    void addTripNeedsALogbook();
    void prictiDatum_data();
    void prictiDatum();
    void totalsFollowPostsAndDeletes();
    void recalculate();
    void showHide();
    void questCheckNotAskedAgain();
    void deleteTrip();
    void ctrlDeleteInGrid();
    void errorStopsAtTheCommand_data();
    void errorStopsAtTheCommand();

private:
    // Owned per test and reset in cleanup, so no open logbook, option, defaults or queued answer
    // carries over to the next slot.
    std::unique_ptr<StartedMainWindow> m_f;
};

void TestLogbookCommands::init()
{
    // init requires a started window that asked nothing, so every prompt a test counts comes from
    // that test alone.
    m_f = std::make_unique<StartedMainWindow>();
    QVERIFY(m_f->started);
    QVERIFY(m_f->prompts.shown().isEmpty());
}

void TestLogbookCommands::cleanup()
{
    m_f.reset();
}

void TestLogbookCommands::createOverExistingFileAnsweredNo()
{
    // createLogbook answers the save dialog, so the first prompt shown is that dialog; its title,
    // filter, suffix and start directory are checked below.
    createLogbook(*m_f, u"prvni.trs"_s);
    DataSet& tab = m_f->form->data().Tab;
    addTrip(tab, QDate(1999, 5, 3), u"Praha-Brno"_s);
    QCOMPARE(m_f->prompts.shown().first().file.title, u"Trasovník / Uložení - Nová"_s);
    QCOMPARE(m_f->prompts.shown().first().file.filter, u"Trasovník (*.trs)"_s);
    QCOMPARE(m_f->prompts.shown().first().file.defaultSuffix, u"trs"_s);
    QCOMPARE(m_f->prompts.shown().first().file.directory, m_f->form->startUpDirectory());
    // Both the LastTR action text and the registry key record the file just created.
    QCOMPARE(m_f->action(u"LastTR"_s)->text(), u"Trasovník : "_s + m_f->file(u"prvni.trs"_s));
    QCOMPARE(m_f->registry->readString(Registry::Section::Main, u"LastTR"_s, {}),
             m_f->file(u"prvni.trs"_s));

    // A second file exists; creating it again is answered "Ne".
    const QString other = m_f->file(u"druhy.trs"_s);
    QVERIFY(testsupport::writeFile(other, "cokoli"));
    // Two answers are queued in the order they are asked: the file name for the save dialog, then
    // false for the overwrite question.
    m_f->prompts.clear();
    m_f->prompts.answer(other);
    m_f->prompts.answer(false);
    m_f->form->newLogbook();
    QCOMPARE(m_f->prompts.texts(Kind::Question),
             QStringList{u"Chcete přepsat soubor druhy.trs?"_s});
    // After the refusal the previous logbook stays open with its single trip. The other file keeps
    // its bytes, and LastTR still names the first file.
    QVERIFY(tab.isActive());
    QCOMPARE(tab.fileName(), m_f->file(u"prvni.trs"_s));
    QCOMPARE(tab.recordCount(), 1);
    QFile file(other);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("cokoli"));
    QCOMPARE(m_f->action(u"LastTR"_s)->text(), u"Trasovník : "_s + m_f->file(u"prvni.trs"_s));

    // Answered "Ano", the new logbook replaces it.
    m_f->prompts.answer(other);
    // This time true answers the overwrite question. The new empty logbook replaces the file and
    // becomes LastTR.
    m_f->prompts.answer(true);
    m_f->form->newLogbook();
    QCOMPARE(tab.fileName(), other);
    QCOMPARE(tab.recordCount(), 0);
    QCOMPARE(m_f->registry->readString(Registry::Section::Main, u"LastTR"_s, {}), other);
}

void TestLogbookCommands::createAndCancel()
{
    // An empty QVariant answers the file dialog as cancelled, first for the new-logbook command
    // and then for the open command.
    m_f->prompts.answer(QVariant());
    m_f->form->newLogbook();
    m_f->prompts.answer(QVariant());
    m_f->form->openLogbook();
    // Only the two file dialogs are shown, and the second is the open dialog. Nothing is opened
    // and no LastTR is written.
    QCOMPARE(m_f->prompts.shown().size(), 2);
    QCOMPARE(m_f->prompts.shown()[1].file.title, u"Trasovník / Název souboru"_s);
    QVERIFY(!m_f->form->data().Tab.isActive());
    QVERIFY(!m_f->registry->contains(Registry::Section::Main, u"LastTR"_s));
}

void TestLogbookCommands::openNonLogbookFile()
{
    // A fuel-purchase log and a file that is no table at all.
    DataSet fuel;
    // Writes a real table with the fuel-purchase fields. One case is therefore a readable table of
    // another kind, and the other is plain text under a .trs name.
    fuel.setFieldDefs(schema::fuelPurchase());
    fuel.setFileName(m_f->file(u"nakupy.phm"_s));
    fuel.createEmpty();
    fuel.close();
    QVERIFY(testsupport::writeFile(m_f->file(u"text.trs"_s), "Dobrý den"));
    // Each round first opens a fresh logbook, so the test can show that a failed open leaves no
    // table active while LastTR stays on that logbook.
    for (const QString& name : {u"nakupy.phm"_s, u"text.trs"_s}) {
        const QString logbook = u"kniha-"_s + name + u".trs"_s;
        createLogbook(*m_f, logbook);
        m_f->prompts.clear();
        m_f->prompts.answer(m_f->file(name));
        m_f->form->openLogbook();
        const QStringList shown = m_f->prompts.texts(Kind::Message);
        QCOMPARE(shown.size(), 1);
        // Only the frame of the message is fixed. The prefix and ")" together take 27 characters,
        // so a length above 30 needs at least four characters of loader text inside the
        // parentheses.
        QVERIFY2(shown[0].startsWith(u"Chyba : načítání souboru ("_s), qPrintable(shown[0]));
        QVERIFY(shown[0].endsWith(u")"_s));
        QVERIFY(shown[0].size() > 30);
        QVERIFY(!m_f->form->data().Tab.isActive());
        // With no active table the delete command is disabled.
        QVERIFY(!m_f->action(u"deleteTrip"_s)->isEnabled());
        // LastTR keeps the logbook that was open.
        QCOMPARE(m_f->registry->readString(Registry::Section::Main, u"LastTR"_s, {}),
                 m_f->file(logbook));
    }
}

void TestLogbookCommands::reopenLastLogbook()
{
    createLogbook(*m_f, u"kniha.trs"_s);
    DataSet& tab = m_f->form->data().Tab;
    addTrip(tab, QDate(1999, 5, 3), u"Praha-Brno"_s);
    addTrip(tab, QDate(1999, 5, 4), u"Brno-Praha"_s);
    // Closes the table but keeps LastTR, so openLastLogbook can reopen it without any prompt.
    tab.close();
    m_f->prompts.clear();
    m_f->form->openLastLogbook();
    QVERIFY(m_f->prompts.shown().isEmpty());
    QVERIFY(tab.isActive());
    // The cursor lands on the first of the two trips, and the delete command is enabled again.
    QCOMPARE(tab.recNo(), 1);
    QCOMPARE(tab.recordCount(), 2);
    QVERIFY(m_f->action(u"deleteTrip"_s)->isEnabled());
}

void TestLogbookCommands::reopenDeletedLastLogbook()
{
    createLogbook(*m_f, u"kniha.trs"_s);
    m_f->form->data().Tab.close();
    // With the file removed, openLastLogbook shows nothing, opens nothing and does not create the
    // file again.
    QVERIFY(QFile::remove(m_f->file(u"kniha.trs"_s)));
    m_f->prompts.clear();
    m_f->form->openLastLogbook();
    QVERIFY(m_f->prompts.shown().isEmpty());
    QVERIFY(!m_f->form->data().Tab.isActive());
    QVERIFY(!QFile::exists(m_f->file(u"kniha.trs"_s)));
}

void TestLogbookCommands::reopenAtStart_data()
{
    // option sets ReopenLast, fileThere says whether the logbook file still exists, and opened is
    // the expected outcome.
    QTest::addColumn<bool>("option");
    QTest::addColumn<bool>("fileThere");
    QTest::addColumn<bool>("opened");
    QTest::newRow("on, file there") << true << true << true;
    QTest::newRow("off") << false << true << false;
    QTest::newRow("on, file gone") << true << false << false;
}

// The start without a file named opens the last logbook again, when the option (on by
// default) asks for it; a file that has gone is passed over without a word.
void TestLogbookCommands::reopenAtStart()
{
    QFETCH(bool, option);
    QFETCH(bool, fileThere);
    QFETCH(bool, opened);
    createLogbook(*m_f, u"kniha.trs"_s);
    addTrip(m_f->form->data().Tab, QDate(1999, 5, 3), u"Praha - Brno"_s);
    // The option is on before the test changes it.
    QVERIFY(m_f->form->options().ReopenLast);
    m_f->form->options().ReopenLast = option;
    m_f->form->data().Tab.close();
    if (!fileThere)
        QVERIFY(QFile::remove(m_f->file(u"kniha.trs"_s)));
    m_f->prompts.clear();
    // reopenLastLogbook is the start-up path, separate from openLastLogbook. No row may show any
    // prompt, including the row whose file is gone.
    m_f->form->reopenLastLogbook();
    QCOMPARE(m_f->prompts.texts(), QStringList());
    DataSet& tab = m_f->form->data().Tab;
    QCOMPARE(tab.isActive(), opened);
    if (opened) {
        QCOMPARE(tab.fileName(), m_f->file(u"kniha.trs"_s));
        QCOMPARE(tab.recordCount(), 1);
        // Once open, it is not opened again over itself.
        m_f->form->reopenLastLogbook();
        QCOMPARE(tab.recordCount(), 1);
    }
}

// Without a logbook the grid's place says how to start and offers the last logbook; the
// grid comes with a logbook and goes with it.
void TestLogbookCommands::startPageUntilALogbookIsOpen()
{
    // The window must be exposed before the isVisible checks below mean anything.
    m_f->form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_f->form.get()));
    auto* hint = m_f->form->findChild<QLabel*>(u"startHint"_s);
    QVERIFY(hint);
    QVERIFY(hint->isVisible());
    QCOMPARE(hint->text(),
             u"Založte novou knihu jízd (Ctrl+N) nebo otevřete existující (Ctrl+O)."_s);
    QVERIFY(!m_f->form->grid()->isVisible());
    auto* last = m_f->form->findChild<QPushButton*>(u"startLast"_s);
    QVERIFY(last && !last->isVisible()); // nothing opened yet

    // "Založit novou knihu jízd..." is the command "Nová...".
    m_f->prompts.answer(m_f->file(u"kniha.trs"_s));
    // The start page's new button asks for a file the same way the new-logbook command does, and
    // the queued name answers it.
    m_f->form->findChild<QPushButton*>(u"startNew"_s)->click();
    QVERIFY(m_f->form->data().Tab.isActive());
    QVERIFY(m_f->form->grid()->isVisible());
    QVERIFY(!hint->isVisible());

    // Closing the table brings the hint back. The last-logbook button now appears, showing the
    // file's name without its directory.
    m_f->form->data().Tab.close();
    QVERIFY(hint->isVisible());
    QVERIFY(last->isVisible());
    QCOMPARE(last->text(), u"Otevřít naposledy otevřenou: kniha.trs"_s);
    last->click();
    QVERIFY(m_f->form->data().Tab.isActive());
    QVERIFY(m_f->form->grid()->isVisible());
}

// A filter set by the search belongs to the logbook it was set in.
void TestLogbookCommands::searchFilterStaysWithItsLogbook()
{
    createLogbook(*m_f, u"prvni.trs"_s);
    DataSet& tab = m_f->form->data().Tab;
    addTrip(tab, QDate(1999, 5, 3), u"Praha - Brno"_s);
    // The filter is set on the table directly, and the applyFilter action follows the table's
    // state by becoming checked.
    tab.setFilter(u"Misto='Praha*'"_s);
    tab.setFiltered(true);
    QVERIFY(m_f->action(u"applyFilter"_s)->isChecked());
    // A second logbook drops the filter text, the flag, the action's check and the filter label.
    // The trip "Kolín" is counted, which a filter of 'Praha*' would not allow.
    createLogbook(*m_f, u"druhy.trs"_s);
    addTrip(tab, QDate(1999, 5, 4), u"Kolín"_s);
    QVERIFY(!tab.isFiltered());
    QCOMPARE(tab.filter(), QString());
    QCOMPARE(tab.recordCount(), 1);
    QVERIFY(!m_f->action(u"applyFilter"_s)->isChecked());
    // isVisibleTo the form checks the label relative to the window, whatever the window's own
    // visibility.
    QVERIFY(!m_f->form->findChild<QLabel*>(u"FiltrLabel"_s)->isVisibleTo(m_f->form.get()));
}

void TestLogbookCommands::defaultsFillANewTrip()
{
    // Defaults are entered through the dialog's widgets by object name, and every check box is
    // turned on so that each default applies.
    TDefaultF* defaults = m_f->form->defaultsDialog();
    const std::pair<QString, QString> values[] = {
        {u"DatumStr"_s, u"01.02.99"_s}, {u"OdjezdStr"_s, u"07:30"_s},
        {u"PrijezdStr"_s, u"16:45"_s},  {u"MistoStr"_s, u"Praha-Kolín-Praha"_s},
        {u"UcelStr"_s, u"Servis"_s},    {u"PoznStr"_s, u"bez poznámky"_s}};
    for (const auto& [name, text] : values) {
        auto* edit = defaults->findChild<QLineEdit*>(name);
        QVERIFY2(edit, qPrintable(name));
        edit->setText(text);
    }
    for (const QString& name :
         {u"DatumDefault"_s, u"OdjezdDefault"_s, u"PrijezdDefault"_s, u"MistoDefault"_s,
          u"UcelDefault"_s, u"PoznamkaDefault"_s, u"StravneDefault"_s}) {
        auto* check = defaults->findChild<QCheckBox*>(name);
        QVERIFY2(check, qPrintable(name));
        check->setChecked(true);
    }
    int opened = 0;
    QString seenDate;
    DataSet& tab = m_f->form->data().Tab;
    // Replaces the trip form with a callback that records the mode, the table state and the date
    // at the moment the form would open.
    m_f->form->setTripForm([&](TripFormMode mode) {
        QCOMPARE(mode, TripFormMode::Add);
        QCOMPARE(tab.state(), DataSet::State::Insert);
        seenDate = tab.field(u"Datum").asString();
        ++opened;
    });
    createLogbook(*m_f, u"kniha.trs"_s);
    m_f->prompts.clear();
    // The add command opens the form exactly once and asks nothing.
    m_f->form->addTrip();
    QCOMPARE(opened, 1);
    QVERIFY(m_f->prompts.shown().isEmpty());
    // The proposed date replaces the default one; the rest are the defaults.
    QCOMPARE(seenDate, u"03.05.1999"_s);
    QCOMPARE(tab.field(u"Odjezd").asString(), u"07:30"_s);
    QCOMPARE(tab.field(u"Prijezd").asString(), u"16:45"_s);
    QCOMPARE(tab.field(u"Misto").asString(), u"Praha-Kolín-Praha"_s);
    QCOMPARE(tab.field(u"Ucel").asString(), u"Servis"_s);
    QCOMPARE(tab.field(u"Poznamka").asString(), u"bez poznámky"_s);
    // The meal-allowance default sets only its flag. The vehicle has no default and stays null,
    // and the odometer stays 0.
    QVERIFY(tab.field(u"StravneActive").asBoolean());
    QVERIFY(tab.field(u"Vozidlo").isNull());
    QCOMPARE(tab.field(u"Tachometr").asFloat(), 0.0);
    tab.cancel();

    // A record appended by any path gets the defaults, the date included.
    tab.append();
    // A plain append takes the default date "01.02.99", read as 1 February 1999, instead of the
    // proposed one.
    QCOMPARE(tab.field(u"Datum").asDate(), QDate(1999, 2, 1));
    tab.cancel();
}

void TestLogbookCommands::badDefaultDateGivesTheDefaultsError()
{
    // The date and purpose defaults are on with no date text entered. Applying the defaults
    // therefore fails at the date, before it reaches the purpose.
    TDefaultF* defaults = m_f->form->defaultsDialog();
    defaults->findChild<QCheckBox*>(u"DatumDefault"_s)->setChecked(true);
    defaults->findChild<QCheckBox*>(u"UcelDefault"_s)->setChecked(true);
    defaults->findChild<QLineEdit*>(u"UcelStr"_s)->setText(u"Servis"_s);
    int defaultsOpened = 0;
    // Counts how often the error sends the user back to the defaults dialog, without opening the
    // real one.
    m_f->form->setDefaultsOpener([&] { ++defaultsOpened; });
    bool formOpened = false;
    m_f->form->setTripForm([&](TripFormMode) { formOpened = true; });
    createLogbook(*m_f, u"kniha.trs"_s);
    m_f->prompts.clear();

    m_f->form->addTrip();
    const QStringList shown = m_f->prompts.texts(Kind::Message);
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].startsWith(u"Chyba v nastavení implicitních hodnot ("_s),
             qPrintable(shown[0]));
    QVERIFY(shown[0].endsWith(u")."_s));
    // One message and one trip to the defaults dialog; the trip form still opens afterwards.
    QCOMPARE(defaultsOpened, 1);
    DataSet& tab = m_f->form->data().Tab;
    // The later defaults were skipped; the new trip stays in insert state with the date.
    QCOMPARE(tab.state(), DataSet::State::Insert);
    QVERIFY(tab.field(u"Ucel").isNull());
    // The proposed date is still written even though the defaults failed.
    QCOMPARE(tab.field(u"Datum").asDate(), QDate(1999, 5, 3));
    QVERIFY(formOpened);
    tab.cancel();
}

void TestLogbookCommands::addTripNeedsALogbook()
{
    int opened = 0;
    m_f->form->setTripForm([&](TripFormMode) { ++opened; });
    // Add, correct and the BitBtn3 action each show the no-logbook message, and none of them
    // reaches the trip form.
    m_f->form->addTrip();
    m_f->form->correctTrip();
    m_f->action(u"BitBtn3"_s)->trigger();
    QCOMPARE(m_f->prompts.texts(Kind::Message), (QStringList{noLogbook, noLogbook, noLogbook}));
    QCOMPARE(opened, 0);

    createLogbook(*m_f, u"kniha.trs"_s);
    // Once a logbook is open, the correct command opens the form even though the table holds no
    // trips.
    m_f->action(u"correctTrip"_s)->trigger();
    QCOMPARE(opened, 1);
}

void TestLogbookCommands::prictiDatum_data()
{
    // dny is the day step from the options. lastSaved is the date set as last saved, where an
    // invalid QDate means nothing was saved. proposed is the expected PrictiDatum.
    QTest::addColumn<int>("dny");
    QTest::addColumn<QDate>("lastSaved");
    QTest::addColumn<QDate>("proposed");
    // With nothing saved the step is not added: both 0 and 1 give 3 May 1999.
    QTest::newRow("nothing saved, 0") << 0 << QDate() << QDate(1999, 5, 3);
    QTest::newRow("nothing saved, 1") << 1 << QDate() << QDate(1999, 5, 3);
    QTest::newRow("saved, 0") << 0 << QDate(1999, 4, 20) << QDate(1999, 4, 20);
    QTest::newRow("saved, 1") << 1 << QDate(1999, 4, 20) << QDate(1999, 4, 21);
    // 30 April plus one day rolls over to 1 May.
    QTest::newRow("saved, 1, month end") << 1 << QDate(1999, 4, 30) << QDate(1999, 5, 1);
}

void TestLogbookCommands::prictiDatum()
{
    QFETCH(int, dny);
    QFETCH(QDate, lastSaved);
    QFETCH(QDate, proposed);
    setOption(*m_f, u"dny"_s, dny);
    m_f->form->setLastSavedDate(lastSaved);
    // With a saved date, the step is added to it: 20 April + 1 gives 21 April, and with a step of
    // 0 it stays 20 April.
    QCOMPARE(m_f->form->PrictiDatum(), proposed);

    // The new trip gets it, also over a default date.
    m_f->form->defaultsDialog()->findChild<QCheckBox*>(u"DatumDefault"_s)->setChecked(true);
    // A default date of 24.12.98 is switched on to show that the proposed date wins over it.
    m_f->form->defaultsDialog()->findChild<QLineEdit*>(u"DatumStr"_s)->setText(u"24.12.98"_s);
    m_f->form->setTripForm([](TripFormMode) {});
    createLogbook(*m_f, u"kniha.trs"_s);
    m_f->form->addTrip();
    QCOMPARE(m_f->form->data().Tab.field(u"Datum").asDate(), proposed);
    m_f->form->data().Tab.cancel();
}

void TestLogbookCommands::totalsFollowPostsAndDeletes()
{
    TResults* totals = m_f->form->resultsWindow();
    m_f->form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_f->form.get()));
    // The totals window is visible as soon as the form is shown.
    QVERIFY(totals->isVisible());
    createLogbook(*m_f, u"kniha.trs"_s);
    // The boxes follow the Czech locale set in main: a comma for decimals, one decimal place for
    // kilometres and two for money.
    QCOMPARE(box(*m_f, u"CUjetoKm"_s), u"0,0"_s);
    for (const QString& name : {u"cJizdne"_s, u"cOstatni"_s, u"cStravne"_s, u"cCelkem"_s})
        QCOMPARE(box(*m_f, name), u"0,00"_s);

    DataSet& tab = m_f->form->data().Tab;
    addTrip(tab, QDate(1999, 5, 3), u"Praha-Brno"_s,
            {{u"UjetoKm"_s, 1205.5},
             {u"Jizdne"_s, 4321.25},
             {u"CelkemKC"_s, 4500.0},
             {u"Stravne"_s, 78.0},
             {u"Ostatni"_s, 100.75}});
    // Thousands are grouped with a no-break space, so 1205.5 is shown as "1 205,5".
    QCOMPARE(box(*m_f, u"CUjetoKm"_s), u"1\u00A0205,5"_s);
    QCOMPARE(box(*m_f, u"cJizdne"_s), u"4\u00A0321,25"_s);
    QCOMPARE(box(*m_f, u"cOstatni"_s), u"100,75"_s);
    QCOMPARE(box(*m_f, u"cStravne"_s), u"78,00"_s);
    QCOMPARE(box(*m_f, u"cCelkem"_s), u"4\u00A0500,00"_s);
    addTrip(tab, QDate(1999, 5, 4), u"Brno-Praha"_s, {{u"UjetoKm"_s, 200.0}});
    // The second trip adds only kilometres: 1205.5 + 200.0 gives 1405.5.
    QCOMPARE(box(*m_f, u"CUjetoKm"_s), u"1\u00A0405,5"_s);
    QCOMPARE(tab.field(u"Misto").asString(), u"Brno-Praha"_s); // the current trip is kept

    tab.first();
    // Removing the first trip leaves 200 km and no money, because the remaining trip carries only
    // kilometres.
    tab.remove();
    QCOMPARE(box(*m_f, u"CUjetoKm"_s), u"200,0"_s);
    QCOMPARE(box(*m_f, u"cCelkem"_s), u"0,00"_s);

    // Not automatic: a post leaves the boxes until asked.
    totals->findChild<QCheckBox*>(u"Auto"_s)->setChecked(false);
    addTrip(tab, QDate(1999, 5, 5), u"Praha-Kolín"_s, {{u"UjetoKm"_s, 60.0}});
    QCOMPARE(box(*m_f, u"CUjetoKm"_s), u"200,0"_s);
    // An explicit recalculation catches up: 200 + 60 gives 260.
    m_f->form->recalculateTotals();
    QCOMPARE(box(*m_f, u"CUjetoKm"_s), u"260,0"_s);
}

void TestLogbookCommands::recalculate()
{
    createLogbook(*m_f, u"kniha.trs"_s);
    m_f->prompts.clear();
    // Each recalculation reports success, even with the window hidden, so two identical messages
    // are expected.
    m_f->form->recalculateTotals();
    // Also when the window is hidden and nothing was summed.
    QVERIFY(!m_f->form->resultsWindow()->isVisible());
    m_f->form->recalculateTotals();
    QCOMPARE(m_f->prompts.texts(Kind::Message),
             (QStringList{u"Celkové hodnoty byly přepočítány."_s,
                          u"Celkové hodnoty byly přepočítány."_s}));

    // A failure while summing has its own message.
    delete m_f->form->resultsWindow();
    // Built on the same table and registry and parented to the form, then installed in place of
    // the deleted window.
    auto* failing = new FailingResults(m_f->form->data().Tab, *m_f->registry, m_f->form.get());
    m_f->form->setResultsWindow(failing);
    failing->show();
    m_f->prompts.clear();
    m_f->form->recalculateTotals();
    // With the failure turned off, the next recalculation on the same window gives the usual
    // success message after the error message.
    failing->fail = false;
    m_f->form->recalculateTotals();
    QCOMPARE(m_f->prompts.texts(Kind::Message),
             (QStringList{u"Chyba při počítání celkových hodnot !!!"_s,
                          u"Celkové hodnoty byly přepočítány."_s}));
}

void TestLogbookCommands::showHide()
{
    m_f->form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_f->form.get()));
    TResults* totals = m_f->form->resultsWindow();
    QAction* mark = m_f->action(u"ShowHide"_s);
    QVERIFY(totals->isVisible());
    // toggleTotals hides and shows the window and keeps the ShowHide action's check in step with
    // it.
    m_f->form->toggleTotals();
    QVERIFY(!totals->isVisible());
    QVERIFY(!mark->isChecked());
    m_f->form->toggleTotals();
    QVERIFY(totals->isVisible());
    QVERIFY(mark->isChecked());
    // Closing the window itself takes the mark away.
    totals->close();
    QVERIFY(!mark->isChecked());
    // After the window's own close, toggling shows it again.
    m_f->form->toggleTotals();
    QVERIFY(totals->isVisible());
}

void TestLogbookCommands::questCheckNotAskedAgain()
{
    const QString text = u"Odjezd je později než příjezd. Pokračovat ?"_s;
    // Answers "no" and ticks the check box; the first call returns that no.
    m_f->prompts.answerWithCheck(false, true);
    QVERIFY(!m_f->form->QuestCheck(text, QuestionCheck::TripTimesKind));
    // Not asked again in this run, and answered "Ano".
    QVERIFY(m_f->form->QuestCheck(text, QuestionCheck::TripTimesKind));
    QVERIFY(m_f->form->QuestCheck(text, QuestionCheck::TripTimesKind));
    // Three calls, but only one question is shown.
    QCOMPARE(m_f->prompts.texts(Kind::QuestionWithCheck), QStringList{text});
    // Another kind is asked.
    m_f->prompts.answerWithCheck(false, false);
    // The remembered tick belongs to one kind, so OdometerKind is still asked.
    QVERIFY(!m_f->form->QuestCheck(text, QuestionCheck::OdometerKind));
    QCOMPARE(m_f->prompts.texts(Kind::QuestionWithCheck).size(), 2);

    m_f->prompts.answer(true);
    // Quest returns the plain answer it was given.
    QVERIFY(m_f->form->Quest(u"Opravdu?"_s));
}

void TestLogbookCommands::deleteTrip()
{
    createLogbook(*m_f, u"kniha.trs"_s);
    DataSet& tab = m_f->form->data().Tab;
    m_f->prompts.clear();
    m_f->form->deleteTrip(); // nothing to delete, nothing asked
    QVERIFY(m_f->prompts.shown().isEmpty());
    addTrip(tab, QDate(1999, 5, 3), u"Praha-Brno"_s);
    addTrip(tab, QDate(1999, 5, 4), u"Brno-Praha"_s);
    tab.first();
    // A false answer keeps both trips. The deleteTrip and gridDelete actions ask the same
    // confirmation.
    m_f->prompts.answer(false);
    m_f->action(u"deleteTrip"_s)->trigger();
    QCOMPARE(tab.recordCount(), 2);
    m_f->prompts.answer(true);
    m_f->action(u"gridDelete"_s)->trigger();
    QCOMPARE(tab.recordCount(), 1);
    // Deleting the first trip leaves the cursor on the one that remains.
    QCOMPARE(tab.field(u"Misto").asString(), u"Brno-Praha"_s);
    QCOMPARE(m_f->prompts.texts(Kind::Confirm),
             (QStringList{u"Opravdu chcete vymazat označenou položku ?"_s,
                          u"Opravdu chcete vymazat označenou položku ?"_s}));
}

void TestLogbookCommands::ctrlDeleteInGrid()
{
    createLogbook(*m_f, u"kniha.trs"_s);
    DataSet& tab = m_f->form->data().Tab;
    addTrip(tab, QDate(1999, 5, 3), u"Praha-Brno"_s);
    m_f->prompts.clear();
    m_f->prompts.answer(false);
    // Ctrl+Delete in the grid asks through an OK/Cancel confirmation, a different kind from the
    // delete command's question.
    QTest::keyClick(m_f->form->grid(), Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(tab.recordCount(), 1);
    m_f->prompts.answer(true);
    QTest::keyClick(m_f->form->grid(), Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(tab.recordCount(), 0);
    QCOMPARE(m_f->prompts.texts(Kind::ConfirmOkCancel),
             (QStringList{u"Smazat záznam?"_s, u"Smazat záznam?"_s}));
    // Delete alone does nothing.
    addTrip(tab, QDate(1999, 5, 3), u"Praha-Brno"_s);
    // Delete without Ctrl asks nothing and removes nothing, so the prompt count stays at two.
    QTest::keyClick(m_f->form->grid(), Qt::Key_Delete);
    QCOMPARE(tab.recordCount(), 1);
    QCOMPARE(m_f->prompts.shown().size(), 2);
}

void TestLogbookCommands::errorStopsAtTheCommand_data()
{
    // button is the action's object name on the toolbar; error chooses between StoreError and
    // std::runtime_error.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("error");
    QTest::newRow("correct, store error") << u"BitBtn2"_s << u"store"_s;
    QTest::newRow("add, store error") << u"BitBtn1"_s << u"store"_s;
    QTest::newRow("correct, other error") << u"BitBtn2"_s << u"other"_s;
}

// An error of a command run from the event loop is shown by the command itself, with its own
// text, through the window's prompts: it never reaches the application's last-resort handler
// (whose prompts are others here), and the window goes on working.
void TestLogbookCommands::errorStopsAtTheCommand()
{
    QFETCH(QString, button);
    QFETCH(QString, error);
    int opened = 0;
    // The callback throws only on its first call, so the second click shows the window still
    // works.
    m_f->form->setTripForm([&opened, error](TripFormMode) {
        if (++opened > 1)
            return;
        if (error == u"store"_s)
            throw StoreError(u"Pole Datum: chybné datum."_s);
        throw std::runtime_error("Pole Datum: chybné datum.");
    });
    createLogbook(*m_f, u"kniha.trs"_s);
    addTrip(m_f->form->data().Tab, QDate(1999, 5, 3), u"Praha-Brno"_s);
    m_f->form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_f->form.get()));
    // Installed as the application's error prompts only for the click, and put back right after
    // it, before this local object goes out of scope.
    ScriptedPrompts lastResort;
    auto* app = qobject_cast<Application*>(qApp);
    QVERIFY(app);
    app->setErrorPrompts(&lastResort);
    m_f->prompts.clear();
    auto* bar = m_f->form->findChild<QToolBar*>(u"toolBar"_s);
    // Clicking the toolbar widget runs the command from the event loop, as a user's click does.
    QWidget* command = bar->widgetForAction(m_f->action(button));
    QVERIFY(command && command->isEnabled());
    QTest::mouseClick(command, Qt::LeftButton);
    app->setErrorPrompts(&m_f->prompts);
    // The message is exactly the error's text, whichever type was thrown.
    QCOMPARE(m_f->prompts.texts(Kind::Message), QStringList{u"Pole Datum: chybné datum."_s});
    QVERIFY(lastResort.shown().isEmpty());
    // The window goes on working.
    if (m_f->form->data().Tab.state() == DataSet::State::Insert)
        m_f->form->data().Tab.cancel();
    // The second click opens the form again and adds no prompt.
    QTest::mouseClick(command, Qt::LeftButton);
    QCOMPARE(opened, 2);
    QCOMPARE(m_f->prompts.shown().size(), 1);
}

int main(int argc, char* argv[])
{
    // The test uses the program's own Application type so that setErrorPrompts can be reached
    // through qApp.
    Application app(argc, argv);
    // Czech is set before any test runs, which fixes the comma decimals and the no-break-space
    // grouping the totals checks expect.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    TestLogbookCommands test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_logbookcommands.moc"
