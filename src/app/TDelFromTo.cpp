/*
 * Builds the modal range-delete dialog: two date boxes, "Vymazat" and "Zpět". Button1Click takes
 * both dates, checks their order, asks once and deletes the trips of the range from the logbook
 * table; date problems keep the dialog open for correction, a "No" closes it, and a storage error
 * keeps it open after its message.
 */
#include "app/TDelFromTo.h"

#include "app/DateBox.h"
#include "data/RangeDelete.h"
#include "data/StoreError.h"
#include "platform/CzFormat.h"
#include "platform/Prompts.h"
#include "widgets/Named.h"
#include "widgets/TextWidths.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace trasovnik {

TDelFromTo::TDelFromTo(DataSet& tab, Prompts& prompts, QWidget* parent)
    : QDialog(parent), m_tab(tab), m_prompts(prompts),
      DateEdit1(named<DateBox>(u"DateEdit1"_s, this)),
      DateEdit2(named<DateBox>(u"DateEdit2"_s, this)),
      Button1(named<QPushButton>(u"Button1"_s, u"&Vymazat"_s, this)),
      Button2(named<QPushButton>(u"Button2"_s, u"&Zpět"_s, this))
{
    setObjectName(u"TDelFromTo"_s);
    setWindowTitle(u" Vymazat položky"_s);
    setModal(true);

    auto* fromLabel = new QLabel(u"Vymazat položky &od "_s, this);
    fromLabel->setBuddy(DateEdit1);
    auto* toLabel = new QLabel(u"&do"_s, this);
    toLabel->setBuddy(DateEdit2);
    auto* dates = new QHBoxLayout;
    dates->addWidget(fromLabel);
    dates->addWidget(DateEdit1);
    dates->addWidget(toLabel);
    dates->addWidget(DateEdit2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(dates);
    layout->addLayout(buttons);
    // The whole title shows beside the title bar's buttons.
    setMinimumWidth(std::max(titleBarWidth(*this), minimumSizeHint().width()));

    connect(Button1, &QPushButton::clicked, this, &TDelFromTo::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TDelFromTo::Button1Click()
{
    // Both dates are checked before the question, so that "Ano" always means a real range.
    const std::optional<QDate> from = DateEdit1->takeDate(m_prompts);
    // An empty result means the date was not accepted; the dialog stays open.
    if (!from)
        return;
    const std::optional<QDate> to = DateEdit2->takeDate(m_prompts);
    if (!to)
        return;
    // Equal dates are allowed and delete the trips of that one day; only a reversed range is
    // refused, with focus on the second date.
    if (*to < *from) {
        m_prompts.plainMessage(u"Datum „do“ je dřívější než datum „od“."_s);
        DateEdit2->setFocus();
        return;
    }
    // Declining closes the dialog like "Zpět", unlike the date errors above.
    if (!m_prompts.question(u"Opravdu chcete vymazat tyto položky ?"_s)) {
        reject();
        return;
    }
    try {
        deleteTripsBetween(m_tab, *from, *to);
    } catch (const StoreError& error) {
        // Nothing of the range was deleted; the dialog stays open.
        m_prompts.plainMessage(u"Položky se nepodařilo odstranit ("_s +
                               fmt::asDetail(error.text()) + u")."_s);
        return;
    }
    // The dialog closes before the confirmation, so the message shows over the main window.
    accept();
    m_prompts.plainMessage(u"Položky byly odstraněny."_s);
}

} // namespace trasovnik
