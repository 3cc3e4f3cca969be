/*
 * Maps each Setting to its sub-key, value name, default and whole-number range through one table
 * in the enum's order, and passes every typed read, write and removal on to Registry with those
 * values, so no caller spells a name or a default. Every function first finds its entry with
 * key(). The static_assert checks only that the table and the enum have the same count. The
 * assertion in key() checks, in debug builds, that each entry sits at its own enum position. Reads
 * hand Registry the entry's fallback converted to the type asked for, and Registry returns it for
 * a value that is missing, mistyped or out of range.
 */
#include "platform/Settings.h"

#include <QtGlobal>

#include <array>

using namespace Qt::StringLiterals;

namespace trasovnik::settings {

namespace {

using S = Registry::Section;

// The window keeps a position anywhere on a desktop of several screens, never a wild value.
constexpr int positionLimit = 1'000'000;

// std::array takes its size from the entries. An entry with two more numbers gives readInt its
// range: GridRowsHeight reads 16 when the stored height is 4 or 41, and reads the stored value
// when it is 5 to 40.
const std::array table{
    SettingKey{Setting::LastTR, S::Main, u"LastTR"_s, u"(Není)"_s},
    SettingKey{Setting::LastPHM, S::Main, u"LastPHM"_s, u"(Není)"_s},
    SettingKey{Setting::LastOpravy, S::Main, u"LastOpravy"_s, u"(Není)"_s},
    SettingKey{Setting::Geometry, S::Main, u"Geometry"_s, QByteArray()},
    SettingKey{Setting::ShowHideChecked, S::Main, u"ShowHide.Checked"_s, true},
    SettingKey{Setting::GridRowsHeight, S::Main, u"Grid.RowsHeight"_s, 16, 5, 40},
    SettingKey{Setting::Dny, S::Nastaveni, u"dny"_s, 0, 0, 10},
    SettingKey{Setting::NahradaNoWarning, S::Nastaveni, u"NahradaNoWarning"_s, false},
    SettingKey{Setting::NoAddToUsed, S::Nastaveni, u"NoAddToUsed"_s, false},
    SettingKey{Setting::OznacSoukrome, S::Nastaveni, u"OznacSoukrome"_s, true},
    SettingKey{Setting::SoukromeColor, S::Nastaveni, u"SoukromeColor"_s, QColor(255, 128, 0)},
    SettingKey{Setting::Spojit, S::Nastaveni, u"Spojit"_s, false},
    SettingKey{Setting::CanIfFiremni, S::Nastaveni, u"CanIfFiremni"_s, false},
    SettingKey{Setting::StravneCheck, S::Nastaveni, u"StravneCheck"_s, false},
    SettingKey{Setting::ReopenLast, S::Nastaveni, u"ReopenLast"_s, true},
    SettingKey{Setting::GridFont, S::Nastaveni, u"GridFont"_s, QVariant()},
    // The route separator's index; any whole number is kept, one outside the list means none.
    SettingKey{Setting::MestaSep, S::Nastaveni, u"MestaSep"_s, 0},
    SettingKey{Setting::Kalkulacka, S::Nastaveni, u"Kalkulacka"_s, QString()},
    SettingKey{Setting::KalkulackaArgumenty, S::Nastaveni, u"KalkulackaArgumenty"_s, QString()},
    // Empty: the default folder in the user's data folder (backups::defaultFolder).
    SettingKey{Setting::ZalohySlozka, S::Nastaveni, u"ZalohySlozka"_s, QString()},
    SettingKey{Setting::ZalohyDny, S::Nastaveni, u"ZalohyDny"_s, 30, 1, 365},
    // Missing coordinates read as INT_MIN: the window then opens where it is put first.
    SettingKey{Setting::ResultsLeft, S::Okna, u"Left"_s, INT_MIN, -positionLimit, positionLimit},
    SettingKey{Setting::ResultsTop, S::Okna, u"Top"_s, INT_MIN, -positionLimit, positionLimit},
    // The names are those of the defaults dialog's controls, which earlier runs stored.
    SettingKey{Setting::DatumDefault, S::Default, u"DatumDefault"_s, false},
    SettingKey{Setting::DatumStr, S::Default, u"DatumStr"_s, QString()},
    SettingKey{Setting::OdjezdDefault, S::Default, u"OdjezdDefault"_s, false},
    SettingKey{Setting::OdjezdStr, S::Default, u"OdjezdStr"_s, QString()},
    SettingKey{Setting::PrijezdDefault, S::Default, u"PrijezdDefault"_s, false},
    SettingKey{Setting::PrijezdStr, S::Default, u"PrijezdStr"_s, QString()},
    SettingKey{Setting::MistoDefault, S::Default, u"MistoDefault"_s, false},
    SettingKey{Setting::MistoStr, S::Default, u"MistoStr"_s, QString()},
    SettingKey{Setting::UcelDefault, S::Default, u"UcelDefault"_s, false},
    SettingKey{Setting::UcelStr, S::Default, u"UcelStr"_s, QString()},
    SettingKey{Setting::VozidloDefault, S::Default, u"VozidloDefault"_s, false},
    SettingKey{Setting::VozStr, S::Default, u"VozStr"_s, QString()},
    SettingKey{Setting::RidicDefault, S::Default, u"RidicDefault"_s, false},
    SettingKey{Setting::RidStr, S::Default, u"RidStr"_s, QString()},
    SettingKey{Setting::PoznamkaDefault, S::Default, u"PoznamkaDefault"_s, false},
    SettingKey{Setting::PoznStr, S::Default, u"PoznStr"_s, QString()},
    SettingKey{Setting::StravneDefault, S::Default, u"StravneDefault"_s, false},
};
// One key for every setting, in the order of the enum.
static_assert(std::tuple_size_v<decltype(table)> == std::size_t(settingCount));

} // namespace

const SettingKey& key(Setting setting)
{
    // Indexes by the enum's value, so Setting::Dny, the seventh enumerator, is table[6].
    const auto& entry = table[std::size_t(setting)];
    // The table is in the order of the enum; a slip shows at once in any test.
    Q_ASSERT(entry.id == setting);
    return entry;
}

QString readString(const Registry& registry, Setting setting)
{
    const SettingKey& k = key(setting);
    // For the LastTR, LastPHM and LastOpravy entries a missing name reads as "(Není)". For the
    // entries whose fallback is an empty QString it reads as an empty text.
    return registry.readString(k.section, k.name, k.fallback.toString());
}

int readInt(const Registry& registry, Setting setting)
{
    const SettingKey& k = key(setting);
    // Entries without a range keep INT_MIN..INT_MAX, so only a value that is not a number falls
    // back. ResultsLeft and ResultsTop fall back to INT_MIN, which lies outside their own range of
    // -1000000..1000000, so no stored position can read as that value.
    return registry.readInt(k.section, k.name, k.fallback.toInt(), k.min, k.max);
}

bool readBool(const Registry& registry, Setting setting)
{
    const SettingKey& k = key(setting);
    return registry.readBool(k.section, k.name, k.fallback.toBool());
}

QColor readColor(const Registry& registry, Setting setting)
{
    const SettingKey& k = key(setting);
    // Among the entries, only SoukromeColor holds a colour default, (255, 128, 0).
    return registry.readColor(k.section, k.name, k.fallback.value<QColor>());
}

QFont readFont(const Registry& registry, Setting setting, const QFont& fallback)
{
    const SettingKey& k = key(setting);
    // Ignores the table's fallback, because GridFont stores an empty QVariant; the caller supplies
    // the font to use when nothing valid is stored.
    return registry.readFont(k.section, k.name, fallback);
}

QByteArray readBytes(const Registry& registry, Setting setting)
{
    const SettingKey& k = key(setting);
    // Geometry's fallback is an empty QByteArray, so a missing or non-byte value reads as empty
    // bytes.
    return registry.readBytes(k.section, k.name, k.fallback.toByteArray());
}

void write(Registry& registry, Setting setting, const QString& value)
{
    const SettingKey& k = key(setting);
    registry.writeString(k.section, k.name, value);
}

void write(Registry& registry, Setting setting, int value)
{
    const SettingKey& k = key(setting);
    // Writes the number without checking the entry's min..max. A value out of range is stored as
    // given and then reads back as the fallback.
    registry.writeInt(k.section, k.name, value);
}

void write(Registry& registry, Setting setting, bool value)
{
    // A string literal passed to write selects this overload, because a pointer-to-bool conversion
    // ranks above the conversion to QString; pass a QString instead.
    const SettingKey& k = key(setting);
    registry.writeBool(k.section, k.name, value);
}

void write(Registry& registry, Setting setting, const QColor& value)
{
    const SettingKey& k = key(setting);
    registry.writeColor(k.section, k.name, value);
}

void write(Registry& registry, Setting setting, const QFont& value)
{
    const SettingKey& k = key(setting);
    registry.writeFont(k.section, k.name, value);
}

void write(Registry& registry, Setting setting, const QByteArray& value)
{
    const SettingKey& k = key(setting);
    registry.writeBytes(k.section, k.name, value);
}

void remove(Registry& registry, Setting setting)
{
    const SettingKey& k = key(setting);
    // Removes only this value and leaves the other values of its sub-key; a later read returns the
    // fallback.
    registry.remove(k.section, k.name);
}

} // namespace trasovnik::settings
