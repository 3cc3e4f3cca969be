#pragma once

namespace trasovnik {

// Opens the reference-table editor in which a missing value is to be entered. The rules call
// it after reporting what is missing; each call shows its editor modally and returns when the
// user closes it. Nothing is recomputed afterwards: the user asks for that again.
class ReferenceEditors
{
public:
    virtual ~ReferenceEditors() = default;

    virtual void openVehicleEditor() = 0;   // vehicles (consumption, fuel)
    virtual void openFuelPriceEditor() = 0; // average fuel prices by period
    virtual void openBasicRateEditor() = 0; // basic rates per km by period
    virtual void openMealRateEditor() = 0;  // meal-allowance rates by period
};

} // namespace trasovnik
