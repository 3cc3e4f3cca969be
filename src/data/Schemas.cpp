/*
 * Builds the field list of each table from FieldDef factories for date, time, text with its
 * length, number, integer, boolean and memo, each refined by chained calls for display format,
 * edit format, input mask, default value or maximum. The three dated rate tables share one
 * builder, so their columns follow the vocabulary's term lists.
 */
#include "data/Schemas.h"

#include "data/FieldNames.h"
#include "data/Vocabulary.h"

using namespace Qt::StringLiterals;

namespace trasovnik::schema {

namespace {
// Shown with the weekday; the edit format below drops it and keeps a two-digit year.
const QString dateShown = u"dd.MM.yy (ddd)"_s;
const QString dateEdited = u"dd.MM.yy"_s;
const QString timeShown = u"hh:mm"_s;
const QString timeMask = u"99:09;1; "_s;
// The side logs show the whole year.
const QString longDateMask = u"!99/99/0000;1; "_s;
} // namespace

FieldDefs trip()
{
    // Misto allows 250 characters, the same as a route's place in routes(), and Ridic and Vozidlo
    // allow 50, the same as the driver's name in drivers() and the vehicle in cars(). Stravne has
    // no display or edit format, unlike the other money fields around it. Soukrome and Tachometr
    // carry defaults, false and 0.0.
    return {
        FieldDef::date(trip::Datum.toString())
            .display(dateShown)
            .edit(dateEdited)
            .mask(u"!99/99/00;1; "_s),
        FieldDef::time(trip::Odjezd.toString()).display(timeShown).edit(timeShown).mask(timeMask),
        FieldDef::time(trip::Prijezd.toString()).display(timeShown).edit(timeShown).mask(timeMask),
        FieldDef::text(trip::Misto.toString(), 250),
        FieldDef::text(trip::Ucel.toString(), 30),
        FieldDef::boolean(trip::Soukrome.toString()).display(u"Ano;Ne"_s).byDefault(false),
        FieldDef::number(trip::UjetoKm.toString()).display(u",0.0"_s).edit(u"0.0"_s),
        FieldDef::number(trip::Sazba.toString()).display(u",0.000"_s).edit(u"0.000"_s),
        FieldDef::number(trip::Jizdne.toString()).display(u",0.00"_s).edit(u"0.00"_s),
        FieldDef::number(trip::Stravne.toString()),
        FieldDef::number(trip::Ostatni.toString()).display(u",0.00"_s).edit(u"0.00"_s),
        FieldDef::text(trip::Poznamka.toString(), 120),
        FieldDef::number(trip::CelkemKC.toString()).display(u",0.00"_s).edit(u"0.00"_s),
        FieldDef::boolean(trip::Prives.toString()),
        FieldDef::text(trip::PrivesCZ.toString(), 5),
        FieldDef::text(trip::Ridic.toString(), 50),
        FieldDef::text(trip::Vozidlo.toString(), 50),
        FieldDef::number(trip::Tachometr.toString())
            .display(u",0.0"_s)
            .edit(u"0.0"_s)
            .byDefault(0.0),
        FieldDef::boolean(trip::StravneActive.toString()),
    };
}

FieldDefs fuelPurchase()
{
    // The side logs show and edit the date with a four-digit year, where the logbook edits it with
    // two.
    return {
        FieldDef::date(purchase::Datum.toString())
            .display(u"dd.MM.yyyy"_s)
            .edit(u"dd.MM.yyyy"_s)
            .mask(longDateMask),
        FieldDef::text(purchase::Vozidlo.toString(), 50),
        FieldDef::text(purchase::Misto.toString(), 200),
        FieldDef::time(purchase::Cas.toString()).display(timeShown).edit(timeShown).mask(timeMask),
        FieldDef::number(purchase::CenaZaLitr.toString()).display(u",0.00"_s).edit(u"0.00"_s),
        FieldDef::number(purchase::Mnozstvi.toString()).display(u",0.0"_s).edit(u"0.0"_s),
        FieldDef::number(purchase::Placeno.toString()).display(u",0.00"_s).edit(u"0.00"_s),
    };
}

FieldDefs repair()
{
    return {
        FieldDef::date(repair::Datum.toString())
            .display(u"dd.MM.yyyy"_s)
            .edit(u"dd.MM.yyyy"_s)
            .mask(longDateMask),
        FieldDef::text(repair::Vozidlo.toString(), 50),
        FieldDef::text(repair::Popis.toString(), 60),
    };
}

FieldDefs cars()
{
    return {
        FieldDef::text(car::Vozidlo.toString(), 50),
        FieldDef::text(car::Typ.toString(), 30),
        FieldDef::text(car::SPZ.toString(), 20),
        FieldDef::text(car::CisloMotoru.toString(), 20),
        FieldDef::text(car::Vlastnictvi.toString(), 20),
        FieldDef::text(car::Ridic.toString(), 20),
        FieldDef::text(car::Palivo.toString(), 15),
        FieldDef::number(car::ObsahValcu.toString()),
        FieldDef::text(car::Kategorie.toString(), 15),
        FieldDef::number(car::Spotreba.toString()),
        FieldDef::memo(car::Poznamka.toString(), 240),
        FieldDef::number(car::Tachometr.toString()).display(u",0.0"_s).edit(u"0.0"_s),
    };
}

FieldDefs drivers()
{
    return {
        FieldDef::text(driver::JmenoPrijmeni.toString(), 50),
        FieldDef::text(driver::Ulice.toString(), 60),
        FieldDef::text(driver::Misto.toString(), 60),
        FieldDef::text(driver::Poznamka.toString(), 20),
    };
}

namespace {
// One date column Od is followed by one number column per term, each with two decimals. For
// example, three terms give four fields.
FieldDefs datedRates(std::span<const vocabulary::Term> columns)
{
    FieldDefs defs{
        FieldDef::date(rate::Od.toString()).display(u"dd.MM.yyyy"_s).edit(u"dd.MM.yyyy"_s)};
    for (const vocabulary::Term& column : columns)
        defs.append(FieldDef::number(column.column.toString()).display(u"0.00"_s).edit(u"0.00"_s));
    return defs;
}
} // namespace

FieldDefs fuelPrices()
{
    return datedRates(vocabulary::fuelGrades());
}

FieldDefs basicRates()
{
    return datedRates(vocabulary::vehicleCategories());
}

FieldDefs mealRates()
{
    return datedRates(vocabulary::mealBands());
}

FieldDefs routes()
{
    return {
        FieldDef::text(route::Misto.toString(), 250),
        FieldDef::integer(route::Km.toString()).display(u",0"_s).edit(u"0"_s).maximum(999999),
    };
}

FieldDefs municipalities()
{
    // The only field is the municipality's name.
    return {FieldDef::text(municipality::Mesto.toString(), 50)};
}

FieldDefs carCatalogue()
{
    // Make and model are kept as two texts of 50 characters.
    return {FieldDef::text(catalogue::Znacka.toString(), 50),
            FieldDef::text(catalogue::Model.toString(), 50)};
}

} // namespace trasovnik::schema
