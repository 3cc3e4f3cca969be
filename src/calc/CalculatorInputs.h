#pragma once

namespace trasovnik {

// The three inputs of the compensation calculator. The rate rule sets them after every
// successful computation and the calculator edits them; they keep their values for the run,
// so the calculator shows the last vehicle's values when a computation fails.
struct CalculatorInputs
{
    double consumption = 0.0; // litres per 100 km
    double price = 0.0;       // Kč per litre
    double basicRate = 0.0;   // Kč per km, with the trailer surcharge when the rule added it

    // The calculator adds no trailer surcharge: the basic rate counts as it stands.
    double rate() const { return consumption / 100 * price + basicRate; }

    // A rate the calculator lets the user take over; anything else is a typing mistake.
    static bool isPlausibleRate(double rate) { return rate > 0 && rate <= 15; }
};

} // namespace trasovnik
