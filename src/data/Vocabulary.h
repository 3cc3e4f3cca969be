#pragma once

#include <QString>
#include <QStringView>

#include <span>

// The words of the domain that several tables and windows share: the fuel grades, the
// vehicle categories, the meal allowance's bands and the kinds of ownership. A vehicle holds
// the shown word; the rate tables' columns are named without diacritics.
namespace trasovnik::vocabulary {

struct Term
{
    QStringView shown;   // what the vehicle holds and the lists offer
    QStringView column;  // the rate table's column
    QStringView caption; // the rate table editor's column caption
};

// In the order of the fuel-price table's columns.
std::span<const Term> fuelGrades();
// In the order of the basic-rate table's columns.
std::span<const Term> vehicleCategories();
// The meal allowance's bands, shortest first: "5-12", "12-18", "18-".
std::span<const Term> mealBands();

// The rate table's column of a fuel grade or a vehicle category as a vehicle holds it; a
// word that is none of them is its own column.
QString fuelColumn(const QString& fuel);
QString categoryColumn(const QString& category);

// The kinds of ownership of a vehicle.
inline constexpr QStringView privateOwned = u"Soukromé";
inline constexpr QStringView companyOwned = u"Firemní";

} // namespace trasovnik::vocabulary
