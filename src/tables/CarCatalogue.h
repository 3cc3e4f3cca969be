#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The car catalogue's rules without the dialog: the makes it offers, the filter of one make,
// and the type text a picked row gives a vehicle.
namespace trasovnik::carcatalogue {

// The length of a vehicle's Typ field.
inline constexpr int typeLength = 30;

// The makes offered in the make box, in Czech order ("Chrysler" after "Hyundai", "Škoda"
// after "Saab"... "Suzuki").
QStringList makes();

// The texts in Czech order, as the make box keeps its items.
QStringList sortedCzech(QStringList texts);

// The filter that shows the rows of one make. A filter constant cannot hold a quote, so a
// make with an apostrophe has none (the caller says so, and the list stays as it was).
std::optional<QString> makeFilter(const QString& make);

// What a make with an apostrophe is told.
QString apostropheMessage();

// The type of a vehicle picked from the catalogue: make, a space, model, cut to the field.
QString vehicleType(const QString& make, const QString& model);

} // namespace trasovnik::carcatalogue
