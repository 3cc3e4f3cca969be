#pragma once

namespace trasovnik {

// The options that the compensation rules read. They are asked for every time a rule runs,
// so a change in the options dialog takes effect at the next computation.
class CompensationOptions
{
public:
    virtual ~CompensationOptions() = default;

    // "Při výpočtu náhrady na 1 km neupzorňovat na chyby": the rate's warnings are not shown,
    // the editor for the missing value is opened all the same.
    virtual bool NahradaNoWarning() const = 0;
    // "Při výpočtu stravného neupozorňovat na chyby": a missing period falls back to the
    // first row, a missing value reads 0, and nothing is shown.
    virtual bool StravneCheck() const = 0;
    // "Při použití firemního vozidla povolit editaci náhrad": trips in a company vehicle are
    // computed like any other.
    virtual bool CanIfFiremni() const = 0;
};

} // namespace trasovnik
