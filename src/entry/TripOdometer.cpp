#include "entry/TripOdometer.h"

#include "data/DataSet.h"
#include "data/FieldNames.h"
#include "data/Query.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace trasovnik {

namespace {

std::optional<double> positive(std::optional<double> number)
{
    return number && *number > 0.0 ? number : std::nullopt;
}

std::optional<double> positive(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    return positive(std::optional(value.toDouble()));
}

// The rows of every trip before the one being written, in a logbook ordered by date first:
// the trips of earlier dates (and those without one), and of the trip's own date those above
// it (all of them for a new trip, which comes after every trip of its date). They are the
// first rows of the order, up to the one returned.
int tripsBefore(const DataSet::Rows& trips, int datum, const QDate& date, bool inserting,
                std::optional<int> current)
{
    // Trips without a date come first in the order.
    const auto dateBefore = [&](int row, const QDate& limit, bool orEqual) {
        const QDate other = trips.date(row, datum);
        return !other.isValid() || other < limit || (orEqual && other == limit);
    };
    const auto partition = [&](bool orEqual) {
        int lo = 0, hi = trips.size();
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (dateBefore(mid, date, orEqual))
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    };
    const int runStart = partition(false);
    const int runEnd = partition(true);
    if (inserting || !current)
        return runEnd;
    return std::clamp(*current, runStart, runEnd);
}

// The end reading of the vehicle's last trip before the current one, among all the trips of
// the logbook: a filter the user set hides none of them.
std::optional<double> previousTripReading(const DataSet& tab, const QString& vehicle)
{
    const int datum = tab.fieldIndex(trip::Datum);
    const int vozidlo = tab.fieldIndex(trip::Vozidlo);
    const int tachometr = tab.fieldIndex(trip::Tachometr);
    if (datum < 0 || vozidlo < 0 || tachometr < 0)
        return std::nullopt;
    const bool inserting = tab.state() == DataSet::State::Insert;
    const QDate date = tab.date(datum);
    // In a logbook ordered by date the trip before is found by walking back from the trip's
    // place: a few rows, where a search of the vehicle's trips reads all of them.
    if (date.isValid() && tab.indexFieldNames()
                                  .section(u';', 0, 0)
                                  .trimmed()
                                  .compare(trip::Datum, Qt::CaseInsensitive) == 0) {
        const DataSet::Rows trips = tab.all();
        const std::optional<int> current = inserting ? std::nullopt : tab.currentAmong(trips);
        const QByteArray wanted = vehicle.toUtf8();
        const std::string_view name(wanted.constData(), std::size_t(wanted.size()));
        const int self = current.value_or(-1);
        for (int row = tripsBefore(trips, datum, date, inserting, current) - 1; row >= 0; --row) {
            if (row == self || trips.utf8(row, vozidlo) != name)
                continue;
            if (const auto reading = positive(trips.number(row, tachometr)))
                return reading;
        }
        return std::nullopt;
    }
    DataSet::Rows trips = tab.select(Query().equals(trip::Vozidlo, vehicle));
    std::optional<int> current = inserting ? std::nullopt : tab.currentAmong(trips);
    if (!inserting && !current) {
        // The trip being edited is stored under another vehicle than the one it now names:
        // its place among all the trips tells which of this vehicle's trips come before it.
        trips = tab.all();
        current = tab.currentAmong(trips);
    }
    // Before the trip: an earlier date, or the same date and above it in the logbook's order
    // (a new trip comes after every trip of its date). Of those, the latest date, and of its
    // trips the lowest in the order.
    std::optional<double> found;
    QDate foundDate;
    const int self = current.value_or(-1);
    for (int row = 0, count = trips.size(); row < count; ++row) {
        if (row == self || trips.text(row, vozidlo) != vehicle)
            continue;
        const QDate other = trips.date(row, datum);
        if (date.isValid() && other.isValid() &&
            (other > date || (other == date && !inserting && self >= 0 && row > self)))
            continue;
        const auto reading = positive(trips.number(row, tachometr));
        if (reading && (!found || !foundDate.isValid() || other >= foundDate)) {
            found = reading;
            foundDate = other;
        }
    }
    return found;
}

// The vehicle's own reading in Cars, whatever Cars' filter shows.
std::optional<double> vehicleReading(const DataSet& cars, const QString& vehicle)
{
    if (!cars.isActive())
        return std::nullopt;
    const int tachometr = cars.fieldIndex(car::Tachometr);
    if (cars.fieldIndex(car::SPZ) < 0 || tachometr < 0)
        return std::nullopt;
    const DataSet::Rows found = cars.select(Query().equals(car::SPZ, vehicle));
    if (found.isEmpty())
        return std::nullopt;
    return positive(found.number(0, tachometr));
}

} // namespace

std::optional<double> tripStartReading(const DataSet& tab, const DataSet& cars)
{
    if (!tab.isActive())
        return std::nullopt;
    const int vozidlo = tab.fieldIndex(trip::Vozidlo);
    if (vozidlo < 0 || tab.isNull(vozidlo))
        return std::nullopt;
    const QString vehicle = tab.value(vozidlo).toString();
    if (vehicle.isEmpty())
        return std::nullopt;
    if (tab.state() != DataSet::State::Insert && tab.recNo() == 0)
        return std::nullopt; // no current record
    if (const auto previous = previousTripReading(tab, vehicle))
        return previous;
    if (const auto own = vehicleReading(cars, vehicle))
        return own;
    if (tab.state() == DataSet::State::Insert)
        return std::nullopt;
    const auto end = positive(tab.value(tab.fieldIndex(trip::Tachometr)));
    const auto distance = positive(tab.value(tab.fieldIndex(trip::UjetoKm)));
    if (end && distance && *end >= *distance)
        return *end - *distance;
    return std::nullopt;
}

bool odometerDisagrees(std::optional<double> start, std::optional<double> end,
                       std::optional<double> distance)
{
    if (!start || !end || !distance)
        return false;
    // Both readings and the distance are shown with one decimal; less than half of it apart
    // is the same figure on screen.
    return std::abs(*start + *distance - *end) >= 0.05;
}

} // namespace trasovnik
