// The date dialog and the distance dialog, their plain logic first, then driven offscreen.

#include "platform/Clock.h"
#include "support/FindChild.h"
#include "support/OnModal.h"
#include "tables/DatePick.h"
#include "tables/DistanceInput.h"
#include "tables/TDatum.h"
#include "tables/TVzdalenost.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace trasovnik;
using testsupport::child;

namespace {

const QDate today(2026, 12, 12);

// Gathers the text of every QLabel under parent at any depth, because findChildren searches
// recursively by default. Tests can then check captions without knowing which label carries which
// caption.
QStringList labelTexts(const QWidget& parent)
{
    QStringList texts;
    for (const QLabel* label : parent.findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

// Replaces a box's text by typing, as a user does.
void typeInto(QLineEdit* box, const QString& text)
{
    // Focus comes first so the key events reach the box the way a user's keys would. The box is
    // cleared with selectAll and Delete rather than setText, so each edit goes through the box's
    // input checking.
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    // keyClicks sends one character at a time, so the box can refuse single characters. In the
    // "letters" row, "1a2b3" ends as "123".
    QTest::keyClicks(box, text);
}

// Checks ancestry and not only identity because a QCalendarWidget's keyboard focus can sit on an
// inner child rather than on the calendar itself.
bool hasFocusIn(const QWidget* widget)
{
    const QWidget* focus = QApplication::focusWidget();
    // focusWidget returns null when no widget of the application has focus, so that case is
    // handled before isAncestorOf is called.
    return focus && (focus == widget || widget->isAncestorOf(focus));
}

} // namespace

// Every private slot is a test, run by QTest in declaration order. A slot whose name ends in _data
// supplies rows, and QFETCH reads them in the slot of the same name, which runs once per row.
class TestTableDialogs : public QObject
{
    Q_OBJECT

private slots:
    // --- plain logic of the distance boxes ---

    void wholeNumberTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<double>("value"); // NaN: not a number yet

        // NaN marks rows where readWholeNumber must return no value. NaN never equals itself, so
        // the test checks it with std::isnan rather than comparing it.
        const double none = std::nan("");
        // Empty text and a lone minus are allowed while typing, but they hold no number yet.
        QTest::newRow("empty") << u""_s << true << none;
        QTest::newRow("minus alone") << u"-"_s << true << none;
        QTest::newRow("zero") << u"0"_s << true << 0.0;
        QTest::newRow("digits") << u"123456"_s << true << 123456.0;
        QTest::newRow("negative") << u"-45"_s << true << -45.0;
        // A trailing point or comma with no digit after it still reads as the whole number before
        // it: "12." and "12," both give 12.
        QTest::newRow("point without decimals") << u"12."_s << true << 12.0;
        QTest::newRow("comma without decimals") << u"12,"_s << true << 12.0;
        // Any digit after a separator makes the text refused and unreadable, so "1.5" is neither
        // allowed nor read as 1.
        QTest::newRow("decimal after point") << u"1.5"_s << false << none;
        QTest::newRow("decimal after comma") << u"1,5"_s << false << none;
        QTest::newRow("two separators") << u"1.,"_s << false << none;
        QTest::newRow("letter") << u"12a"_s << false << none;
        QTest::newRow("minus inside") << u"1-2"_s << false << none;
        QTest::newRow("two minus signs") << u"--1"_s << false << none;
        QTest::newRow("plus") << u"+1"_s << false << none;
        QTest::newRow("blank") << u" 1"_s << false << none;
    }

    // isWholeNumberText and readWholeNumber answer different questions about the same row. "-" is
    // allowed but reads nothing, while "12," is allowed and reads 12.
    void wholeNumberTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, allowed);
        QFETCH(double, value);
        QCOMPARE(isWholeNumberText(text), allowed);
        const auto read = readWholeNumber(text);
        QCOMPARE(read.has_value(), !std::isnan(value));
        // The value is compared only when one was read, because comparing the NaN of a refused row
        // would always fail.
        if (read)
            QCOMPARE(*read, value);
    }

    // distanceBetween returns end minus begin without clamping: 620 - 500 gives 120, and 500 - 620
    // gives -120. Either reading without a number gives 0.
    void distanceFromReadings_data()
    {
        QTest::addColumn<QString>("begin");
        QTest::addColumn<QString>("end");
        QTest::addColumn<double>("distance");
        QTest::newRow("forward") << u"500"_s << u"620"_s << 120.0;
        QTest::newRow("end below start") << u"620"_s << u"500"_s << -120.0;
        QTest::newRow("separator") << u"500,"_s << u"620."_s << 120.0;
        QTest::newRow("empty start") << u""_s << u"620"_s << 0.0;
        QTest::newRow("minus end") << u"500"_s << u"-"_s << 0.0;
    }

    void distanceFromReadings()
    {
        QFETCH(QString, begin);
        QFETCH(QString, end);
        QFETCH(double, distance);
        QCOMPARE(distanceBetween(begin, end), distance);
    }

    // wholeNumberText prints no decimals, and -0.0 must print as "0", not "-0".
    void numbersShownWithoutDecimals()
    {
        QCOMPARE(wholeNumberText(0.0), u"0"_s);
        QCOMPARE(wholeNumberText(-0.0), u"0"_s);
        QCOMPARE(wholeNumberText(120.0), u"120"_s);
        QCOMPARE(wholeNumberText(-120.0), u"-120"_s);
        QCOMPARE(wholeNumberText(1234567.0), u"1234567"_s);
    }

    // --- plain logic of the date dialog ---

    void dateAfterClosingTheDialog()
    {
        // dateAfterClosing returns the selected day when the first argument is true and the
        // remembered date otherwise. With a remembered invalid QDate, a close that is not accepted
        // returns an invalid date, so a trip without a date stays without one.
        const QDate selected(2000, 3, 15);
        const QDate remembered(2000, 3, 1);
        QCOMPARE(dateAfterClosing(true, selected, remembered), selected);
        QCOMPARE(dateAfterClosing(false, selected, remembered), remembered);
        QCOMPARE(dateAfterClosing(true, selected, QDate()), selected);
        QVERIFY(!dateAfterClosing(false, selected, QDate()).isValid());
    }

    void weekdayHeadings()
    {
        const QStringList expected{u"Po"_s, u"Út"_s, u"St"_s, u"Čt"_s, u"Pá"_s, u"So"_s, u"Ne"_s};
        // Qt::Monday is 1 and Qt::Sunday is 7, so day - 1 indexes expected from 0.
        for (int day = Qt::Monday; day <= Qt::Sunday; ++day)
            QCOMPARE(weekdayHeading(static_cast<Qt::DayOfWeek>(day)), expected.at(day - 1));
    }

    void selectedDayText()
    {
        // The format is day.month. year followed by the weekday in parentheses, with no zero
        // padding: 1 March 2000 gives "1.3. 2000".
        QCOMPARE(selectedDateText(QDate(2000, 3, 1)), u"1.3. 2000 (středa)"_s);
        QCOMPARE(selectedDateText(QDate(2026, 12, 12)), u"12.12. 2026 (sobota)"_s);
    }

    // --- the distance dialog ---

    void distanceControls()
    {
        // The dialog is built but not shown, so this test checks only the state after
        // construction.
        TVzdalenost dialog;
        QCOMPARE(dialog.windowTitle(), u"Vzdálenost"_s);
        const QStringList labels = labelTexts(dialog);
        for (const QString& text : {u"v počátku:"_s, u"na konci:"_s, u"Ujeto km:"_s})
            QVERIFY2(labels.contains(text), qPrintable(text));
        for (const QString& name : {u"TBegin"_s, u"TEnd"_s, u"Celk"_s})
            QCOMPARE(child<QLineEdit>(dialog, name)->text(), u"0"_s);
        QVERIFY(child<QLineEdit>(dialog, u"Celk"_s)->font().bold());
        // In this dialog Button2 carries "&OK" and Button1 carries "Zpět". TDatum uses the reverse
        // order, with Button1 "Vyber" and Button2 "Zpět", so tests of the two dialogs must not
        // share button names.
        QCOMPARE(child<QPushButton>(dialog, u"Button2"_s)->text(), u"&OK"_s);
        QCOMPARE(child<QPushButton>(dialog, u"Button1"_s)->text(), u"Zpět"_s);
        QCOMPARE(dialog.begin(), 0.0);
        QCOMPARE(dialog.end(), 0.0);
        QCOMPARE(dialog.distance(), 0.0);
    }

    void distanceOpensInStart()
    {
        TVzdalenost dialog;
        dialog.show();
        // The test waits for activation because the application's focus widget is only settled
        // once the window is active.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(dialog, u"TBegin"_s));
    }

    // Each row types into one box and expects the text left after every refused keystroke is
    // dropped. "12,5" keeps "12," because a digit after the separator is refused. "15-" keeps "15"
    // because a minus is accepted only as the first character.
    void distanceBoxesRefuse_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("letters") << u"TBegin"_s << u"1a2b3"_s << u"123"_s;
        QTest::newRow("decimal digit") << u"TEnd"_s << u"12,5"_s << u"12,"_s;
        QTest::newRow("point decimal") << u"Celk"_s << u"7.25"_s << u"7."_s;
        QTest::newRow("minus first") << u"TBegin"_s << u"-15"_s << u"-15"_s;
        QTest::newRow("minus later") << u"TEnd"_s << u"15-"_s << u"15"_s;
        QTest::newRow("second separator") << u"Celk"_s << u"3.,"_s << u"3."_s;
    }

    void distanceBoxesRefuse()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        TVzdalenost dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* edit = child<QLineEdit>(dialog, box);
        typeInto(edit, typed);
        QCOMPARE(edit->text(), kept);
    }

    // Return and keypad Enter both move focus to the next box instead of pressing the default
    // button. From Celk focus goes to the OK button, and the dialog is still visible afterwards,
    // so Enter inside a box never accepts it.
    void enterMovesOn()
    {
        TVzdalenost dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* begin = child<QLineEdit>(dialog, u"TBegin"_s);
        auto* end = child<QLineEdit>(dialog, u"TEnd"_s);
        auto* celk = child<QLineEdit>(dialog, u"Celk"_s);
        auto* ok = child<QPushButton>(dialog, u"Button2"_s);

        QTest::keyClick(begin, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), end);
        QTest::keyClick(end, Qt::Key_Enter);
        QCOMPARE(QApplication::focusWidget(), celk);
        QTest::keyClick(celk, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), ok);
        QVERIFY(dialog.isVisible());
    }

    void leavingEndComputesDistance_data()
    {
        QTest::addColumn<QString>("begin");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("celk");
        QTest::newRow("500 to 620") << u"500"_s << u"620"_s << u"120"_s;
        // A reading lower than the start is no distance; the box keeps what it had.
        QTest::newRow("end lower") << u"620"_s << u"500"_s << u"0"_s;
        // "-" is allowed in TBegin but reads no number, so no distance is written and Celk keeps
        // "0".
        QTest::newRow("start not a number") << u"-"_s << u"500"_s << u"0"_s;
        QTest::newRow("end empty") << u"500"_s << u""_s << u"0"_s;
    }

    // Return from TBegin moves focus to TEnd, as in enterMovesOn. typeInto then sets focus there
    // anyway.
    void leavingEndComputesDistance()
    {
        QFETCH(QString, begin);
        QFETCH(QString, end);
        QFETCH(QString, celk);
        TVzdalenost dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        typeInto(child<QLineEdit>(dialog, u"TBegin"_s), begin);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        typeInto(child<QLineEdit>(dialog, u"TEnd"_s), end);
        // Typing into TEnd alone leaves Celk untouched; the distance is written only when focus
        // leaves TEnd on the next line.
        QCOMPARE(child<QLineEdit>(dialog, u"Celk"_s)->text(), u"0"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(child<QLineEdit>(dialog, u"Celk"_s)->text(), celk);
    }

    // The three boxes never disagree: a distance typed last moves the end reading, so the
    // trip gets the distance the user typed and a reading that matches it.
    void distanceTypedGivesEnd()
    {
        TVzdalenost dialog;
        // setValues takes begin, end and distance, which are consistent here: 15531 - 15439 = 92.
        dialog.setValues(15439.0, 15531.0, 92.0); // as an earlier trip left them
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        typeInto(child<QLineEdit>(dialog, u"Celk"_s), u"95"_s);
        QTest::mouseClick(child<QPushButton>(dialog, u"Button2"_s), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.begin(), 15439.0);
        // The end reading becomes begin plus the typed distance, 15439 + 95 = 15534, and begin is
        // unchanged.
        QCOMPARE(dialog.end(), 15534.0);
        QCOMPARE(dialog.distance(), 95.0);
    }

    // Walking through the boxes without typing changes none of them.
    void passingThroughChangesNothing()
    {
        TVzdalenost dialog;
        // End and distance deliberately disagree with begin here. A recompute when focus merely
        // passes through TEnd or Celk would therefore show up as a changed end or distance.
        dialog.setValues(15000.0, 0.0, 95.0);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        for (int step = 0; step < 4; ++step)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(dialog.begin(), 15000.0);
        QCOMPARE(dialog.end(), 0.0);
        QCOMPARE(dialog.distance(), 95.0);
    }

    void distanceOkAndBack_data()
    {
        // The how column selects the way the dialog is closed: 0 clicks "&OK", 1 clicks "Zpět",
        // and 2 presses Escape.
        QTest::addColumn<int>("how"); // 0 "&OK", 1 "Zpět", 2 Escape
        QTest::addColumn<int>("result");
        QTest::newRow("OK") << 0 << int(QDialog::Accepted);
        QTest::newRow("Zpet") << 1 << int(QDialog::Rejected);
        QTest::newRow("Escape") << 2 << int(QDialog::Rejected);
    }

    // Both ways out keep the three values for the next showing.
    void distanceOkAndBack()
    {
        QFETCH(int, how);
        QFETCH(int, result);
        TVzdalenost dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        typeInto(child<QLineEdit>(dialog, u"TBegin"_s), u"1000"_s);
        typeInto(child<QLineEdit>(dialog, u"TEnd"_s), u"1042"_s);
        // Return leaves TEnd, so Celk gets 1042 - 1000 = 42 before the dialog is closed in any of
        // the three ways.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        if (how == 0)
            QTest::mouseClick(child<QPushButton>(dialog, u"Button2"_s), Qt::LeftButton);
        else if (how == 1)
            QTest::mouseClick(child<QPushButton>(dialog, u"Button1"_s), Qt::LeftButton);
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), result);

        // Showing the dialog again must bring back all three values and put focus on TBegin again,
        // whatever box had focus when the dialog closed.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(child<QLineEdit>(dialog, u"TBegin"_s)->text(), u"1000"_s);
        QCOMPARE(child<QLineEdit>(dialog, u"TEnd"_s)->text(), u"1042"_s);
        QCOMPARE(child<QLineEdit>(dialog, u"Celk"_s)->text(), u"42"_s);
        QCOMPARE(dialog.distance(), 42.0);
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(dialog, u"TBegin"_s));
    }

    void distanceRunModally()
    {
        TVzdalenost dialog;
        dialog.setValues(10.0, 25.0, 15.0);
        // exec blocks in its own event loop, so the click has to come from inside that loop. The
        // callback gets the modal widget, checks that it is this dialog, and presses OK.
        testsupport::ModalDrive drive([&dialog](QWidget* modal) {
            QCOMPARE(modal, static_cast<QWidget*>(&dialog));
            QTest::mouseClick(child<QPushButton>(dialog, u"Button2"_s), Qt::LeftButton);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        VERIFY_MODAL_DRIVEN(drive);
        QCOMPARE(dialog.begin(), 10.0);
        QCOMPARE(dialog.end(), 25.0);
        QCOMPARE(dialog.distance(), 15.0);
    }

    // --- the date dialog ---

    void dateControls()
    {
        // Label2 is styled like a link, in italics, underlined and with a pointing-hand cursor;
        // todayLink covers what a click on it does.
        TDatum dialog;
        QCOMPARE(dialog.windowTitle(), u"Datum"_s);
        QVERIFY(dialog.findChild<QCalendarWidget*>(u"dbCal"_s));
        auto* today = child<QLabel>(dialog, u"Label2"_s);
        QCOMPARE(today->text(), u"Dnes: "_s);
        QVERIFY(today->font().italic());
        QVERIFY(today->font().underline());
        QCOMPARE(today->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(child<QPushButton>(dialog, u"Button1"_s)->text(), u"Vyber"_s);
        QCOMPARE(child<QPushButton>(dialog, u"Button2"_s)->text(), u"Zpět"_s);
    }

    void calendarHeadings()
    {
        TDatum dialog;
        auto* calendar = child<QCalendarWidget>(dialog, u"dbCal"_s);
        QCOMPARE(calendar->firstDayOfWeek(), Qt::Monday);
        // "qt_calendar_calendarview" is the object name Qt gives the calendar's inner item view.
        // Row 0 of that view's model holds the weekday headings when they are shown.
        auto* view = child<QAbstractItemView>(*calendar, u"qt_calendar_calendarview"_s);
        // The delegate's displayText turns the model data into the text that is actually painted,
        // using the calendar's locale. The expected headings are the same strings weekdayHeading
        // returns.
        auto* delegate = qobject_cast<QStyledItemDelegate*>(view->itemDelegate());
        QVERIFY(delegate);
        QStringList headings;
        for (int column = 0; column < 7; ++column)
            headings << delegate->displayText(view->model()->index(0, column).data(),
                                              calendar->locale());
        QCOMPARE(headings,
                 (QStringList{u"Po"_s, u"Út"_s, u"St"_s, u"Čt"_s, u"Pá"_s, u"So"_s, u"Ne"_s}));
    }

    void dateOpening()
    {
        TDatum dialog;
        dialog.setSelectedDate(QDate(2000, 3, 15));
        dialog.setTripDate(QDate(2000, 3, 1));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // Button1 is the default button, which is why Return in the calendar picks the date in
        // enterPicks.
        QVERIFY(child<QPushButton>(dialog, u"Button1"_s)->isDefault());
        // The calendar has focus on opening, so arrow keys move its day straight away.
        QVERIFY(hasFocusIn(child<QCalendarWidget>(dialog, u"dbCal"_s)));
        // The calendar stays on its own day, not the trip's.
        QCOMPARE(dialog.selectedDate(), QDate(2000, 3, 15));
        QCOMPARE(child<QLabel>(dialog, u"Label1"_s)->text(), u"15.3. 2000 (středa)"_s);
    }

    void datePickWritesSelectedDay_data()
    {
        QTest::addColumn<QDate>("trip");
        // The two rows cover a trip without a date and a trip with one; both must end with the
        // calendar's day written to the trip.
        QTest::newRow("trip without date") << QDate();
        QTest::newRow("trip of 1 March") << QDate(2000, 3, 1);
    }

    void datePickWritesSelectedDay()
    {
        QFETCH(QDate, trip);
        TDatum dialog;
        dialog.setSelectedDate(QDate(2000, 3, 15));
        dialog.setTripDate(trip);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // The user moves one day on in the calendar.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(dialog.selectedDate(), QDate(2000, 3, 16));
        QCOMPARE(child<QLabel>(dialog, u"Label1"_s)->text(), u"16.3. 2000 (čtvrtek)"_s);
        QTest::mouseClick(child<QPushButton>(dialog, u"Button1"_s), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.tripDate(), QDate(2000, 3, 16));
    }

    void doubleClickPicks()
    {
        TDatum dialog;
        dialog.setSelectedDate(QDate(2000, 3, 15));
        dialog.setTripDate(QDate(2000, 3, 1));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* view = child<QAbstractItemView>(dialog, u"qt_calendar_calendarview"_s);
        // visualRect of the current index is the cell of the selected day, 15 March here. The
        // double-click is sent to the viewport because that is the widget of an item view that
        // receives mouse events.
        const QPoint cell = view->visualRect(view->currentIndex()).center();
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.tripDate(), QDate(2000, 3, 15));
    }

    void enterPicks()
    {
        TDatum dialog;
        dialog.setSelectedDate(QDate(2000, 3, 15));
        dialog.setTripDate(QDate());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // Return in the calendar presses the default Button1, so a trip without a date gets 15
        // March.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.tripDate(), QDate(2000, 3, 15));
    }

    void dateBackRestores_data()
    {
        QTest::addColumn<QDate>("trip");
        QTest::addColumn<bool>("escape");
        QTest::newRow("no date, Zpet") << QDate() << false;
        QTest::newRow("no date, Escape") << QDate() << true;
        QTest::newRow("1 March, Zpet") << QDate(2000, 3, 1) << false;
        QTest::newRow("1 March, Escape") << QDate(2000, 3, 1) << true;
    }

    void dateBackRestores()
    {
        QFETCH(QDate, trip);
        QFETCH(bool, escape);
        TDatum dialog;
        dialog.setSelectedDate(QDate(2000, 3, 15));
        dialog.setTripDate(trip);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // The calendar is moved to 16 March first, so a close that wrongly accepts would write
        // that day and fail the check below.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        if (escape)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else
            QTest::mouseClick(child<QPushButton>(dialog, u"Button2"_s), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(dialog.tripDate(), trip);
        // Checks validity separately, which makes explicit that a trip without a date stays
        // without one after the dialog is closed this way.
        QCOMPARE(dialog.tripDate().isValid(), trip.isValid());
    }

    void todayLink()
    {
        // The fixed clock lasts as long as fixed does. The test expects the dialog to take today
        // from it, with 14:30 on the fixed day.
        const Clock::Fixed fixed(QDateTime(today, QTime(14, 30)));
        TDatum dialog;
        dialog.setSelectedDate(QDate(2000, 3, 15));
        dialog.setTripDate(QDate(2000, 3, 1));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // A click on Label2 moves the calendar to today, and Label1 follows. Button1 then writes
        // that day to the trip.
        QTest::mouseClick(child<QLabel>(dialog, u"Label2"_s), Qt::LeftButton);
        QCOMPARE(dialog.selectedDate(), today);
        QCOMPARE(child<QLabel>(dialog, u"Label1"_s)->text(), u"12.12. 2026 (sobota)"_s);
        QTest::mouseClick(child<QPushButton>(dialog, u"Button1"_s), Qt::LeftButton);
        QCOMPARE(dialog.tripDate(), today);
    }

    // The calendar keeps its day between showings; the trip's date is taken anew each time.
    void calendarKeepsItsDay()
    {
        TDatum dialog;
        dialog.setSelectedDate(QDate(2000, 3, 15));
        dialog.setTripDate(QDate(2000, 3, 1));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        // The first showing accepts 16 March, so the trip date at that point is 16 March.
        QTest::mouseClick(child<QPushButton>(dialog, u"Button1"_s), Qt::LeftButton);

        // A new trip date before the second showing must not move the calendar, which still shows
        // 16 March. Pressing "Zpět" then leaves the new trip date, 7 July 2001, as it is.
        dialog.setTripDate(QDate(2001, 7, 7));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(dialog.selectedDate(), QDate(2000, 3, 16));
        QTest::mouseClick(child<QPushButton>(dialog, u"Button2"_s), Qt::LeftButton);
        QCOMPARE(dialog.tripDate(), QDate(2001, 7, 7));
    }

    // The trip form's call: an empty date starts the calendar on today.
    void pickRunsModally_data()
    {
        QTest::addColumn<QDate>("trip");
        QTest::addColumn<bool>("choose");
        QTest::addColumn<QDate>("written");
        // With no trip date, "Vyber" returns the fixed today even though setSelectedDate asked for
        // 5 May 2000.
        QTest::newRow("no date, Vyber") << QDate() << true << today;
        QTest::newRow("no date, Zpet") << QDate() << false << QDate();
        // With a trip date, "Vyber" returns the calendar's own day, 5 May 2000, not the trip's 1
        // March.
        QTest::newRow("1 March, Vyber") << QDate(2000, 3, 1) << true << QDate(2000, 5, 5);
        // "Zpět" returns the trip's date unchanged; in the row without a date the result stays an
        // invalid QDate.
        QTest::newRow("1 March, Zpet") << QDate(2000, 3, 1) << false << QDate(2000, 3, 1);
    }

    void pickRunsModally()
    {
        QFETCH(QDate, trip);
        QFETCH(bool, choose);
        QFETCH(QDate, written);
        // Unlike todayLink, this test pins the clock with a QDate only.
        const Clock::Fixed fixed(today);
        TDatum dialog;
        dialog.setSelectedDate(QDate(2000, 5, 5));
        const QString button = choose ? u"Button1"_s : u"Button2"_s;
        testsupport::ModalDrive drive([&dialog, button](QWidget* modal) {
            QCOMPARE(modal, static_cast<QWidget*>(&dialog));
            QTest::mouseClick(child<QPushButton>(dialog, button), Qt::LeftButton);
        });
        // pick runs the dialog modally, while the drive callback clicks the chosen button. It
        // returns the date to write back to the trip.
        const QDate result = dialog.pick(trip);
        VERIFY_MODAL_DRIVEN(drive);
        QCOMPARE(result, written);
        QCOMPARE(result.isValid(), written.isValid());
    }
};

// QTEST_MAIN creates the QApplication that widgets need and runs every slot. The moc include
// supplies the Q_OBJECT code for a class declared in this .cpp file.
QTEST_MAIN(TestTableDialogs)
#include "tst_tabledialogs.moc"
