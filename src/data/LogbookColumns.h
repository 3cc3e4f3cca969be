#pragma once

#include "data/FieldNames.h"

#include <QStringView>

#include <array>

namespace trasovnik {

// The columns the logbook is shown and exported in: field, header, a usual content for the
// main window's start width, and whether it is a number (right-aligned).
struct LogbookColumn
{
    QStringView field;
    QStringView header;
    QStringView sample;
    bool number;
};

inline constexpr std::array<LogbookColumn, 12> logbookColumns = {{
    {trip::Datum, u"Datum", u"00.00.00 (út)", false},
    {trip::Odjezd, u"Odjezd", u"00:00", true},
    {trip::Prijezd, u"Příjezd", u"00:00", true},
    {trip::Misto, u"Místo", u"Praha-Brno-Praha", false},
    {trip::Ucel, u"Účel", u"Jednání", false},
    {trip::UjetoKm, u"Ujeto km", u"0 000,0", true},
    {trip::Stravne, u"Stravné", u"000,00", true},
    {trip::CelkemKC, u"Celkem Kč", u"0 000,00", true},
    {trip::Poznamka, u"Poznámka", u"Poznámka", false},
    {trip::Ridic, u"Řidič", u"Jan Novák", false},
    {trip::Vozidlo, u"Vozidlo", u"1A2 3456", false},
    {trip::Tachometr, u"Tachometr", u"000 000,0", true},
}};

} // namespace trasovnik
