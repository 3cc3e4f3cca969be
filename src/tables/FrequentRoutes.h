#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace trasovnik {

class DataSet;

// The frequent routes (Used) without widgets: the route list the trip form offers, the
// route picked into a trip, and emptying the table. Store errors come out as StoreError.
class FrequentRoutes
{
public:
    explicit FrequentRoutes(DataSet& used) : m_used(used) {}

    struct Route
    {
        QString text;
        std::int64_t km = 0;
    };

    // Every route in table order, read by walking the table from its first record, which
    // posts a pending change of the grid first.
    QStringList routes();
    // The current route after a pending change is posted; none when the table is empty.
    std::optional<Route> current();
    // Deletes every record, first to last, in one transaction of the file.
    void clearAll();

private:
    DataSet& m_used;
};

// Writes a picked route into the trip being edited or inserted in Tab: its Misto and its
// distance UjetoKm. A trip that is only browsed is left alone: a route is picked for the trip
// the user has open, never for whichever one is current.
void writeRouteIntoTrip(DataSet& tab, const FrequentRoutes::Route& route);

} // namespace trasovnik
