#include "platform/Registry.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

QString key(Registry::Section section, const QString& name)
{
    return Registry::sectionName(section) + u'/' + name;
}

// The text of a stored value. An INI line with unquoted commas comes back from QSettings as a
// list; it is joined again so that a value edited by hand still reads as one text.
std::optional<QString> textOf(const QVariant& value, QStringView joiner)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QStringList:
        return value.toStringList().join(joiner);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
    case QMetaType::Double:
        // The Windows registry keeps numbers as numbers.
        return value.toString();
    default:
        return std::nullopt;
    }
}

// A stored value in a form that compares equal however it was read.
QByteArray comparable(const QVariant& value)
{
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray();
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u'\x1f').toUtf8();
    return value.toString().toUtf8();
}

// Puts back the bytes the file had before; a file that was not there goes again.
void putBack(const QString& path, const std::optional<QByteArray>& before)
{
    if (!before) {
        QFile::remove(path);
        return;
    }
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(*before) == before->size() && file.flush())
        file.commit();
}

} // namespace

Registry::Registry()
{
#ifdef Q_OS_WIN
    m_settings = std::make_unique<QSettings>(defaultLocation(), QSettings::NativeFormat);
#else
    m_settings = std::make_unique<QSettings>(defaultLocation(), QSettings::IniFormat);
#endif
}

Registry::Registry(const QString& iniPath)
    : m_settings(std::make_unique<QSettings>(iniPath, QSettings::IniFormat))
{}

Registry::~Registry() = default;

QString Registry::sectionName(Section section)
{
    switch (section) {
    case Section::Main:
        return u"Main"_s;
    case Section::TForm1Grid:
        return u"TForm1Grid"_s;
    case Section::Okna:
        return u"Okna"_s;
    case Section::Nastaveni:
        return u"Nastavení"_s;
    case Section::Default:
        return u"Default"_s;
    case Section::Ucely:
        return u"Ucely"_s;
    }
    return {};
}

QString Registry::defaultLocation()
{
#ifdef Q_OS_WIN
    return u"HKEY_CURRENT_USER\\Software\\Trasovník"_s;
#else
    // The generic location, not the application's, so that the path does not depend on the
    // application name (which has a diacritic) being set before the settings are opened.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           u"/trasovnik/trasovnik.ini"_s;
#endif
}

QString Registry::location() const
{
    return m_settings->fileName();
}

QVariant Registry::value(Section section, const QString& name) const
{
    return m_settings->value(key(section, name));
}

void Registry::setValue(Section section, const QString& name, const QVariant& value)
{
    m_settings->setValue(key(section, name), value);
}

QString Registry::readString(Section section, const QString& name, const QString& fallback) const
{
    return textOf(value(section, name), u", ").value_or(fallback);
}

int Registry::readInt(Section section, const QString& name, int fallback, int min, int max) const
{
    const QVariant stored = value(section, name);
    bool ok = false;
    qlonglong number = 0;
    if (stored.typeId() == QMetaType::QString)
        number = QLocale::c().toLongLong(stored.toString().trimmed(), &ok);
    else if (stored.typeId() == QMetaType::Int || stored.typeId() == QMetaType::LongLong ||
             stored.typeId() == QMetaType::UInt)
        number = stored.toLongLong(&ok);
    if (!ok || number < min || number > max)
        return fallback;
    return int(number);
}

double Registry::readDouble(Section section, const QString& name, double fallback) const
{
    const QVariant stored = value(section, name);
    bool ok = false;
    double number = 0.0;
    if (stored.typeId() == QMetaType::QString)
        number = QLocale::c().toDouble(stored.toString().trimmed(), &ok);
    else if (stored.typeId() == QMetaType::Double || stored.typeId() == QMetaType::Int ||
             stored.typeId() == QMetaType::LongLong || stored.typeId() == QMetaType::UInt)
        number = stored.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return fallback;
    return number;
}

bool Registry::readBool(Section section, const QString& name, bool fallback) const
{
    const QVariant stored = value(section, name);
    if (stored.typeId() == QMetaType::Bool)
        return stored.toBool();
    const std::optional<QString> text = textOf(stored, u",");
    if (!text)
        return fallback;
    const QString word = text->trimmed().toLower();
    if (word == u"true"_s || word == u"1"_s || word == u"yes"_s)
        return true;
    if (word == u"false"_s || word == u"0"_s || word == u"no"_s)
        return false;
    return fallback;
}

QColor Registry::readColor(Section section, const QString& name, const QColor& fallback) const
{
    const QVariant stored = value(section, name);
    if (stored.typeId() == QMetaType::QColor) {
        const QColor color = stored.value<QColor>();
        return color.isValid() ? color : fallback;
    }
    if (stored.typeId() != QMetaType::QString)
        return fallback;
    const QColor color = QColor::fromString(stored.toString().trimmed());
    return color.isValid() ? color : fallback;
}

QFont Registry::readFont(Section section, const QString& name, const QFont& fallback) const
{
    const std::optional<QString> text = textOf(value(section, name), u",");
    if (!text)
        return fallback;
    // QFont::fromString takes a lone word as a family; ask for a size too, so that a stray
    // text does not become a font.
    const QStringList parts = text->split(u',');
    if (parts.size() < 3 || parts[0].trimmed().isEmpty())
        return fallback;
    bool pointOk = false;
    bool pixelOk = false;
    const double pointSize = QLocale::c().toDouble(parts[1].trimmed(), &pointOk);
    const int pixelSize = QLocale::c().toInt(parts[2].trimmed(), &pixelOk);
    const bool sized =
        (pointOk && pointSize > 0.0 && std::isfinite(pointSize)) || (pixelOk && pixelSize > 0);
    QFont font;
    if (!sized || !font.fromString(*text))
        return fallback;
    return font;
}

QByteArray Registry::readBytes(Section section, const QString& name,
                               const QByteArray& fallback) const
{
    const QVariant stored = value(section, name);
    if (stored.typeId() != QMetaType::QByteArray)
        return fallback;
    return stored.toByteArray();
}

void Registry::writeString(Section section, const QString& name, const QString& value)
{
    setValue(section, name, value);
}

void Registry::writeInt(Section section, const QString& name, int value)
{
    setValue(section, name, value);
}

void Registry::writeDouble(Section section, const QString& name, double value)
{
    // Written as text with every digit so that it reads back exactly on every platform.
    setValue(section, name, QString::number(value, 'g', 17));
}

void Registry::writeBool(Section section, const QString& name, bool value)
{
    setValue(section, name, value);
}

void Registry::writeColor(Section section, const QString& name, const QColor& value)
{
    setValue(section, name, value.name(value.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb));
}

void Registry::writeFont(Section section, const QString& name, const QFont& value)
{
    setValue(section, name, value.toString());
}

void Registry::writeBytes(Section section, const QString& name, const QByteArray& value)
{
    setValue(section, name, value);
}

bool Registry::contains(Section section, const QString& name) const
{
    return m_settings->contains(key(section, name));
}

void Registry::remove(Section section, const QString& name)
{
    m_settings->remove(key(section, name));
}

void Registry::eraseSection(Section section)
{
    m_settings->remove(sectionName(section));
}

QStringList Registry::valueNames(Section section) const
{
    m_settings->beginGroup(sectionName(section));
    QStringList names = m_settings->childKeys();
    m_settings->endGroup();
    // A damaged line can leave a value without a name; it is nothing a caller could read.
    names.removeAll(QString());
    names.sort();
    return names;
}

bool Registry::sync()
{
    const bool file = m_settings->format() == QSettings::IniFormat;
    std::optional<QByteArray> before;
    if (file) {
        QFile old(m_settings->fileName());
        if (old.open(QIODevice::ReadOnly))
            before = old.readAll();
    }
    m_settings->sync();
    if (m_settings->status() == QSettings::AccessError) {
        if (m_syncFailure.isEmpty())
            m_syncFailure = u"Nastavení se nepodařilo uložit (soubor nastavení nelze zapsat)."_s;
        return false;
    }
    if (!file || writtenWhole())
        return true;
    // QSettings does not see a failure of the last bytes it writes and puts the cut file in
    // place of the old one; a write cut short is what a full disk (or quota) does.
    putBack(m_settings->fileName(), before);
    if (m_syncFailure.isEmpty())
        m_syncFailure = u"Nastavení se nepodařilo uložit (disk je plný)."_s;
    return false;
}

// Whether the file holds every value as this instance has it. Another QSettings over the same
// path would only share this one's cache, so the file is read through a name of its open
// handle, where the system has one.
bool Registry::writtenWhole() const
{
    QFile written(m_settings->fileName());
    if (!written.open(QIODevice::ReadOnly))
        return m_settings->allKeys().isEmpty();
    const QString handle = u"/proc/self/fd/%1"_s.arg(written.handle());
    if (!QFileInfo::exists(handle))
        return true;
    const QSettings read(handle, QSettings::IniFormat);
    const QStringList readKeys = read.allKeys();
    // Every key by its name as listed: contains() does not find a damaged file's odd names.
    const QSet<QString> found(readKeys.cbegin(), readKeys.cend());
    const QStringList keys = m_settings->allKeys();
    for (const QString& key : keys) {
        if (!found.contains(key) ||
            comparable(read.value(key)) != comparable(m_settings->value(key)))
            return false;
    }
    return true;
}

} // namespace trasovnik
