/*
 * Shows a look-up calendar: a MonthCalendar between two arrow buttons that scroll it back or
 * forward one month, a week-number check box and a close button. Only the first showEvent moves
 * the calendar to today. Later showings find the month, selection and week-number setting as the
 * user left them, because the dialog object keeps them. Nothing is read or written.
 */
#include "tables/TKalendar.h"

#include "platform/Clock.h"
#include "tables/MonthCalendar.h"
#include "widgets/Named.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace trasovnik {

TKalendar::TKalendar(QWidget* parent)
    : QDialog(parent), Cal(named<MonthCalendar>(u"Cal"_s, this)),
      CheckBox1(named<QCheckBox>(u"CheckBox1"_s, u"Číslování týdnů"_s, this)),
      m_previous(named<QToolButton>(u"previous"_s, this)),
      m_next(named<QToolButton>(u"next"_s, this)),
      Button1(named<QPushButton>(u"Button1"_s, u"Za&vřít"_s, this))
{
    setObjectName(u"TKalendar"_s);
    setWindowTitle(u"Kalendář"_s);
    setModal(true);

    m_previous->setArrowType(Qt::LeftArrow);
    m_previous->setToolTip(u"Předchozí měsíc (Page Up)"_s);
    m_next->setArrowType(Qt::RightArrow);
    m_next->setToolTip(u"Další měsíc (Page Down)"_s);
    // The calendar's own keys move through the months; the arrows are for the mouse.
    m_previous->setFocusPolicy(Qt::NoFocus);
    m_next->setFocusPolicy(Qt::NoFocus);

    auto* arrows = new QHBoxLayout;
    arrows->addWidget(m_previous);
    arrows->addStretch();
    arrows->addWidget(m_next);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(CheckBox1);
    bottom->addStretch();
    bottom->addWidget(Button1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(arrows);
    layout->addWidget(Cal, 1);
    layout->addLayout(bottom);
    // The window starts at the calendar's size hint, plus 24 by 90 pixels for the margins, the
    // arrow row and the bottom row.
    resize(Cal->sizeHint() + QSize(24, 90));

    setTabOrder(Cal, CheckBox1);
    setTabOrder(CheckBox1, Button1);
    Button1->setAutoDefault(false);
    // The close button is the default but not auto-default, so Enter closes the dialog wherever
    // the focus is.
    Button1->setDefault(true);

    connect(CheckBox1, &QCheckBox::toggled, this, &TKalendar::CheckBox1Click);
    // Closing is a plain accept, and nothing is returned to the caller.
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    // -1 and 1 scroll the calendar by one month in each direction.
    connect(m_previous, &QToolButton::clicked, this, [this] { Cal->scrollMonths(-1); });
    connect(m_next, &QToolButton::clicked, this, [this] { Cal->scrollMonths(1); });
}

void TKalendar::CheckBox1Click(bool checked)
{
    // toggled passes the new check state, which switches the week-number column.
    Cal->setWeekNumbersShown(checked);
}

void TKalendar::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_shownOnce) {
        // The first showing opens on today's month; later ones keep where the user was.
        m_shownOnce = true;
        const QDate today = Clock::today();
        Cal->setFirstMonth(today);
        Cal->setSelectedDate(today);
    }
    // Runs on every showing, so Page Up and Page Down work at once.
    Cal->setFocus();
}

} // namespace trasovnik
