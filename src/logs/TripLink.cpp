#include "logs/TripLink.h"

#include "data/DataSet.h"

using namespace Qt::StringLiterals;

namespace trasovnik {

bool linkTrip(DataSet& tab, const QString& date, const QString& vehicle)
{
    if (!tab.isActive() || date.isEmpty())
        return false;
    return tab.locate(u"Datum;Vozidlo"_s, {date, vehicle}) || tab.locate(u"Datum"_s, date);
}

bool linkTripOf(DataSet& tab, DataSet& sideLog)
{
    if (!sideLog.isActive() || sideLog.isEmpty())
        return false;
    return linkTrip(tab, sideLog.field(u"Datum").editText(), sideLog.field(u"Vozidlo").editText());
}

} // namespace trasovnik
