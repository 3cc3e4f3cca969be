#pragma once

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
    {u"Datum", u"Datum", u"00.00.00 (út)", false},
    {u"Odjezd", u"Odjezd", u"00:00", true},
    {u"Prijezd", u"Příjezd", u"00:00", true},
    {u"Misto", u"Místo", u"Praha-Brno-Praha", false},
    {u"Ucel", u"Účel", u"Jednání", false},
    {u"UjetoKm", u"Ujeto km", u"0 000,0", true},
    {u"Stravne", u"Stravné", u"000,00", true},
    {u"CelkemKC", u"Celkem Kč", u"0 000,00", true},
    {u"Poznamka", u"Poznámka", u"Poznámka", false},
    {u"Ridic", u"Řidič", u"Jan Novák", false},
    {u"Vozidlo", u"Vozidlo", u"1A2 3456", false},
    {u"Tachometr", u"Tachometr", u"000 000,0", true},
}};

} // namespace trasovnik
