#pragma once

#include <QString>

namespace trasovnik {

// Opens the reference-table editor in which a missing value is to be entered. The rules call
// it after reporting what is missing; each call shows its editor modally and returns when the
// user closes it. Nothing is recomputed afterwards: the user asks for that again.
//
// field names the missing value (the vehicle's "Spotreba" or "Palivo", a rate table's column),
// so the editor can open with it ready to be typed; empty when a whole row is missing.
class ReferenceEditors
{
public:
    virtual ~ReferenceEditors() = default;

    virtual void openVehicleEditor(const QString& field) = 0;   // vehicles (consumption, fuel)
    virtual void openFuelPriceEditor(const QString& field) = 0; // average fuel prices by period
    virtual void openBasicRateEditor(const QString& field) = 0; // basic rates per km by period
    virtual void openMealRateEditor(const QString& field) = 0;  // meal-allowance rates by period
};

} // namespace trasovnik
