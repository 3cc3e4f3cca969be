#pragma once

#include "calc/ReferenceEditors.h"

namespace trasovnik {

// Stands in for the reference-table editors until the application has them: asking for an
// editor does nothing, so the rules report the missing value and go on.
class NoReferenceEditors : public ReferenceEditors
{
public:
    void openVehicleEditor() override {}
    void openFuelPriceEditor() override {}
    void openBasicRateEditor() override {}
    void openMealRateEditor() override {}
};

} // namespace trasovnik
