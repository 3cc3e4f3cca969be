#pragma once

#include "calc/ReferenceEditors.h"

namespace trasovnik {

// Stands in where no editors are to be opened (tests of the rules alone): asking for an
// editor does nothing, so the rules report the missing value and go on.
class NoReferenceEditors : public ReferenceEditors
{
public:
    void openVehicleEditor(const QString&) override {}
    void openFuelPriceEditor(const QString&) override {}
    void openBasicRateEditor(const QString&) override {}
    void openMealRateEditor(const QString&) override {}
};

} // namespace trasovnik
