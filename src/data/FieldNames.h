#pragma once

#include <QStringView>

// The names of the fields of every table, one constant per field, so that code names a field
// by a constant the compiler checks instead of spelling it as text.
namespace trasovnik {

// The logbook Tab (*.trs).
namespace trip {
inline constexpr QStringView Datum = u"Datum";
inline constexpr QStringView Odjezd = u"Odjezd";
inline constexpr QStringView Prijezd = u"Prijezd";
inline constexpr QStringView Misto = u"Misto";
inline constexpr QStringView Ucel = u"Ucel";
inline constexpr QStringView Soukrome = u"Soukrome";
inline constexpr QStringView UjetoKm = u"UjetoKm";
inline constexpr QStringView Sazba = u"Sazba";
inline constexpr QStringView Jizdne = u"Jizdne";
inline constexpr QStringView Stravne = u"Stravne";
inline constexpr QStringView Ostatni = u"Ostatni";
inline constexpr QStringView Poznamka = u"Poznamka";
inline constexpr QStringView CelkemKC = u"CelkemKC";
inline constexpr QStringView Prives = u"Prives";
inline constexpr QStringView PrivesCZ = u"PrivesCZ";
inline constexpr QStringView Ridic = u"Ridic";
inline constexpr QStringView Vozidlo = u"Vozidlo";
inline constexpr QStringView Tachometr = u"Tachometr";
inline constexpr QStringView StravneActive = u"StravneActive";
} // namespace trip

// The fuel-purchase log Nakup (*.phm).
namespace purchase {
inline constexpr QStringView Datum = u"Datum";
inline constexpr QStringView Vozidlo = u"Vozidlo";
inline constexpr QStringView Misto = u"Misto";
inline constexpr QStringView Cas = u"Cas";
inline constexpr QStringView CenaZaLitr = u"Cena/l";
inline constexpr QStringView Mnozstvi = u"Mnozstvi";
inline constexpr QStringView Placeno = u"Placeno";
} // namespace purchase

// The repair log OpravyTab (*.opr).
namespace repair {
inline constexpr QStringView Datum = u"Datum";
inline constexpr QStringView Vozidlo = u"Vozidlo";
inline constexpr QStringView Popis = u"Popis";
} // namespace repair

// The vehicles Cars.
namespace car {
inline constexpr QStringView Vozidlo = u"Vozidlo";
inline constexpr QStringView Typ = u"Typ";
inline constexpr QStringView SPZ = u"SPZ";
inline constexpr QStringView CisloMotoru = u"CisloMotoru";
inline constexpr QStringView Vlastnictvi = u"Vlastnictvi";
inline constexpr QStringView Ridic = u"Ridic";
inline constexpr QStringView Palivo = u"Palivo";
inline constexpr QStringView ObsahValcu = u"ObsahValcu";
inline constexpr QStringView Kategorie = u"Kategorie";
inline constexpr QStringView Spotreba = u"Spotreba";
inline constexpr QStringView Poznamka = u"Poznamka";
inline constexpr QStringView Tachometr = u"Tachometr";
} // namespace car

// The drivers Ridici.
namespace driver {
inline constexpr QStringView JmenoPrijmeni = u"JmenoPrijmeni";
inline constexpr QStringView Ulice = u"Ulice";
inline constexpr QStringView Misto = u"Misto";
inline constexpr QStringView Poznamka = u"Poznamka";
} // namespace driver

// The three rate tables (Ceny, Zakladni, StravneTAB) begin with the date from which a row
// holds; their other columns are the fuel grades, the vehicle categories and the meal
// allowance's bands of src/data/Vocabulary.h.
namespace rate {
inline constexpr QStringView Od = u"Od";
} // namespace rate

// The frequent routes Used.
namespace route {
inline constexpr QStringView Misto = u"Misto";
inline constexpr QStringView Km = u"km";
} // namespace route

// The municipalities Mesta.
namespace municipality {
inline constexpr QStringView Mesto = u"Mesto";
} // namespace municipality

// The car catalogue CarsTab.
namespace catalogue {
inline constexpr QStringView Znacka = u"ZNACKA";
inline constexpr QStringView Model = u"MODEL";
} // namespace catalogue

} // namespace trasovnik
