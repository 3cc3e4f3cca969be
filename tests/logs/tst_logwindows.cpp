// The side logs in the main window: their commands and how they are enabled, the fuel list
// and its entry dialog with the price, quantity and amount rules, the repair list, adding a
// purchase for a trip, the link to the logbook, and the logs reopened after a restart.

#include "app/MainWindowFixture.h"

#include "data/Schemas.h"
#include "entry/TOptions.h"
#include "logs/TNakupPHM.h"
#include "logs/TNakupPridat.h"
#include "logs/TOpravy.h"
#include "logs/TOpravyPridat.h"
#include "support/FindChild.h"
#include "support/TableRows.h"
#include "support/TestSupport.h"
#include "widgets/DBEdit.h"
#include "widgets/DBGrid.h"
#include "widgets/DBLookupCombo.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace trasovnik;
using testsupport::child;
using testsupport::ModalDrive;
using testsupport::StartedMainWindow;
using Kind = ScriptedPrompts::Kind;

namespace {

// The question asked before each delete in both lists. Tests compare the list of questions asked
// to count how many deletes were put to the user.
const QString deleteQuestion = u"Opravdu chcete smazat označenou položku ?"_s;

void createFuelLog(StartedMainWindow& f, const QString& name)
{
    // The answer is queued before the command because newFuelLog asks for the file through the
    // scripted prompts and takes the next queued answer.
    f.prompts.answer(f.file(name));
    f.form->newFuelLog();
}

void createRepairLog(StartedMainWindow& f, const QString& name)
{
    // Same as createFuelLog, but for the repair log's file dialog.
    f.prompts.answer(f.file(name));
    f.form->newRepairLog();
}

void activate(QWidget* window)
{
    window->activateWindow();
    // The offscreen platform does not move the activation away from a main window by itself.
    if (!QTest::qWaitFor([window] { return window->isActiveWindow(); }, 200))
        QApplication::setActiveWindow(window);
    // Whichever way the activation came about, the window must end up active before the caller
    // sends keys to it.
    QVERIFY(QTest::qWaitForWindowActive(window));
    QVERIFY(window->isActiveWindow());
}

// Replaces the text of a bound box by typing (ASCII: the test's key table knows no more), then
// leaves it with Enter, as a user does.
void retype(QWidget* dialog, const QString& name, const QString& text)
{
    auto* box = child<DBEdit>(*dialog, name);
    QVERIFY(box);
    box->setFocus();
    // Waits for the focus, since the key clicks below go to the box and the typing relies on it
    // being the focused editor.
    QVERIFY(QTest::qWaitFor([box] { return box->hasFocus(); }));
    // Select all and then Delete empties the box before typing, so the old text cannot mix with
    // the new.
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

double number(DataSet& data, const QString& field)
{
    // Reads the field of the current record, so callers must have the record they mean under the
    // cursor.
    return data.field(field).asFloat();
}

// The first vehicle of the shipped table, chosen in the dialog's list.
QString chooseFirstVehicle(QWidget* dialog, const QString& listName)
{
    auto* list = child<DBLookupCombo>(*dialog, listName);
    // Returns an empty key when the list is missing or has no rows; callers test the result with
    // isEmpty.
    if (!list || list->count() == 0)
        return {};
    list->setCurrentIndex(0);
    // activated is raised directly, as a pick by the user would raise it, and the key is read only
    // after that.
    list->activated(0);
    return list->currentKey();
}

} // namespace

class TestLogWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void commandsFollowTheLogs();
    void createFuelLogThroughTheWindow();
    void overwriteAnsweredNoKeepsTheOpenLog();
    void reopenMissingFileSaysNothing();
    void logbookRefusedAsFuelLog();
    void amountsFollowInTheDialog_data();
    void amountsFollowInTheDialog();
    void saveNeedsAVehicle();
    void listAddCorrectDelete();
    void repairListAndEmptyRepair();
    void savedWithoutDateGetsToday_data();
    void savedWithoutDateGetsToday();
    void listTakesTheKeyboardInItsGrid();
    void gridPurchaseForTheCurrentTrip();
    void addTripWithPurchase();
    void tripFormFuelButton();
    void tripFormShowsTheListAboveItself();
    void calendarPicksTheDate();
    void spojMovesTheLogbook();
    void allThreeReopenedAfterACrash();

private:
    // Each test gets a fresh started main window from init. cleanup destroys it before the next
    // test.
    std::unique_ptr<StartedMainWindow> m_f;
};

void TestLogWindows::init()
{
    m_f = std::make_unique<StartedMainWindow>();
    // A failed start makes init fail, so no test runs on a half-started window.
    QVERIFY(m_f->started);
    QVERIFY(m_f->form->fuelWindow());
    QVERIFY(m_f->form->repairWindow());
}

void TestLogWindows::cleanup()
{
    // Destroys the window and its data sets before the next init builds new ones.
    m_f.reset();
}

void TestLogWindows::commandsFollowTheLogs()
{
    StartedMainWindow& f = *m_f;
    // With no file open, every command that creates, opens or reopens a side log is enabled.
    for (const QString& name : {u"newFuelLog"_s, u"openFuelLog"_s, u"LastPHM"_s, u"newRepairLog"_s,
                                u"openRepairLog"_s, u"LastOpravy"_s})
        QVERIFY2(f.action(name)->isEnabled(), qPrintable(name));
    QCOMPARE(f.action(u"openFuelLog"_s)->shortcut(), QKeySequence(u"Ctrl+P"_s));
    QCOMPARE(f.action(u"openRepairLog"_s)->shortcut(), QKeySequence(u"Ctrl+V"_s));
    QCOMPARE(f.action(u"LastPHM"_s)->text(), u"Nákupy PHM : (Není)"_s);
    QCOMPARE(f.action(u"LastOpravy"_s)->text(), u"Opravy vozidel : (Není)"_s);
    // These three commands need a logbook, so they start disabled.
    QVERIFY(!f.action(u"gridPurchase"_s)->isEnabled());
    QVERIFY(!f.action(u"addTripWithPurchase"_s)->isEnabled());
    QVERIFY(!f.action(u"BitBtn1"_s)->isEnabled());

    // A fuel log alone enables nothing that needs a logbook.
    createFuelLog(f, u"nakupy.phm"_s);
    QVERIFY(!f.action(u"gridPurchase"_s)->isEnabled());
    QVERIFY(!f.action(u"addTripWithPurchase"_s)->isEnabled());
    QVERIFY(!f.action(u"BitBtn1"_s)->isEnabled());
    testsupport::createLogbook(f, u"kniha.trs"_s);
    QVERIFY(f.action(u"gridPurchase"_s)->isEnabled());
    QVERIFY(f.action(u"addTripWithPurchase"_s)->isEnabled());
    QVERIFY(f.action(u"BitBtn1"_s)->isEnabled());
    // Closing the fuel log disables the trip with a purchase and hides its list; adding a
    // plain trip stays.
    QVERIFY(f.form->fuelWindow()->isVisible());
    // Closing the data set directly, without going through the window, is enough to hide the list
    // and disable the trip with a purchase.
    f.form->data().Nakup.close();
    QVERIFY(!f.form->fuelWindow()->isVisible());
    QVERIFY(f.action(u"gridPurchase"_s)->isEnabled());
    QVERIFY(!f.action(u"addTripWithPurchase"_s)->isEnabled());
    QVERIFY(f.action(u"BitBtn1"_s)->isEnabled());
    QVERIFY(f.action(u"addTrip"_s)->isEnabled());
}

void TestLogWindows::createFuelLogThroughTheWindow()
{
    StartedMainWindow& f = *m_f;
    createFuelLog(f, u"nakupy.phm"_s);
    // The first prompt shown must be the save-file dialog of the new fuel log, with these exact
    // title, filter, suffix and directory.
    const ScriptedPrompts::Shown& dialog = f.prompts.shown().first();
    QCOMPARE(dialog.kind, Kind::SaveFile);
    QCOMPARE(dialog.file.title, u"Nákupy PHM / Nový soubor"_s);
    QCOMPARE(dialog.file.filter, u"Nákup PHM (*.phm)"_s);
    QCOMPARE(dialog.file.defaultSuffix, u"phm"_s);
    QCOMPARE(dialog.file.directory, f.form->startUpDirectory());
    // Creating a log in a file that does not exist asks nothing more than the file dialog.
    QCOMPARE(f.prompts.shown().size(), 1);
    QVERIFY(f.form->data().Nakup.isActive());
    QCOMPARE(f.action(u"LastPHM"_s)->text(), u"Nákupy PHM : "_s + f.file(u"nakupy.phm"_s));
    // The registry stores the full path, the same text the recent-file command shows after its
    // caption.
    QCOMPARE(f.registry->readString(Registry::Section::Main, u"LastPHM"_s, {}),
             f.file(u"nakupy.phm"_s));
    TNakupPHM* list = f.form->fuelWindow();
    QVERIFY(list->isVisible());
    QVERIFY(!list->isModal());
    QCOMPARE(list->windowTitle(), u" Nákup pohonných hmot"_s);

    // Cleared before reopening, so shown() holds only the prompts of this open.
    f.prompts.clear();
    f.prompts.answer(f.file(u"nakupy.phm"_s));
    f.form->openFuelLog();
    QCOMPARE(f.prompts.shown().first().file.title, u"Nákup PHM / Otevření"_s);
    QCOMPARE(f.prompts.shown().size(), 1);
    QVERIFY(f.form->data().Nakup.isActive());

    createRepairLog(f, u"opravy.opr"_s);
    QCOMPARE(f.prompts.shown().last().file.title, u"Opravy vozidel / Nový soubor"_s);
    QCOMPARE(f.prompts.shown().last().file.filter, u"Opravy vozidel (*.opr)"_s);
    QCOMPARE(f.prompts.shown().last().file.defaultSuffix, u"opr"_s);
    QCOMPARE(f.registry->readString(Registry::Section::Main, u"LastOpravy"_s, {}),
             f.file(u"opravy.opr"_s));
    QCOMPARE(f.form->repairWindow()->windowTitle(), u" Opravy vozidel"_s);
    QVERIFY(f.form->repairWindow()->isVisible());
    // An empty answer to the open dialog. The repair log created just before stays active.
    f.prompts.answer(QVariant());
    f.form->openRepairLog();
    QCOMPARE(f.prompts.shown().last().file.title, u"Opravy vozidel / Otevření"_s);
    QVERIFY(f.form->data().OpravyTab.isActive());
}

void TestLogWindows::overwriteAnsweredNoKeepsTheOpenLog()
{
    StartedMainWindow& f = *m_f;
    createFuelLog(f, u"prvni.phm"_s);
    DataSet& nakup = f.form->data().Nakup;
    // The first file gets a row and the second gets another, so each file's contents can be told
    // apart afterwards.
    testsupport::addRow(nakup, {{u"Datum", QDate(1999, 5, 3)}, {u"Placeno", 650.0}});
    createFuelLog(f, u"druhy.phm"_s);
    testsupport::addRow(nakup, {{u"Datum", QDate(1999, 5, 4)}});
    // The hash taken before the refused overwrite proves the first file is left byte for byte as
    // it was.
    const QByteArray before = testsupport::fileHash(f.file(u"prvni.phm"_s));
    f.prompts.clear();
    f.prompts.answer(f.file(u"prvni.phm"_s));
    // The second queued answer answers the overwrite question with no.
    f.prompts.answer(false);
    f.form->newFuelLog();
    QCOMPARE(f.prompts.texts(Kind::Question), QStringList{u"Chcete přepsat soubor prvni.phm?"_s});
    QCOMPARE(testsupport::fileHash(f.file(u"prvni.phm"_s)), before);
    // After the refusal, the open log is still the second file with its one row, and the registry
    // still points at it.
    QCOMPARE(nakup.fileName(), f.file(u"druhy.phm"_s));
    QCOMPARE(nakup.recordCount(), 1);
    QCOMPARE(f.registry->readString(Registry::Section::Main, u"LastPHM"_s, {}),
             f.file(u"druhy.phm"_s));
}

void TestLogWindows::reopenMissingFileSaysNothing()
{
    StartedMainWindow& f = *m_f;
    // Called while no log has been recorded yet. The checks come only after the files below are
    // gone.
    f.form->openLastFuelLog();
    f.form->openLastRepairLog();
    createFuelLog(f, u"zmizi.phm"_s);
    createRepairLog(f, u"zmizi.opr"_s);
    f.form->data().Nakup.close();
    f.form->data().OpravyTab.close();
    // Deleting the files leaves the recorded paths pointing at nothing, which is the case the
    // recent-file commands are then given.
    QVERIFY(QFile::remove(f.file(u"zmizi.phm"_s)));
    QVERIFY(QFile::remove(f.file(u"zmizi.opr"_s)));
    f.prompts.clear();
    f.action(u"LastPHM"_s)->trigger();
    f.action(u"LastOpravy"_s)->trigger();
    // No prompt at all: a missing recent file is passed over without a message, and neither list
    // is shown.
    QVERIFY(f.prompts.shown().isEmpty());
    QVERIFY(!f.form->data().Nakup.isActive());
    QVERIFY(!f.form->fuelWindow()->isVisible());
    QVERIFY(!f.form->repairWindow()->isVisible());
    // The reopen did not create the file again.
    QVERIFY(!QFile::exists(f.file(u"zmizi.phm"_s)));
}

void TestLogWindows::logbookRefusedAsFuelLog()
{
    StartedMainWindow& f = *m_f;
    testsupport::createLogbook(f, u"kniha.trs"_s);
    // A logbook file holding one trip, closed, so that it can then be offered as a fuel log.
    testsupport::addTrip(f.form->data().Tab, QDate(1999, 5, 3), u"Praha-Brno"_s);
    f.form->data().Tab.close();
    const QByteArray before = testsupport::fileHash(f.file(u"kniha.trs"_s));
    f.prompts.clear();
    f.prompts.answer(f.file(u"kniha.trs"_s));
    f.form->openFuelLog();
    const QStringList shown = f.prompts.texts(Kind::Message);
    QCOMPARE(shown.size(), 1);
    // Only the start of the message is fixed; the rest, with the reason, is not compared.
    QVERIFY2(shown[0].startsWith(u"Chyba : načítání souboru ("_s), qPrintable(shown[0]));
    QVERIFY(!f.form->data().Nakup.isActive());
    QVERIFY(!f.form->fuelWindow()->isVisible());
    // The recent entry keeps what it had.
    QCOMPARE(f.action(u"LastPHM"_s)->text(), u"Nákupy PHM : (Není)"_s);

    // Reopened as the last fuel file: the short message, and the list shown empty.
    f.registry->writeString(Registry::Section::Main, u"LastPHM"_s, f.file(u"kniha.trs"_s));
    f.prompts.clear();
    f.form->openLastFuelLog();
    // This path gives a shorter message than the open dialog. It also shows the list, empty, since
    // Nakup is not active.
    QCOMPARE(f.prompts.texts(Kind::Message), QStringList{u"Chyba: načítání souboru."_s});
    QVERIFY(!f.form->data().Nakup.isActive());
    QVERIFY(f.form->fuelWindow()->isVisible());
    // Neither attempt changed the logbook file.
    QCOMPARE(testsupport::fileHash(f.file(u"kniha.trs"_s)), before);
}

void TestLogWindows::amountsFollowInTheDialog_data()
{
    QTest::addColumn<QStringList>("steps"); // box=text, in order
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("paid");
    // The last box typed decides what is worked out. Price and quantity give paid: 32.5 × 40 =
    // 1300. Paid with one of them gives the other: 650 / 20 = 32.5 and 650 / 32.5 = 20. Paid typed
    // over both keeps price and quantity, so 500 stands beside 30 × 10. Paid alone derives
    // nothing. An emptied quantity becomes 0, and so does paid. 1e300 × 1e300 overflows, so paid
    // stays 0.
    QTest::newRow("price and quantity")
        << QStringList{u"DBEdit3=32,50"_s, u"DBEdit4=40"_s} << 32.5 << 40.0 << 1300.0;
    QTest::newRow("quantity changed")
        << QStringList{u"DBEdit3=32.5"_s, u"DBEdit4=40"_s, u"DBEdit4=20"_s} << 32.5 << 20.0
        << 650.0;
    QTest::newRow("quantity, then paid")
        << QStringList{u"DBEdit4=20"_s, u"DBEdit5=650"_s} << 32.5 << 20.0 << 650.0;
    QTest::newRow("price, then paid")
        << QStringList{u"DBEdit3=32,5"_s, u"DBEdit5=650"_s} << 32.5 << 20.0 << 650.0;
    QTest::newRow("both set, paid changed")
        << QStringList{u"DBEdit3=30"_s, u"DBEdit4=10"_s, u"DBEdit5=500"_s} << 30.0 << 10.0 << 500.0;
    QTest::newRow("paid alone") << QStringList{u"DBEdit5=650"_s} << 0.0 << 0.0 << 650.0;
    QTest::newRow("emptied box") << QStringList{u"DBEdit3=32,5"_s, u"DBEdit4=40"_s, u"DBEdit4="_s}
                                 << 32.5 << 0.0 << 0.0;
    QTest::newRow("huge") << QStringList{u"DBEdit3=1e300"_s, u"DBEdit4=1e300"_s} << 1e300 << 1e300
                          << 0.0;
}

void TestLogWindows::amountsFollowInTheDialog()
{
    QFETCH(QStringList, steps);
    QFETCH(double, price);
    QFETCH(double, quantity);
    QFETCH(double, paid);
    StartedMainWindow& f = *m_f;
    createFuelLog(f, u"nakupy.phm"_s);
    DataSet& nakup = f.form->data().Nakup;
    QString vehicle;
    ModalDrive drive([&](QWidget* dialog) {
        activate(dialog);
        QCOMPARE(dialog->objectName(), u"TNakupPridat"_s);
        QCOMPARE(dialog->windowTitle(), u" Nákup PHM"_s);
        // The dialog opens with the focus in its date box.
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(*dialog, u"DBDateEdit1"_s));
        for (const QString& step : steps) {
            // The text is split at the first '=', so "DBEdit4=" types nothing and empties the box.
            const qsizetype at = step.indexOf(u'=');
            retype(dialog, step.left(at), step.mid(at + 1));
        }
        QCOMPARE(number(nakup, u"Cena/l"_s), price);
        QCOMPARE(number(nakup, u"Mnozstvi"_s), quantity);
        QCOMPARE(number(nakup, u"Placeno"_s), paid);
        // However large the numbers, no box shows inf or nan; the check is made in lower case.
        for (const QString& name : {u"DBEdit3"_s, u"DBEdit4"_s, u"DBEdit5"_s}) {
            const QString text = child<DBEdit>(*dialog, name)->text().toLower();
            QVERIFY2(!text.contains(u"inf"_s) && !text.contains(u"nan"_s), qPrintable(text));
        }
        // A vehicle is chosen before saving because the dialog refuses a purchase without one.
        vehicle = chooseFirstVehicle(dialog, u"Car"_s);
        QTest::mouseClick(child<QPushButton>(*dialog, u"Button1"_s), Qt::LeftButton);
    });
    // The drive is created before the command that shows the modal dialog. The macro then checks
    // that it ran.
    f.form->fuelWindow()->addClick();
    VERIFY_MODAL_DRIVEN(drive);
    QVERIFY(!vehicle.isEmpty());
    QCOMPARE(nakup.state(), DataSet::State::Browse);
    QCOMPARE(nakup.recordCount(), 1);
    QCOMPARE(number(nakup, u"Placeno"_s), paid);
    QCOMPARE(nakup.field(u"Vozidlo").asString(), vehicle);
    // The list shows it grouped, with a decimal comma.
    const auto* model = f.form->fuelWindow()->grid()->model();
    // Only the 1300 row has a value that needs a thousands group. With the Czech locale set in
    // main, it shows as a no-break space group and two decimals after a comma.
    if (paid == 1300.0)
        QCOMPARE(model->index(0, 6).data().toString(), u"1\u00A0300,00"_s);
    // No message came up while the amounts were typed or the purchase was saved.
    QVERIFY(f.prompts.shown().size() == 1); // the file dialog only
}

void TestLogWindows::saveNeedsAVehicle()
{
    StartedMainWindow& f = *m_f;
    createFuelLog(f, u"nakupy.phm"_s);
    DataSet& nakup = f.form->data().Nakup;
    f.prompts.clear();
    ModalDrive drive([&](QWidget* dialog) {
        activate(dialog);
        // Everything but the vehicle is filled, so the refusal can come only from the missing
        // vehicle.
        retype(dialog, u"DBEdit2"_s, u"Benzina Kolin"_s);
        auto* save = child<QPushButton>(*dialog, u"Button1"_s);
        QTest::mouseClick(save, Qt::LeftButton);
        // The refused save keeps the dialog open with the row still in insert and sends the focus
        // to the vehicle list.
        QVERIFY(dialog->isVisible());
        QCOMPARE(f.prompts.texts(Kind::PlainMessage), QStringList{u"Nejprve vyberte vozidlo !"_s});
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(*dialog, u"Car"_s));
        QCOMPARE(nakup.state(), DataSet::State::Insert);
        // "Zpět" drops the purchase.
        QTest::mouseClick(child<QPushButton>(*dialog, u"Button2"_s), Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(*f.form->fuelWindow(), u"Pridat"_s), Qt::LeftButton);
    VERIFY_MODAL_DRIVEN(drive);
    QCOMPARE(nakup.state(), DataSet::State::Browse);
    QCOMPARE(nakup.recordCount(), 0);
}

void TestLogWindows::listAddCorrectDelete()
{
    StartedMainWindow& f = *m_f;
    createFuelLog(f, u"nakupy.phm"_s);
    DataSet& nakup = f.form->data().Nakup;
    {
        // The guard is scoped to the two inserts, so it has ended before the list is used.
        const testsupport::BulkPosts bulk(nakup);
        testsupport::addRow(nakup, {{u"Datum", QDate(1999, 5, 3)}, {u"Misto", u"A"_s}});
        testsupport::addRow(nakup, {{u"Datum", QDate(1999, 5, 4)}, {u"Misto", u"B"_s}});
    }
    TNakupPHM* list = f.form->fuelWindow();
    // The first row is made current so that Opravit works on A.
    nakup.first();
    // "Opravit" on the current purchase; Esc leaves it as it was.
    ModalDrive correct([&](QWidget* dialog) {
        activate(dialog);
        QCOMPARE(nakup.field(u"Misto").asString(), u"A"_s);
        retype(dialog, u"DBEdit2"_s, u"Jinde"_s);
        // Esc cancels the correction: the row keeps A and returns to browse.
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QTest::mouseClick(child<QPushButton>(*list, u"Opravit"_s), Qt::LeftButton);
    VERIFY_MODAL_DRIVEN(correct);
    QCOMPARE(nakup.field(u"Misto").asString(), u"A"_s);
    QCOMPARE(nakup.state(), DataSet::State::Browse);

    f.prompts.clear();
    // The first question is answered no and nothing is deleted. The second delete goes through the
    // context-menu action, is answered yes, and must ask the same question.
    f.prompts.answer(false);
    QTest::mouseClick(child<QPushButton>(*list, u"Smazat"_s), Qt::LeftButton);
    QCOMPARE(nakup.recordCount(), 2);
    f.prompts.answer(true);
    child<QAction>(*list, u"menuDelete"_s)->trigger();
    QCOMPARE(nakup.recordCount(), 1);
    // After A is deleted, the cursor is on B, the only row left.
    QCOMPARE(nakup.field(u"Misto").asString(), u"B"_s);
    QCOMPARE(f.prompts.texts(Kind::Question), (QStringList{deleteQuestion, deleteQuestion}));
    // The captions of its context menu.
    QStringList captions;
    for (QAction* action : list->contextMenu()->actions())
        captions << action->text();
    // After a separator, the export of the list.
    QCOMPARE(captions, (QStringList{u"&Přidat nákup PHM..."_s, u"Opravit nákup PHM..."_s,
                                    u"&Smazat nákup PHM"_s, QString(), u"Exportovat do CSV..."_s}));
    const QString csvPath = f.file(u"nakupy.csv"_s);
    // The export asks for its target file through the scripted prompts, like the file dialogs.
    f.prompts.answer(csvPath);
    child<QAction>(*list, u"exportCsv"_s)->trigger();
    QFile csv(csvPath);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> rows = csv.readAll().split('\n');
    QCOMPARE(rows.size(), 3); // the header and the one purchase, each ended by CRLF
    // The exported line has the place B between semicolons.
    QVERIFY(rows.at(1).contains(";B;"));
    // Esc closes the list.
    list->activateWindow();
    // The list must be active for Esc to reach it.
    QTest::keyClick(list, Qt::Key_Escape);
    QVERIFY(!list->isVisible());
}

void TestLogWindows::savedWithoutDateGetsToday_data()
{
    QTest::addColumn<bool>("fuel");
    QTest::newRow("fuel purchase") << true;
    QTest::newRow("repair") << false;
}

// A purchase or repair saved with its date left empty is dated today, so that it counts in
// the month's statistics and reports; the entry names the vehicle by SPZ and type.
void TestLogWindows::savedWithoutDateGetsToday()
{
    QFETCH(bool, fuel);
    StartedMainWindow& f = *m_f;
    DataSet& cars = f.form->data().Cars;
    cars.first();
    // The first vehicle's SPZ and Typ, joined by an en dash, are what the dialog's vehicle list
    // should show.
    const QString spz = cars.field(u"SPZ").asString();
    const QString type = cars.field(u"Typ").asString();
    if (fuel)
        createFuelLog(f, u"nakupy.phm"_s);
    else
        createRepairLog(f, u"opravy.opr"_s);
    DataSet& log = fuel ? f.form->data().Nakup : f.form->data().OpravyTab;
    // The cast gives both branches of the conditional the common type QWidget*.
    QWidget* list = fuel ? static_cast<QWidget*>(f.form->fuelWindow()) : f.form->repairWindow();
    ModalDrive add([&](QWidget* dialog) {
        activate(dialog);
        // The two dialogs name their vehicle lists differently.
        auto* vehicle = child<DBLookupCombo>(*dialog, fuel ? u"Car"_s : u"DBLookupComboBox1"_s);
        vehicle->setCurrentIndex(0);
        emit vehicle->activated(0);
        QCOMPARE(vehicle->currentText(), spz + u" \u2013 "_s + type);
        // The place box of the purchase dialog or the description box of the repair dialog gets
        // some text, so the entry has content to store.
        retype(dialog, fuel ? u"DBEdit2"_s : u"DBEdit1"_s, u"Jihlava"_s);
        QTest::mouseClick(child<QPushButton>(*dialog, u"Button1"_s), Qt::LeftButton);
    });
    child<QAction>(*list, u"menuAdd"_s)->trigger();
    VERIFY_MODAL_DRIVEN(add);
    QCOMPARE(log.recordCount(), 1);
    // The empty date is saved as the fixture's today, the same day the calendar test sees as
    // today.
    QCOMPARE(log.field(u"Datum").asDate(), QDate(1999, 5, 3));
    QCOMPARE(log.field(u"Vozidlo").asString(), spz);
}

void TestLogWindows::listTakesTheKeyboardInItsGrid()
{
    StartedMainWindow& f = *m_f;
    createFuelLog(f, u"nakupy.phm"_s);
    TNakupPHM* list = f.form->fuelWindow();
    QVERIFY(list->isVisible());
    activate(list);
    // Activating the list puts the keyboard focus in its grid.
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(*list, u"DBGrid1"_s));
}

void TestLogWindows::repairListAndEmptyRepair()
{
    StartedMainWindow& f = *m_f;
    createRepairLog(f, u"opravy.opr"_s);
    DataSet& opravy = f.form->data().OpravyTab;
    TOpravy* list = f.form->repairWindow();
    ModalDrive add([&](QWidget* dialog) {
        activate(dialog);
        QCOMPARE(dialog->windowTitle(), u" Oprava vozidla"_s);
        QCOMPARE(opravy.state(), DataSet::State::Insert);
        // Saving with nothing typed closes the dialog but stores no row.
        QTest::mouseClick(child<QPushButton>(*dialog, u"Button1"_s), Qt::LeftButton);
    });
    child<QAction>(*list, u"menuAdd"_s)->trigger();
    VERIFY_MODAL_DRIVEN(add);
    // Nothing typed: nothing to store.
    QCOMPARE(opravy.recordCount(), 0);
    ModalDrive withDate([&](QWidget* dialog) {
        activate(dialog);
        // A date typed with commas as separators is accepted. The date alone is enough for a row,
        // with the vehicle and description left empty.
        retype(dialog, u"DBDateEdit1"_s, u"03,05,1999"_s);
        QTest::mouseClick(child<QPushButton>(*dialog, u"Button1"_s), Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(*list, u"Pridat"_s), Qt::LeftButton);
    VERIFY_MODAL_DRIVEN(withDate);
    QCOMPARE(opravy.recordCount(), 1);
    QCOMPARE(opravy.field(u"Datum").asDate(), QDate(1999, 5, 3));
    QVERIFY(opravy.field(u"Vozidlo").asString().isEmpty());
    QVERIFY(opravy.field(u"Popis").asString().isEmpty());

    // A half typed date stops the saving.
    ModalDrive halfDate([&](QWidget* dialog) {
        activate(dialog);
        retype(dialog, u"DBEdit1"_s, u"Vymena oleje"_s);
        auto* date = child<DBEdit>(*dialog, u"DBDateEdit1"_s);
        date->setFocus();
        date->selectAll();
        QTest::keyClick(date, Qt::Key_Delete);
        // Day and month without a year are a half-typed date. The save is refused, the dialog
        // stays and the focus goes back to the date box. Typing the year completes it, and the
        // second save goes through.
        QTest::keyClicks(date, u"0405"_s);
        QTest::mouseClick(child<QPushButton>(*dialog, u"Button1"_s), Qt::LeftButton);
        QVERIFY(dialog->isVisible());
        QCOMPARE(QApplication::focusWidget(), date);
        QTest::keyClicks(date, u"1999"_s);
        QTest::mouseClick(child<QPushButton>(*dialog, u"Button1"_s), Qt::LeftButton);
    });
    // Opravit works on the one stored repair, so the row count stays at 1 while its date and
    // description change.
    QTest::mouseClick(child<QPushButton>(*list, u"Opravit"_s), Qt::LeftButton);
    VERIFY_MODAL_DRIVEN(halfDate);
    QCOMPARE(opravy.recordCount(), 1);
    QCOMPARE(opravy.field(u"Datum").asDate(), QDate(1999, 5, 4));
    QCOMPARE(opravy.field(u"Popis").asString(), u"Vymena oleje"_s);

    f.prompts.clear();
    f.prompts.answer(false);
    // The Smazat button asks the same question as the context-menu delete. A no keeps the row and
    // a yes removes it.
    QTest::mouseClick(child<QPushButton>(*list, u"Smazat"_s), Qt::LeftButton);
    QCOMPARE(opravy.recordCount(), 1);
    f.prompts.answer(true);
    QTest::mouseClick(child<QPushButton>(*list, u"Smazat"_s), Qt::LeftButton);
    QCOMPARE(opravy.recordCount(), 0);
    QCOMPARE(f.prompts.texts(Kind::Question), (QStringList{deleteQuestion, deleteQuestion}));
    QStringList captions;
    for (QAction* action : list->contextMenu()->actions())
        captions << action->text();
    QCOMPARE(captions,
             (QStringList{u"&Přidat opravu vozidla..."_s, u"Změnit &opravu vozidla..."_s,
                          u"Smazat opravu vozidla"_s, QString(), u"Exportovat do CSV..."_s}));
}

void TestLogWindows::gridPurchaseForTheCurrentTrip()
{
    StartedMainWindow& f = *m_f;
    testsupport::createLogbook(f, u"kniha.trs"_s);
    DataSet& tab = f.form->data().Tab;
    // A trip with a vehicle. Asking for its purchase before any fuel log is open only brings a
    // message.
    testsupport::addTrip(tab, QDate(1999, 5, 3), u"Praha-Brno"_s, {{u"Vozidlo"_s, u"1A2 3456"_s}});
    f.prompts.clear();
    f.action(u"gridPurchase"_s)->trigger();
    QCOMPARE(f.prompts.texts(Kind::Message),
             QStringList{u"Nejprve otevřete soubor s nákupy PHM."_s});

    createFuelLog(f, u"nakupy.phm"_s);
    DataSet& nakup = f.form->data().Nakup;
    ModalDrive drive([&](QWidget* dialog) {
        activate(dialog);
        QCOMPARE(dialog->objectName(), u"TNakupPridat"_s);
        QCOMPARE(nakup.state(), DataSet::State::Insert);
        // The new purchase is filled from the current trip's date and vehicle.
        QCOMPARE(nakup.field(u"Datum").asDate(), QDate(1999, 5, 3));
        QCOMPARE(nakup.field(u"Vozidlo").asString(), u"1A2 3456"_s);
        retype(dialog, u"DBEdit5"_s, u"650"_s);
        QTest::mouseClick(child<QPushButton>(*dialog, u"Button1"_s), Qt::LeftButton);
    });
    f.action(u"gridPurchase"_s)->trigger();
    VERIFY_MODAL_DRIVEN(drive);
    QCOMPARE(nakup.recordCount(), 1);
    QCOMPARE(number(nakup, u"Placeno"_s), 650.0);
    // After saving, the fuel list is shown as well.
    QVERIFY(f.form->fuelWindow()->isVisible());
}

void TestLogWindows::addTripWithPurchase()
{
    StartedMainWindow& f = *m_f;
    DataSet& tab = f.form->data().Tab;
    QList<TripFormMode> modes;
    f.form->setTripForm([&](TripFormMode mode) {
        modes << mode;
        tab.field(u"Misto").setAsString(u"Praha-Kolín"_s);
        tab.field(u"Vozidlo").setAsString(u"2B3 4567"_s);
        tab.post();
    });
    // The four log windows are handed over by pointer, the two dialogs found by object name under
    // the main window.
    f.form->setLogWindows(
        {f.form->fuelWindow(), f.form->findChild<TNakupPridat*>(u"TNakupPridat"_s),
         f.form->repairWindow(), f.form->findChild<TOpravyPridat*>(u"TOpravyPridat"_s)});
    testsupport::createLogbook(f, u"kniha.trs"_s);
    createFuelLog(f, u"nakupy.phm"_s);
    QAction* command = f.action(u"addTripWithPurchase"_s);
    QVERIFY(command->isEnabled());
    DataSet& nakup = f.form->data().Nakup;
    ModalDrive drive([&](QWidget* dialog) {
        activate(dialog);
        // The purchase takes the trip's date and vehicle from the trip just posted.
        QCOMPARE(nakup.field(u"Datum").asDate(), QDate(1999, 5, 3)); // the proposed date
        QCOMPARE(nakup.field(u"Vozidlo").asString(), u"2B3 4567"_s);
        // Esc cancels only the purchase: the trip stays saved, so there is one trip and no
        // purchase.
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    command->trigger();
    VERIFY_MODAL_DRIVEN(drive);
    QCOMPARE(modes, QList<TripFormMode>{TripFormMode::AddWithPurchase});
    QCOMPARE(tab.recordCount(), 1);
    QCOMPARE(nakup.recordCount(), 0);
}

void TestLogWindows::tripFormFuelButton()
{
    StartedMainWindow& f = *m_f;
    auto* tripForm = f.form->findChild<QDialog*>(u"TPridat"_s);
    QVERIFY(tripForm);
    auto* button = child<QPushButton>(*tripForm, u"Button12"_s);
    auto* addNext = child<QCheckBox>(*tripForm, u"CheckBox5"_s);
    testsupport::createLogbook(f, u"kniha.trs"_s);
    QStringList seen;
    // Opens the form by a command and notes the button and the add-next box as it shows.
    const auto look = [&](const QString& tag, const std::function<void()>& command,
                          std::unique_ptr<ModalDrive>* after = nullptr) {
        ModalDrive drive([&](QWidget* dialog) {
            activate(dialog);
            QCOMPARE(dialog, tripForm);
            // Notes the tag, whether the fuel button is on, and whether the add-next box is on.
            seen << tag + (button->isEnabled() ? u" on"_s : u" off"_s) +
                        (addNext->isEnabled() ? u" next"_s : QString());
            // The purchase drive is made inside the form's drive, before the form closes, so that
            // it is ready when the purchase dialog follows.
            if (after) {
                // The purchase comes after the form closes.
                *after = std::make_unique<ModalDrive>([](QWidget* purchase) {
                    activate(purchase);
                    QCOMPARE(purchase->objectName(), u"TNakupPridat"_s);
                    QTest::keyClick(purchase, Qt::Key_Escape);
                });
            }
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        command();
        VERIFY_MODAL_DRIVEN(drive);
    };
    look(u"no fuel log"_s, [&] { f.form->correctTrip(); });
    createFuelLog(f, u"nakupy.phm"_s);
    look(u"fuel log"_s, [&] { f.form->correctTrip(); });
    std::unique_ptr<ModalDrive> purchase;
    look(
        u"with purchase"_s, [&] { f.form->addTripWithPurchase(); }, &purchase);
    QVERIFY(purchase);
    VERIFY_MODAL_DRIVEN(*purchase);
    // A later trip has both again.
    look(u"after"_s, [&] { f.form->correctTrip(); });
    f.form->data().Nakup.close();
    look(u"closed"_s, [&] { f.form->correctTrip(); });
    // The fuel button needs an open fuel log. A trip added with a purchase has both the button and
    // the add-next box off. A later correction has both again, and once the fuel log is closed
    // only the button goes off.
    QCOMPARE(seen, (QStringList{u"no fuel log off next"_s, u"fuel log on next"_s,
                                u"with purchase off"_s, u"after on next"_s, u"closed off next"_s}));
}

void TestLogWindows::tripFormShowsTheListAboveItself()
{
    StartedMainWindow& f = *m_f;
    testsupport::createLogbook(f, u"kniha.trs"_s);
    createFuelLog(f, u"nakupy.phm"_s);
    TNakupPHM* list = f.form->fuelWindow();
    // The list is hidden first, so it is the form's button that has to show it.
    list->hide();
    auto* tripForm = f.form->findChild<QDialog*>(u"TPridat"_s);
    QVERIFY(tripForm);
    bool listWasModal = false;
    std::unique_ptr<ModalDrive> listDrive;
    ModalDrive drive([&](QWidget* dialog) {
        QCOMPARE(dialog, tripForm);
        activate(dialog);
        // The list comes modal above the form, so that it can be used; "Zavřít" ends it.
        listDrive = std::make_unique<ModalDrive>([&](QWidget* shown) {
            QCOMPARE(shown, list);
            // Both checks are taken while the list is up: it must be modal and be the
            // application's active modal widget.
            listWasModal = list->isModal() && QApplication::activeModalWidget() == list;
            QTest::mouseClick(child<QPushButton>(*list, u"Zavrit"_s), Qt::LeftButton);
        });
        QTest::mouseClick(child<QPushButton>(*dialog, u"Button12"_s), Qt::LeftButton);
        VERIFY_MODAL_DRIVEN(*listDrive);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    f.form->correctTrip();
    VERIFY_MODAL_DRIVEN(drive);
    QVERIFY(listWasModal);
    // Afterwards it is the tool window again, up while the log is open.
    QVERIFY(list->isVisible());
    // Once closed from the form, it is a non-modal window again and stays visible while the fuel
    // log is open.
    QVERIFY(!list->isModal());
    QCOMPARE(list->windowModality(), Qt::NonModal);
}

void TestLogWindows::calendarPicksTheDate()
{
    StartedMainWindow& f = *m_f;
    createRepairLog(f, u"opravy.opr"_s);
    DataSet& opravy = f.form->data().OpravyTab;
    QDate shownFirst;
    ModalDrive drive([&](QWidget* dialog) {
        activate(dialog);
        // A nested drive for the date picker that the DateButton opens.
        ModalDrive calendar([&](QWidget* picker) {
            QCOMPARE(picker->windowTitle(), u"Vyber datum"_s);
            auto* days = child<QCalendarWidget>(*picker, u"Calendar"_s);
            shownFirst = days->selectedDate();
            days->setSelectedDate(QDate(1999, 5, 17));
            QTest::keyClick(days, Qt::Key_Return);
            // Return may already have accepted the picker; it is accepted by hand only if it is
            // still open, so either way it closes with the chosen day.
            if (picker->isVisible())
                qobject_cast<QDialog*>(picker)->accept();
        });
        QTest::mouseClick(child<QToolButton>(*dialog, u"DateButton"_s), Qt::LeftButton);
        VERIFY_MODAL_DRIVEN(calendar);
        // The chosen day reaches the date box as dd.MM.yyyy.
        QCOMPARE(child<DBEdit>(*dialog, u"DBDateEdit1"_s)->text(), u"17.05.1999"_s);
        QTest::mouseClick(child<QPushButton>(*dialog, u"Button1"_s), Qt::LeftButton);
    });
    f.form->repairWindow()->addClick();
    VERIFY_MODAL_DRIVEN(drive);
    // An empty date opens the calendar on today.
    QCOMPARE(shownFirst, QDate(1999, 5, 3));
    QCOMPARE(opravy.recordCount(), 1);
    QCOMPARE(opravy.field(u"Datum").asDate(), QDate(1999, 5, 17));
}

void TestLogWindows::spojMovesTheLogbook()
{
    StartedMainWindow& f = *m_f;
    f.form->show();
    // The window must be shown and exposed so that the grid rows have a visual rect to click.
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    testsupport::createLogbook(f, u"kniha.trs"_s);
    DataSet& tab = f.form->data().Tab;
    {
        const testsupport::BulkPosts bulk(tab);
        // A is on the 2nd with X; B and C are on the 3rd with X and Y. Both purchases are on the
        // 3rd, with Y and Z.
        testsupport::addTrip(tab, QDate(1999, 5, 2), u"A"_s, {{u"Vozidlo"_s, u"X"_s}});
        testsupport::addTrip(tab, QDate(1999, 5, 3), u"B"_s, {{u"Vozidlo"_s, u"X"_s}});
        testsupport::addTrip(tab, QDate(1999, 5, 3), u"C"_s, {{u"Vozidlo"_s, u"Y"_s}});
    }
    createFuelLog(f, u"nakupy.phm"_s);
    DataSet& nakup = f.form->data().Nakup;
    testsupport::addRow(nakup, {{u"Datum", QDate(1999, 5, 3)}, {u"Vozidlo", u"Y"_s}});
    testsupport::addRow(nakup, {{u"Datum", QDate(1999, 5, 3)}, {u"Vozidlo", u"Z"_s}});
    TNakupPHM* list = f.form->fuelWindow();
    activate(list);
    DBGrid* grid = list->grid();
    // Clicks the middle of column 0 of the given grid row.
    const auto clickRow = [grid](int row) {
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    };

    // Without the option nothing moves.
    tab.first();
    clickRow(0);
    QCOMPARE(tab.field(u"Misto").asString(), u"A"_s);

    // Ticking the box in the options dialog is enough to switch the option on.
    child<QCheckBox>(*f.form->optionsDialog(), u"Spojit"_s)->setChecked(true);
    QVERIFY(f.form->options().Spojit);
    clickRow(0); // 3 May, Y: the trip of that vehicle
    QCOMPARE(tab.field(u"Misto").asString(), u"C"_s);
    clickRow(1); // 3 May, Z: the first trip of the date
    QCOMPARE(tab.field(u"Misto").asString(), u"B"_s);

    // Only from the active list.
    tab.first();
    // With the main window active, followSideLog leaves the logbook on A.
    activate(f.form.get());
    f.form->followSideLog(*list, nakup);
    QCOMPARE(tab.field(u"Misto").asString(), u"A"_s);
}

void TestLogWindows::allThreeReopenedAfterACrash()
{
    StartedMainWindow& f = *m_f;
    testsupport::createLogbook(f, u"kniha.trs"_s);
    createFuelLog(f, u"nakupy.phm"_s);
    createRepairLog(f, u"opravy.opr"_s);
    DataModule& data = f.form->data();
    QVERIFY(data.Tab.isActive() && data.Nakup.isActive() && data.OpravyTab.isActive());
    testsupport::addTrip(data.Tab, QDate(1999, 5, 3), u"Praha-Brno"_s);
    testsupport::addRow(data.Nakup, {{u"Datum", QDate(1999, 5, 3)}, {u"Placeno", 1300.0}});
    testsupport::addRow(data.OpravyTab, {{u"Datum", QDate(1999, 5, 4)}, {u"Popis", u"Olej"_s}});
    // The window is dropped, the settings are read again and a new window is started. The rows
    // added above must then be found in the files.
    f.drop();
    f.reloadSettings();
    QVERIFY(f.start());
    // The new window's recent-file commands show the paths stored before.
    QCOMPARE(f.action(u"LastPHM"_s)->text(), u"Nákupy PHM : "_s + f.file(u"nakupy.phm"_s));
    QCOMPARE(f.action(u"LastOpravy"_s)->text(), u"Opravy vozidel : "_s + f.file(u"opravy.opr"_s));
    f.prompts.clear();
    f.form->openLastLogbook();
    f.form->openLastFuelLog();
    f.form->openLastRepairLog();
    // Reopening all three logs asks nothing.
    QVERIFY(f.prompts.shown().isEmpty());
    // data() is fetched again, since it belongs to the new window.
    DataModule& again = f.form->data();
    QCOMPARE(again.Tab.recordCount(), 1);
    QCOMPARE(again.Nakup.recordCount(), 1);
    QCOMPARE(again.Nakup.field(u"Placeno").asFloat(), 1300.0);
    QCOMPARE(again.OpravyTab.recordCount(), 1);
    QCOMPARE(again.OpravyTab.field(u"Popis").asString(), u"Olej"_s);
    // Each reopened log shows its list.
    QVERIFY(f.form->fuelWindow()->isVisible());
    QVERIFY(f.form->repairWindow()->isVisible());
}

// A custom main is used so the application type is Application and the locale is set before any
// test runs.
int main(int argc, char* argv[])
{
    Application app(argc, argv);
    // The Czech locale gives the decimal comma and the no-break space group separator that the
    // list display checks rely on.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    TestLogWindows test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_logwindows.moc"
