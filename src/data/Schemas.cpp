#include "data/Schemas.h"

using namespace Qt::StringLiterals;

namespace trasovnik::schema {

namespace {
const QString dateShown = u"dd.MM.yy (ddd)"_s;
const QString dateEdited = u"dd.MM.yy"_s;
const QString timeShown = u"hh:mm"_s;
const QString timeMask = u"99:09;1; "_s;
// The side logs show the whole year.
const QString longDateMask = u"!99/99/0000;1; "_s;
} // namespace

FieldDefs trip()
{
    return {
        FieldDef::date(u"Datum"_s).display(dateShown).edit(dateEdited).mask(u"!99/99/00;1; "_s),
        FieldDef::time(u"Odjezd"_s).display(timeShown).edit(timeShown).mask(timeMask),
        FieldDef::time(u"Prijezd"_s).display(timeShown).edit(timeShown).mask(timeMask),
        FieldDef::text(u"Misto"_s, 250),
        FieldDef::text(u"Ucel"_s, 30),
        FieldDef::boolean(u"Soukrome"_s).display(u"Ano;Ne"_s).byDefault(false),
        FieldDef::number(u"UjetoKm"_s).display(u",0.0"_s).edit(u"0.0"_s),
        FieldDef::number(u"Sazba"_s).display(u",0.000"_s).edit(u"0.000"_s),
        FieldDef::number(u"Jizdne"_s).display(u",0.00"_s).edit(u"0.00"_s),
        FieldDef::number(u"Stravne"_s),
        FieldDef::number(u"Ostatni"_s).display(u",0.00"_s).edit(u"0.00"_s),
        FieldDef::text(u"Poznamka"_s, 120),
        FieldDef::number(u"CelkemKC"_s).display(u",0.00"_s).edit(u"0.00"_s),
        FieldDef::boolean(u"Prives"_s),
        FieldDef::text(u"PrivesCZ"_s, 5),
        FieldDef::text(u"Ridic"_s, 50),
        FieldDef::text(u"Vozidlo"_s, 50),
        FieldDef::number(u"Tachometr"_s).display(u",0.0"_s).edit(u"0.0"_s).byDefault(0.0),
        FieldDef::boolean(u"StravneActive"_s),
    };
}

FieldDefs fuelPurchase()
{
    return {
        FieldDef::date(u"Datum"_s)
            .display(u"dd.MM.yyyy"_s)
            .edit(u"dd.MM.yyyy"_s)
            .mask(longDateMask),
        FieldDef::text(u"Vozidlo"_s, 50),
        FieldDef::text(u"Misto"_s, 200),
        FieldDef::time(u"Cas"_s).display(timeShown).edit(timeShown).mask(timeMask),
        FieldDef::number(u"Cena/l"_s).display(u",0.00"_s).edit(u"0.00"_s),
        FieldDef::number(u"Mnozstvi"_s).display(u",0.0"_s).edit(u"0.0"_s),
        FieldDef::number(u"Placeno"_s).display(u",0.00"_s).edit(u"0.00"_s),
    };
}

FieldDefs repair()
{
    return {
        FieldDef::date(u"Datum"_s)
            .display(u"dd.MM.yyyy"_s)
            .edit(u"dd.MM.yyyy"_s)
            .mask(longDateMask),
        FieldDef::text(u"Vozidlo"_s, 50),
        FieldDef::text(u"Popis"_s, 60),
    };
}

FieldDefs cars()
{
    return {
        FieldDef::text(u"Vozidlo"_s, 50),
        FieldDef::text(u"Typ"_s, 30),
        FieldDef::text(u"SPZ"_s, 20),
        FieldDef::text(u"CisloMotoru"_s, 20),
        FieldDef::text(u"Vlastnictvi"_s, 20),
        FieldDef::text(u"Ridic"_s, 20),
        FieldDef::text(u"Palivo"_s, 15),
        FieldDef::number(u"ObsahValcu"_s),
        FieldDef::text(u"Kategorie"_s, 15),
        FieldDef::number(u"Spotreba"_s),
        FieldDef::memo(u"Poznamka"_s, 240),
        FieldDef::number(u"Tachometr"_s).display(u",0.0"_s).edit(u"0.0"_s),
    };
}

FieldDefs drivers()
{
    return {
        FieldDef::text(u"JmenoPrijmeni"_s, 50),
        FieldDef::text(u"Ulice"_s, 60),
        FieldDef::text(u"Misto"_s, 60),
        FieldDef::text(u"Poznamka"_s, 20),
    };
}

namespace {
FieldDefs datedRates(std::initializer_list<const char16_t*> columns)
{
    FieldDefs defs{FieldDef::date(u"Od"_s).display(u"dd.MM.yyyy"_s).edit(u"dd.MM.yyyy"_s)};
    for (const char16_t* column : columns)
        defs.append(
            FieldDef::number(QString::fromUtf16(column)).display(u"0.00"_s).edit(u"0.00"_s));
    return defs;
}
} // namespace

FieldDefs fuelPrices()
{
    return datedRates({u"Natural 95", u"Natural 98", u"Special", u"Super", u"Super+", u"Nafta",
                       u"Nafta diesel+", u"Jine"});
}

FieldDefs basicRates()
{
    return datedRates({u"Motocykl", u"Osobní", u"Nakladni", u"Zvlastni"});
}

FieldDefs mealRates()
{
    return datedRates({u"5-12", u"12-18", u"18-"});
}

FieldDefs routes()
{
    return {
        FieldDef::text(u"Misto"_s, 250),
        FieldDef::integer(u"km"_s).display(u",0"_s).edit(u"0"_s).maximum(999999),
    };
}

FieldDefs municipalities()
{
    return {FieldDef::text(u"Mesto"_s, 50)};
}

FieldDefs carCatalogue()
{
    return {FieldDef::text(u"ZNACKA"_s, 50), FieldDef::text(u"MODEL"_s, 50)};
}

} // namespace trasovnik::schema
