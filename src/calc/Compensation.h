#pragma once

#include "calc/CalculatorInputs.h"
#include "calc/CompensationTables.h"

#include <QFlags>
#include <QString>

namespace trasovnik {

class AmountControls;
class Prompts;
class ReferenceEditors;
struct Options;

// Which of a trip's amounts VypocitejNahrady computes afresh; the others stay as the trip
// has them (typed by hand, or computed before).
enum class Recompute { Nothing = 0, Rate = 1, Fare = 2, RateAndFare = Rate | Fare };
Q_DECLARE_FLAGS(Recomputes, Recompute)
Q_DECLARE_OPERATORS_FOR_FLAGS(Recomputes)

// The rules that turn the current trip of the logbook into money: the rate per km, the meal
// allowance, the trip's amounts and the company-vehicle rule. The trip form calls them from
// its handlers of the same names; the calculator dialog reads and edits the inputs kept here.
//
// Warnings go through the prompts, a missing reference value opens its editor, and a store
// error (a fuel or category that names no column, a closed table) propagates to the caller
// before any amount of the trip is written.
class Compensation
{
public:
    Compensation(const CompensationTables& tables, Prompts& prompts, const Options& options,
                 ReferenceEditors& editors);

    // The form whose amount controls the company-vehicle rule switches.
    void setAmountControls(AmountControls* controls) { m_controls = controls; }

    // The rate per km of the trip in Kč, not rounded; 0 after a warning. Sets the
    // calculator's inputs when it succeeds. Never writes the trip, and reads the reference
    // tables beside their cursors and filters: only an editor opened for a missing value
    // finds its table (or Cars) moved to the row the value is missing from.
    double VypocitejNahraduNa1km();
    // Shows a warning of the rate rule unless the option NahradaNoWarning silences it.
    void Ukaz(const QString& reason);

    // The meal allowance in Kč for a trip of the given duration ("hh:mm") on the trip's date;
    // 0 when nothing is due or the amount is missing. Moves StravneTAB only to open its
    // editor on a missing value.
    double VypocitejStravne(const QString& duration);

    // Recomputes the trip's rate and fare as asked, and its total, while the trip is being
    // edited or inserted; does nothing otherwise. When the company-vehicle rule held the
    // last time it was applied, the five amounts are cleared instead.
    void VypocitejNahrady(Recomputes what);
    // Makes the total of the trip being edited the sum of its meal allowance, fare and other
    // expenses (in the order VypocitejNahrady adds them), and nothing when all three are
    // empty; leaves the three as they are.
    void totalOfAmounts();

    // Whether a trip in this vehicle carries no compensation: the vehicle is found in Cars by
    // its exact SPZ (case-sensitive), is owned "Firemní", and CanIfFiremni is off. Reads Cars
    // beside its cursor and filter.
    bool companyVehicleRuleHolds(const QString& vehicle);
    // Evaluates the rule for the vehicle, remembers the outcome and switches the form's
    // amount controls; returns whether it holds.
    bool applyCompanyVehicleRule(const QString& vehicle);
    // Whether the rule held the last time it was applied.
    bool companyVehicleRuleHeld() const { return m_companyRuleHeld; }
    // Clears Sazba, Jizdne, Ostatni, Stravne and CelkemKC of the trip to null, putting the
    // trip into edit state first when it is only browsed.
    void clearAmounts();

    // The calculator's inputs, kept for the run.
    CalculatorInputs& calculatorInputs() { return m_inputs; }
    // Takes over a rate from the calculator as the trip's Sazba (editing the trip first when
    // it is only browsed). A rate that is not plausible is refused with a message; returns
    // whether the rate was written.
    bool takeOverCalculatorRate(double rate);
    // The trip's vehicle as the calculator shows it.
    QString tripVehicle();

    ReferenceEditors& editors() { return m_editors; }

private:
    void ensureTripEditing();

    CompensationTables m_tables;
    Prompts& m_prompts;
    const Options& m_options;
    ReferenceEditors& m_editors;
    AmountControls* m_controls = nullptr;
    bool m_companyRuleHeld = false;
    CalculatorInputs m_inputs;
};

} // namespace trasovnik
