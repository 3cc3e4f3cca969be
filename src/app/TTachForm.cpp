/*
 * Gathers a vehicle, a direction and a starting reading, and hands them to OdometerRun, which
 * rewrites the odometer readings in the trip table. The constructor fills the vehicle list from
 * the vehicle table and builds one group box per direction, each headed by a radio button and a
 * clickable caption. Choosing a vehicle loads that vehicle's stored reading into the forward
 * field. The recalculate button commits both number fields before it reads them, and a store error
 * from the run is shown while the dialog stays open.
 */
#include "app/TTachForm.h"

#include "app/DateBox.h"
#include "calc/CalculatorEdit.h"
#include "data/DataSet.h"
#include "data/FieldNames.h"
#include "data/OdometerRun.h"
#include "data/StoreError.h"
#include "platform/Prompts.h"
#include "widgets/Named.h"
#include "widgets/TextWidths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace trasovnik {

TTachForm::TTachForm(DataSet& tab, DataSet& cars, Prompts& prompts, Services services,
                     QWidget* parent)
    : QDialog(parent), m_tab(tab), m_cars(cars), m_prompts(prompts),
      m_services(std::move(services)), CarSel(named<QComboBox>(u"CarSel"_s, this)),
      odZacatku(named<QRadioButton>(u"odZacatku"_s, this)),
      Label3(named<QLabel>(u"Label3"_s, u"Od &začátku"_s, this)),
      PS(named<CalculatorEdit>(u"PS"_s, u",0.0"_s, this)),
      UseDate(named<QCheckBox>(u"UseDate"_s, u"&od"_s, this)),
      FromDate(named<DateBox>(u"FromDate"_s, this)),
      odKonce(named<QRadioButton>(u"odKonce"_s, this)),
      Label6(named<QLabel>(u"Label6"_s, u"Od &konce"_s, this)),
      KS(named<CalculatorEdit>(u"KS"_s, u",0.0"_s, this)),
      Button1(named<QPushButton>(u"Button1"_s, u"Přepočítat &tachometr"_s, this)),
      Button3(named<QPushButton>(u"Button3"_s, u"Za&vřít"_s, this))
{
    setObjectName(u"TTachForm"_s);
    setWindowTitle(u"Tachometr"_s);
    setModal(true);

    // The vehicles in the table's order; none chosen at first.
    const int spz = m_cars.fieldIndex(car::SPZ);
    // The spz >= 0 test leaves the list empty when the vehicle table has no SPZ field, instead of
    // reading column -1.
    for (int row = 0; spz >= 0 && row < m_cars.recordCount(); ++row)
        CarSel->addItem(m_cars.textAt(row, spz));
    // Index -1 shows no vehicle, so currentText, and with it the request's vehicle, stays empty
    // until the user activates one.
    CarSel->setCurrentIndex(-1);
    CarSel->setMinimumContentsLength(12);

    // Either mode or none: clicking a caption may clear its button, so the two are kept
    // exclusive by hand.
    for (QRadioButton* button : {odZacatku, odKonce})
        button->setAutoExclusive(false);
    // Forward is the starting mode; if both buttons are unchecked later, Button1Click sets neither
    // direction nor reading, and the Request keeps its own defaults.
    odZacatku->setChecked(true);
    // Only a button being checked clears the other one; unchecking a button never checks the
    // other, which is how "none" can be reached.
    connect(odZacatku, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            odKonce->setChecked(false);
    });
    connect(odKonce, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            odZacatku->setChecked(false);
    });
    for (QLabel* caption : {Label3, Label6}) {
        caption->setCursor(Qt::PointingHandCursor);
        // The filter passes the captions' mouse releases to eventFilter, where each release
        // toggles the caption's button.
        caption->installEventFilter(this);
    }
    // A caption's Alt letter clicks its button, as a click on the caption does.
    Label3->setBuddy(odZacatku);
    Label6->setBuddy(odKonce);
    PS->setAlignment(Qt::AlignRight);
    KS->setAlignment(Qt::AlignRight);
    PS->setValue(0.0);
    KS->setValue(0.0);
    // The date starts blank and is only read when UseDate is ticked.
    FromDate->setText({});

    auto* vehicleRow = new QFormLayout;
    vehicleRow->addRow(u"&Pro vozidlo"_s, CarSel);

    auto* forwardBox = new QGroupBox(this);
    auto* forwardHead = new QHBoxLayout;
    forwardHead->addWidget(odZacatku);
    forwardHead->addWidget(Label3);
    forwardHead->addStretch();
    auto* forwardForm = new QFormLayout;
    forwardForm->addRow(u"Počáteční &stav tachometru: "_s, PS);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(UseDate);
    dateRow->addWidget(FromDate);
    dateRow->addStretch();
    // An empty label puts the date row in the field column, under the reading.
    forwardForm->addRow(QString(), dateRow);
    auto* forwardLayout = new QVBoxLayout(forwardBox);
    forwardLayout->addLayout(forwardHead);
    forwardLayout->addLayout(forwardForm);

    auto* backwardBox = new QGroupBox(this);
    auto* backwardHead = new QHBoxLayout;
    backwardHead->addWidget(odKonce);
    backwardHead->addWidget(Label6);
    backwardHead->addStretch();
    auto* backwardForm = new QFormLayout;
    backwardForm->addRow(u"Konečný st&av tachometru:"_s, KS);
    auto* backwardLayout = new QVBoxLayout(backwardBox);
    backwardLayout->addLayout(backwardHead);
    backwardLayout->addLayout(backwardForm);

    Button1->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button3);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(vehicleRow);
    layout->addWidget(forwardBox);
    layout->addWidget(backwardBox);
    layout->addLayout(buttons);
    // The whole title shows beside the title bar's buttons.
    setMinimumWidth(std::max(titleBarWidth(*this), minimumSizeHint().width()));

    // activated fires only on a user choice, so the constructor's setCurrentIndex(-1) does not
    // call CarSelChange.
    connect(CarSel, &QComboBox::activated, this, &TTachForm::CarSelChange);
    connect(Button1, &QPushButton::clicked, this, &TTachForm::Button1Click);
    connect(Button3, &QPushButton::clicked, this, &TTachForm::Button3Click);
}

bool TTachForm::eventFilter(QObject* watched, QEvent* event)
{
    // Only the release toggles, so one click flips the button once rather than twice.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == Label3)
            Label3Click();
        else if (watched == Label6)
            Label6Click();
    }
    // The event is passed on and not consumed, so the label still handles it as usual.
    return QDialog::eventFilter(watched, event);
}

void TTachForm::CarSelChange()
{
    // Found beside the cursor, so that the vehicle list's current vehicle stays.
    const DataSet::Rows vehicle = m_cars.select(Query().equals(car::SPZ, CarSel->currentText()));
    // An empty result, for example when no vehicle is chosen, leaves the fields as they are.
    if (vehicle.isEmpty())
        return;
    // A vehicle with no stored reading starts from 0.0.
    PS->setValue(vehicle.number(0, m_cars.fieldIndex(car::Tachometr)).value_or(0.0));
    // A newly chosen vehicle runs without a date limit until the box is ticked again.
    UseDate->setChecked(false);
}

void TTachForm::Label3Click()
{
    odZacatku->setChecked(!odZacatku->isChecked());
}

void TTachForm::Label6Click()
{
    odKonce->setChecked(!odKonce->isChecked());
}

void TTachForm::Button1Click()
{
    // Clicking the default button does not take text over the way leaving a field does, so both
    // fields commit here; otherwise value() would return the value from before the typing.
    PS->commit();
    KS->commit();
    OdometerRun::Request request;
    request.vehicle = CarSel->currentText();
    if (odZacatku->isChecked()) {
        request.direction = OdometerRun::Direction::Forward;
        request.reading = PS->value();
        if (UseDate->isChecked()) {
            // If takeDate gives no date, the method returns before the run, and no reading is
            // written.
            const std::optional<QDate> from = FromDate->takeDate(m_prompts);
            if (!from)
                return;
            request.fromDate = *from;
        }
    } else if (odKonce->isChecked()) {
        request.direction = OdometerRun::Direction::Backward;
        request.reading = KS->value();
    }
    // The ask service is passed on for the run's zero-distance question.
    OdometerRun run(m_tab, m_prompts, m_services.ask);
    try {
        run.run(request);
    } catch (const StoreError& error) {
        // None of the run's readings is stored; the dialog stays open.
        m_prompts.message(error.text());
    }
}

void TTachForm::Button3Click()
{
    reject();
}

} // namespace trasovnik
