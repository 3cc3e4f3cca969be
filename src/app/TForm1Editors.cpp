// The main window's openers of the reference-table editors: menu entries, tool buttons and
// the editors the rules open for a missing value.

#include "app/TForm1.h"

#include "tables/TCenyPHmot.h"
#include "tables/TSeznamRidicu.h"
#include "tables/TStravne.h"
#include "tables/TVozidla.h"
#include "tables/TZakladniNahrady.h"

#include <QAction>

namespace trasovnik {

// Turns the handed-in dialogs into the openers kept in m_referenceEditors, then wires the menu
// entries and tool buttons to them. A dialog that is null leaves its entries unavailable. The
// method can be called again, because each wiring first drops the handler set before.
void TForm1::setReferenceDialogs(const ReferenceDialogs& dialogs)
{
    // QPointer copies become null when their dialog is destroyed. Each opener below checks for
    // that and then does nothing, rather than reaching a deleted dialog.
    const QPointer<TVozidla> vehicles = dialogs.vehicles;
    const QPointer<TSeznamRidicu> drivers = dialogs.drivers;
    const QPointer<TCenyPHmot> fuelPrices = dialogs.fuelPrices;
    const QPointer<TZakladniNahrady> basicRates = dialogs.basicRates;
    const QPointer<TStravne> mealRates = dialogs.mealRates;

    m_referenceEditors.vehicles = [vehicles](const QString& field) {
        if (vehicles)
            vehicles->open(field);
    };
    m_referenceEditors.fuelPrices = [fuelPrices](const QString& field) {
        if (fuelPrices)
            fuelPrices->open(field);
    };
    m_referenceEditors.basicRates = [basicRates](const QString& field) {
        if (basicRates)
            basicRates->open(field);
    };
    m_referenceEditors.mealRates = [mealRates](const QString& field) {
        if (mealRates)
            mealRates->open(field);
    };
    // The drivers list takes no field to start on. It is run through exec, not through open.
    const auto openDrivers = [drivers] {
        if (drivers)
            drivers->exec();
    };

    // The menu entries need a logbook by their rule; the tool buttons check for one
    // themselves and say so.
    const auto wire = [this](QAction* action, bool available, const std::function<void()>& open,
                             bool checksLogbook) {
        // Disconnecting this window's handlers first means a second call replaces the handler
        // instead of adding one. Without it, one click would open the editor twice.
        disconnect(action, &QAction::triggered, this, nullptr);
        if (available)
            connect(action, &QAction::triggered, this, [this, open, checksLogbook] {
                if (!checksLogbook || requireLogbook())
                    run(open);
            });
        // setAvailable stores the flag in the entry's rule and re-evaluates every command's
        // enabled state at once.
        setAvailable(action, available);
    };
    const auto openVehicles = [this] {
        m_referenceEditors.openVehicleEditor({});
    };
    const auto openMealRates = [this] {
        m_referenceEditors.openMealRateEditor({});
    };
    // Menu entries and tool buttons share the same openers, so both reach one editor the same way.
    wire(m_vehicles, vehicles != nullptr, openVehicles, false);
    wire(m_drivers, drivers != nullptr, openDrivers, false);
    wire(
        m_fuelPrices, fuelPrices != nullptr, [this] { m_referenceEditors.openFuelPriceEditor({}); },
        false);
    wire(
        m_basicRates, basicRates != nullptr, [this] { m_referenceEditors.openBasicRateEditor({}); },
        false);
    wire(m_mealRates, mealRates != nullptr, openMealRates, false);
    // The buttons pass true, so a press without a logbook gets requireLogbook's answer before
    // anything opens.
    wire(m_vehiclesButton, vehicles != nullptr, openVehicles, true);
    wire(m_driversButton, drivers != nullptr, openDrivers, true);
    wire(m_mealRatesButton, mealRates != nullptr, openMealRates, true);
}

} // namespace trasovnik
