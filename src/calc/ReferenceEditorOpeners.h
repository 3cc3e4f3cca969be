#pragma once

#include "calc/ReferenceEditors.h"

#include <functional>

namespace trasovnik {

// The editors the rules open, given as functions by whoever made the dialogs (the start-up
// of the application). An editor that was not given opens nothing.
class ReferenceEditorOpeners : public ReferenceEditors
{
public:
    using Opener = std::function<void(const QString& field)>;

    Opener vehicles;
    Opener fuelPrices;
    Opener basicRates;
    Opener mealRates;

    void openVehicleEditor(const QString& field) override { run(vehicles, field); }
    void openFuelPriceEditor(const QString& field) override { run(fuelPrices, field); }
    void openBasicRateEditor(const QString& field) override { run(basicRates, field); }
    void openMealRateEditor(const QString& field) override { run(mealRates, field); }

private:
    static void run(const Opener& opener, const QString& field)
    {
        if (opener)
            opener(field);
    }
};

} // namespace trasovnik
