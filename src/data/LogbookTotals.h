#pragma once

#include <QString>

#include <optional>

namespace trasovnik {

class DataSet;

// The sums of the trips in the logbook's current view (a filter narrows them).
struct LogbookTotals
{
    double UjetoKm = 0.0;
    double Jizdne = 0.0;
    double Ostatni = 0.0;
    double Stravne = 0.0;
    double CelkemKC = 0.0;

    // The texts of the totals window: ",0.0" for the distance, ",0.00" for the amounts.
    QString ujetoKmText() const;
    QString jizdneText() const;
    QString ostatniText() const;
    QString stravneText() const;
    QString celkemText() const;
};

// Adds up every trip of the view, skipping empty values, with the logbook's bound views quiet
// and its current record kept. Nothing while a trip is being edited or inserted (walking
// would post or drop it) or while the logbook is closed.
std::optional<LogbookTotals> sumTrips(DataSet& tab);

} // namespace trasovnik
