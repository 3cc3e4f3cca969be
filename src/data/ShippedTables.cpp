/*
 * Finds the shipped reference tables, chooses the data folder and copies the missing tables into
 * it. tableNames is the only listing, every *.db file of the shipped folder sorted by name, so
 * directory, holdsTables and provide all agree on which tables count.
 */
#include "data/ShippedTables.h"

#include "data/OutputFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace trasovnik::shipped {

namespace {

QStringList tableNames(const QString& shippedDir)
{
    return QDir(shippedDir).entryList({u"*.db"_s}, QDir::Files, QDir::Name);
}

} // namespace

QString directory(const QString& programDir)
{
    const QDir program(programDir);
    // The installed place is tried before the build tree, and the first one holding any .db file
    // wins.
    for (const QString& relative : {u"../share/trasovnik/reference"_s, u"../reference"_s}) {
        const QString candidate = QDir::cleanPath(program.filePath(relative));
        if (!tableNames(candidate).isEmpty())
            return candidate;
    }
    return {};
}

bool holdsTables(const QString& shippedDir, const QString& dir)
{
    const QDir data(dir);
    for (const QString& name : tableNames(shippedDir)) {
        if (data.exists(name))
            return true;
    }
    return false;
}

QString dataFolder(const QString& asked, const QString& current, const QString& shippedDir,
                   const QString& standard)
{
    if (!asked.isEmpty())
        return QDir(asked).absolutePath();
    // Without any shipped tables there is nothing to compare against, so the current folder is
    // kept.
    if (shippedDir.isEmpty() || holdsTables(shippedDir, current))
        return current;
    return standard;
}

Provided provide(const QString& shippedDir, const QString& dataDir)
{
    Provided result;
    const QStringList names = tableNames(shippedDir);
    if (names.isEmpty())
        return result;
    QDir data(dataDir);
    // When the folder can't be made, each table is reported with the same reason, so every table
    // still appears in failed.
    if (!data.exists() && !QDir().mkpath(dataDir)) {
        for (const QString& name : names)
            result.failed.append(u"%1: složku %2 nelze vytvořit"_s.arg(name, dataDir));
        return result;
    }
    const QDir shipped(shippedDir);
    for (const QString& name : names) {
        const QString target = data.filePath(name);
        if (QFileInfo::exists(target))
            continue;
        const QString partial = target + u".part"_s;
        // A leftover partial copy from an earlier failed attempt is removed first, so the copy
        // starts clean.
        QFile::remove(partial);
        QFile source(shipped.filePath(name));
        if (!source.copy(partial)) {
            // Qt's own text would reach the user in English.
            result.failed.append(u"%1: %2"_s.arg(name, output::reasonOf(source, errno)));
            QFile::remove(partial);
            continue;
        }
        // The owner gets read and write, while group and others get read.
        QFile::setPermissions(partial, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ReadGroup | QFileDevice::ReadOther);
        // rename() refuses to replace a file: one that appeared meanwhile is kept.
        if (!QFile::rename(partial, target)) {
            QFile::remove(partial);
            // A target that exists after the rename failed appeared in the meantime; it is counted
            // neither as copied nor as failed.
            if (!QFileInfo::exists(target))
                result.failed.append(u"%1: soubor nelze přejmenovat"_s.arg(name));
            continue;
        }
        result.copied.append(name);
    }
    return result;
}

} // namespace trasovnik::shipped
