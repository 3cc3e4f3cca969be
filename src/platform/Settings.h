#pragma once

#include "platform/Registry.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QString>
#include <QVariant>

#include <climits>

namespace trasovnik {

// Every single value the application keeps in its settings. Lists and layouts with names of
// their own (the purposes, the grid's columns) are kept by their owners; everything else is
// named here once, with its sub-key and default.
enum class Setting {
    // Main
    LastTR,
    LastPHM,
    LastOpravy,
    Geometry,
    ShowHideChecked,
    GridRowsHeight,
    // Nastavení
    Dny,
    NahradaNoWarning,
    NoAddToUsed,
    OznacSoukrome,
    SoukromeColor,
    Spojit,
    CanIfFiremni,
    StravneCheck,
    ReopenLast,
    GridFont,
    MestaSep,
    Kalkulacka,
    KalkulackaArgumenty,
    // The day's copies of the logbook and the side logs: their folder and how many days are kept.
    ZalohySlozka,
    ZalohyDny,
    // Okna
    ResultsLeft,
    ResultsTop,
    // Default: the values a new trip starts with, each with the switch that turns it on.
    // VozStr and RidStr are the chosen vehicle and driver.
    DatumDefault,
    DatumStr,
    OdjezdDefault,
    OdjezdStr,
    PrijezdDefault,
    PrijezdStr,
    MistoDefault,
    MistoStr,
    UcelDefault,
    UcelStr,
    VozidloDefault,
    VozStr,
    RidicDefault,
    RidStr,
    PoznamkaDefault,
    PoznStr,
    StravneDefault,
};

// How many settings there are; each Setting below it names one.
inline constexpr int settingCount = int(Setting::StravneDefault) + 1;

struct SettingKey
{
    Setting id;
    Registry::Section section;
    QString name;
    // What a missing, mistyped or out-of-range value reads as (none for the grid font, whose
    // fallback is the application's font of the moment).
    QVariant fallback;
    // The range of a whole number; outside it the fallback is read.
    int min = INT_MIN;
    int max = INT_MAX;
};

// Typed access through one table of names and defaults, so that no caller spells either.
namespace settings {

const SettingKey& key(Setting setting);

QString readString(const Registry& registry, Setting setting);
int readInt(const Registry& registry, Setting setting);
bool readBool(const Registry& registry, Setting setting);
QColor readColor(const Registry& registry, Setting setting);
QFont readFont(const Registry& registry, Setting setting, const QFont& fallback);
QByteArray readBytes(const Registry& registry, Setting setting);

void write(Registry& registry, Setting setting, const QString& value);
void write(Registry& registry, Setting setting, int value);
void write(Registry& registry, Setting setting, bool value);
void write(Registry& registry, Setting setting, const QColor& value);
void write(Registry& registry, Setting setting, const QFont& value);
void write(Registry& registry, Setting setting, const QByteArray& value);
void remove(Registry& registry, Setting setting);

} // namespace settings

} // namespace trasovnik
