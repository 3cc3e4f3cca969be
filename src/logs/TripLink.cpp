/*
 * Positions the logbook on the trip that matches a side-log record: first by date and vehicle
 * together, then by date alone.
 */
#include "logs/TripLink.h"

#include "data/DataSet.h"
#include "data/FieldNames.h"

using namespace Qt::StringLiterals;

namespace trasovnik {

bool linkTrip(DataSet& tab, const QString& date, const QString& vehicle)
{
    if (!tab.isActive() || date.isEmpty())
        return false;
    // The second search, by date alone, runs only when no trip has both the date and the vehicle.
    return tab.locate(u"%1;%2"_s.arg(trip::Datum, trip::Vozidlo), {date, vehicle}) ||
           tab.locate(trip::Datum.toString(), date);
}

bool linkTripOf(DataSet& tab, DataSet& sideLog)
{
    if (!sideLog.isActive() || sideLog.isEmpty())
        return false;
    // A repair names its date and vehicle as a purchase does.
    return linkTrip(tab, sideLog.field(purchase::Datum).editText(),
                    sideLog.field(purchase::Vozidlo).editText());
}

} // namespace trasovnik
