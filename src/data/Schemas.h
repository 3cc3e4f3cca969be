#pragma once

#include "data/FieldDef.h"

// The field lists of every table of the application, in file order, with their formats.
namespace trasovnik::schema {

FieldDefs trip();         // the logbook Tab (*.trs)
FieldDefs fuelPurchase(); // Nakup (*.phm)
FieldDefs repair();       // OpravyTab (*.opr)

FieldDefs cars();           // Cars, tr_cars.db
FieldDefs drivers();        // Ridici, ridici.db
FieldDefs fuelPrices();     // Ceny, cenyPHM.db
FieldDefs basicRates();     // Zakladni, zakladni.db
FieldDefs mealRates();      // StravneTAB, stravne.db
FieldDefs routes();         // Used, caste.db
FieldDefs municipalities(); // Mesta, obce.db
FieldDefs carCatalogue();   // CarsTab, dbcars.db

// Index of the logbook and of the two side logs.
inline constexpr auto tripIndex = u"Datum;Misto;Vozidlo;Ridic";
inline constexpr auto fuelPurchaseIndex = u"Datum;Cas;Vozidlo";
inline constexpr auto repairIndex = u"Datum;Vozidlo";

} // namespace trasovnik::schema
