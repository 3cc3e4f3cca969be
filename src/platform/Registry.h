#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <climits>
#include <memory>

class QSettings;

namespace trasovnik {

// The user's settings under the key Software\Trasovník, one group per sub-key.
//
// On Windows this is the per-user registry (HKEY_CURRENT_USER\Software\Trasovník); elsewhere
// it is the UTF-8 INI file defaultLocation() ($XDG_CONFIG_HOME/trasovnik/trasovnik.ini,
// usually ~/.config/trasovnik/trasovnik.ini), where Qt writes the group "Nastavení" as
// [Nastaven%ED]. Tests pass a file of their own.
//
// A file edited by hand or damaged never stops anything: a value that is missing, has the
// wrong type or is out of range reads as the caller's default, and nothing here throws.
// Value names must not contain '/' or '\', which Qt reads as a deeper sub-key.
class Registry
{
public:
    enum class Section { Main, TForm1Grid, Okna, Nastaveni, Default, Ucely };

    // The user's settings.
    Registry();
    // The INI file at path (created on the first write).
    explicit Registry(const QString& iniPath);
    ~Registry();

    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // The sub-key's name as it is written ("Nastavení" for Section::Nastaveni).
    static QString sectionName(Section section);
    // Where the settings live on this platform: the INI file, or the registry key on Windows.
    static QString defaultLocation();
    // Where this instance reads and writes.
    QString location() const;

    QString readString(Section section, const QString& name, const QString& fallback) const;
    // The whole number, or fallback when it is missing, not a number or outside min..max.
    int readInt(Section section, const QString& name, int fallback, int min = INT_MIN,
                int max = INT_MAX) const;
    double readDouble(Section section, const QString& name, double fallback) const;
    // Takes true/false, 1/0 and yes/no in any case.
    bool readBool(Section section, const QString& name, bool fallback) const;
    // Stored as "#rrggbb" (or "#aarrggbb" when not opaque); colour names are read too.
    QColor readColor(Section section, const QString& name, const QColor& fallback) const;
    // Stored as QFont::toString(); needs at least a family and a positive size.
    QFont readFont(Section section, const QString& name, const QFont& fallback) const;
    // Opaque bytes such as a saved window geometry.
    QByteArray readBytes(Section section, const QString& name,
                         const QByteArray& fallback = {}) const;

    void writeString(Section section, const QString& name, const QString& value);
    void writeInt(Section section, const QString& name, int value);
    void writeDouble(Section section, const QString& name, double value);
    void writeBool(Section section, const QString& name, bool value);
    void writeColor(Section section, const QString& name, const QColor& value);
    void writeFont(Section section, const QString& name, const QFont& value);
    void writeBytes(Section section, const QString& name, const QByteArray& value);

    bool contains(Section section, const QString& name) const;
    void remove(Section section, const QString& name);
    // Removes every value of the sub-key.
    void eraseSection(Section section);
    // The names of the sub-key's values, sorted.
    QStringList valueNames(Section section) const;

    // Writes pending changes out; false when they could not be written (a read-only file or
    // directory, a full disk), and then the file is left as it was. The settings in memory
    // stay as they are for this run.
    bool sync();
    // Why a sync() of this instance failed, the first time, as the message to show
    // ("Nastavení se nepodařilo uložit (…)."); empty while every one succeeded. A later sync
    // that works writes only what changed after the failure, so the failure stays.
    QString syncFailure() const { return m_syncFailure; }

private:
    QVariant value(Section section, const QString& name) const;
    void setValue(Section section, const QString& name, const QVariant& value);
    bool writtenWhole() const;

    std::unique_ptr<QSettings> m_settings;
    QString m_syncFailure;
};

} // namespace trasovnik
