#pragma once

#include <QDialog>

class QLabel;

namespace trasovnik {

class CalculatorEdit;
class Compensation;

// The compensation calculator " Výpočet náhrady na 1 km": shows how the trip's rate per km is
// made up, lets the user change consumption, price and basic rate, and takes the result over
// as the trip's Sazba on "&OK". The inputs live in the rules object, so they keep their
// values between showings; the arithmetic and the check of the result are the rules' too.
class TVypNahr : public QDialog
{
    Q_OBJECT

public:
    explicit TVypNahr(Compensation& rules, QWidget* parent = nullptr);

    // The result field; the trip form puts the rule's rate here before showing the dialog.
    void setRate(double rate);
    double rate() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void inputLeft();
    void okClicked();

    Compensation& m_rules;
    QLabel* DBText1;
    CalculatorEdit* PrumSpot;
    CalculatorEdit* PrumCena;
    CalculatorEdit* ZaklNahr;
    CalculatorEdit* CurrencyEdit1;
};

} // namespace trasovnik
