#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace trasovnik {

class DataSet;

// The values every new trip starts with, each switched on by its own box. The defaults
// dialog holds them; the logbook's after-insert reaction applies them.
struct TripDefaults
{
    bool DatumDefault = false;
    QString DatumStr;
    bool OdjezdDefault = false;
    QString OdjezdStr;
    bool PrijezdDefault = false;
    QString PrijezdStr;
    bool MistoDefault = false;
    QString MistoStr;
    bool UcelDefault = false;
    QString UcelStr;
    bool VozidloDefault = false;
    QString VozidloStr;
    bool RidicDefault = false;
    QString RidicStr;
    bool PoznamkaDefault = false;
    QString PoznStr;
    bool StravneDefault = false;
};

// Fills the trip being inserted with the switched-on defaults, in order. When a value cannot
// be stored (a date or time text that does not parse), the later defaults are skipped and
// the message to show is returned: "Chyba v nastavení implicitních hodnot (…)."
std::optional<QString> applyTripDefaults(DataSet& tab, const TripDefaults& defaults);

// The date proposed for a new trip: today when no trip was saved in this run, otherwise the
// last saved trip's date plus the day count of the options (0 to 10).
QDate PrictiDatum(const QDate& lastSaved, int dny, const QDate& today);

// The word after the day count in the options: 0 "dnů.", 1 "den.", 2-4 "dny.", 5+ "dnů.".
QString dayCountWord(int days);

} // namespace trasovnik
