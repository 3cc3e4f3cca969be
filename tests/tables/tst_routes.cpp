// Places, routes and the calendar: the route builder's list and captions, the frequent
// routes, the municipality list and the calendar window, their plain logic first, then the
// dialogs driven offscreen from the keyboard, and what each edit leaves in the table's file.

#include "EditorsFixture.h"

#include "platform/Clock.h"
#include "support/ActiveWindow.h"
#include "support/FindChild.h"
#include "support/Mnemonics.h"
#include "support/OnModal.h"
#include "tables/CalendarMonths.h"
#include "tables/EditGrid.h"
#include "tables/EditGridModel.h"
#include "tables/FrequentRoutes.h"
#include "tables/MonthCalendar.h"
#include "tables/RouteList.h"
#include "tables/TCasteJizdy.h"
#include "tables/TKalendar.h"
#include "tables/TObce.h"
#include "tables/TObceFrm.h"
#include "widgets/DBGrid.h"
#include "widgets/DBNavigator.h"
#include "widgets/DataSetModel.h"
#include "widgets/EnterPressesButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace trasovnik;
using editorstest::Fixture;
using testsupport::activate;
using testsupport::addRow;
using testsupport::child;
using testsupport::ModalDrive;
using Kind = ScriptedPrompts::Kind;

namespace {

// The two names share their first 24 characters, "Nové Město nad Metují II", so a name cut to 24
// characters shows the same prefix for both; 25 characters is the longest shown whole, and name25
// sorts just before name26.
const QString name25 = u"Nové Město nad Metují II."_s;  // 25 characters
// One character longer than name25, so its captions are the cut form: the first 24 characters
// followed by "...".
const QString name26 = u"Nové Město nad Metují IIIa"_s; // 26 characters

// The editors' fixture with municipalities, frequent routes and a logbook whose trip is
// being inserted, as the trip form has it.
class RouteFixture : public Fixture
{
public:
    // Fills the municipalities and the two frequent routes, moves both tables to their first rows,
    // then creates an empty logbook and appends a trip left in insert state, with "Původní" as its
    // route; the tests compare against that route to show that nothing was written.
    explicit RouteFixture(const QStringList& towns = defaultTowns())
    {
        {
            // The inner block bounds the BulkPosts guard over both tables, so it ends before the
            // cursors are moved to the first rows below.
            const testsupport::BulkPosts bulk{&data.Mesta, &data.Used};
            for (const QString& town : towns)
                addRow(data.Mesta, {{u"Mesto", town}});
            // The order matters: "Praha - Brno" (205 km) is the first row and "Alpha - Beta" (35
            // km) the second, so one Down in the grid reaches the 35 km route, and the handed
            // lists come in this order.
            addRow(data.Used, {{u"Misto", u"Praha - Brno"_s}, {u"km", 205}});
            addRow(data.Used, {{u"Misto", u"Alpha - Beta"_s}, {u"km", 35}});
        }
        // Both dialogs open on the current row, so each table starts on its first row.
        data.Mesta.first();
        data.Used.first();
        data.Tab.setFileName(QDir(dir.path()).filePath(u"kniha.trs"_s));
        // createEmpty followed by append leaves the trip in editing, the state the trip form has
        // while a new trip is typed; several tests check that it stays in editing.
        data.Tab.createEmpty();
        data.Tab.append();
        data.Tab.field(u"Datum").setAsDate(QDate(2026, 12, 1));
        data.Tab.field(u"Misto").setAsString(u"Původní"_s);
    }

    // The baseline list: the tests compare the reopened Mesta column with it, plus or minus the
    // one municipality they added or deleted.
    static QStringList defaultTowns() { return {u"Alpha"_s, u"Beta"_s, u"Brno"_s, name25, name26}; }

    // The route of the trip being inserted, read from its Misto field.
    QString route() { return data.Tab.field(u"Misto").asString(); }
};

// Every keyboard helper targets the widget that has the focus, so a test moves the focus first and
// the keys follow it.
QWidget* focused()
{
    return QApplication::focusWidget();
}

// Types text as keys with their characters, also those outside Latin-1.
void typeText(QWidget* widget, const QString& text)
{
    // Each character becomes one click whose key code is the upper-case character's code point and
    // whose text is the character as typed, so "č" arrives with the text "č" and a key code that
    // is not a plain Latin letter.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c),
                            Qt::NoModifier);
}

// The int parameter accepts Qt::Key values; the click goes to whatever widget has the focus at
// that moment.
void key(int which, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(focused(), Qt::Key(which), modifiers);
}

// Types a search and presses Enter: the municipality found goes into the route.
void addByKeyboard(TObce& dialog, const QString& search)
{
    // The search box must already have the focus; the check fails otherwise. After Enter the focus
    // stays there, which is why consecutive calls work without refocusing.
    auto* edit = child<QLineEdit>(dialog, u"Edit1"_s);
    // A failed check here returns only from this helper; the test goes on with its next step.
    QCOMPARE(focused(), static_cast<QWidget*>(edit));
    typeText(edit, search);
    key(Qt::Key_Return);
    // The whole search text is selected, so the next search overtypes it.
    QCOMPARE(edit->selectedText(), edit->text());
}

// The places in the route list, read row by row in display order.
QStringList listed(TObce& dialog)
{
    QStringList places;
    auto* list = child<QListWidget>(dialog, u"list"_s);
    for (int i = 0; i < list->count(); ++i)
        places << list->item(i)->text();
    return places;
}

// The caption includes its mnemonic ampersand, so the expected strings carry it too.
QString caption(const QDialog& dialog, const QString& button)
{
    return child<QPushButton>(dialog, button)->text();
}

// Looks the control up by object name in the dialog.
bool enabled(const QDialog& dialog, const QString& control)
{
    return child<QWidget>(dialog, control)->isEnabled();
}

} // namespace

// Runs the plain logic first (route list, captions, calendar arithmetic), then drives the dialogs
// from the keyboard inside ModalDrive callbacks while exec() runs, and checks what each edit
// leaves in the tables after reopening.
class TestRoutes : public QObject
{
    Q_OBJECT

private slots:
    // Installed on the application once before any test, so it is in place for every dialog opened
    // below.
    void initTestCase() { EnterPressesButton::install(*qApp); }

    // --- the route list without widgets ---

    void routeText_data()
    {
        // Rows pair a sequence of appended places with the expected route text.
        QTest::addColumn<QStringList>("places");
        QTest::addColumn<QString>("text");
        // No places yield a null QString, which equals the empty route text.
        QTest::newRow("none") << QStringList() << QString();
        QTest::newRow("one") << QStringList{u"Brno"_s} << u"Brno"_s;
        // A repeated place is kept at each position, joined with " - ", not merged.
        QTest::newRow("a place twice, in order")
            << QStringList{u"Alpha"_s, u"Beta"_s, u"Alpha"_s} << u"Alpha - Beta - Alpha"_s;
    }

    // Besides the text, places() must give back exactly what was appended, duplicates and order
    // included.
    void routeText()
    {
        QFETCH(QStringList, places);
        QFETCH(QString, text);
        RouteList route;
        for (const QString& place : places)
            route.append(place);
        QCOMPARE(route.routeText(), text);
        QCOMPARE(route.places(), places);
    }

    // The caption is the command text, a space and the search text in double quotes; at 26
    // characters only the first 24 are kept, followed by "...".
    void captions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        // An empty search still yields the quotes, with nothing between them.
        QTest::newRow("empty") << QString() << u"&Přidat \"\""_s;
        QTest::newRow("25 characters whole") << name25 << u"&Přidat \""_s + name25 + u'"';
        QTest::newRow("26 characters cut")
            << name26 << u"&Přidat \"Nové Město nad Metují II...\""_s;
    }

    // The length checks come first, so the rows rest on the stated 25 and 26; QString::size counts
    // UTF-16 units, which equals the character count for these letters.
    void captions()
    {
        QFETCH(QString, text);
        QFETCH(QString, caption);
        QCOMPARE(name25.size(), 25);
        QCOMPARE(name26.size(), 26);
        QCOMPARE(RouteList::caption(u"&Přidat"_s, text), caption);
    }

    // Walks a three-place route through every move at both ends and checks both the order and the
    // selected index after each step.
    void movesAndStates()
    {
        RouteList route;
        for (const QString& place : {u"A"_s, u"B"_s, u"C"_s})
            route.append(place);
        // With no selection and empty typed text, only writing is offered.
        RouteList::States s = route.states({});
        QVERIFY(s.write && !s.remove && !s.up && !s.down && !s.addTyped && !s.replaceTyped);

        route.select(0);
        s = route.states(u"x"_s);
        // With the first place selected and "x" typed: delete, move down, add typed and replace
        // typed are offered; up is not, since the first place has nothing above it.
        QVERIFY(s.remove && !s.up && s.down && s.addTyped && s.replaceTyped);
        route.moveUp(); // the first cannot go up
        QCOMPARE(route.places(), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
        // The moved place keeps the selection: A goes to index 1 and stays selected.
        route.moveDown();
        QCOMPARE(route.places(), (QStringList{u"B"_s, u"A"_s, u"C"_s}));
        QCOMPARE(route.selected(), 1);
        // B,A,C becomes B,C,A, with A selected at index 2.
        route.moveLast();
        QCOMPARE(route.places(), (QStringList{u"B"_s, u"C"_s, u"A"_s}));
        QCOMPARE(route.selected(), 2);
        s = route.states({});
        // On the last index only the upward moves are offered.
        QVERIFY(s.up && !s.down);
        route.moveDown(); // the last cannot go down
        QCOMPARE(route.selected(), 2);
        // B,C,A becomes A,B,C, with the selection back at 0.
        route.moveFirst();
        QCOMPARE(route.places(), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
        QCOMPARE(route.selected(), 0);

        // Deleting selects the place before; deleting the first selects nothing.
        route.select(2);
        // Removing index 2 of A,B,C selects index 1.
        route.removeSelected();
        QCOMPARE(route.selected(), 1);
        route.select(0);
        // Removing index 0 leaves only B, and the selection becomes -1.
        route.removeSelected();
        QCOMPARE(route.places(), QStringList{u"B"_s});
        QCOMPARE(route.selected(), -1);
        // Without a selection replacing and renaming do nothing.
        route.replaceSelected(u"X"_s);
        route.renameSelected(u"Y"_s);
        // Both calls return without change because the selection is -1.
        QCOMPARE(route.places(), QStringList{u"B"_s});
    }

    // The edge case of an empty route: no text, and writing is off as well.
    void deletingTheOnlyPlace()
    {
        RouteList route;
        route.append(u"Brno"_s);
        route.select(0);
        route.removeSelected();
        QVERIFY(route.isEmpty());
        QCOMPARE(route.routeText(), QString());
        const RouteList::States s = route.states({});
        // addTyped is not checked here, only the commands that need a route or a selection.
        QVERIFY(!s.write && !s.remove && !s.up && !s.down && !s.replaceTyped);
    }

    // --- the calendar's arithmetic ---

    void pagesStartOnMonday_data()
    {
        // The month argument may be any day of the month; firstShown is the Monday on or before
        // the first of that month.
        QTest::addColumn<QDate>("month");
        QTest::addColumn<QDate>("firstShown");
        // 1 December 2026 is a Tuesday, so the page starts one day earlier, on Monday 30 November.
        QTest::newRow("December 2026 starts on a Tuesday")
            << QDate(2026, 12, 12) << QDate(2026, 11, 30);
        QTest::newRow("June 2026 starts on a Monday") << QDate(2026, 6, 30) << QDate(2026, 6, 1);
        // 1 February 2026 is a Sunday, so the page starts six days earlier, on Monday 26 January.
        QTest::newRow("February 2026 starts on a Sunday")
            << QDate(2026, 2, 1) << QDate(2026, 1, 26);
    }

    void pagesStartOnMonday()
    {
        QFETCH(QDate, month);
        QFETCH(QDate, firstShown);
        // 42 days are six full weeks of seven, enough for any month whatever weekday it starts on.
        const QList<QDate> days = calendar::pageDays(month);
        QCOMPARE(days.size(), 42);
        QCOMPARE(days.first(), firstShown);
        QCOMPARE(days.first().dayOfWeek(), 1);
        // monthOf gives the first of the month; adding a month and subtracting a day gives its
        // last day, and both must be on the page.
        QVERIFY(days.contains(calendar::monthOf(month)));
        QVERIFY(days.contains(calendar::monthOf(month).addMonths(1).addDays(-1)));
    }

    void monthsThatFit()
    {
        // With these arguments six months fit, laid out in three columns.
        QCOMPARE(calendar::monthsThatFit(650, 420, 200, 200).months(), 6);
        QCOMPARE(calendar::monthsThatFit(650, 420, 200, 200).columns, 3);
        // Never fewer than one month, however small the window.
        QCOMPARE(calendar::monthsThatFit(50, 50, 200, 200).months(), 1);
    }

    // --- the route builder ---

    // Three places from the keyboard, one of them twice: the route text keeps their order
    // and goes into the trip.
    void buildByKeyboard()
    {
        // Shows that the search ignores case ("alp" finds Alpha) and that adding an existing place
        // appends it again, rather than moving or refusing it.
        RouteFixture f;
        TObce dialog(f.data.Mesta, f.data.Tab, f.prompts);
        dialog.setCalledFromTrip(true);
        ModalDrive drive([&](QWidget* shown) {
            activate(shown);
            addByKeyboard(dialog, u"Al"_s);
            addByKeyboard(dialog, u"Be"_s);
            addByKeyboard(dialog, u"alp"_s);
            QCOMPARE(listed(dialog), (QStringList{u"Alpha"_s, u"Beta"_s, u"Alpha"_s}));
            QCOMPARE(child<QLabel>(dialog, u"Label1"_s)->text(), u"Alpha - Beta - Alpha"_s);
            // Alt+T triggers the command whose mnemonic is "t", which writes the route and accepts
            // the dialog.
            key(Qt::Key_T, Qt::AltModifier);
        });
        dialog.exec();
        VERIFY_MODAL_DRIVEN(drive);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(f.route(), u"Alpha - Beta - Alpha"_s);
        // The route is written into the open record without posting it, so the trip form can still
        // edit or cancel it.
        QVERIFY(f.data.Tab.isEditing());
        QCOMPARE(f.messages(), QStringList());
    }

    // In the route list Enter writes the route; Alt+A is the way there.
    void enterInTheListWrites()
    {
        RouteFixture f;
        TObce dialog(f.data.Mesta, f.data.Tab, f.prompts);
        dialog.setCalledFromTrip(true);
        ModalDrive drive([&](QWidget* shown) {
            activate(shown);
            addByKeyboard(dialog, u"Be"_s);
            addByKeyboard(dialog, u"Al"_s);
            // Alt+A goes through the label's mnemonic to the route list, which takes the focus.
            key(Qt::Key_A, Qt::AltModifier); // "Tr&asa:"
            QCOMPARE(focused()->objectName(), u"list"_s);
            // Enter in the list writes the route in the order the places were added: Beta, then
            // Alpha.
            key(Qt::Key_Return);
        });
        dialog.exec();
        VERIFY_MODAL_DRIVEN(drive);
        QCOMPARE(f.route(), u"Beta - Alpha"_s);
    }

    void writesOnlyWhenCalledFromTrip_data()
    {
        QTest::addColumn<bool>("called");
        QTest::addColumn<QString>("route");
        // Only when called from the trip form does the route reach the trip; otherwise the trip
        // keeps "Původní".
        QTest::newRow("from the trip form") << true << u"Brno"_s;
        QTest::newRow("not from the trip form") << false << u"Původní"_s;
    }

    void writesOnlyWhenCalledFromTrip()
    {
        QFETCH(bool, called);
        QFETCH(QString, route);
        RouteFixture f;
        TObce dialog(f.data.Mesta, f.data.Tab, f.prompts);
        dialog.setCalledFromTrip(called);
        ModalDrive drive([&](QWidget* shown) {
            activate(shown);
            addByKeyboard(dialog, u"Brn"_s);
            // Button2 is clicked directly, so the result does not depend on which widget has the
            // focus.
            child<QPushButton>(dialog, u"Button2"_s)->click();
        });
        dialog.exec();
        VERIFY_MODAL_DRIVEN(drive);
        QCOMPARE(f.route(), route);
    }

    // "Zpět" and Esc write nothing; the next opening starts with an empty list.
    void backWritesNothing()
    {
        RouteFixture f;
        TObce dialog(f.data.Mesta, f.data.Tab, f.prompts);
        dialog.setCalledFromTrip(true);
        // The same dialog object is run twice; the checks at the start of each round show that the
        // list of the previous round is gone and the write command is disabled again.
        for (int round = 0; round < 2; ++round) {
            ModalDrive drive([&](QWidget* shown) {
                activate(shown);
                QCOMPARE(listed(dialog), QStringList());
                QVERIFY(!enabled(dialog, u"Button2"_s));
                addByKeyboard(dialog, u"Be"_s);
                // Esc closes the dialog without writing, although the route has a place.
                key(Qt::Key_Escape);
            });
            dialog.exec();
            VERIFY_MODAL_DRIVEN(drive);
            QCOMPARE(f.route(), u"Původní"_s);
        }
    }

    // A name of 25 characters shows whole, one of 26 is cut to 24 and "..."; the command
    // appends the whole name.
    void captionsFollowTheSearch()
    {
        RouteFixture f;
        TObce dialog(f.data.Mesta, f.data.Tab, f.prompts);
        ModalDrive drive([&](QWidget* shown) {
            activate(shown);
            // The dialog is not marked as called from the trip here; the test looks only at
            // captions and the list, and ends with reject().
            typeText(focused(), name25);
            // Four commands take the same search text, each with its own prefix and mnemonic
            // letter.
            QCOMPARE(caption(dialog, u"Button3"_s), u"&Přidat \""_s + name25 + u'"');
            QCOMPARE(caption(dialog, u"Button5"_s), u"Zamě&nit za \""_s + name25 + u'"');
            QCOMPARE(caption(dialog, u"Button8"_s), u"Př&idat \""_s + name25 + u'"');
            QCOMPARE(caption(dialog, u"Button9"_s), u"Za&měnit za \""_s + name25 + u'"');
            auto* search = child<QLineEdit>(dialog, u"Edit1"_s);
            // Selecting all the search text makes the next typed text replace it.
            search->selectAll();
            typeText(focused(), name26);
            QCOMPARE(caption(dialog, u"Button3"_s), u"&Přidat \"Nové Město nad Metují II...\""_s);
            QCOMPARE(caption(dialog, u"Button8"_s), u"Př&idat \"Nové Město nad Metují II...\""_s);
            // Up moves to the municipality before and the caption follows.
            key(Qt::Key_Up);
            QCOMPARE(caption(dialog, u"Button3"_s), u"&Přidat \""_s + name25 + u'"');
            key(Qt::Key_Down);
            // Down returns to name26; Enter then appends its whole name, although the caption
            // shows it cut.
            key(Qt::Key_Return);
            // Button8 appends the current municipality as well, so the list holds name26 twice.
            child<QPushButton>(dialog, u"Button8"_s)->click();
            QCOMPARE(listed(dialog), (QStringList{name26, name26}));
            dialog.reject();
        });
        dialog.exec();
        VERIFY_MODAL_DRIVEN(drive);
    }

    void nearestKeyCzech_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");
        // In Czech order C sorts before Č and S before Š, so plain C and S land on the unaccented
        // names.
        QTest::newRow("C before Č") << u"C"_s << u"Cvikov"_s;
        QTest::newRow("Č after C") << u"Č"_s << u"Čáslav"_s;
        QTest::newRow("lower case č") << u"ča"_s << u"Čáslav"_s;
        QTest::newRow("H") << u"H"_s << u"Hodonín"_s;
        QTest::newRow("Hu") << u"Hu"_s << u"Husinec"_s;
        // "ch" sorts after every other h-word, so "Hz" passes Hodonín and Husinec and lands on
        // Cheb, the first name not less than "Hz".
        QTest::newRow("ch after h") << u"Hz"_s << u"Cheb"_s;
        QTest::newRow("Ch") << u"Ch"_s << u"Cheb"_s;
        QTest::newRow("Cho") << u"Cho"_s << u"Chomutov"_s;
        QTest::newRow("I after ch") << u"I"_s << u"Ivančice"_s;
        QTest::newRow("S before Š") << u"S"_s << u"Sokolov"_s;
        QTest::newRow("Š") << u"Š"_s << u"Šumperk"_s;
        // Typing "Ž" lands on the last entry, Žatec.
        QTest::newRow("past the end") << u"Ž"_s << u"Žatec"_s;
    }

    // Each typed character moves to the first municipality not less than the search text, in
    // the list's Czech order.
    void nearestKeyCzech()
    {
        QFETCH(QString, typed);
        QFETCH(QString, found);
        // The towns are added in Czech order; the comparison below checks that the table keeps
        // that order, which the nearest-key search depends on.
        RouteFixture f({u"Brno"_s, u"Cvikov"_s, u"Čáslav"_s, u"Hodonín"_s, u"Husinec"_s, u"Cheb"_s,
                        u"Chomutov"_s, u"Ivančice"_s, u"Sokolov"_s, u"Šumperk"_s, u"Žatec"_s});
        // The list is in Czech order, as the shipped one.
        QCOMPARE(
            Fixture::column(f.data.Mesta, u"Mesto"_s),
            (QStringList{u"Brno"_s, u"Cvikov"_s, u"Čáslav"_s, u"Hodonín"_s, u"Husinec"_s, u"Cheb"_s,
                         u"Chomutov"_s, u"Ivančice"_s, u"Sokolov"_s, u"Šumperk"_s, u"Žatec"_s}));
        TObce dialog(f.data.Mesta, f.data.Tab, f.prompts);
        ModalDrive drive([&](QWidget* shown) {
            activate(shown);
            // Each typed character moves the search on, so a multi-letter row such as "Cho" moves
            // through the matches one character at a time.
            typeText(focused(), typed);
            QCOMPARE(f.data.Mesta.field(u"Mesto").asString(), found);
            QCOMPARE(caption(dialog, u"Button3"_s), u"&Přidat \""_s + found + u'"');
            auto* grid = child<DBGrid>(dialog, u"RxDBGrid1"_s);
            // The table's current row, the caption and the grid's current index must all agree on
            // the municipality found.
            QCOMPARE(grid->currentIndex().data().toString(), found);
            dialog.reject();
        });
        dialog.exec();
        VERIFY_MODAL_DRIVEN(drive);
    }

    // Moving, renaming, deleting and the commands' states as the list changes.
    void editingTheList()
    {
        RouteFixture f;
        TObce dialog(f.data.Mesta, f.data.Tab, f.prompts);
        dialog.setCalledFromTrip(true);
        ModalDrive drive([&](QWidget* shown) {
            activate(shown);
            addByKeyboard(dialog, u"Al"_s);
            addByKeyboard(dialog, u"Be"_s);
            addByKeyboard(dialog, u"Br"_s);
            auto* list = child<QListWidget>(dialog, u"list"_s);
            auto* search = child<QLineEdit>(dialog, u"Edit1"_s);
            // Into the list: the first place is selected, the search box is emptied and the
            // municipality follows the place.
            list->setFocus(Qt::TabFocusReason);
            // With the first place selected, the commands that move it up or to the top are off
            // and those that move it down are on; the rename command stays off until the rename
            // box has the focus.
            list->setCurrentRow(0);
            QCOMPARE(search->text(), QString());
            QCOMPARE(f.data.Mesta.field(u"Mesto").asString(), u"Alpha"_s);
            QVERIFY(!enabled(dialog, u"SpeedButton1"_s));
            QVERIFY(!enabled(dialog, u"SpeedButton5"_s));
            QVERIFY(enabled(dialog, u"SpeedButton2"_s));
            QVERIFY(enabled(dialog, u"SpeedButton6"_s));
            QVERIFY(!enabled(dialog, u"Button7"_s));
            QCOMPARE(child<QLineEdit>(dialog, u"Edit2"_s)->text(), u"Alpha"_s);

            // SpeedButton6 moves the selected place to the end: Alpha,Beta,Brno becomes
            // Beta,Brno,Alpha, and the selection follows to row 2.
            child<QPushButton>(dialog, u"SpeedButton6"_s)->click();
            QCOMPARE(listed(dialog), (QStringList{u"Beta"_s, u"Brno"_s, u"Alpha"_s}));
            QCOMPARE(list->currentRow(), 2);
            // On the last row the two commands swap states compared with the first row.
            QVERIFY(!enabled(dialog, u"SpeedButton2"_s));
            QVERIFY(enabled(dialog, u"SpeedButton1"_s));

            // The rename box: Up moves the selection, the text stays; Enter renames.
            auto* rename = child<QLineEdit>(dialog, u"Edit2"_s);
            // Focusing the rename box enables the rename command (Button7).
            rename->setFocus(Qt::TabFocusReason);
            QVERIFY(enabled(dialog, u"Button7"_s));
            rename->setText(u"Alpha u Brna"_s);
            // Up in the rename box moves the list's selection from row 2 to row 1 and keeps the
            // typed text, so the text can be aimed at another place.
            key(Qt::Key_Up);
            QCOMPARE(list->currentRow(), 1);
            QCOMPARE(rename->text(), u"Alpha u Brna"_s);
            // Enter renames the place now selected (Brno) and the preview label follows.
            key(Qt::Key_Return);
            QCOMPARE(listed(dialog), (QStringList{u"Beta"_s, u"Alpha u Brna"_s, u"Alpha"_s}));
            QCOMPARE(child<QLabel>(dialog, u"Label1"_s)->text(), u"Beta - Alpha u Brna - Alpha"_s);

            // Delete selects the place before.
            child<QPushButton>(dialog, u"SpeedButton4"_s)->click();
            QCOMPARE(listed(dialog), (QStringList{u"Beta"_s, u"Alpha"_s}));
            QCOMPARE(list->currentRow(), 0);
            // SpeedButton3 empties the whole list, and writing becomes unavailable.
            child<QPushButton>(dialog, u"SpeedButton3"_s)->click();
            QCOMPARE(listed(dialog), QStringList());
            QVERIFY(!enabled(dialog, u"Button2"_s));

            // The focus is in the list at this point, so the search box is focused first;
            // addByKeyboard requires it there.
            addByKeyboardFromSearch(dialog, u"Brn"_s);
            child<QPushButton>(dialog, u"Button2"_s)->click();
        });
        dialog.exec();
        VERIFY_MODAL_DRIVEN(drive);
        QCOMPARE(f.route(), u"Brno"_s);
        // No prompt of any kind was raised during these edits.
        QCOMPARE(f.prompts.texts(), QStringList());
    }

    // Deleting the only place empties the preview and disables writing, moving and deleting.
    void deletingTheOnlyPlaceInTheDialog()
    {
        RouteFixture f;
        TObce dialog(f.data.Mesta, f.data.Tab, f.prompts);
        ModalDrive drive([&](QWidget* shown) {
            activate(shown);
            addByKeyboard(dialog, u"Be"_s);
            auto* list = child<QListWidget>(dialog, u"list"_s);
            list->setFocus(Qt::TabFocusReason);
            list->setCurrentRow(0);
            QVERIFY(enabled(dialog, u"SpeedButton4"_s));
            child<QPushButton>(dialog, u"SpeedButton4"_s)->click();
            // With the only place deleted, the preview is empty and every command that needs a
            // place or a selection is off, including the replace command.
            QCOMPARE(child<QLabel>(dialog, u"Label1"_s)->text(), QString());
            for (const QString& name :
                 {u"Button2"_s, u"SpeedButton1"_s, u"SpeedButton2"_s, u"SpeedButton5"_s,
                  u"SpeedButton6"_s, u"SpeedButton4"_s, u"SpeedButton3"_s, u"Button5"_s})
                QVERIFY2(!enabled(dialog, name), qPrintable(name));
            dialog.reject();
        });
        dialog.exec();
        VERIFY_MODAL_DRIVEN(drive);
    }

    void undeterminedPlace_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes writes") << true;
        QTest::newRow("no stays") << false;
    }

    void undeterminedPlace()
    {
        QFETCH(bool, yes);
        RouteFixture f;
        TObce dialog(f.data.Mesta, f.data.Tab, f.prompts);
        dialog.setCalledFromTrip(true);
        // The scripted answer is set before the dialog runs; it answers the question raised by the
        // write command.
        f.prompts.answer(yes);
        ModalDrive drive([&](QWidget* shown) {
            activate(shown);
            addByKeyboard(dialog, u"Br"_s);
            // QTRY waits because the Alt+R click arrives a moment after the key.
            key(Qt::Key_R, Qt::AltModifier); // "Přidat p&rázdné", clicked a moment later
            QTRY_COMPARE(listed(dialog), (QStringList{u"Brno"_s, u"(Neurčeno)"_s}));
            child<QPushButton>(dialog, u"Button2"_s)->click();
            // A "yes" answer writes the route and closes the dialog, so there is nothing left to
            // reject.
            if (yes)
                return;
            // A "no" answer keeps the dialog open with the list unchanged.
            QVERIFY(dialog.isVisible());
            QCOMPARE(listed(dialog), (QStringList{u"Brno"_s, u"(Neurčeno)"_s}));
            dialog.reject();
        });
        dialog.exec();
        VERIFY_MODAL_DRIVEN(drive);
        QCOMPARE(
            f.prompts.texts(Kind::Question),
            QStringList{u"V seznamu se nachází i neurčité místo. Chcete přesto pokračovat ?"_s});
        QCOMPARE(f.route(), yes ? u"Brno - (Neurčeno)"_s : u"Původní"_s);
    }

    // "Přidat do &seznamu": the distance dialog first, then the typed name joins the list and
    // reaches the file; a name already there is refused with the store's text.
    void addToList_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("added");
        QTest::newRow("new") << u"Zlín"_s << true;
        // "Beta" is already in the table, so the store refuses it.
        QTest::newRow("duplicate") << u"Beta"_s << false;
        // A blank name would only be an empty row of the list.
        QTest::newRow("nothing typed") << QString() << false;
    }

    void addToList()
    {
        QFETCH(QString, typed);
        QFETCH(bool, added);
        RouteFixture f;
        const QStringList before = Fixture::column(f.data.Mesta, u"Mesto"_s);
        TObce dialog(f.data.Mesta, f.data.Tab, f.prompts);
        int distanceOpened = 0;
        // A callback replaces the distance dialog; the counter shows that it is reached in every
        // row, even when nothing was typed, before anything is added.
        dialog.setDistanceDialog([&] { ++distanceOpened; });
        ModalDrive drive([&](QWidget* shown) {
            activate(shown);
            typeText(focused(), typed);
            key(Qt::Key_S, Qt::AltModifier); // clicked a moment later
            // QTRY waits because the Alt+S click arrives a moment after the key.
            QTRY_COMPARE(distanceOpened, 1);
            dialog.reject();
        });
        dialog.exec();
        VERIFY_MODAL_DRIVEN(drive);
        // Whether the name was added or refused, the municipalities table is not left in editing.
        QVERIFY(!f.data.Mesta.isEditing());
        f.reopen(f.data.Mesta);
        QStringList expected = before;
        if (added) {
            // "Zlín" sorts after every default town, so the reopened column ends with it.
            expected << typed; // last in Czech order
            QCOMPARE(f.messages(), QStringList());
        } else if (typed.isEmpty()) {
            QCOMPARE(f.messages(), QStringList());
        } else {
            // The refusal message quotes the key with „ “ and names the table.
            QCOMPARE(f.messages(),
                     QStringList{u"Záznam s klíčem „Beta“ už v tabulce Mesta je; klíč se nesmí "
                                 u"opakovat."_s});
        }
        QCOMPARE(Fixture::column(f.data.Mesta, u"Mesto"_s), expected);
    }

    void mnemonicsAndTabOrder()
    {
        RouteFixture f;
        TObce dialog(f.data.Mesta, f.data.Tab, f.prompts);
        // Each Alt letter does one thing: the delete command underlines its "y", since "m"
        // is the replace command's.
        QCOMPARE(testsupport::clashes(testsupport::mnemonicsOf(dialog)), QStringList());
        QCOMPARE(child<QPushButton>(dialog, u"SpeedButton4"_s)->text(), u"V&ymazat"_s);
        ModalDrive drive([&](QWidget* shown) {
            activate(shown);
            addByKeyboard(dialog, u"Be"_s);
            addByKeyboard(dialog, u"Al"_s);
            auto* list = child<QListWidget>(dialog, u"list"_s);
            list->setFocus(Qt::TabFocusReason);
            // With two places, row 1 is the last one, so the commands that move it further down
            // are disabled and the expected order passes them.
            list->setCurrentRow(1);
            child<QLineEdit>(dialog, u"Edit1"_s)->setFocus(Qt::TabFocusReason);
            QStringList visited{focused()->objectName()};
            // 18 presses visit 19 widgets: the cycle is 15 widgets long, from Edit1 to Button1,
            // and then starts again at Edit1.
            for (int i = 0; i < 18; ++i) {
                key(Qt::Key_Tab);
                visited << focused()->objectName();
            }
            // The rename button takes part only while the rename box has the focus.
            // Disabled commands are passed; the rename button is pressed by Enter in the
            // rename box.
            QCOMPARE(visited,
                     (QStringList{u"Edit1"_s, u"RxDBGrid1"_s, u"Button3"_s, u"Button5"_s,
                                  u"Button9"_s, u"Button4"_s, u"list"_s, u"SpeedButton5"_s,
                                  u"SpeedButton1"_s, u"SpeedButton4"_s, u"SpeedButton3"_s,
                                  u"Edit2"_s, u"Button6"_s, u"Button2"_s, u"Button1"_s, u"Edit1"_s,
                                  u"RxDBGrid1"_s, u"Button3"_s, u"Button5"_s}));
            dialog.reject();
        });
        dialog.exec();
        VERIFY_MODAL_DRIVEN(drive);
    }

    // The shipped list holds thousands of municipalities: one model row each, no widget per
    // row, and the search finds its way through them.
    void manyMunicipalities()
    {
        QStringList towns;
        // arg(i, 4, 10, '0') pads to four digits, giving "Obec 0000" to "Obec 5345", 5346 rows;
        // with the three named towns that makes 5349.
        for (int i = 0; i < 5346; ++i)
            towns << u"Obec %1"_s.arg(i, 4, 10, QChar(u'0'));
        towns << u"Čáslav"_s << u"Cheb"_s << u"Hořice"_s;
        RouteFixture f(towns);
        TObce dialog(f.data.Mesta, f.data.Tab, f.prompts);
        ModalDrive drive([&](QWidget* shown) {
            activate(shown);
            auto* grid = child<DBGrid>(dialog, u"RxDBGrid1"_s);
            QCOMPARE(grid->model()->rowCount(), 5349);
            // Fewer than 100 child widgets for 5349 rows shows that rows are not widgets.
            QVERIFY(dialog.findChildren<QWidget*>().size() < 100);
            // "Ch" must reach Cheb past thousands of names that share no prefix with it.
            typeText(focused(), u"Ch"_s);
            QCOMPARE(grid->currentIndex().data().toString(), u"Cheb"_s);
            dialog.reject();
        });
        dialog.exec();
        VERIFY_MODAL_DRIVEN(drive);
    }

    // --- the frequent routes ---

    // "&Vybrat" (Enter in the grid) puts the route and its distance into the trip, which stays
    // in editing, and hands the routes to the trip form.
    void pickFrequentRoute()
    {
        RouteFixture f;
        TCasteJizdy dialog(f.data.Used, f.data.Tab, f.prompts);
        dialog.setCalledFromTrip(true);
        QStringList handed;
        dialog.setRouteListSink([&](const QStringList& routes) { handed = routes; });
        ModalDrive drive([&](QWidget* shown) {
            activate(shown);
            // The "&Vybrat" command is visible only because the dialog was marked as called from
            // the trip.
            QVERIFY(child<QPushButton>(dialog, u"Button1"_s)->isVisible());
            QCOMPARE(focused()->objectName(), u"RxDBGrid1"_s);
            key(Qt::Key_Down);
            // Down moves the frequent routes table itself, so its km field reads the second row.
            QCOMPARE(f.data.Used.field(u"km").asInteger(), 35);
            key(Qt::Key_Return);
        });
        dialog.exec();
        VERIFY_MODAL_DRIVEN(drive);
        QCOMPARE(f.route(), u"Alpha - Beta"_s);
        // The distance goes into UjetoKm as a float, from the route's whole km.
        QCOMPARE(f.data.Tab.field(u"UjetoKm").asFloat(), 35.0);
        QVERIFY(f.data.Tab.isEditing());
        // The sink receives every route in table order, not only the one picked.
        QCOMPARE(handed, (QStringList{u"Praha - Brno"_s, u"Alpha - Beta"_s}));
    }

    // Opened from the settings, the list only edits routes: neither Enter, a double click
    // nor a hidden "&Vybrat" writes a route into the current trip, edited or not.
    void fromSettingsPicksNothing_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::newRow("trip being edited") << false;
        QTest::newRow("saved trip") << true;
    }

    void fromSettingsPicksNothing()
    {
        QFETCH(bool, saved);
        RouteFixture f;
        // The distance is set before any posting, so with "saved" the posted trip carries 205 km
        // and the checks can tell whether it changed.
        f.data.Tab.field(u"UjetoKm").setAsFloat(205.0);
        if (saved)
            f.data.Tab.post();
        TCasteJizdy dialog(f.data.Used, f.data.Tab, f.prompts);
        ModalDrive drive([&](QWidget* shown) {
            activate(shown);
            // Opened without setCalledFromTrip, the pick command is hidden.
            QVERIFY(!child<QPushButton>(dialog, u"Button1"_s)->isVisible());
            key(Qt::Key_Down);
            key(Qt::Key_Return);
            auto* grid = child<EditGrid>(dialog, u"RxDBGrid1"_s);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {},
                               grid->visualRect(grid->currentIndex()).center());
            // Calling the hidden command's handler directly must also write nothing and must leave
            // the dialog open.
            dialog.Button1Click();
            QVERIFY(dialog.isVisible());
            key(Qt::Key_Escape);
        });
        dialog.exec();
        VERIFY_MODAL_DRIVEN(drive);
        QCOMPARE(f.route(), u"Původní"_s);
        QCOMPARE(f.data.Tab.field(u"UjetoKm").asFloat(), 205.0);
        // The trip's editing state is exactly as it was before the dialog opened.
        QCOMPARE(f.data.Tab.isEditing(), !saved);
        // The same holds for the rule itself: a browsed trip takes no route.
        if (saved) {
            // Called directly on a trip not in editing, the write changes neither the route nor
            // the editing state.
            writeRouteIntoTrip(f.data.Tab, {u"Alpha - Beta"_s, 35});
            QCOMPARE(f.route(), u"Původní"_s);
            QVERIFY(!f.data.Tab.isEditing());
        }
    }

    // An edited distance reaches the file; Esc hands the routes over and writes no trip.
    void editFrequentRoute()
    {
        RouteFixture f;
        TCasteJizdy dialog(f.data.Used, f.data.Tab, f.prompts);
        QStringList handed;
        dialog.setRouteListSink([&](const QStringList& routes) { handed = routes; });
        ModalDrive drive([&](QWidget* shown) {
            activate(shown);
            auto* grid = child<EditGrid>(dialog, u"RxDBGrid1"_s);
            // Row 0, column 1 is the km of "Praha - Brno"; F2 opens the cell editor there.
            grid->setCurrentIndex(grid->model()->index(0, 1));
            key(Qt::Key_F2);
            QTRY_VERIFY(grid->isEditingCell());
            auto* editor = qobject_cast<QLineEdit*>(focused());
            QVERIFY(editor);
            // Selecting all makes "210" replace the old 205.
            editor->selectAll();
            typeText(editor, u"210"_s);
            key(Qt::Key_Return); // ends the cell
            QTRY_VERIFY(!grid->isEditingCell());
            QVERIFY(dialog.isVisible());
            key(Qt::Key_Escape);
        });
        dialog.exec();
        VERIFY_MODAL_DRIVEN(drive);
        QCOMPARE(f.route(), u"Původní"_s);
        // Esc still hands the routes to the sink, although no trip is written.
        QCOMPARE(handed, (QStringList{u"Praha - Brno"_s, u"Alpha - Beta"_s}));
        f.reopen(f.data.Used);
        // The first row's km, read after reopening, is 210, so the edit reached the file.
        QCOMPARE(f.data.Used.field(u"km").asInteger(), 210);
    }

    void clearAll_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no keeps them") << false;
        QTest::newRow("yes deletes them") << true;
    }

    void clearAll()
    {
        QFETCH(bool, yes);
        RouteFixture f;
        TCasteJizdy dialog(f.data.Used, f.data.Tab, f.prompts);
        // The scripted answer decides the confirmation raised by Button2.
        f.prompts.answer(yes);
        ModalDrive drive([&](QWidget* shown) {
            activate(shown);
            child<QPushButton>(dialog, u"Button2"_s)->click();
            key(Qt::Key_Escape);
        });
        dialog.exec();
        VERIFY_MODAL_DRIVEN(drive);
        QCOMPARE(f.prompts.texts(Kind::Question),
                 QStringList{u"Opravdu chcete vymazat všechny tyto jízdy ?"_s});
        f.reopen(f.data.Used);
        // "Yes" deletes both routes; "no" keeps both.
        QCOMPARE(f.data.Used.recordCount(), yes ? 0 : 2);
        // On an empty table it does nothing.
        FrequentRoutes routes(f.data.Used);
        if (yes) {
            // Run again on the emptied table, clearAll keeps the count at 0 and leaves no current
            // route.
            routes.clearAll();
            QCOMPARE(f.data.Used.recordCount(), 0);
            QVERIFY(!routes.current());
        }
    }

    // "&Vybrat" on an empty list closes and leaves the trip's route and distance alone.
    void pickFromAnEmptyList()
    {
        RouteFixture f;
        // The table is emptied before the dialog opens, so Enter in the grid has no row to pick.
        FrequentRoutes(f.data.Used).clearAll();
        f.data.Tab.field(u"UjetoKm").setAsFloat(12.0);
        TCasteJizdy dialog(f.data.Used, f.data.Tab, f.prompts);
        dialog.setCalledFromTrip(true);
        // The sink starts with a non-empty list, so the empty comparison below shows that it was
        // called with an empty list.
        QStringList handed{u"stale"_s};
        dialog.setRouteListSink([&](const QStringList& routes) { handed = routes; });
        ModalDrive drive([&](QWidget* shown) {
            activate(shown);
            key(Qt::Key_Return);
        });
        dialog.exec();
        VERIFY_MODAL_DRIVEN(drive);
        QCOMPARE(f.route(), u"Původní"_s);
        QCOMPARE(f.data.Tab.field(u"UjetoKm").asFloat(), 12.0);
        QCOMPARE(handed, QStringList());
    }

    void tabOrder_data()
    {
        QTest::addColumn<bool>("municipalities");
        QTest::addColumn<QStringList>("order");
        // One column: Tab passes the row below the current one before it leaves the grid.
        QTest::newRow("municipalities")
            << true << QStringList{u"DBGrid1"_s, u"DBGrid1"_s, u"Button1"_s,
                                   u"insert"_s,  u"delete"_s,  u"DBGrid1"_s};
        // With the current row in the middle, the navigator's first, prior, next and last buttons
        // are all enabled, so each is in the order.
        QTest::newRow("frequent routes")
            << false
            << QStringList{u"Button1"_s, u"Button3"_s, u"Button2"_s, u"first"_s, u"prior"_s,
                           u"next"_s,    u"last"_s,    u"insert"_s,  u"delete"_s};
    }

    // Every command of the two lists can be reached with Tab.
    void tabOrder()
    {
        QFETCH(bool, municipalities);
        QFETCH(QStringList, order);
        RouteFixture f;
        {
            // A third route makes row 2 a middle row.
            const testsupport::BulkPosts bulk(f.data.Used);
            addRow(f.data.Used, {{u"Misto", u"Brno - Zlín"_s}, {u"km", 99}});
        }
        // Next to the last row, and in the middle of the routes, where the bars go both ways.
        f.data.Mesta.setRecNo(f.data.Mesta.recordCount() - 1);
        f.data.Used.setRecNo(2);
        TObceFrm towns(f.data.Mesta, f.prompts);
        TCasteJizdy routes(f.data.Used, f.data.Tab, f.prompts);
        routes.setCalledFromTrip(true);
        // Both dialogs are built; the data row chooses which one is run.
        QDialog& dialog = municipalities ? static_cast<QDialog&>(towns) : routes;
        ModalDrive drive([&](QWidget* shown) {
            activate(shown);
            // Focusing the first expected widget starts the walk; order.size() - 1 Tabs follow,
            // one per remaining entry.
            child<QWidget>(dialog, order.first())->setFocus(Qt::TabFocusReason);
            QStringList visited{focused()->objectName()};
            for (qsizetype i = 1; i < order.size(); ++i) {
                key(Qt::Key_Tab);
                visited << focused()->objectName();
            }
            QCOMPARE(visited, order);
            // done(Rejected) closes the dialog whichever of the two it is.
            dialog.done(QDialog::Rejected);
        });
        dialog.exec();
        VERIFY_MODAL_DRIVEN(drive);
    }

    // --- the municipality list ---

    // A new municipality typed into the new row reaches the file; Ctrl+Del asks first.
    void municipalityList()
    {
        RouteFixture f;
        TObceFrm dialog(f.data.Mesta, f.prompts);
        // The "no" answer keeps the row that Ctrl+Del asked about, so the file ends with every
        // default town plus the new one.
        f.prompts.answer(false); // Ctrl+Del: "Smazat záznam?" answered no
        ModalDrive drive([&](QWidget* shown) {
            activate(shown);
            auto* grid = child<EditGrid>(dialog, u"DBGrid1"_s);
            // The grid has the focus as soon as the dialog opens.
            QCOMPARE(focused(), static_cast<QWidget*>(grid));
            key(Qt::Key_Delete, Qt::ControlModifier);
            // Insert comes from the navigator and opens the cell editor on the new row; QTRY waits
            // for it.
            child<DBNavigator>(dialog, u"navigator"_s)->trigger(DBNavigator::Insert);
            QTRY_VERIFY(grid->isEditingCell());
            typeText(focused(), u"Zlín"_s);
            key(Qt::Key_Return); // ends the cell
            QTRY_VERIFY(!grid->isEditingCell());
            // The second Enter is the dialog's "OK", which posts the new row.
            key(Qt::Key_Return); // "OK"
        });
        dialog.exec();
        VERIFY_MODAL_DRIVEN(drive);
        QCOMPARE(f.prompts.texts(Kind::ConfirmOkCancel), QStringList{u"Smazat záznam?"_s});
        QCOMPARE(f.messages(), QStringList());
        f.reopen(f.data.Mesta);
        QCOMPARE(Fixture::column(f.data.Mesta, u"Mesto"_s), RouteFixture::defaultTowns()
                                                                << u"Zlín"_s);
    }

    // A name already in the list is refused with the store's text and the list stays.
    void duplicateMunicipality()
    {
        RouteFixture f;
        TObceFrm dialog(f.data.Mesta, f.prompts);
        ModalDrive drive([&](QWidget* shown) {
            activate(shown);
            auto* grid = child<EditGrid>(dialog, u"DBGrid1"_s);
            child<DBNavigator>(dialog, u"navigator"_s)->trigger(DBNavigator::Insert);
            QTRY_VERIFY(grid->isEditingCell());
            typeText(focused(), u"Brno"_s);
            key(Qt::Key_Return);
            QTRY_VERIFY(!grid->isEditingCell());
            // The post is refused and the dialog stays open; the inserted row is gone, so the row
            // count is back to the defaults.
            key(Qt::Key_Return); // "OK": refused, the dialog stays
            QVERIFY(dialog.isVisible());
            QCOMPARE(grid->model()->rowCount(), RouteFixture::defaultTowns().size());
            key(Qt::Key_Escape);
        });
        dialog.exec();
        VERIFY_MODAL_DRIVEN(drive);
        QCOMPARE(f.messages(),
                 QStringList{
                     u"Záznam s klíčem „Brno“ už v tabulce Mesta je; klíč se nesmí opakovat."_s});
        f.reopen(f.data.Mesta);
        // The refusal leaves the file unchanged.
        QCOMPARE(Fixture::column(f.data.Mesta, u"Mesto"_s), RouteFixture::defaultTowns());
    }

    // Deleting through the bar asks nothing and reaches the file.
    void deleteMunicipality()
    {
        RouteFixture f;
        TObceFrm dialog(f.data.Mesta, f.prompts);
        ModalDrive drive([&](QWidget* shown) {
            activate(shown);
            // The table's current row is moved directly; the navigator's Delete acts on it.
            f.data.Mesta.locate(u"Mesto"_s, u"Beta"_s);
            auto* bar = child<DBNavigator>(dialog, u"navigator"_s);
            bar->button(DBNavigator::Delete)->click();
            key(Qt::Key_Escape);
        });
        dialog.exec();
        VERIFY_MODAL_DRIVEN(drive);
        // No prompt of any kind was raised, unlike Ctrl+Del in the grid.
        QCOMPARE(f.prompts.texts(), QStringList());
        f.reopen(f.data.Mesta);
        QStringList expected = RouteFixture::defaultTowns();
        expected.removeOne(u"Beta"_s);
        QCOMPARE(Fixture::column(f.data.Mesta, u"Mesto"_s), expected);
    }

    // --- the calendar window ---

    void calendarOpensOnTheCurrentMonth()
    {
        // Today is fixed to 12 December 2026 while this guard lives, so the opening month and the
        // selected date are predictable.
        const Clock::Fixed clock(QDate(2026, 12, 12));
        TKalendar dialog;
        // The size leaves room for at least two months, which the check below requires.
        dialog.resize(900, 600);
        MonthCalendar* cal = dialog.calendar();
        ModalDrive drive([&](QWidget* shown) {
            activate(shown);
            QCOMPARE(dialog.windowTitle(), u"Kalendář"_s);
            QCOMPARE(cal->firstMonth(), QDate(2026, 12, 1));
            QCOMPARE(cal->selectedDate(), QDate(2026, 12, 12));
            QVERIFY(cal->monthCount() >= 2);
            QCOMPARE(focused(), static_cast<QWidget*>(cal));
            // Page Down moves a month, the arrows a day and a week.
            key(Qt::Key_PageDown);
            // Page Down keeps the day: 12 December 2026 becomes 12 January 2027.
            QCOMPARE(cal->selectedDate(), QDate(2027, 1, 12));
            key(Qt::Key_Right);
            key(Qt::Key_Down);
            // Right adds a day (13 January) and Down a week, giving 20 January.
            QCOMPARE(cal->selectedDate(), QDate(2027, 1, 20));
            QVERIFY(!cal->weekNumbersShown());
            auto* box = child<QCheckBox>(dialog, u"CheckBox1"_s);
            QCOMPARE(box->text(), u"Číslování týdnů"_s);
            box->setFocus(Qt::TabFocusReason);
            key(Qt::Key_Space);
            QVERIFY(cal->weekNumbersShown());
            // Alt+V triggers the close command through its mnemonic.
            key(Qt::Key_V, Qt::AltModifier); // "Za&vřít"
        });
        dialog.exec();
        VERIFY_MODAL_DRIVEN(drive);
        // The second opening keeps the month and the week numbers.
        ModalDrive again([&](QWidget* shown) {
            activate(shown);
            // The same dialog object is shown again and keeps the date and week numbers set in the
            // first run.
            QCOMPARE(cal->selectedDate(), QDate(2027, 1, 20));
            QVERIFY(cal->weekNumbersShown());
            key(Qt::Key_Escape);
        });
        dialog.exec();
        VERIFY_MODAL_DRIVEN(again);
    }

private:
    // Moves the focus to the search box first, since addByKeyboard requires it there.
    static void addByKeyboardFromSearch(TObce& dialog, const QString& search)
    {
        child<QLineEdit>(dialog, u"Edit1"_s)->setFocus(Qt::TabFocusReason);
        addByKeyboard(dialog, search);
    }
};

// Creates the application and runs the private slots in declaration order, each test with its rows
// from the matching _data function.
QTEST_MAIN(TestRoutes)
#include "tst_routes.moc"
