/*
 * Sums a year of the logbook month by month for the ticked vehicles. computeYearStatistics selects
 * each month's trips, and purchases when given, by date, and countTrips and countPurchases ask a
 * VehicleChoice whether each row's vehicle counts. VehicleChoice remembers its answers per vehicle
 * text, and countTrips keeps a short cache of its own keyed by the text's data. StatisticsRow
 * holds one month's sums, += adds them up for the year, and monthTexts and yearTexts turn a row
 * into eleven cells in the same column order.
 */
#include "data/YearStatistics.h"

#include "data/DataSet.h"
#include "data/FieldNames.h"
#include "data/Query.h"
#include "platform/CzFormat.h"

#include <QDate>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace trasovnik {

StatisticsRow& StatisticsRow::operator+=(const StatisticsRow& row)
{
    trips += row.trips;
    business += row.business;
    personal += row.personal;
    businessKm += row.businessKm;
    personalKm += row.personalKm;
    km += row.km;
    fare += row.fare;
    other += row.other;
    total += row.total;
    trailer += row.trailer;
    purchases += row.purchases;
    return *this;
}

// Ticked vehicles are kept case-folded so that counts matches them in any case; the remembered
// answers are dropped on every add, since one given before may change once this vehicle is ticked.
void VehicleChoice::add(const QString& spz, bool ticked)
{
    if (ticked)
        m_ticked.append(spz.toCaseFolded());
    m_known.clear();
}

// Answers are remembered by the vehicle text as given, not folded, so "ABC" and "abc" get an entry
// each, both with the same answer.
bool VehicleChoice::counts(const QString& vehicle) const
{
    if (const auto known = m_known.constFind(vehicle); known != m_known.cend())
        return *known;
    const bool ticked = m_ticked.contains(vehicle.toCaseFolded());
    m_known.insert(vehicle, ticked);
    return ticked;
}

StatisticsRow YearStatistics::year() const
{
    StatisticsRow sum;
    for (const StatisticsRow& month : months)
        sum += month;
    return sum;
}

QStringList YearStatistics::monthTexts(const StatisticsRow& row)
{
    return {QString::number(row.trips),
            QString::number(row.business),
            QString::number(row.personal),
            fmt::formatNumber(row.businessKm, u",0.0"),
            fmt::formatNumber(row.personalKm, u",0.0"),
            fmt::formatNumber(row.km, u",0.0"),
            fmt::formatNumber(row.fare, u",0.00"),
            fmt::formatNumber(row.other, u",0.00"),
            fmt::formatNumber(row.total, u",0.00"),
            QString::number(row.trailer),
            QString::number(row.purchases)};
}

QStringList YearStatistics::yearTexts(const StatisticsRow& row)
{
    return {fmt::formatNumber(row.trips, u"0"),         fmt::formatNumber(row.business, u"0"),
            fmt::formatNumber(row.personal, u"0"),      fmt::formatNumber(row.businessKm, u",0.0"),
            fmt::formatNumber(row.personalKm, u",0.0"), fmt::formatNumber(row.km, u",0.0"),
            fmt::formatNumber(row.fare, u",0.00"),      fmt::formatNumber(row.other, u",0.00"),
            fmt::formatNumber(row.total, u",0.00"),     fmt::formatNumber(row.trailer, u"0"),
            fmt::formatNumber(row.purchases, u"0")};
}

namespace {

void countTrips(const DataSet& tab, const DataSet::Rows& trips, const VehicleChoice& vehicles,
                StatisticsRow& row)
{
    const int vehicle = tab.fieldIndex(trip::Vozidlo);
    // This order is the order of values in the callback: 0 Soukrome, 1 UjetoKm, 2 Jizdne, 3
    // Ostatni, 4 CelkemKC, 5 Prives; changing it means changing every values[i] below.
    const std::array<int, 6> fields = {
        tab.fieldIndex(trip::Soukrome), tab.fieldIndex(trip::UjetoKm),
        tab.fieldIndex(trip::Jizdne),   tab.fieldIndex(trip::Ostatni),
        tab.fieldIndex(trip::CelkemKC), tab.fieldIndex(trip::Prives)};
    // The table keeps each distinct text once and hands out shared copies, so the texts of a
    // vehicle's trips share their data: one answer per vehicle, found again by that data.
    std::vector<std::pair<const QChar*, bool>> answers;
    tab.forEachNumbers(trips, fields, [&](int r, const std::array<double, 6>& values) {
        const QString text = trips.text(r, vehicle);
        const auto known = std::find_if(answers.begin(), answers.end(),
                                        [&](const auto& a) { return a.first == text.constData(); });
        bool counted;
        if (known != answers.end()) {
            counted = known->second;
        } else {
            counted = vehicles.counts(text);
            // The cache stops growing at 64 vehicles so that its linear search stays short; later
            // vehicles are still answered by VehicleChoice, which remembers them itself.
            if (answers.size() < 64)
                answers.emplace_back(text.constData(), counted);
        }
        if (!counted)
            return;
        ++row.trips;
        // A nonzero Soukrome makes the trip personal and zero makes it business; either way its
        // distance also goes into km, so businessKm plus personalKm equals km.
        if (values[0] != 0.0) {
            ++row.personal;
            row.personalKm += values[1];
        } else {
            ++row.business;
            row.businessKm += values[1];
        }
        row.km += values[1];
        row.fare += values[2];
        row.other += values[3];
        row.total += values[4];
        if (values[5] != 0.0)
            ++row.trailer;
    });
}

int countPurchases(const DataSet& log, const DataSet::Rows& purchases,
                   const VehicleChoice& vehicles)
{
    const int vehicle = log.fieldIndex(purchase::Vozidlo);
    int counted = 0;
    for (int r = 0; r < purchases.size(); ++r) {
        if (vehicles.counts(purchases.text(r, vehicle)))
            ++counted;
    }
    return counted;
}

} // namespace

YearStatistics computeYearStatistics(const DataSet& tab, const DataSet* purchases, int year,
                                     const VehicleChoice& vehicles)
{
    YearStatistics result;
    // An inactive logbook gives twelve default-constructed rows.
    if (!tab.isActive())
        return result;
    // A missing or inactive purchases dataset skips its queries and leaves each month's purchases
    // as constructed.
    const DataSet* log = purchases && purchases->isActive() ? purchases : nullptr;
    for (int month = 1; month <= 12; ++month) {
        const QDate first = firstOfMonth(year, month);
        const QDate last = lastOfMonth(year, month);
        // Month m goes into months[m - 1], so January is index 0 and December index 11.
        StatisticsRow& row = result.months[std::size_t(month - 1)];
        countTrips(tab, tab.select(Query().within(trip::Datum, first, last)), vehicles, row);
        if (log) {
            row.purchases = countPurchases(
                *log, log->select(Query().within(purchase::Datum, first, last)), vehicles);
        }
    }
    return result;
}

} // namespace trasovnik
