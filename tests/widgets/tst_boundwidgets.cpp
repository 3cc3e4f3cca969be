// Widgets bound to a field of a DataSet: edit, memo, check box, lookup list, navigator.

#include "data/DataSet.h"
#include "data/FieldNames.h"
#include "data/Query.h"
#include "data/Schemas.h"
#include "data/TripRecord.h"
#include "support/TableRows.h"
#include "widgets/DBCheckBox.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBEdit.h"
#include "widgets/DBGrid.h"
#include "widgets/DBLookupCombo.h"
#include "widgets/DBMemo.h"
#include "widgets/DBNavigator.h"
#include "widgets/DataSetModel.h"
#include "widgets/EditMask.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;
using namespace trasovnik;

namespace {

// Appends one trip, fills its date, route and vehicle from text, always sets the total to 1234.5,
// then posts it. With the default empty car the vehicle text stays empty, which the lookup tests
// rely on for the second trip.
void addTrip(DataSet& tab, const QString& date, const QString& route, const QString& car = {})
{
    // The append has to come first so the field writes land in the new record; the post at the end
    // writes it and leaves the data set in browse state.
    tab.append();
    tab.field(u"Datum").setAsString(date);
    tab.field(u"Misto").setAsString(route);
    tab.field(u"Vozidlo").setAsString(car);
    tab.field(u"CelkemKC").setAsFloat(1234.5);
    tab.post();
}

// A window holding the widget under test and a plain line edit to move the focus to.
class Window : public QWidget
{
public:
    // The plain line edit is added to the layout first and so starts out as its only item.
    Window() : other(new QLineEdit(this)), m_layout(new QVBoxLayout(this))
    {
        m_layout->addWidget(other);
    }
    // Inserts each widget just before the last layout item, so the plain line edit stays at the
    // bottom. It returns the pointer with its own type so the tests can keep calling the widget's
    // methods.
    template <typename W> W* add(W* widget)
    {
        m_layout->insertWidget(m_layout->count() - 1, widget);
        return widget;
    }
    // Target of leave(): moving the focus here is what makes a bound widget write its pending
    // text.
    QLineEdit* other;

private:
    QVBoxLayout* m_layout;
};

} // namespace

// Each test slot starts from fresh data sets built in init() and dropped in cleanup(), so a record
// moved, edited or deleted in one test never reaches the next.
class TestBoundWidgets : public QObject
{
    Q_OBJECT

private:
    // Holds every data file of the run; m_files numbers the files so that each one gets its own
    // name.
    QTemporaryDir m_dir;
    int m_files = 0;
    std::unique_ptr<DataSet> m_tab;
    std::unique_ptr<DataSet> m_cars;

    // The counter is incremented before use, so the first call with "trs" gives f1.trs and a
    // following call with "db" gives f2.db. No test reopens a file written by an earlier one.
    QString nextFile(const QString& suffix)
    {
        return m_dir.filePath(u"f%1.%2"_s.arg(++m_files).arg(suffix));
    }

    // Shows the window and gives the focus to a widget of it, as a click would.
    static bool focusIn(Window& window, QWidget* widget)
    {
        // The window must be active before the focus request, or setFocus may not move the focus
        // at all.
        window.show();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        // MouseFocusReason makes the focus change look like a click to the widget.
        widget->setFocus(Qt::MouseFocusReason);
        // Returns false when the focus did not land, so callers can wrap the call in QVERIFY.
        return widget->hasFocus();
    }

    // Moves the focus on to the window's plain line edit, as a click there would.
    static void leave(Window& window) { window.other->setFocus(Qt::MouseFocusReason); }

private slots:
    // Builds the logbook with two trips and a car list with two cars. Only the first trip has a
    // vehicle, and its key matches the second car. Both cursors are left on their first record.
    void init()
    {
        m_tab = std::make_unique<DataSet>(u"Tab"_s);
        // The logbook's field definitions come from here; the masks, sizes and formats that the
        // DBEdit tests expect are taken from these fields.
        trip::configureLogbook(*m_tab);
        m_tab->setFileName(nextFile(u"trs"_s));
        // The file name has to be set before the empty file is created.
        m_tab->createEmpty();
        {
            // The inner block ends the helper's lifetime right after the two appends, before the
            // cursor is moved.
            const testsupport::BulkPosts bulk(*m_tab);
            addTrip(*m_tab, u"5.2.2000"_s, u"Praha - Brno"_s, u"2B3 4567"_s);
            addTrip(*m_tab, u"6.2.2000"_s, u"Brno - Praha"_s);
        }
        // Puts the cursor on record 1, the "Praha - Brno" trip, which most tests read first.
        m_tab->first();

        m_cars = std::make_unique<DataSet>(u"Cars"_s);
        m_cars->setFieldDefs(schema::cars());
        m_cars->setFileName(nextFile(u"db"_s));
        m_cars->createEmpty();
        {
            const testsupport::BulkPosts bulk(*m_cars);
            // Each pair gives a car's key and its type; the second key is the vehicle of the first
            // trip.
            for (const auto& [spz, typ] : {std::pair{u"1A2 3456"_s, u"Škoda Octavia"_s},
                                           std::pair{u"2B3 4567"_s, u"Ford Focus"_s}}) {
                m_cars->append();
                m_cars->field(u"SPZ").setAsString(spz);
                m_cars->field(u"Typ").setAsString(typ);
                m_cars->post();
            }
        }
        // The lookup tests expect the car list's cursor to start on its first row.
        m_cars->first();
    }
    // The car list is reset before the logbook. Every widget is local to its test, so all of them
    // are gone before this runs.
    void cleanup()
    {
        m_cars.reset();
        m_tab.reset();
    }

    // ---- masks ---------------------------------------------------------------------------

    void maskConversion_data()
    {
        // Each row gives a field mask, the Qt input mask expected from it, and whether literals
        // are kept. For example "000;0;_" has 0 in its second section and is the only row
        // expecting false. "00:00" has no sections and still expects the blank "_" and kept
        // literals.
        QTest::addColumn<QString>("fieldMask");
        QTest::addColumn<QString>("inputMask");
        QTest::addColumn<bool>("keepsLiterals");
        QTest::newRow("date") << u"!99/99/00;1; "_s << u"00.00.99; "_s << true;
        QTest::newRow("time") << u"99:09;1; "_s << u"00:90; "_s << true;
        QTest::newRow("none") << QString() << QString() << true;
        QTest::newRow("literals not kept") << u"000;0;_"_s << u"999;_"_s << false;
        QTest::newRow("default blank") << u"00:00"_s << u"99:99;_"_s << true;
        QTest::newRow("letters, upper case") << u">LL-0000;1;_"_s << u">AA-9999;_"_s << true;
        QTest::newRow("any, case off") << u"<>cCaA;1;*"_s << u"!xXnN;*"_s << true;
        QTest::newRow("escaped literal") << u"\\H99;1;_"_s << u"\\H00;_"_s << true;
        QTest::newRow("sign and digit") << u"#9;1;_"_s << u"#0;_"_s << true;
        QTest::newRow("blank literal") << u"99_99;1;_"_s << u"00 00;_"_s << true;
    }
    void maskConversion()
    {
        QFETCH(QString, fieldMask);
        QFETCH(QString, inputMask);
        QFETCH(bool, keepsLiterals);
        // isEmpty is compared with the emptiness of the expected input mask, so only the "none"
        // row may give an empty mask.
        const EditMask mask(fieldMask);
        QCOMPARE(mask.inputMask(), inputMask);
        QCOMPARE(mask.keepsLiterals(), keepsLiterals);
        QCOMPARE(mask.isEmpty(), inputMask.isEmpty());
    }

    // Each row maps the text shown in a masked edit to the text written to the field. For example
    // "5 . 2.00" loses its blanks and becomes "5.2.00". A date or time made of nothing but blanks
    // and literals gives a null string. With "00/00;0;_" the literals are dropped, so "12.05"
    // gives "1205".
    void maskedTextForTheField_data()
    {
        QTest::addColumn<QString>("fieldMask");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("text");
        QTest::newRow("full date") << u"!99/99/00;1; "_s << u"05.02.00"_s << u"05.02.00"_s;
        QTest::newRow("short day") << u"!99/99/00;1; "_s << u"5 . 2.00"_s << u"5.2.00"_s;
        QTest::newRow("empty date") << u"!99/99/00;1; "_s << u"  .  .  "_s << QString();
        QTest::newRow("time") << u"99:09;1; "_s << u" 8:05"_s << u"8:05"_s;
        QTest::newRow("empty time") << u"99:09;1; "_s << u"  :  "_s << QString();
        QTest::newRow("literals dropped") << u"00/00;0;_"_s << u"12.05"_s << u"1205"_s;
        QTest::newRow("no mask") << QString() << u"abc"_s << u"abc"_s;
    }
    void maskedTextForTheField()
    {
        QFETCH(QString, fieldMask);
        QFETCH(QString, shown);
        QFETCH(QString, text);
        QCOMPARE(EditMask(fieldMask).fieldText(shown), text);
    }

    // ---- DBEdit ----------------------------------------------------------------------------

    void editTakesTheFieldsMaskAndFormats()
    {
        // The route is bound by the name "misto" and still shows the route, so the field lookup
        // does not depend on case.
        Window window;
        auto* date = window.add(new DBEdit);
        auto* total = window.add(new DBEdit);
        auto* route = window.add(new DBEdit);
        date->bind(m_tab.get(), u"Datum"_s);
        total->bind(m_tab.get(), u"CelkemKC"_s);
        route->bind(m_tab.get(), u"misto"_s);
        QCOMPARE(date->inputMask(), u"00.00.99"_s); // Qt leaves out the default blank
        QCOMPARE(date->text(), u"05.02.00"_s);
        QCOMPARE(route->maxLength(), 250);
        QCOMPARE(route->text(), u"Praha - Brno"_s);
        // Shown unfocused, the total has a no-break space as its group separator and two decimals
        // after a comma. The focused edit text drops the grouping, and leaving the edit brings it
        // back.
        QCOMPARE(total->text(), u"1\u00A0234,50"_s);
        QVERIFY(focusIn(window, total));
        QCOMPARE(total->text(), u"1234,50"_s);
        leave(window);
        QCOMPARE(total->text(), u"1\u00A0234,50"_s);
        QCOMPARE(m_tab->state(), DataSet::State::Browse); // nothing typed, nothing written
        m_tab->next();
        QCOMPARE(route->text(), u"Brno - Praha"_s);
        QCOMPARE(date->text(), u"06.02.00"_s);
        // Closing the data set empties the bound edit and makes it read-only.
        m_tab->close();
        QVERIFY(route->text().isEmpty());
        QVERIFY(route->isReadOnly());
    }

    // Typing alone changes nothing in the data set. Leaving the edit puts the record into edit
    // state with the new route, and moving on then posts it.
    void typedRouteIsWrittenOnLeaving()
    {
        Window window;
        auto* route = window.add(new DBEdit);
        route->bind(m_tab.get(), u"Misto"_s);
        QVERIFY(focusIn(window, route));
        route->selectAll();
        QTest::keyClicks(route, u"Ostrava - Opava"_s);
        QCOMPARE(m_tab->state(), DataSet::State::Browse); // written only on leaving
        leave(window);
        QCOMPARE(m_tab->state(), DataSet::State::Edit);
        QVERIFY(m_tab->isModified());
        QCOMPARE(m_tab->field(u"Misto").asString(), u"Ostrava - Opava"_s);
        // Moving to another trip posts it.
        m_tab->next();
        QCOMPARE(m_tab->state(), DataSet::State::Browse);
        // textAt takes a zero-based row, so row 0 is the first trip while recNo counts from 1.
        const int misto = m_tab->fieldIndex(u"Misto");
        QCOMPARE(m_tab->textAt(0, misto), u"Ostrava - Opava"_s);
        QCOMPARE(route->text(), u"Brno - Praha"_s);
    }

    // The first half posts from code with the text typed but not yet written; the second half
    // leaves the record from code.
    void typedTextIsWrittenBeforeAPostFromCode()
    {
        // A command started by a shortcut posts while the focus is still in an edit.
        Window window;
        auto* route = window.add(new DBEdit);
        auto* note = window.add(new DBEdit);
        route->bind(m_tab.get(), u"Misto"_s);
        note->bind(m_tab.get(), u"Poznamka"_s);
        // The record is put into edit state first so the post has something to write; the typed
        // text must be pulled in by the post itself.
        m_tab->edit();
        QVERIFY(focusIn(window, note));
        note->selectAll();
        QTest::keyClicks(note, u"jen zapsano"_s);
        // The text is still only in the widget at this point, so the post has to fetch it before
        // writing.
        QVERIFY(!m_tab->isModified());
        m_tab->post();
        QCOMPARE(m_tab->state(), DataSet::State::Browse);
        QCOMPARE(m_tab->field(u"Poznamka").asString(), u"jen zapsano"_s);
        QCOMPARE(m_tab->textAt(0, m_tab->fieldIndex(u"Poznamka")), u"jen zapsano"_s);

        // Leaving the record from code posts the typed text the same way.
        m_tab->edit();
        note->selectAll();
        QTest::keyClicks(note, u"druha"_s);
        // The move from code posts the record in edit state together with the typed text; row 0
        // then holds it.
        m_tab->next();
        QCOMPARE(m_tab->textAt(0, m_tab->fieldIndex(u"Poznamka")), u"druha"_s);
    }

    // The focus is set before the window is shown, and the edit must still switch to its edit text
    // (no grouping) once the window is active.
    void editFocusedAsTheWindowOpensShowsTheEditText()
    {
        Window window;
        auto* total = window.add(new DBEdit);
        total->bind(m_tab.get(), u"CelkemKC"_s);
        total->setFocus();
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(total->hasFocus());
        QCOMPARE(total->text(), u"1234,50"_s);
    }

    // A click on the grid's second row moves the cursor to record 2. The route typed into the edit
    // has to be written and posted before that move, so row 0 of the model shows it afterwards.
    void typedRouteIsPostedWhenTheGridMoves()
    {
        Window window;
        auto* grid = window.add(new DBGrid);
        DataSetModel model(m_tab.get(), {{u"Datum"_s, u"Datum"_s}, {u"Misto"_s, u"Místo"_s}});
        grid->setDataSetModel(&model);
        auto* route = window.add(new DBEdit);
        route->bind(m_tab.get(), u"Misto"_s);
        // The size keeps both rows visible, so the second row's rectangle can be clicked.
        window.resize(500, 400);
        QVERIFY(focusIn(window, route));
        route->selectAll();
        QTest::keyClicks(route, u"Ostrava"_s);
        // Model row 1, column 1 is the second trip's route cell.
        const QRect second = grid->visualRect(model.index(1, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(m_tab->state(), DataSet::State::Browse);
        QCOMPARE(m_tab->recNo(), 2);
        QCOMPARE(model.index(0, 1).data().toString(), u"Ostrava"_s);
        QCOMPARE(m_tab->textAt(0, m_tab->fieldIndex(u"Misto")), u"Ostrava"_s);
        QCOMPARE(route->text(), u"Brno - Praha"_s);
    }

    // Focus going in and out without a key press must not start editing; flush then has nothing
    // pending and returns true.
    void leavingWithoutTypingWritesNothing()
    {
        Window window;
        auto* route = window.add(new DBEdit);
        route->bind(m_tab.get(), u"Misto"_s);
        QVERIFY(focusIn(window, route));
        leave(window);
        QCOMPARE(m_tab->state(), DataSet::State::Browse);
        QVERIFY(route->flush());
    }

    // The bad date is tried both from browse state and from a record already in edit state; the
    // state must come out unchanged in each case.
    void badDateIsReported_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::newRow("browsing") << false;
        QTest::newRow("editing") << true;
    }
    void badDateIsReported()
    {
        QFETCH(bool, editing);
        Window window;
        auto* date = window.add(new DBEdit);
        date->bind(m_tab.get(), u"Datum"_s);
        if (editing)
            m_tab->edit();
        const DataSet::State before = m_tab->state();
        QSignalSpy errors(date, &DBEdit::storeError);
        QVERIFY(focusIn(window, date));
        // home(false) moves the cursor to the start without selecting, so "993100" fills the mask
        // positions and shows "99.31.00".
        date->home(false);
        QTest::keyClicks(date, u"993100"_s);
        QCOMPARE(date->text(), u"99.31.00"_s);
        leave(window);
        // Leaving emits one storeError whose message has the expected text, and the field keeps
        // 5.2.2000.
        QCOMPARE(errors.count(), 1);
        QVERIFY(errors.first().at(0).toString().contains(u"není platné datum"));
        QCOMPARE(m_tab->state(), before);
        QVERIFY(!m_tab->isModified());
        QCOMPARE(m_tab->field(u"Datum").asDate(), QDate(2000, 2, 5));
        // The text stays to be corrected.
        QCOMPARE(date->text(), u"99.31.00"_s);
        // The widget still counts its text as modified, so flush tries again, fails and emits a
        // second error.
        QVERIFY(date->isModified());
        QVERIFY(!date->flush());
        QCOMPARE(errors.count(), 2);
    }

    // Delete on the whole selection leaves only blanks and literals; fieldText maps that to a null
    // string, and flush writes a null date.
    void emptiedDateClearsTheField()
    {
        Window window;
        auto* date = window.add(new DBEdit);
        date->bind(m_tab.get(), u"Datum"_s);
        QVERIFY(focusIn(window, date));
        date->selectAll();
        QTest::keyClick(date, Qt::Key_Delete);
        QCOMPARE(date->displayText(), u"  .  .  "_s);
        QVERIFY(date->flush());
        QVERIFY(m_tab->field(u"Datum").isNull());
    }

    // The input mask "00:90" comes from the field; "0805" typed from the start becomes 8:05 in the
    // field and "08:05" in the edit.
    void typedTimeIsWritten()
    {
        Window window;
        auto* departure = window.add(new DBEdit);
        departure->bind(m_tab.get(), u"Odjezd"_s);
        QCOMPARE(departure->inputMask(), u"00:90"_s);
        QVERIFY(focusIn(window, departure));
        departure->home(false);
        QTest::keyClicks(departure, u"0805"_s);
        QVERIFY(departure->flush());
        QCOMPARE(m_tab->field(u"Odjezd").asTime(), QTime(8, 5));
        QCOMPARE(departure->text(), u"08:05"_s);
    }

    // While controls are disabled, the edit keeps the old route even though the field changed and
    // the cursor moved. enableControls refreshes it to the current record.
    void quietWhileControlsAreDisabled()
    {
        DBEdit route;
        route.bind(m_tab.get(), u"Misto"_s);
        m_tab->disableControls();
        m_tab->edit();
        m_tab->field(u"Misto").setAsString(u"Jinam"_s);
        m_tab->next();
        QCOMPARE(route.text(), u"Praha - Brno"_s);
        m_tab->enableControls();
        QCOMPARE(route.text(), u"Brno - Praha"_s);
    }

    // Text appended at the end must survive the record being put into edit state from elsewhere. A
    // later cancel drops the unflushed "!" and shows the stored route again.
    void halfTypedTextSurvivesTheStartOfEditing()
    {
        Window window;
        auto* route = window.add(new DBEdit);
        route->bind(m_tab.get(), u"Misto"_s);
        QVERIFY(focusIn(window, route));
        route->end(false);
        QTest::keyClicks(route, u" - Zlin"_s);
        // Another control (or a command) puts the record into edit state meanwhile.
        m_tab->edit();
        QCOMPARE(route->text(), u"Praha - Brno - Zlin"_s);
        QVERIFY(route->flush());
        QCOMPARE(m_tab->field(u"Misto").asString(), u"Praha - Brno - Zlin"_s);
        // A move throws away what was not written.
        QTest::keyClicks(route, u"!"_s);
        m_tab->cancel();
        QCOMPARE(route->text(), u"Praha - Brno"_s);
        QVERIFY(!route->isModified());
    }

    // The filters are stored as ints so that rows can combine them with |. For example comma |
    // noMinus with "-1.5" shows "1,5": the minus is dropped and the point becomes a comma. The
    // digits filter removes letters and signs, so "a1-b2,3" shows "123".
    void characterFilters_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("filters");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        const int comma = DBEdit::DecimalComma;
        const int noMinus = DBEdit::NoMinus;
        const int digits = DBEdit::DigitsOnly;
        QTest::newRow("point becomes comma") << u"Jizdne"_s << comma << u"12.5"_s << u"12,5"_s;
        QTest::newRow("comma stays") << u"Jizdne"_s << comma << u"12,5"_s << u"12,5"_s;
        QTest::newRow("minus refused") << u"Jizdne"_s << (comma | noMinus) << u"-1.5"_s << u"1,5"_s;
        QTest::newRow("minus only") << u"Stravne"_s << noMinus << u"-1.5"_s << u"1.5"_s;
        QTest::newRow("no filter") << u"Stravne"_s << 0 << u"-1.5"_s << u"-1.5"_s;
        QTest::newRow("digits only") << u"Misto"_s << digits << u"a1-b2,3"_s << u"123"_s;
        QTest::newRow("date digits") << u"Datum"_s << digits << u"05x02y00"_s << u"05.02.00"_s;
        QTest::newRow("date comma") << u"Datum"_s << digits << u"5,2,00"_s << u"5 .2 .00"_s;
    }
    void characterFilters()
    {
        QFETCH(QString, field);
        QFETCH(int, filters);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        // The append gives the edit a writable record; the edit is never shown, yet key clicks
        // still reach it.
        m_tab->append();
        DBEdit edit;
        edit.bind(m_tab.get(), field);
        edit.setCharFilters(DBEdit::CharFilters(filters));
        edit.home(false);
        QTest::keyClicks(&edit, typed);
        QCOMPARE(edit.displayText(), shown);
    }

    // Reopened read-only, the table makes the edit read-only. A typed "x" changes nothing, flush
    // succeeds with nothing to write, and the data set stays in browse state.
    void readOnlyTableCannotBeTyped()
    {
        const QString path = m_tab->fileName();
        m_tab->close();
        m_tab->setReadOnly(true);
        m_tab->open();
        DBEdit route;
        route.bind(m_tab.get(), u"Misto"_s);
        QVERIFY(route.isReadOnly());
        QTest::keyClicks(&route, u"x"_s);
        QCOMPARE(route.text(), u"Praha - Brno"_s);
        QVERIFY(route.flush());
        QCOMPARE(m_tab->state(), DataSet::State::Browse);
    }

    // ---- DBMemo ----------------------------------------------------------------------------

    // ---- editable drop-down ------------------------------------------------------------

    void comboWritesTypedOrPickedText()
    {
        // The combo shows the field's text even when it is not among the items, and it counts as
        // typed only once changed. Replacing the items keeps typed text, and Enter adds no item.
        // Picking an item also counts as typed and is written by flush.
        Window window;
        auto* route = window.add(new DBComboBox);
        route->addItems({u"Kolín - Praha"_s, u"Praha - Zlín"_s});
        route->bind(m_tab.get(), u"Misto"_s);
        QCOMPARE(route->currentText(), u"Praha - Brno"_s);
        QVERIFY(!route->isTyped());
        QVERIFY(focusIn(window, route));
        route->lineEdit()->end(false);
        QTest::keyClicks(route, u" - Zlin"_s);
        // Editing started by another control keeps the typed text.
        m_tab->edit();
        QCOMPARE(route->currentText(), u"Praha - Brno - Zlin"_s);
        // A new list of items leaves the typed text alone.
        route->setItems({u"Kolín - Praha"_s, u"Praha - Zlín"_s, u"Zlín"_s});
        QCOMPARE(route->currentText(), u"Praha - Brno - Zlin"_s);
        QVERIFY(route->isTyped());
        // Enter keeps the list as it is.
        QTest::keyClick(route, Qt::Key_Return);
        QCOMPARE(route->count(), 3);
        leave(window);
        QCOMPARE(m_tab->field(u"Misto").asString(), u"Praha - Brno - Zlin"_s);
        // An item picked from the list is the value too.
        route->setCurrentIndex(1);
        QVERIFY(route->isTyped());
        QVERIFY(route->flush());
        QCOMPARE(m_tab->field(u"Misto").asString(), u"Praha - Zlín"_s);
        // Another record shows its own value and drops nothing typed into the file.
        m_tab->post();
        // Typed after the post; the move to the next record discards it, and returning with
        // first() shows the stored pick.
        QTest::keyClicks(route, u"x"_s);
        m_tab->next();
        QCOMPARE(route->currentText(), u"Brno - Praha"_s);
        m_tab->first();
        QCOMPARE(m_tab->field(u"Misto").asString(), u"Praha - Zlín"_s);
        // The field's size limits what can be typed.
        QCOMPARE(route->lineEdit()->maxLength(), 250);
    }

    // Typing 130 characters leaves 120 in the memo, the field's size. The record enters edit state
    // only on leaving, and cancel empties the memo again.
    void memoWritesOnLeavingAndKeepsToTheSize()
    {
        Window window;
        auto* note = window.add(new DBMemo);
        note->bind(m_tab.get(), u"Poznamka"_s);
        QVERIFY(note->toPlainText().isEmpty());
        QVERIFY(focusIn(window, note));
        QTest::keyClicks(note, QString(130, u'x'));
        QCOMPARE(note->toPlainText().size(), 120);
        QCOMPARE(m_tab->state(), DataSet::State::Browse);
        leave(window);
        QCOMPARE(m_tab->state(), DataSet::State::Edit);
        QCOMPARE(m_tab->field(u"Poznamka").asString(), QString(120, u'x'));
        m_tab->cancel();
        QVERIFY(note->toPlainText().isEmpty());
    }

    // ---- DBCheckBox ------------------------------------------------------------------------

    void checkBoxWritesItsField()
    {
        // A click writes the field at once, with no focus change needed, and puts the record into
        // edit state. After post, next and prior, both boxes show the stored values.
        Window window;
        auto* privateTrip = window.add(new DBCheckBox(u"Soukromě"_s));
        auto* trailer = window.add(new DBCheckBox(u"Přívěs"_s));
        privateTrip->bind(m_tab.get(), u"Soukrome"_s);
        trailer->bind(m_tab.get(), u"Prives"_s);
        // The window is shown without waiting to become active; clicks do not depend on the focus.
        window.show();
        QVERIFY(!privateTrip->isChecked());
        privateTrip->click();
        QVERIFY(privateTrip->isChecked());
        QCOMPARE(m_tab->state(), DataSet::State::Edit);
        QVERIFY(m_tab->field(u"Soukrome").asBoolean());
        // The field's own reaction runs as the box is clicked.
        trailer->click();
        QCOMPARE(m_tab->field(u"PrivesCZ").asString(), u"Ano"_s);
        m_tab->post();
        m_tab->next();
        QVERIFY(!privateTrip->isChecked());
        m_tab->prior();
        QVERIFY(privateTrip->isChecked());
        QVERIFY(trailer->isChecked());
    }

    // With the table closed, a click must leave the box unchecked.
    void checkBoxOfAClosedTableDoesNotToggle()
    {
        DBCheckBox box;
        box.bind(m_tab.get(), u"Soukrome"_s);
        m_tab->close();
        box.click();
        QVERIFY(!box.isChecked());
    }

    // ---- DBLookupCombo ---------------------------------------------------------------------

    void lookupListsTheOtherTableAndWritesTheKey()
    {
        // The list comes from the car table with SPZ as the key and Typ as the text. The first
        // trip's vehicle matches the second car, so Ford Focus is selected. Key_Up selects the
        // first car, puts the trip into edit state and writes that car's key.
        Window window;
        auto* car = window.add(new DBLookupCombo);
        car->setListSource(m_cars.get(), u"SPZ"_s, u"Typ"_s);
        car->bind(m_tab.get(), u"Vozidlo"_s);
        window.show();
        QCOMPARE(car->count(), 2);
        QCOMPARE(car->itemText(0), u"Škoda Octavia"_s);
        QCOMPARE(car->currentText(), u"Ford Focus"_s);
        QCOMPARE(car->currentKey(), u"2B3 4567"_s);

        car->setFocus();
        QTest::keyClick(car, Qt::Key_Up);
        QCOMPARE(car->currentText(), u"Škoda Octavia"_s);
        QCOMPARE(m_tab->state(), DataSet::State::Edit);
        QCOMPARE(m_tab->field(u"Vozidlo").asString(), u"1A2 3456"_s);

        // The second trip has no vehicle.
        m_tab->next();
        // The second trip has no vehicle, so nothing is selected.
        QCOMPARE(car->currentIndex(), -1);
        // The empty item is put first, at index 0, which makes three items and shows it for this
        // trip.
        car->setEmptyText(u"(prázdné)"_s);
        QCOMPARE(car->count(), 3);
        QCOMPARE(car->currentText(), u"(prázdné)"_s);

        // A new vehicle appears in the list; the list's moves leave it alone.
        m_cars->append();
        m_cars->field(u"SPZ").setAsString(u"3C4 5678"_s);
        m_cars->field(u"Typ").setAsString(u"Tatra 603"_s);
        m_cars->post();
        QCOMPARE(car->count(), 4);
        QCOMPARE(car->itemText(3), u"Tatra 603"_s);
        m_cars->first();
        QCOMPARE(car->currentText(), u"(prázdné)"_s);
    }

    // A key with no matching car selects nothing, shows the raw key as placeholder text and gives
    // an empty currentKey.
    void lookupShowsAnUnknownKeyAsPlaceholder()
    {
        // The record must be in edit state before the field can be set.
        m_tab->edit();
        m_tab->field(u"Vozidlo").setAsString(u"9Z9 9999"_s);
        DBLookupCombo car;
        car.setListSource(m_cars.get(), u"SPZ"_s, u"Typ"_s);
        car.bind(m_tab.get(), u"Vozidlo"_s);
        QCOMPARE(car.currentIndex(), -1);
        QCOMPARE(car.placeholderText(), u"9Z9 9999"_s);
        QVERIFY(car.currentKey().isEmpty());
    }

    // With the empty item first, Ford Focus sits at index 2. Home selects index 0 and writes a
    // null vehicle.
    void lookupEmptyItemClearsTheField()
    {
        DBLookupCombo car;
        car.setListSource(m_cars.get(), u"SPZ"_s, u"Typ"_s);
        car.setEmptyText(u"(prázdné)"_s);
        car.bind(m_tab.get(), u"Vozidlo"_s);
        QCOMPARE(car.currentIndex(), 2);
        QTest::keyClick(&car, Qt::Key_Home);
        QCOMPARE(car.currentIndex(), 0);
        QVERIFY(m_tab->field(u"Vozidlo").isNull());
    }

    // A number shown in the items changes away from the list's cursor: the items follow,
    // and the selected vehicle stays selected.
    void lookupFollowsChangesOfFoundRecords()
    {
        // Items show SPZ and Spotreba. With Spotreba empty, the item shows only the plate, as the
        // first check expects.
        DBLookupCombo vehicles;
        vehicles.setListSource(m_cars.get(), car::SPZ, {car::SPZ, car::Spotreba});
        vehicles.bind(m_tab.get(), trip::Vozidlo);
        QCOMPARE(vehicles.itemText(1), u"2B3 4567"_s);
        QCOMPARE(vehicles.currentIndex(), 1);

        const int spotreba = m_cars->fieldIndex(car::Spotreba);
        // The query finds the second car without moving the car table's cursor; row 0 of the
        // result is that car.
        const DataSet::Rows found = m_cars->select(Query().equals(car::SPZ, u"2B3 4567"_s));
        QCOMPARE(found.size(), 1);
        m_cars->setNumberOf(found, 0, spotreba, 7.5);
        const QString shown = m_cars->displayTextAt(1, spotreba);
        // Only the leading digit is checked, since the shown number depends on the field's format.
        QVERIFY(shown.startsWith(u"7"_s));
        // Once a consumption is set, the item text joins the plate and the shown number with " –
        // ", and the item count and selected key stay the same.
        QCOMPARE(vehicles.itemText(1), u"2B3 4567 \u2013 "_s + shown);
        QCOMPARE(vehicles.count(), 2);
        QCOMPARE(vehicles.currentKey(), u"2B3 4567"_s);
    }

    // ---- DBNavigator -----------------------------------------------------------------------

    void navigatorFollowsBofAndEof()
    {
        // The lambda gives one character each for First, Prior, Next and Last, 1 when enabled.
        // With no data set it reads "0000"; on record 1 of 2 it reads "0011".
        DBNavigator navigator;
        navigator.setVisibleButtons(DBNavigator::First | DBNavigator::Prior | DBNavigator::Next |
                                    DBNavigator::Last | DBNavigator::Delete);
        const auto enabled = [&navigator] {
            QString flags;
            for (const auto which :
                 {DBNavigator::First, DBNavigator::Prior, DBNavigator::Next, DBNavigator::Last})
                flags += navigator.button(which)->isEnabled() ? u'1' : u'0';
            return flags;
        };
        QCOMPARE(enabled(), u"0000"_s);
        navigator.setDataSet(m_tab.get());
        QCOMPARE(enabled(), u"0011"_s);
        navigator.button(DBNavigator::Next)->click();
        QCOMPARE(m_tab->recNo(), 2);
        QCOMPARE(enabled(), u"1111"_s);
        navigator.button(DBNavigator::Next)->click(); // past the end: eof, no move
        QCOMPARE(m_tab->recNo(), 2);
        // At eof First and Prior stay enabled while Next and Last turn off.
        QCOMPARE(enabled(), u"1100"_s);
        m_tab->first();
        QCOMPARE(enabled(), u"0011"_s);
        navigator.button(DBNavigator::Last)->click();
        QCOMPARE(m_tab->recNo(), 2);
        QCOMPARE(enabled(), u"1100"_s);
        // Closing turns every button off; Insert is hidden because it is not among the visible
        // buttons.
        m_tab->close();
        QCOMPARE(enabled(), u"0000"_s);
        QVERIFY(!navigator.button(DBNavigator::Delete)->isEnabled());
        QVERIFY(navigator.button(DBNavigator::Insert)->isHidden());
    }

    // The callback counts the questions and returns the test's answer. A refusal keeps both
    // records, consent deletes one, and the Insert command puts the data set into insert state.
    void navigatorDeletesOnlyWhenConfirmed()
    {
        DBNavigator navigator;
        navigator.setDataSet(m_tab.get());
        bool answer = false;
        int asked = 0;
        navigator.setConfirmDelete([&] {
            ++asked;
            return answer;
        });
        navigator.trigger(DBNavigator::Delete);
        QCOMPARE(asked, 1);
        QCOMPARE(m_tab->recordCount(), 2);
        answer = true;
        navigator.trigger(DBNavigator::Delete);
        QCOMPARE(m_tab->recordCount(), 1);
        navigator.trigger(DBNavigator::Insert);
        QCOMPARE(m_tab->state(), DataSet::State::Insert);
    }

    // Two removes empty the table; a Delete from the navigator then emits one storeError whose
    // message has the expected word.
    void navigatorReportsStoreErrors()
    {
        DBNavigator navigator;
        navigator.setDataSet(m_tab.get());
        m_tab->first();
        m_tab->remove();
        m_tab->remove();
        QSignalSpy errors(&navigator, &DBNavigator::storeError);
        navigator.trigger(DBNavigator::Delete);
        QCOMPARE(errors.count(), 1);
        QVERIFY(errors.first().at(0).toString().contains(u"prázdná"));
    }
};

// Generates main(), which creates the application object and runs each private slot as a test,
// with init() before and cleanup() after every one.
QTEST_MAIN(TestBoundWidgets)
#include "tst_boundwidgets.moc"
