/*
 * Runs the trip's date dialog: a Monday-first calendar, a label that shows the selected day, and
 * an underlined "Dnes:" label that jumps the calendar to today when clicked. pick() remembers the
 * trip's date, runs exec() and returns m_result. Both ways of closing set m_result from
 * dateAfterClosing, using the calendar's day and the remembered date. "Vyber" and calendar
 * activation pass true; "Zpět", Escape and the close box pass false. The calendar's selection is
 * never reset between runs.
 */
#include "tables/TDatum.h"

#include "platform/Clock.h"
#include "tables/DatePick.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

// Paints the weekday headings of a calendar with fixed two-letter names and leaves every other
// cell to the calendar's own delegate, which Qt offers no other way to change.
class HeadingDelegate : public QStyledItemDelegate
{
public:
    // inner is the calendar view's own delegate. The wrapper is parented to the calendar.
    HeadingDelegate(QAbstractItemDelegate* inner, QCalendarWidget* calendar)
        : QStyledItemDelegate(calendar), m_inner(inner), m_calendar(calendar)
    {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        // Heading cells go through the base paint, which takes their text from displayText below.
        // Day cells keep the inner delegate's look.
        if (isHeading(index))
            QStyledItemDelegate::paint(painter, option, index);
        else
            m_inner->paint(painter, option, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The inner delegate's size is kept so that the grid's cell geometry does not change.
        return m_inner->sizeHint(option, index);
    }

    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        const QString text = value.toString();
        // A heading matches when it equals the calendar locale's short name for one of Monday to
        // Sunday. It is then replaced by weekdayHeading's text for that day.
        for (int day = Qt::Monday; day <= Qt::Sunday; ++day) {
            const auto dayOfWeek = static_cast<Qt::DayOfWeek>(day);
            if (text == m_calendar->locale().dayName(dayOfWeek, QLocale::ShortFormat))
                return weekdayHeading(dayOfWeek);
        }
        // Any text that is not a short day name is formatted as usual.
        return QStyledItemDelegate::displayText(value, locale);
    }

private:
    bool isHeading(const QModelIndex& index) const
    {
        // Row 0 holds the headings only while a horizontal header is shown. With
        // NoHorizontalHeader it holds days.
        return index.row() == 0 &&
               m_calendar->horizontalHeaderFormat() != QCalendarWidget::NoHorizontalHeader;
    }

    QAbstractItemDelegate* m_inner;
    QCalendarWidget* m_calendar;
};

} // namespace

TDatum::TDatum(QWidget* parent)
    : QDialog(parent), dbCal(new QCalendarWidget(this)), Label1(new QLabel(this)),
      Label2(new QLabel(u"Dnes: "_s, this)), Button1(new QPushButton(u"Vyber"_s, this)),
      Button2(new QPushButton(u"Zpět"_s, this))
{
    setObjectName(u"TDatum"_s);
    setWindowTitle(u"Datum"_s);
    setModal(true);

    dbCal->setObjectName(u"dbCal"_s);
    dbCal->setFirstDayOfWeek(Qt::Monday);
    dbCal->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Short names must stay: displayText matches headings against QLocale::ShortFormat names.
    dbCal->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    // If no child has this object name, the delegate is not installed and the calendar keeps its
    // default headings.
    if (auto* view = dbCal->findChild<QAbstractItemView*>(u"qt_calendar_calendarview"_s))
        view->setItemDelegate(new HeadingDelegate(view->itemDelegate(), dbCal));

    Label1->setObjectName(u"Label1"_s);
    Label1->setAlignment(Qt::AlignCenter);

    Label2->setObjectName(u"Label2"_s);
    Label2->setCursor(Qt::PointingHandCursor);
    QFont linkFont = Label2->font();
    linkFont.setItalic(true);
    linkFont.setUnderline(true);
    Label2->setFont(linkFont);
    // A QLabel has no click signal, so eventFilter turns a left-button release on it into
    // Label2Click.
    Label2->installEventFilter(this);

    Button1->setObjectName(u"Button1"_s);
    Button2->setObjectName(u"Button2"_s);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Label2);
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dbCal);
    layout->addWidget(Label1);
    layout->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, &TDatum::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TDatum::Button2Click);
    // activated comes from a double-click or Enter on a date, and it chooses the date just as
    // "Vyber" does.
    connect(dbCal, &QCalendarWidget::activated, this, &TDatum::dbCalDblClick);
    connect(dbCal, &QCalendarWidget::selectionChanged, this, &TDatum::showSelectedDate);
    // Fills Label1 at once, because no selection change has fired yet.
    showSelectedDate();
}

QDate TDatum::pick(QDate current)
{
    // Only an empty trip date moves the calendar. A valid one leaves the calendar on the day it
    // showed last.
    if (!current.isValid())
        setSelectedDate(Clock::today());
    // Must come before exec(), because both closing paths read m_remembered.
    setTripDate(current);
    exec();
    return tripDate();
}

void TDatum::setTripDate(QDate date)
{
    m_remembered = date;
    // m_result is set too, so tripDate() returns the passed date even before a closing path has
    // run.
    m_result = date;
}

void TDatum::setSelectedDate(QDate date)
{
    dbCal->setSelectedDate(date);
    // Label1 is refreshed directly here instead of waiting for the selection signal.
    showSelectedDate();
}

QDate TDatum::selectedDate() const
{
    return dbCal->selectedDate();
}

void TDatum::reject()
{
    // Escape and the window's close box end up here, so they give the same result as "Zpět".
    Button2Click();
}

void TDatum::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

bool TDatum::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left-button release on Label2 is consumed. Every other event passes on.
    if (watched == Label2 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Label2Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TDatum::FormShow()
{
    // Runs on every showing: "Vyber" becomes the default button and the keyboard goes to the
    // calendar.
    Button1->setDefault(true);
    dbCal->setFocus();
}

void TDatum::Button1Click()
{
    m_result = dateAfterClosing(true, dbCal->selectedDate(), m_remembered);
    accept();
}

void TDatum::dbCalDblClick()
{
    Button1Click();
}

void TDatum::Button2Click()
{
    m_result = dateAfterClosing(false, dbCal->selectedDate(), m_remembered);
    // Calls the base reject rather than this class's override, which would call Button2Click
    // again.
    QDialog::reject();
}

void TDatum::Label2Click()
{
    // Goes through setSelectedDate so that Label1 follows. The dialog stays open.
    setSelectedDate(Clock::today());
}

void TDatum::showSelectedDate()
{
    Label1->setText(selectedDateText(dbCal->selectedDate()));
}

} // namespace trasovnik
