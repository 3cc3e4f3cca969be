#include "entry/TripDefaults.h"

#include "data/DataSet.h"
#include "data/StoreError.h"

using namespace Qt::StringLiterals;

namespace trasovnik {

std::optional<QString> applyTripDefaults(DataSet& tab, const TripDefaults& d)
{
    struct Step
    {
        bool on;
        QStringView field;
        const QString* text;
    };
    const Step steps[] = {
        {d.DatumDefault, u"Datum", &d.DatumStr},
        {d.OdjezdDefault, u"Odjezd", &d.OdjezdStr},
        {d.PrijezdDefault, u"Prijezd", &d.PrijezdStr},
        {d.MistoDefault, u"Misto", &d.MistoStr},
        {d.UcelDefault, u"Ucel", &d.UcelStr},
        {d.VozidloDefault, u"Vozidlo", &d.VozidloStr},
        {d.RidicDefault, u"Ridic", &d.RidicStr},
        {d.PoznamkaDefault, u"Poznamka", &d.PoznStr},
    };
    try {
        for (const Step& step : steps) {
            if (step.on)
                tab.field(step.field).setAsString(*step.text);
        }
        if (d.StravneDefault)
            tab.field(u"StravneActive").setAsBoolean(true);
    } catch (const StoreError& error) {
        return u"Chyba v nastavení implicitních hodnot ("_s + error.text() + u")."_s;
    }
    return std::nullopt;
}

QDate PrictiDatum(const QDate& lastSaved, int dny, const QDate& today)
{
    if (!lastSaved.isValid())
        return today;
    return lastSaved.addDays(dny);
}

QString dayCountWord(int days)
{
    if (days == 1)
        return u"den."_s;
    if (days >= 2 && days <= 4)
        return u"dny."_s;
    return u"dnů."_s;
}

} // namespace trasovnik
