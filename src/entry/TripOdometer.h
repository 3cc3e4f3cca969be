#pragma once

#include <optional>

namespace trasovnik {

class DataSet;

// Where the odometer stood when the logbook's current trip began, for the trip form's start
// box: the end reading of the same vehicle's previous trip (the last one before it in the
// logbook's order; for a new trip, the last one on or before its date), else the vehicle's
// own reading in Cars, else, for a saved trip, its end reading less its distance. Nothing
// when none of them is known or the trip names no vehicle. Reads all the stored rows without
// moving either table's cursor, so a filter on the logbook or on Cars changes nothing; a
// reading of 0 counts as none, since a new trip starts with 0.
std::optional<double> tripStartReading(const DataSet& tab, const DataSet& cars);

// Whether the readings at the start and the end of a trip disagree with its distance by more
// than the tenth of a km the boxes show. Nothing to say when any of the three is unknown.
bool odometerDisagrees(std::optional<double> start, std::optional<double> end,
                       std::optional<double> distance);

} // namespace trasovnik
