#pragma once

namespace trasovnik {

// The amount controls of the trip form, as far as the compensation rules need them.
//
// EnableDisable(ruleHolds) disables them when the company-vehicle rule holds and enables them
// otherwise: the rate field with its label "Ná&hrada na 1 km" and the "..." button beside it,
// the button "Přepočít&ej náhrady", the fare field with "Náh&rada za PHM", the meal-allowance
// field, the other-expenses field with "Ost&atní výdaje", the total with "&Celkem", and the
// four "Kč" labels of these fields. The meal-allowance check box and its label "Stravné" stay
// enabled.
class AmountControls
{
public:
    virtual ~AmountControls() = default;

    virtual void EnableDisable(bool ruleHolds) = 0;
};

} // namespace trasovnik
