#pragma once

namespace trasovnik {

// Whether the user may enter the trip's amounts: locked while the company-vehicle rule holds.
enum class AmountEntry { Open, Locked };

// The amount controls of the trip form, as far as the compensation rules need them.
//
// setAmountEntry(AmountEntry::Locked) disables them (the company-vehicle rule holds) and
// AmountEntry::Open enables them: the rate field with its label "Ná&hrada na 1 km" and the
// "..." button beside it, the button "Přepočít&ej náhrady", the fare field with "Náh&rada za
// PHM", the meal-allowance field, the other-expenses field with "Ost&atní výdaje", the total
// with "&Celkem", and the four "Kč" labels of these fields. The meal-allowance check box and
// its label "Stravné" stay enabled.
class AmountControls
{
public:
    virtual ~AmountControls() = default;

    virtual void setAmountEntry(AmountEntry entry) = 0;
};

} // namespace trasovnik
