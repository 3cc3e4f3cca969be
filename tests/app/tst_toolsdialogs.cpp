// The logbook tools as the user meets them in the main window: the statistics, the odometer,
// the search filter with its indication, the range delete and the go-to window.

#include "MainWindowFixture.h"

#include "app/DateBox.h"
#include "app/TForm1.h"
#include "app/TResults.h"
#include "calc/CalculatorEdit.h"
#include "data/Schemas.h"
#include "platform/CzFormat.h"
#include "support/FindChild.h"
#include "support/Mnemonics.h"
#include "support/TableRows.h"
#include "widgets/TextWidths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace trasovnik;
using testsupport::addRow;
using testsupport::child;
using testsupport::createLogbook;
using testsupport::ModalDrive;
using testsupport::StartedMainWindow;
using Kind = ScriptedPrompts::Kind;

namespace {

// The plate every seeded trip uses unless a row names another; the statistics test expects a trip
// with it written in lower case to count for this vehicle too.
const QString car = u"1AB 2345"_s; // the shipped vehicle

// Starts at column 1, so the period label in column 0 is left out and the list holds only the
// counts and sums of the row, in column order.
QStringList rowTexts(QTableWidget* grid, int row)
{
    QStringList texts;
    for (int column = 1; column < grid->columnCount(); ++column)
        texts.append(grid->item(row, column)->text());
    return texts;
}

// Types into the text of a date box as a user does, over whatever it held.
void typeDate(QWidget& dialog, const QString& box, const QString& typed)
{
    // DateBox is reached through its inner QLineEdit named "edit"; clearing it first makes the
    // typed text replace the old date instead of being appended to it.
    auto* edit = child<QLineEdit>(*child<DateBox>(dialog, box), u"edit"_s);
    edit->clear();
    QTest::keyClicks(edit, typed);
}

// The dates a date box refuses, each a row of the refusal tests.
void badDates()
{
    // Shared by the three refusal tests as their _data function; every row must be turned down
    // with the same refusal text, including the empty one and a date cut off halfway.
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty") << QString();
    QTest::newRow("no such day") << u"32.13.2026"_s;
    QTest::newRow("no year") << u"1.1."_s;
    QTest::newRow("letters") << u"ab.cd.efgh"_s;
    QTest::newRow("half typed") << u"12.0"_s;
}

// The only prompt a refused date may raise; tests compare the whole prompt list against it, so any
// other message fails them.
const QString refusal = u"Zadejte platné datum."_s;

// Each Alt letter of the window does one thing, and its title is not cut.
void checkLettersAndTitle(QWidget& dialog)
{
    // clashes() lists each Alt letter used more than once, so an empty list means no letter is
    // shared; the joined letters are printed when it is not. titleBarWidth() gives the width the
    // title needs, which the window must not be narrower than.
    const QStringList letters = testsupport::mnemonicsOf(dialog);
    QVERIFY2(testsupport::clashes(letters).isEmpty(), qPrintable(letters.join(u", ")));
    QVERIFY(dialog.width() >= titleBarWidth(dialog));
}

} // namespace

// init() builds a fresh main window for every test and cleanup() fails a test that left scripted
// answers unused, so each test must consume exactly the answers it scripts.
class TestToolsDialogs : public QObject
{
    Q_OBJECT

private:
    // Recreated in init() and reset in cleanup(), so no logbook or filter carries over from one
    // test to the next.
    std::unique_ptr<StartedMainWindow> m_f;

    // The trip table of the form, which all the tools act on; action() looks an action up by its
    // object name.
    DataSet& tab() { return m_f->form->data().Tab; }
    QAction* action(const QString& name) { return m_f->action(name); }

    // A logbook with the trips (date, route, km, vehicle), seeded in one transaction; the
    // trips of the private routes are private.
    void seed(const QList<std::tuple<QDate, QString, QVariant, QString>>& trips,
              const QStringList& privateRoutes = {})
    {
        // Creating the logbook may raise prompts of its own, so they are cleared before the trips
        // are added and only the tool's prompts remain to be checked.
        createLogbook(*m_f, u"kniha.trs"_s);
        QVERIFY(tab().isActive());
        m_f->prompts.clear();
        // Every addRow below runs while this object lives, which keeps the seeding in one
        // transaction. Each trip gets a fare and total of 10, so e.g. two trips in a month show
        // 20,00 in the statistics.
        const testsupport::BulkPosts bulk(tab());
        for (const auto& [date, route, km, vehicle] : trips)
            addRow(tab(), {{u"Datum", date},
                           {u"Misto", route},
                           {u"UjetoKm", km},
                           {u"Vozidlo", vehicle},
                           {u"Soukrome", privateRoutes.contains(route)},
                           {u"Jizdne", 10.0},
                           {u"CelkemKC", 10.0}});
    }

    void twelveTrips()
    {
        // One trip per day on 1 to 12 March 1999, 10 km each on a route starting with "Praha"; a
        // range of 3 to 7 March therefore covers five trips and leaves seven.
        QList<std::tuple<QDate, QString, QVariant, QString>> trips;
        for (int day = 1; day <= 12; ++day)
            trips.append({QDate(1999, 3, day), u"Praha - Brno"_s, 10.0, car});
        seed(trips);
    }

    // The logbook opened again, only to be read: the tools' writes are refused.
    void reopenReadOnly()
    {
        // The file name is taken before the close and set again before the open; tests that call
        // this close the table and make it writable again at their end.
        const QString path = tab().fileName();
        tab().close();
        tab().setReadOnly(true);
        tab().setFileName(path);
        tab().open();
        QVERIFY(tab().isActive());
    }

    // QObject::disconnect returns true only if the connection existed, and the connect right after
    // restores it, so the check leaves exactly one connection in place.
    bool afterPostAttached()
    {
        // Disconnecting tells whether the reaction was there; it is put back at once.
        const bool was = QObject::disconnect(&tab(), &DataSet::afterPost, m_f->form.get(),
                                             &TForm1::TabAfterPost);
        if (was)
            QObject::connect(&tab(), &DataSet::afterPost, m_f->form.get(), &TForm1::TabAfterPost);
        return was;
    }

private slots:
    void init()
    {
        m_f = std::make_unique<StartedMainWindow>();
        // A window that failed to start would make every step below meaningless, so the test stops
        // here.
        QVERIFY(m_f->started);
        // Prompts raised while starting are dropped, so tests see only their own.
        m_f->prompts.clear();
    }
    void cleanup()
    {
        // m_f can still be null if init() failed before assigning it; otherwise every answer
        // scripted with answer()/answerWithCheck() must have been asked for.
        if (m_f)
            QCOMPARE(m_f->prompts.unusedAnswers(), 0);
        m_f.reset();
    }

    void commandsFollowTheLogbook()
    {
        // These four need an open logbook; "information" stays enabled without one and shows a
        // notice instead of the grid, see statisticsWithoutALogbook.
        const QStringList needLogbook = {u"odometer"_s, u"search"_s, u"deleteRange"_s, u"goTo"_s};
        QVERIFY(action(u"information"_s)->isEnabled());
        QCOMPARE(action(u"information"_s)->shortcut(), QKeySequence(Qt::Key_F10));
        QCOMPARE(action(u"odometer"_s)->shortcut(), QKeySequence(Qt::Key_F7));
        QCOMPARE(action(u"search"_s)->shortcut(), QKeySequence(u"Ctrl+F"_s));
        for (const QString& name : needLogbook)
            QVERIFY2(!action(name)->isEnabled(), qPrintable(name));
        createLogbook(*m_f, u"kniha.trs"_s);
        for (const QString& name : needLogbook)
            QVERIFY2(action(name)->isEnabled(), qPrintable(name));
        // The context entries forward to them.
        QVERIFY(m_f->form->findChild<QAction*>(u"gridOdometer"_s)->isEnabled());
        // The route menu's range delete is enabled along with the main one once the logbook
        // exists.
        QVERIFY(m_f->form->findChild<QAction*>(u"routeDeleteRange"_s)->isEnabled());
    }

    // ---- statistics --------------------------------------------------------------------

    void statisticsOfAYear()
    {
        // Six trips: January has A (10 km) and B (no distance, private), April has C (2000 km) and
        // D of another vehicle, November has E with the plate in lower case (1.5 km, private), and
        // F falls in 2000.
        seed({{QDate(1999, 1, 5), u"A"_s, 10.0, car},
              {QDate(1999, 1, 6), u"B"_s, QVariant(), car},
              {QDate(1999, 4, 1), u"C"_s, 2000.0, car},
              {QDate(1999, 4, 2), u"D"_s, 5.0, u"9Z9 9999"_s},
              {QDate(1999, 11, 30), u"E"_s, 1.5, u"1ab 2345"_s},
              {QDate(2000, 1, 1), u"F"_s, 99.0, car}},
             {u"B"_s, u"E"_s});
        // A purchase log opened directly, with a purchase of the vehicle in April.
        DataSet& purchases = m_f->form->data().Nakup;
        // The purchase log is created empty in the fixture's directory and closed at the end of
        // the test.
        purchases.setFileName(m_f->file(u"nakupy.phm"_s));
        purchases.createEmpty();
        addRow(purchases, {{u"Datum", QDate(1999, 4, 3)}, {u"Vozidlo", car}});
        addRow(purchases, {{u"Datum", QDate(1999, 4, 4)}, {u"Vozidlo", u"9Z9 9999"_s}});
        // A search filter of the user's, which the statistics do not heed.
        tab().setFilter(u"Vozidlo='1AB 2345'"_s);
        tab().setFiltered(true);
        tab().setRecNo(3);

        ModalDrive drive([&](QWidget* dialog) {
            QCOMPARE(dialog->windowTitle(), u"Informace"_s);
            auto* year = child<QComboBox>(*dialog, u"Rok"_s);
            // Today is fixed in 1999: that year first, next year the last offered.
            QCOMPARE(year->currentText(), u"1999"_s);
            // The years offered run from 1990 to 2000, the year after the fixed today.
            QCOMPARE(year->itemText(0), u"1990"_s);
            QCOMPARE(year->itemText(year->count() - 1), u"2000"_s);
            // A single vehicle is listed and ticked; the counts below rely on it being ticked.
            auto* vehicles = child<QListWidget>(*dialog, u"Cars"_s);
            QCOMPARE(vehicles->count(), 1);
            QCOMPARE(vehicles->item(0)->checkState(), Qt::Checked);
            auto* grid = child<QTableWidget>(*dialog, u"grid"_s);
            QVERIFY(grid->isVisible());
            // Twelve month rows (0 to 11), a blank row 12 checked below, and the year total in row
            // 13.
            QCOMPARE(grid->rowCount(), 14);
            QCOMPARE(grid->item(13, 0)->text(), u"Celkem za rok"_s);
            QStringList headers;
            for (int column = 0; column < grid->columnCount(); ++column)
                headers << grid->horizontalHeaderItem(column)->text();
            QCOMPARE(headers,
                     QStringList({u"Období"_s, u"Počet jízd"_s, u"Služebních jízd"_s,
                                  u"Soukromých jízd"_s, u"Ujeto služebně"_s, u"Ujeto soukr."_s,
                                  u"Ujeto km"_s, u"Jízdné"_s, u"Ostatní výdaje"_s, u"Celkem Kč"_s,
                                  u"S přívěsem"_s, u"Počet nákupů PHM"_s}));
            // Button1 fills the grid for the chosen year and ticked vehicles; nothing is counted
            // before it is clicked.
            child<QPushButton>(*dialog, u"Button1"_s)->click();
            // Two trips in January, one of them without a distance, one of them private.
            QCOMPARE(rowTexts(grid, 0),
                     QStringList({u"2"_s, u"1"_s, u"1"_s, u"10,0"_s, u"0,0"_s, u"10,0"_s,
                                  u"20,00"_s, u"0,00"_s, u"20,00"_s, u"0"_s, u"0"_s}));
            // April: only C counts, 2000 km printed with a no-break space as the Czech thousands
            // separator; D is of another vehicle. The last column counts one purchase: the 3 April
            // one, not the other vehicle's on 4 April.
            QCOMPARE(rowTexts(grid, 3), QStringList({u"1"_s, u"1"_s, u"0"_s, u"2\u00a0000,0"_s,
                                                     u"0,0"_s, u"2\u00a0000,0"_s, u"10,00"_s,
                                                     u"0,00"_s, u"10,00"_s, u"0"_s, u"1"_s}));
            // November: E, typed in lower case, still counts for the ticked vehicle, as one
            // private trip of 1,5 km.
            QCOMPARE(rowTexts(grid, 10),
                     QStringList({u"1"_s, u"0"_s, u"1"_s, u"0,0"_s, u"1,5"_s, u"1,5"_s, u"10,00"_s,
                                  u"0,00"_s, u"10,00"_s, u"0"_s, u"0"_s}));
            QCOMPARE(grid->item(12, 1)->text(), QString());
            // Year total: A, B, C and E make 4 trips; business km 10 + 2000 = 2010, private 1,5,
            // all 2011,5; fare 4 × 10 = 40,00; one purchase.
            QCOMPARE(rowTexts(grid, 13), QStringList({u"4"_s, u"2"_s, u"2"_s, u"2\u00a0010,0"_s,
                                                      u"1,5"_s, u"2\u00a0011,5"_s, u"40,00"_s,
                                                      u"0,00"_s, u"40,00"_s, u"0"_s, u"1"_s}));
            // An unticked vehicle counts nothing.
            vehicles->item(0)->setCheckState(Qt::Unchecked);
            // Columns 1 and 11 are the trip count and the purchase count; with no vehicle ticked
            // both drop to zero.
            child<QPushButton>(*dialog, u"Button1"_s)->click();
            QCOMPARE(grid->item(13, 1)->text(), u"0"_s);
            QCOMPARE(grid->item(13, 11)->text(), u"0"_s);
            // Next year is accepted, the one after it is not.
            year->setCurrentText(u"2000"_s);
            vehicles->item(0)->setCheckState(Qt::Checked);
            // For 2000 the only trip is F, so January shows one trip and no message is raised.
            child<QPushButton>(*dialog, u"Button1"_s)->click();
            QCOMPARE(grid->item(0, 1)->text(), u"1"_s);
            QVERIFY(m_f->prompts.texts().isEmpty());
            year->setCurrentText(u"2001"_s);
            // Focus is moved off the year box first, so the check below can show that the refusal
            // puts it back.
            vehicles->setFocus();
            child<QPushButton>(*dialog, u"Button1"_s)->click();
            // The message names the years that are taken.
            QCOMPARE(m_f->prompts.texts(Kind::PlainMessage),
                     QStringList(u"Zadejte rok 1990 až 2000."_s));
            // The year box is editable, so focus may land on its inner line edit instead of the
            // combo itself.
            QVERIFY(dialog->focusWidget() == year || dialog->focusWidget() == year->lineEdit());
            // The grid keeps the 2000 figures: the refused year fills nothing.
            QCOMPARE(grid->item(0, 1)->text(), u"1"_s); // nothing filled
            child<QPushButton>(*dialog, u"close"_s)->click();
        });
        // The dialog the action opens is handed to the drive's lambda, which runs all the checks
        // above.
        action(u"information"_s)->trigger();
        VERIFY_MODAL_DRIVEN(drive);
        // The user's filter is still on, on the same trip.
        QVERIFY(tab().isFiltered());
        QCOMPARE(tab().filter(), u"Vozidlo='1AB 2345'"_s);
        QVERIFY(!purchases.isFiltered());
        // Four trips still pass the filter and the current one is still C, so the dialog gave back
        // the table as it found it.
        QCOMPARE(tab().recordCount(), 4);
        QCOMPARE(tab().recNo(), 3);
        QCOMPARE(tab().field(u"Misto").asString(), u"C"_s);
        purchases.close();
    }

    void statisticsWithoutALogbook()
    {
        ModalDrive drive([&](QWidget* dialog) {
            // Without a logbook the grid is hidden and the notice label shown in its place; Escape
            // closes the window.
            QVERIFY(!child<QTableWidget>(*dialog, u"grid"_s)->isVisible());
            QVERIFY(child<QLabel>(*dialog, u"noLogbook"_s)->isVisible());
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        action(u"information"_s)->trigger();
        VERIFY_MODAL_DRIVEN(drive);
    }

    // ---- odometer ----------------------------------------------------------------------

    void odometerDialog()
    {
        // Readings follow the trips in date order: 12.5, then 0 (the trip without a distance),
        // then 30 km.
        seed({{QDate(1999, 3, 1), u"A"_s, 12.5, car},
              {QDate(1999, 3, 2), u"B"_s, 0.0, car},
              {QDate(1999, 3, 3), u"C"_s, 30.0, car}});
        // A second vehicle with a stored reading.
        addRow(m_f->form->data().Cars, {{u"SPZ", u"2CD 0001"_s}, {u"Tachometr", 1234.5}});
        // A search filter of the user's, on the trip without a distance.
        tab().setFilter(u"Misto='B*'"_s);
        // The filter passes only trip B, the one without a distance.
        tab().setFiltered(true);
        // Answers the question the run raises about the trip without a distance; cleanup fails if
        // the run never asks it.
        m_f->prompts.answerWithCheck(true, false);
        ModalDrive drive([&](QWidget* dialog) {
            QCOMPARE(dialog->windowTitle(), u"Tachometr"_s);
            checkLettersAndTitle(*dialog);
            auto* vehicle = child<QComboBox>(*dialog, u"CarSel"_s);
            auto* ps = child<CalculatorEdit>(*dialog, u"PS"_s);
            auto* useDate = child<QCheckBox>(*dialog, u"UseDate"_s);
            // The dialog opens with no vehicle chosen, counting from the start, and a zero
            // reading.
            QCOMPARE(vehicle->currentText(), QString());
            QVERIFY(child<QRadioButton>(*dialog, u"odZacatku"_s)->isChecked());
            QCOMPARE(ps->text(), u"0,0"_s);
            // Choosing a vehicle takes its reading and unticks the date.
            useDate->setChecked(true);
            vehicle->setCurrentIndex(1);
            // setCurrentIndex does not emit activated, which Qt sends only for user choices, so
            // the signal is emitted by hand to run the dialog's reaction.
            emit vehicle->activated(1);
            QCOMPARE(ps->value(), 1234.5);
            // Shown with the Czech no-break-space grouping: 1 234,5.
            QCOMPARE(ps->text(), u"1\u00a0234,5"_s);
            QVERIFY(!useDate->isChecked());
            // Without a vehicle chosen nothing is done.
            vehicle->setCurrentIndex(-1);
            // Index -1 means no vehicle, so Button1 only warns and runs nothing.
            child<QPushButton>(*dialog, u"Button1"_s)->click();
            QCOMPARE(m_f->prompts.texts().value(0), u"Nejprve vyberte vozidlo !"_s);
            // Checked before and after the run: the run may detach the form's afterPost reaction,
            // but it must be attached again when the run ends.
            QVERIFY(afterPostAttached());
            vehicle->setCurrentIndex(vehicle->findText(car));
            ps->setValue(10000.0);
            child<QPushButton>(*dialog, u"Button1"_s)->click();
            // From 10000: A adds 12.5, B adds nothing and C adds 30, ending at 10042.5, formatted
            // 10 042,5.
            QCOMPARE(m_f->prompts.texts(Kind::PlainMessage).last(),
                     u"Přepočet tachometru dokončen.\r\nStav tachometru na konci: 10\u00a0042,5 "
                     u"km."_s);
            QVERIFY(afterPostAttached());
            // The user's filter and trip stay as they were.
            QVERIFY(tab().isFiltered());
            QCOMPARE(tab().filter(), u"Misto='B*'"_s);
            // Only B still passes the filter, and it is again the current trip.
            QCOMPARE(tab().recordCount(), 1);
            QCOMPARE(tab().field(u"Misto").asString(), u"B"_s);
            // Clicking the caption of the selected mode clears it: a run changes nothing.
            QTest::mouseClick(child<QLabel>(*dialog, u"Label3"_s), Qt::LeftButton);
            QVERIFY(!child<QRadioButton>(*dialog, u"odZacatku"_s)->isChecked());
            QVERIFY(!child<QRadioButton>(*dialog, u"odKonce"_s)->isChecked());
            m_f->prompts.clear();
            child<QPushButton>(*dialog, u"Button1"_s)->click();
            QVERIFY(m_f->prompts.texts().isEmpty());
            child<QPushButton>(*dialog, u"Button3"_s)->click();
        });
        action(u"odometer"_s)->trigger();
        VERIFY_MODAL_DRIVEN(drive);
        // Closing the dialog leaves the filter on too.
        QVERIFY(tab().isFiltered());
        // The filter is lifted so all three trips can be read; value_or(-1) would mark a row
        // without a reading.
        tab().setFiltered(false);
        QList<double> readings;
        for (int row = 0; row < tab().recordCount(); ++row)
            readings.append(tab().numberAt(row, tab().fieldIndex(u"Tachometr")).value_or(-1));
        // 10000 + 12.5 = 10012.5 for A, unchanged for B, 10012.5 + 30 = 10042.5 for C.
        QCOMPARE(readings, QList<double>({10012.5, 10012.5, 10042.5}));
    }

    void odometerRefusesABadDate_data() { badDates(); }
    void odometerRefusesABadDate()
    {
        QFETCH(QString, typed);
        seed({{QDate(1999, 3, 1), u"A"_s, 12.5, car}, {QDate(1999, 3, 2), u"B"_s, 0.0, car}});
        const int reading = tab().fieldIndex(u"Tachometr");
        // Reads every row's reading, keeping empty ones empty, so a snapshot taken before the run
        // can be compared exactly after it.
        const auto readings = [&] {
            QList<std::optional<double>> values;
            for (int row = 0; row < tab().recordCount(); ++row)
                values << tab().numberAt(row, reading);
            return values;
        };
        const QList<std::optional<double>> before = readings();
        ModalDrive drive([&](QWidget* dialog) {
            auto* vehicle = child<QComboBox>(*dialog, u"CarSel"_s);
            vehicle->setCurrentIndex(vehicle->findText(car));
            child<CalculatorEdit>(*dialog, u"PS"_s)->setValue(100.0);
            child<QCheckBox>(*dialog, u"UseDate"_s)->setChecked(true);
            typeDate(*dialog, u"FromDate"_s, typed);
            child<QPushButton>(*dialog, u"Button1"_s)->click();
            // Refused before the run: no question about the trip without a distance.
            QCOMPARE(m_f->prompts.texts(), QStringList(refusal));
            // Focus goes to the inner edit of the refused date box, where the user can correct it.
            QCOMPARE(dialog->focusWidget(),
                     child<QLineEdit>(*child<DateBox>(*dialog, u"FromDate"_s), u"edit"_s));
            // The refusal leaves no filter on the logbook.
            QVERIFY(!tab().isFiltered());
            child<QPushButton>(*dialog, u"Button3"_s)->click();
        });
        action(u"odometer"_s)->trigger();
        VERIFY_MODAL_DRIVEN(drive);
        QCOMPARE(readings(), before);
        // Both trips are in the snapshot, so the equality above compares real rows rather than two
        // empty lists.
        QCOMPARE(before.size(), 2);
    }

    // A run the logbook refuses tells the store's reason in the window's message, and the
    // dialog stays open.
    void odometerRefused()
    {
        seed({{QDate(1999, 3, 1), u"A"_s, 12.5, car}, {QDate(1999, 3, 2), u"B"_s, 2.0, car}});
        // The store now refuses writes, which the run must report.
        reopenReadOnly();
        ModalDrive drive([&](QWidget* dialog) {
            auto* vehicle = child<QComboBox>(*dialog, u"CarSel"_s);
            vehicle->setCurrentIndex(vehicle->findText(car));
            child<CalculatorEdit>(*dialog, u"PS"_s)->setValue(100.0);
            child<QPushButton>(*dialog, u"Button1"_s)->click();
            // The store's own reason reaches the user as a message, and the completion message is
            // not shown.
            QCOMPARE(m_f->prompts.texts(Kind::Message),
                     QStringList(u"Tabulka Tab je jen pro čtení."_s));
            QCOMPARE(m_f->prompts.texts(Kind::PlainMessage), QStringList());
            QVERIFY(dialog->isVisible());
            child<QPushButton>(*dialog, u"Button3"_s)->click();
        });
        action(u"odometer"_s)->trigger();
        VERIFY_MODAL_DRIVEN(drive);
        const int reading = tab().fieldIndex(u"Tachometr");
        // Each seeded reading is still 0: the refused run wrote nothing.
        for (int row = 0; row < tab().recordCount(); ++row)
            QCOMPARE(tab().numberAt(row, reading).value_or(-1), 0.0);
        tab().close();
        // The table is closed before it is made writable again.
        tab().setReadOnly(false);
    }

    // ---- search filter -----------------------------------------------------------------

    void search_data()
    {
        // button picks RB<n>; input names the value box expected to take focus; op is the
        // comparison chosen; expression is the filter text expected both in Label6 and on the
        // table; matches counts the trips passing it.
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<int>("matches");
        // A prefix match: "Praha" and "Praha - Brno" pass, "Kolín - Praha" does not, so 2.
        QTest::newRow("route") << 1 << u"Edit1"_s << QString() << u"Praha"_s << u"Misto='Praha*'"_s
                               << 2;
        // Trips on 2 and 3 March pass, so 2.
        QTest::newRow("date") << 2 << u"DateEdit1"_s << u">="_s << u"02.03.1999"_s
                              << u"Datum>='02.03.1999'"_s << 2;
        QTest::newRow("purpose") << 3 << u"Edit2"_s << QString() << u"Slu"_s << u"Ucel='Slu*'"_s
                                 << 0;
        QTest::newRow("private") << 4 << QString() << QString() << QString() << u"Soukrome=true"_s
                                 << 0;
        QTest::newRow("rate") << 5 << u"CurrencyEdit1"_s << u"<"_s << u"3,5"_s << u"Sazba<3,5"_s
                              << 0;
        // The seed gives every trip a fare of 10, so all 3 pass >= 10.
        QTest::newRow("fare") << 6 << u"CurrencyEdit2"_s << u">="_s << u"10"_s << u"Jizdne>=10"_s
                              << 3;
        // The first two trips use the shipped vehicle, the third "2CD 0001", so 2.
        QTest::newRow("vehicle") << 12 << u"Edit5"_s << QString() << u"1AB"_s << u"Vozidlo='1AB*'"_s
                                 << 2;
    }
    void search()
    {
        QFETCH(int, button);
        QFETCH(QString, input);
        QFETCH(QString, op);
        QFETCH(QString, typed);
        QFETCH(QString, expression);
        QFETCH(int, matches);
        seed({{QDate(1999, 3, 1), u"Praha"_s, 3.0, car},
              {QDate(1999, 3, 2), u"Praha - Brno"_s, 200.0, car},
              {QDate(1999, 3, 3), u"Kolín - Praha"_s, 60.0, u"2CD 0001"_s}});
        // The totals window is shown so it can be checked to follow the filter.
        TResults* totals = m_f->form->resultsWindow();
        totals->show();
        auto* filterLabel = child<QLabel>(*m_f->form, u"FiltrLabel"_s);
        ModalDrive drive([&](QWidget* dialog) {
            QCOMPARE(dialog->windowTitle(), u" Filtr / Vyhledávání"_s);
            checkLettersAndTitle(*dialog);
            child<QRadioButton>(*dialog, u"RB%1"_s.arg(button))->click();
            // The choice leads on to its value.
            if (!input.isEmpty()) {
                QWidget* box = child<QWidget>(*dialog, input);
                QVERIFY(box == dialog->focusWidget() || box->isAncestorOf(dialog->focusWidget()));
            }
            if (!op.isEmpty()) {
                // Maps a radio button to the number of its comparison combo, e.g. RB2 to ComboBox1
                // and RB6 to ComboBox3; only rows with a non-empty op look it up.
                const QMap<int, int> lists = {{2, 1}, {5, 2}, {6, 3}, {7, 4}, {9, 5}};
                const int list = lists.value(button);
                child<QComboBox>(*dialog, u"ComboBox%1"_s.arg(list))->setCurrentText(op);
            }
            if (!input.isEmpty()) {
                QWidget* box = child<QWidget>(*dialog, input);
                // The value box is either a QLineEdit itself or, like a date box, holds one named
                // "edit".
                auto* edit = qobject_cast<QLineEdit*>(box);
                if (!edit)
                    edit = child<QLineEdit>(*box, u"edit"_s);
                // Selecting all first makes the typing replace any text already there.
                edit->selectAll();
                QTest::keyClicks(edit, typed);
            }
            // Label6 shows the expression being built, before OK applies it.
            QCOMPARE(child<QLabel>(*dialog, u"Label6"_s)->text(), expression);
            child<QPushButton>(*dialog, u"Button1"_s)->click();
        });
        action(u"search"_s)->trigger();
        VERIFY_MODAL_DRIVEN(drive);
        QVERIFY(m_f->prompts.texts().isEmpty());
        QCOMPARE(tab().filter(), expression);
        QVERIFY(tab().isFiltered());
        QCOMPARE(tab().recordCount(), matches);
        QVERIFY(!filterLabel->isHidden());
        QVERIFY(action(u"applyFilter"_s)->isChecked());
        // The totals window sums the filtered view.
        const QString km = child<QLineEdit>(*totals, u"CUjetoKm"_s)->text();
        double sum = 0.0;
        for (int row = 0; row < tab().recordCount(); ++row)
            sum += tab().numberAt(row, tab().fieldIndex(u"UjetoKm")).value_or(0.0);
        QCOMPARE(km, fmt::formatNumber(sum, u",0.0"));
        // "Použít filtr..." removes it.
        action(u"applyFilter"_s)->trigger();
        QVERIFY(!tab().isFiltered());
        QVERIFY(filterLabel->isHidden());
        QVERIFY(!action(u"applyFilter"_s)->isChecked());
        // All three trips again: 3 + 200 + 60 = 263,0.
        QCOMPARE(child<QLineEdit>(*totals, u"CUjetoKm"_s)->text(), u"263,0"_s);
    }

    void searchRefusesABadDate_data() { badDates(); }
    void searchRefusesABadDate()
    {
        QFETCH(QString, typed);
        seed({{QDate(1999, 3, 1), u"Praha"_s, 3.0, car}});
        ModalDrive drive([&](QWidget* dialog) {
            // RB2 is the date condition, whose value box is DateEdit1.
            child<QRadioButton>(*dialog, u"RB2"_s)->click();
            typeDate(*dialog, u"DateEdit1"_s, typed);
            // No condition without a date, so no filter text to show.
            QCOMPARE(child<QLabel>(*dialog, u"Label6"_s)->text(), QString());
            child<QPushButton>(*dialog, u"Button1"_s)->click();
            QCOMPARE(m_f->prompts.texts(), QStringList(refusal));
            // The dialog stays open after the refusal so the date can be corrected, and no filter
            // is applied.
            QVERIFY(dialog->isVisible());
            QVERIFY(!tab().isFiltered());
            child<QPushButton>(*dialog, u"Button2"_s)->click();
        });
        action(u"search"_s)->trigger();
        VERIFY_MODAL_DRIVEN(drive);
        QVERIFY(!tab().isFiltered());
        QCOMPARE(tab().recordCount(), 1);
    }

    void searchFirstOkAndErrors()
    {
        seed({{QDate(1999, 3, 1), u"Praha"_s, 3.0, car}, {QDate(1999, 3, 2), u"Brno"_s, 3.0, car}});
        auto* filterLabel = child<QLabel>(*m_f->form, u"FiltrLabel"_s);
        // The first "OK" applies the empty expression: every trip, and the indication.
        ModalDrive first([&](QWidget* dialog) {
            QCOMPARE(child<QLabel>(*dialog, u"Label6"_s)->text(), QString());
            child<QPushButton>(*dialog, u"Button1"_s)->click();
        });
        action(u"search"_s)->trigger();
        VERIFY_MODAL_DRIVEN(first);
        // The filter is on though it passes both trips, and the label shows it is on.
        QVERIFY(tab().isFiltered());
        QCOMPARE(tab().recordCount(), 2);
        QVERIFY(!filterLabel->isHidden());

        // An apostrophe: "Chyba filtru!", the dialog stays open, the logbook unfiltered, and
        // the indication says so at once.
        ModalDrive second([&](QWidget* dialog) {
            auto* route = child<QLineEdit>(*dialog, u"Edit1"_s);
            QTest::keyClicks(route, u"O'Brien"_s);
            // The apostrophe goes into the expression as typed, and applying that expression
            // fails.
            QCOMPARE(child<QLabel>(*dialog, u"Label6"_s)->text(), u"Misto='O'Brien*'"_s);
            child<QPushButton>(*dialog, u"Button1"_s)->click();
            QCOMPARE(m_f->prompts.texts(Kind::PlainMessage), QStringList(u"Chyba filtru!"_s));
            QVERIFY(dialog->isVisible());
            QVERIFY(!tab().isFiltered());
            QVERIFY(filterLabel->isHidden());
            QVERIFY(!action(u"applyFilter"_s)->isChecked());
            // After the failed filter the "also" button is disabled.
            QVERIFY(child<QPushButton>(*dialog, u"also"_s)->isEnabled() == false);
            child<QPushButton>(*dialog, u"Button2"_s)->click();
        });
        action(u"search"_s)->trigger();
        VERIFY_MODAL_DRIVEN(second);
        QVERIFY(!tab().isFiltered());
        QVERIFY(filterLabel->isHidden());
        QVERIFY(!action(u"applyFilter"_s)->isChecked());
        // The typed text is still there at the next opening.
        ModalDrive third([&](QWidget* dialog) {
            // The dialog keeps what was typed, even a filter that failed, for the next time it
            // opens.
            QCOMPARE(child<QLineEdit>(*dialog, u"Edit1"_s)->text(), u"O'Brien"_s);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        action(u"search"_s)->trigger();
        VERIFY_MODAL_DRIVEN(third);
    }

    // ---- range delete and go-to --------------------------------------------------------

    void rangeDelete_data()
    {
        // Over the twelve March trips: 3 to 7 March deletes five and leaves 7; April holds none;
        // 12 March alone leaves 11; a "no" answer keeps all; dates without leading zeros act like
        // the first row.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("left");
        QTest::newRow("five trips") << u"03.03.1999"_s << u"07.03.1999"_s << true << 7;
        QTest::newRow("no trip") << u"01.04.1999"_s << u"30.04.1999"_s << true << 12;
        QTest::newRow("one day") << u"12.03.1999"_s << u"12.03.1999"_s << true << 11;
        QTest::newRow("answered no") << u"01.03.1999"_s << u"31.03.1999"_s << false << 12;
        QTest::newRow("typed as written") << u"3.3.1999"_s << u"7.3.1999"_s << true << 7;
    }
    void rangeDelete()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, yes);
        QFETCH(int, left);
        twelveTrips();
        // A search filter of the user's, which every trip passes, stays on.
        tab().setFilter(u"Misto='Praha*'"_s);
        tab().setFiltered(true);
        // The answer to the confirmation question; it is asked even when the range holds no trip.
        m_f->prompts.answer(yes);
        ModalDrive drive([&](QWidget* dialog) {
            QCOMPARE(dialog->windowTitle(), u" Vymazat položky"_s);
            checkLettersAndTitle(*dialog);
            typeDate(*dialog, u"DateEdit1"_s, from);
            typeDate(*dialog, u"DateEdit2"_s, to);
            child<QPushButton>(*dialog, u"Button1"_s)->click();
        });
        action(u"deleteRange"_s)->trigger();
        VERIFY_MODAL_DRIVEN(drive);
        QCOMPARE(m_f->prompts.texts(Kind::Question),
                 QStringList(u"Opravdu chcete vymazat tyto položky ?"_s));
        QCOMPARE(m_f->prompts.texts(Kind::PlainMessage),
                 yes ? QStringList(u"Položky byly odstraněny."_s) : QStringList());
        QVERIFY(tab().isFiltered());
        QCOMPARE(tab().filter(), u"Misto='Praha*'"_s);
        QCOMPARE(tab().recordCount(), left);
        // In the file too.
        const QString path = tab().fileName();
        tab().close();
        tab().setFileName(path);
        tab().open();
        QCOMPARE(tab().recordCount(), left);
    }

    void rangeDeleteRefusesABadDate_data() { badDates(); }
    void rangeDeleteRefusesABadDate()
    {
        QFETCH(QString, typed);
        twelveTrips();
        ModalDrive drive([&](QWidget* dialog) {
            // In either box, with a good date in the other.
            for (const auto& [bad, good] : {std::pair(u"DateEdit1"_s, u"DateEdit2"_s),
                                            std::pair(u"DateEdit2"_s, u"DateEdit1"_s)}) {
                // Cleared on each pass so the comparison sees only this pass's refusal.
                m_f->prompts.clear();
                typeDate(*dialog, good, u"05.03.1999"_s);
                typeDate(*dialog, bad, typed);
                child<QPushButton>(*dialog, u"Button1"_s)->click();
                QCOMPARE(m_f->prompts.texts(), QStringList(refusal));
                QCOMPARE(dialog->focusWidget(),
                         child<QLineEdit>(*child<DateBox>(*dialog, bad), u"edit"_s));
                QVERIFY(dialog->isVisible());
            }
            child<QPushButton>(*dialog, u"Button2"_s)->click();
        });
        action(u"deleteRange"_s)->trigger();
        VERIFY_MODAL_DRIVEN(drive);
        QCOMPARE(tab().recordCount(), 12);
    }

    // A delete the logbook refuses says why, deletes nothing and leaves the dialog open.
    void rangeDeleteRefused()
    {
        twelveTrips();
        reopenReadOnly();
        // Confirms the delete, so the refusal has to come from the store.
        m_f->prompts.answer(true);
        ModalDrive drive([&](QWidget* dialog) {
            typeDate(*dialog, u"DateEdit1"_s, u"03.03.1999"_s);
            typeDate(*dialog, u"DateEdit2"_s, u"07.03.1999"_s);
            child<QPushButton>(*dialog, u"Button1"_s)->click();
            // The store's reason is given in parentheses after the failure message.
            QCOMPARE(m_f->prompts.texts(Kind::PlainMessage),
                     QStringList(u"Položky se nepodařilo odstranit (Tabulka Tab je jen pro "
                                 u"čtení)."_s));
            QVERIFY(dialog->isVisible());
            child<QPushButton>(*dialog, u"Button2"_s)->click();
        });
        action(u"deleteRange"_s)->trigger();
        VERIFY_MODAL_DRIVEN(drive);
        // All twelve trips remain.
        QCOMPARE(tab().recordCount(), 12);
        tab().close();
        tab().setReadOnly(false);
    }

    void rangeDeleteBackwards()
    {
        twelveTrips();
        ModalDrive drive([&](QWidget* dialog) {
            typeDate(*dialog, u"DateEdit1"_s, u"07.03.1999"_s);
            typeDate(*dialog, u"DateEdit2"_s, u"03.03.1999"_s);
            child<QPushButton>(*dialog, u"Button1"_s)->click();
            // The reversed range is refused with this one message, before any confirmation is
            // asked, and nothing is deleted.
            QCOMPARE(m_f->prompts.texts(),
                     QStringList(u"Datum „do“ je dřívější než datum „od“."_s));
            child<QPushButton>(*dialog, u"Button2"_s)->click();
        });
        action(u"deleteRange"_s)->trigger();
        VERIFY_MODAL_DRIVEN(drive);
        QCOMPARE(tab().recordCount(), 12);
    }

    void goTo()
    {
        twelveTrips();
        // The window's spin box must start at this record number.
        tab().setRecNo(4);
        action(u"goTo"_s)->trigger();
        auto* window = child<QDialog>(*m_f->form, u"TGotoRecNo"_s);
        QVERIFY(window->isVisible());
        // The window is not modal, so it is found and checked directly instead of through a
        // ModalDrive.
        QVERIFY(!window->isModal());
        checkLettersAndTitle(*window);
        auto* spin = child<QSpinBox>(*window, u"Spin"_s);
        QCOMPARE(spin->value(), 4);
        QLineEdit* edit = spin->findChild<QLineEdit*>();
        edit->selectAll();
        // 50 is beyond the twelve trips, so the spin box ends at 12 and the table moves along with
        // it.
        QTest::keyClicks(edit, u"50"_s);
        QCOMPARE(spin->value(), 12);
        QCOMPARE(tab().recNo(), 12);
        edit->selectAll();
        QTest::keyClicks(edit, u"7"_s);
        // The table follows each value typed.
        QCOMPARE(tab().recNo(), 7);
        // Commas and full stops are ignored.
        edit->selectAll();
        // The comma and full stop are dropped, leaving 11.
        QTest::keyClicks(edit, u"1,1."_s);
        QCOMPARE(spin->value(), 11);
        QCOMPARE(tab().recNo(), 11);
        window->close();
    }

    void goToInAnEmptyLogbook()
    {
        // No trips: the spin box still shows 1 while the table reports record 0.
        seed({});
        action(u"goTo"_s)->trigger();
        auto* window = child<QDialog>(*m_f->form, u"TGotoRecNo"_s);
        QCOMPARE(child<QSpinBox>(*window, u"Spin"_s)->value(), 1);
        QCOMPARE(tab().recNo(), 0);
        window->close();
    }
};

int main(int argc, char* argv[])
{
    // The app's own Application type is created here rather than by QTEST_MAIN.
    Application app(argc, argv);
    // The Czech default locale gives the decimal comma and no-break-space grouping that the
    // expected texts use, e.g. 2 011,5.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    TestToolsDialogs test;
    // Lets the test find files relative to its source directory, as QTEST_MAIN would.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_toolsdialogs.moc"
