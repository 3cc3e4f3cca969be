/*
 * Holds the car catalogue's rules as stateless functions: the offered makes in Czech collation
 * order, a filter text for one make (or none when the make holds an apostrophe), the message for
 * that case, and the type text a picked make and model give, cut to the field.
 */
#include "tables/CarCatalogue.h"

#include "data/CzechCollation.h"
#include "data/FieldNames.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace trasovnik::carcatalogue {

QStringList makes()
{
    // The list goes through sortedCzech, so the order written here does not decide the order
    // shown.
    return sortedCzech({
        u"Alfa Romeo"_s, u"Audi"_s,        u"Bentley"_s,       u"BMW"_s,        u"Caterham"_s,
        u"Citroen"_s,    u"Daewoo"_s,      u"Daewoo - Avia"_s, u"Daihatsu"_s,   u"Ferrari"_s,
        u"Fiat"_s,       u"Ford"_s,        u"FSO"_s,           u"Honda"_s,      u"Hyundai"_s,
        u"Chrysler"_s,   u"Isuzu"_s,       u"Jaguar"_s,        u"Jeep"_s,       u"Kaipan"_s,
        u"Kia"_s,        u"Lada"_s,        u"Lancia"_s,        u"Land Rover"_s, u"Lexus"_s,
        u"Marcos"_s,     u"Mazda"_s,       u"Mercedes-benz"_s, u"Mitsubishi"_s, u"MTX"_s,
        u"Nissan"_s,     u"Opel"_s,        u"Peugeot"_s,       u"Porsche"_s,    u"Proton"_s,
        u"Renault"_s,    u"Rolls Royce"_s, u"Rover"_s,         u"Saab"_s,       u"Seat"_s,
        u"Ssang yong"_s, u"Subaru"_s,      u"Suzuki"_s,        u"Škoda"_s,      u"T.V.R"_s,
        u"Tatra"_s,      u"Toyota"_s,      u"Volkswagen"_s,    u"Volvo"_s,      u"Yugo Zastava"_s,
    });
}

QStringList sortedCzech(QStringList texts)
{
    // A stable sort keeps texts that compare equal under Czech collation in the order they came.
    std::stable_sort(texts.begin(), texts.end(),
                     [](const QString& a, const QString& b) { return compareCzech(a, b) < 0; });
    return texts;
}

std::optional<QString> makeFilter(const QString& make)
{
    if (make.contains(u'\''))
        return std::nullopt;
    // The make is placed between single quotes as it stands, which is why a make holding an
    // apostrophe got no filter above.
    return catalogue::Znacka.toString() + u" = '"_s + make + u"'"_s;
}

QString apostropheMessage()
{
    return u"Značku s apostrofem (') nelze použít pro výběr automobilů."_s;
}

QString vehicleType(const QString& make, const QString& model)
{
    // left cuts the text to typeLength (30) characters, so a longer make and model lose their end;
    // an empty model leaves a trailing space, as in "Audi ".
    return (make + u' ' + model).left(typeLength);
}

} // namespace trasovnik::carcatalogue
