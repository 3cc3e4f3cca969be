#pragma once

#include <QString>

namespace trasovnik {

class DataSet;

// Moves the logbook to the trip of a purchase or repair: the trip with the same date and
// vehicle, else the first trip of that date; with neither, the current trip stays. The date
// and vehicle are given as the side log shows them for editing. True when a trip was found.
bool linkTrip(DataSet& tab, const QString& date, const QString& vehicle);

// The same for the current record of a side log (a fuel purchase or a repair).
bool linkTripOf(DataSet& tab, DataSet& sideLog);

} // namespace trasovnik
