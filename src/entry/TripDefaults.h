#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace trasovnik {

class DataSet;
class Registry;

// The values every new trip starts with, each switched on by its own box. A plain value: the
// defaults dialog shows and edits it, the settings keep it, and the logbook's after-insert
// reaction applies it. The texts are as the dialog shows them (a date or time not typed
// keeps the mask's blanks); VozidloStr and RidicStr are the chosen vehicle and driver.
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

// The defaults as the settings keep them under "Default", by the names earlier runs used;
// a value that is missing or damaged reads as off or empty.
TripDefaults readTripDefaults(const Registry& registry);
// Writes every value of the defaults; the caller syncs the settings.
void writeTripDefaults(Registry& registry, const TripDefaults& defaults);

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
