/*
 * Builds the rate-per-km calculator dialog on top of the compensation rules object, which holds
 * the dialog's inputs and its arithmetic. Each time the dialog is opened, not re-shown by the
 * window system, it fills the vehicle label and the three inputs from the rules' CalculatorInputs.
 * Leaving any input writes all three back and refills the result field from inputs.rate(). OK
 * commits pending text, hands the result to takeOverCalculatorRate and closes only if the rules
 * accept it. The "..." buttons open reference editors through the rules and do not recompute
 * anything.
 */
#include "calc/TVypNahr.h"

#include "calc/CalculatorEdit.h"
#include "calc/Compensation.h"
#include "calc/ReferenceEditors.h"
#include "widgets/Named.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

QPushButton* editorButton(const QString& name, QWidget* parent)
{
    auto* button = named<QPushButton>(name, u"..."_s, parent);
    // A focused auto-default button becomes the dialog's default, so without this Enter would open
    // an editor instead of moving on or confirming.
    button->setAutoDefault(false);
    return button;
}

} // namespace

TVypNahr::TVypNahr(Compensation& rules, QWidget* parent)
    : QDialog(parent), m_rules(rules), DBText1(new QLabel(this)),
      PrumSpot(named<CalculatorEdit>(u"PrumSpot"_s, u"0.0"_s, this)),
      PrumCena(named<CalculatorEdit>(u"PrumCena"_s, u"0.00"_s, this)),
      ZaklNahr(named<CalculatorEdit>(u"ZaklNahr"_s, u"0.00"_s, this)),
      CurrencyEdit1(named<CalculatorEdit>(u"CurrencyEdit1"_s, u"0.000"_s, this))
{
    setObjectName(u"VypNahr"_s);
    setWindowTitle(u" Výpočet náhrady na 1 km"_s);
    DBText1->setObjectName(u"DBText1"_s);

    PrumSpot->setToolTip(u"Vychází se z průměrné spotřeby vypočtené z \n"
                         u"údajů uvedených v technickém průkazu vozidla."_s);
    ZaklNahr->setToolTip(u"Při použití PŘÍVĚSNÉHO VOZÍKU se \nnáhrada zvyšuje o 15 %."_s);

    auto* fuelPrices = editorButton(u"fuelPriceEditorButton"_s, this);
    auto* basicRates = editorButton(u"basicRateEditorButton"_s, this);

    auto* grid = new QGridLayout;
    // The label is the field's buddy, so its mnemonic focuses that field. The unit column is
    // skipped when no unit is given, and column 3 is left free for the editor buttons.
    const auto row = [this, grid](int line, const QString& caption, QWidget* field,
                                  const QString& unit) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(field);
        grid->addWidget(label, line, 0);
        grid->addWidget(field, line, 1);
        if (!unit.isEmpty())
            grid->addWidget(new QLabel(unit, this), line, 2);
    };
    row(0, u"Pro vozidlo"_s, DBText1, {});
    row(1, u"Průměrná spotřeba PHM"_s, PrumSpot, u"/ 100 km"_s);
    row(2, u"Průměrná cena PHM"_s, PrumCena, u"/l"_s);
    grid->addWidget(fuelPrices, 2, 3);
    row(3, u"Základní náhrada"_s, ZaklNahr, {});
    grid->addWidget(basicRates, 3, 3);
    row(4, u"Náhrada na 1 km"_s, CurrencyEdit1, u"Kč"_s);

    auto* ok = new QPushButton(u"&OK"_s, this);
    ok->setObjectName(u"okButton"_s);
    auto* back = new QPushButton(u"Zpět"_s, this);
    back->setObjectName(u"backButton"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(back);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // Enter walks the four number fields in order; the "..." buttons come last.
    setTabOrder(PrumSpot, PrumCena);
    setTabOrder(PrumCena, ZaklNahr);
    setTabOrder(ZaklNahr, CurrencyEdit1);
    setTabOrder(CurrencyEdit1, ok);
    setTabOrder(ok, back);
    setTabOrder(back, fuelPrices);
    setTabOrder(fuelPrices, basicRates);

    for (CalculatorEdit* input : {PrumSpot, PrumCena, ZaklNahr})
        connect(input, &CalculatorEdit::left, this, &TVypNahr::inputLeft);
    connect(ok, &QPushButton::clicked, this, &TVypNahr::okClicked);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    // An empty field opens the whole table. A price changed there does not reach these inputs,
    // which are filled only when the dialog is opened again.
    connect(fuelPrices, &QPushButton::clicked, this,
            [this] { m_rules.editors().openFuelPriceEditor({}); });
    connect(basicRates, &QPushButton::clicked, this,
            [this] { m_rules.editors().openBasicRateEditor({}); });
}

void TVypNahr::setRate(double rate)
{
    CurrencyEdit1->setValue(rate);
}

double TVypNahr::rate() const
{
    return CurrencyEdit1->value();
}

void TVypNahr::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return; // shown again by the window system, not opened
    DBText1->setText(m_rules.tripVehicle());
    const CalculatorInputs& inputs = m_rules.calculatorInputs();
    PrumSpot->setValue(inputs.consumption);
    PrumCena->setValue(inputs.price);
    ZaklNahr->setValue(inputs.basicRate);
    PrumSpot->setFocus();
}

void TVypNahr::inputLeft()
{
    CalculatorInputs& inputs = m_rules.calculatorInputs();
    // All three are replaced together, so the rules always keep exactly what the dialog shows, and
    // the calculator starts from these values at its next showing.
    inputs = {PrumSpot->value(), PrumCena->value(), ZaklNahr->value()};
    CurrencyEdit1->setValue(inputs.rate());
}

void TVypNahr::okClicked()
{
    // "&OK" pressed from the keyboard leaves the focus where it is: what is typed counts.
    bool inputTyped = false;
    // Every input is committed, not just the first one with typed text, because the loop does not
    // stop early. One typed field is enough to recompute the result.
    for (CalculatorEdit* input : {PrumSpot, PrumCena, ZaklNahr}) {
        if (input->commit())
            inputTyped = true;
    }
    if (inputTyped)
        inputLeft();
    // Committed after the recompute, so the value in the result field when OK is pressed is the
    // one offered. If the rules refuse it, the dialog stays open with that value for correction.
    CurrencyEdit1->commit();
    if (m_rules.takeOverCalculatorRate(CurrencyEdit1->value()))
        accept();
}

} // namespace trasovnik
