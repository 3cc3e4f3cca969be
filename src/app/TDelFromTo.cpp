#include "app/TDelFromTo.h"

#include "app/DateBox.h"
#include "data/RangeDelete.h"
#include "platform/Prompts.h"
#include "widgets/Named.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace trasovnik {

TDelFromTo::TDelFromTo(DataSet& tab, Prompts& prompts, QWidget* parent)
    : QDialog(parent), m_tab(tab), m_prompts(prompts),
      DateEdit1(named<DateBox>(u"DateEdit1"_s, this)),
      DateEdit2(named<DateBox>(u"DateEdit2"_s, this)),
      Button1(named<QPushButton>(u"Button1"_s, u"Vymazat"_s, this)),
      Button2(named<QPushButton>(u"Button2"_s, u"Zpět"_s, this))
{
    setObjectName(u"TDelFromTo"_s);
    setWindowTitle(u" Vymazat položky"_s);
    setModal(true);

    auto* dates = new QHBoxLayout;
    dates->addWidget(new QLabel(u"Vymazat položky od "_s, this));
    dates->addWidget(DateEdit1);
    dates->addWidget(new QLabel(u"do"_s, this));
    dates->addWidget(DateEdit2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(dates);
    layout->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, &TDelFromTo::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TDelFromTo::Button1Click()
{
    if (!m_prompts.question(u"Opravdu chcete vymazat tyto položky ?"_s)) {
        reject();
        return;
    }
    // A date the filter does not take reaches the application's handler; nothing is deleted
    // and the dialog stays open.
    deleteTripsBetween(m_tab, DateEdit1->text(), DateEdit2->text());
    accept();
    m_prompts.plainMessage(u"Položky byly odstraněny."_s);
}

} // namespace trasovnik
