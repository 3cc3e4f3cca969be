#include "entry/TripOdometer.h"

#include "data/DataSet.h"

#include <cmath>

namespace trasovnik {

namespace {

std::optional<double> positive(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    const double number = value.toDouble();
    return number > 0.0 ? std::optional(number) : std::nullopt;
}

// The end reading of the vehicle's last trip before the current one.
std::optional<double> previousTripReading(const DataSet& tab, const QString& vehicle)
{
    const int datum = tab.fieldIndex(u"Datum");
    const int vozidlo = tab.fieldIndex(u"Vozidlo");
    const int tachometr = tab.fieldIndex(u"Tachometr");
    if (datum < 0 || vozidlo < 0 || tachometr < 0)
        return std::nullopt;
    const bool inserting = tab.state() == DataSet::State::Insert;
    const int current = inserting ? -1 : tab.recNo() - 1;
    const QDate date = tab.date(datum);
    // Before the trip: an earlier date, or the same date and above it in the view (a new
    // trip comes after every trip of its date). Of those, the latest date, and of its trips
    // the lowest in the view, whatever order the view is in.
    std::optional<double> found;
    QDate foundDate;
    for (int row = 0, count = tab.recordCount(); row < count; ++row) {
        if (row == current || tab.textAt(row, vozidlo) != vehicle)
            continue;
        const QDate other = tab.valueAt(row, datum).toDate();
        if (date.isValid() && other.isValid() &&
            (other > date || (other == date && !inserting && row > current)))
            continue;
        const auto reading = positive(tab.valueAt(row, tachometr));
        if (reading && (!found || !foundDate.isValid() || other >= foundDate)) {
            found = reading;
            foundDate = other;
        }
    }
    return found;
}

std::optional<double> vehicleReading(const DataSet& cars, const QString& vehicle)
{
    if (!cars.isActive())
        return std::nullopt;
    const int spz = cars.fieldIndex(u"SPZ");
    const int tachometr = cars.fieldIndex(u"Tachometr");
    if (spz < 0 || tachometr < 0)
        return std::nullopt;
    for (int row = 0, count = cars.recordCount(); row < count; ++row) {
        if (cars.textAt(row, spz) == vehicle)
            return positive(cars.valueAt(row, tachometr));
    }
    return std::nullopt;
}

} // namespace

std::optional<double> tripStartReading(const DataSet& tab, const DataSet& cars)
{
    if (!tab.isActive())
        return std::nullopt;
    const int vozidlo = tab.fieldIndex(u"Vozidlo");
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
    const auto end = positive(tab.value(tab.fieldIndex(u"Tachometr")));
    const auto distance = positive(tab.value(tab.fieldIndex(u"UjetoKm")));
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
