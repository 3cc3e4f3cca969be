/*
 * Keeps the trip defaults in the settings and applies them to a new trip. Two tables pair each
 * member of TripDefaults with its setting through member pointers, so reading and writing walk the
 * same pairs. applyTripDefaults writes the switched-on texts into the current Tab record in a
 * fixed order and turns a StoreError into the message to show. The date proposal and the word
 * after a day count are plain functions with no stored state.
 */
#include "entry/TripDefaults.h"

#include "data/DataSet.h"
#include "data/FieldNames.h"
#include "data/StoreError.h"
#include "platform/Settings.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

// Each switch and text of the defaults with the setting that keeps it.
constexpr std::pair<bool TripDefaults::*, Setting> switches[] = {
    {&TripDefaults::DatumDefault, Setting::DatumDefault},
    {&TripDefaults::OdjezdDefault, Setting::OdjezdDefault},
    {&TripDefaults::PrijezdDefault, Setting::PrijezdDefault},
    {&TripDefaults::MistoDefault, Setting::MistoDefault},
    {&TripDefaults::UcelDefault, Setting::UcelDefault},
    {&TripDefaults::VozidloDefault, Setting::VozidloDefault},
    {&TripDefaults::RidicDefault, Setting::RidicDefault},
    {&TripDefaults::PoznamkaDefault, Setting::PoznamkaDefault},
    {&TripDefaults::StravneDefault, Setting::StravneDefault},
};

// Eight texts against nine switches: StravneDefault has no text, because it only ticks a box.
// Three members are kept under settings with other names: VozidloStr under VozStr, RidicStr under
// RidStr, PoznStr under PoznStr.
constexpr std::pair<QString TripDefaults::*, Setting> texts[] = {
    {&TripDefaults::DatumStr, Setting::DatumStr},
    {&TripDefaults::OdjezdStr, Setting::OdjezdStr},
    {&TripDefaults::PrijezdStr, Setting::PrijezdStr},
    {&TripDefaults::MistoStr, Setting::MistoStr},
    {&TripDefaults::UcelStr, Setting::UcelStr},
    {&TripDefaults::VozidloStr, Setting::VozStr},
    {&TripDefaults::RidicStr, Setting::RidStr},
    {&TripDefaults::PoznStr, Setting::PoznStr},
};

} // namespace

TripDefaults readTripDefaults(const Registry& registry)
{
    TripDefaults d;
    for (const auto& [value, setting] : switches)
        d.*value = settings::readBool(registry, setting);
    for (const auto& [value, setting] : texts)
        d.*value = settings::readString(registry, setting);
    return d;
}

void writeTripDefaults(Registry& registry, const TripDefaults& d)
{
    for (const auto& [value, setting] : switches)
        settings::write(registry, setting, d.*value);
    for (const auto& [value, setting] : texts)
        settings::write(registry, setting, d.*value);
}

std::optional<QString> applyTripDefaults(DataSet& tab, const TripDefaults& d)
{
    // Each step points into the given defaults rather than copying the text, which is fine because
    // the defaults outlive this call.
    struct Step
    {
        bool on;
        QStringView field;
        const QString* text;
    };
    const Step steps[] = {
        {d.DatumDefault, trip::Datum, &d.DatumStr},
        {d.OdjezdDefault, trip::Odjezd, &d.OdjezdStr},
        {d.PrijezdDefault, trip::Prijezd, &d.PrijezdStr},
        {d.MistoDefault, trip::Misto, &d.MistoStr},
        {d.UcelDefault, trip::Ucel, &d.UcelStr},
        {d.VozidloDefault, trip::Vozidlo, &d.VozidloStr},
        {d.RidicDefault, trip::Ridic, &d.RidicStr},
        {d.PoznamkaDefault, trip::Poznamka, &d.PoznStr},
    };
    // Nothing is rolled back on an error: fields already set by earlier steps keep their values in
    // the record being inserted.
    try {
        for (const Step& step : steps) {
            if (step.on)
                tab.field(step.field).setAsString(*step.text);
        }
        // The meal-allowance switch is handled after the loop because it sets a boolean, not a
        // text, so a failing text step skips it as well.
        if (d.StravneDefault)
            tab.field(trip::StravneActive).setAsBoolean(true);
    } catch (const StoreError& error) {
        return u"Chyba v nastavení implicitních hodnot ("_s + error.text() + u")."_s;
    }
    return std::nullopt;
}

QDate PrictiDatum(const QDate& lastSaved, int dny, const QDate& today)
{
    if (!lastSaved.isValid())
        return today;
    // addDays crosses month and year ends, so the 28th of a 30-day month plus 3 days is the 1st of
    // the next month; the day count is not range-checked here.
    return lastSaved.addDays(dny);
}

QString dayCountWord(int days)
{
    if (days == 1)
        return u"den."_s;
    if (days >= 2 && days <= 4)
        return u"dny."_s;
    // Besides 0 and counts from 5 up, negative counts also get "dnů.".
    return u"dnů."_s;
}

} // namespace trasovnik
