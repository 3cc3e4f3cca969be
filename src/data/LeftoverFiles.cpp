#include "data/LeftoverFiles.h"

#include "data/TableFileDetail.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QtEndian>

#include <sqlite3.h>

#include <algorithm>
#include <optional>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

constexpr int randomPartLength = 6; // the XXXXXX of the temporary name
constexpr qint64 freshSeconds = 60;
const QString namePrefix = u"trasovnik-"_s;
const QString nameSuffix = u".tmp"_s;
const QStringList sideSuffixes{u"-journal"_s, u"-wal"_s, u"-shm"_s};

bool isRandomPart(QStringView part)
{
    if (part.size() != randomPartLength)
        return false;
    for (const QChar c : part) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128))
            return false;
    }
    return true;
}

// What follows ".<name>." in the name of a create's file now...
bool isCurrentPart(QStringView rest)
{
    return rest.startsWith(namePrefix) && rest.endsWith(nameSuffix) &&
           isRandomPart(rest.sliced(namePrefix.size()).chopped(nameSuffix.size()));
}

// ...and in earlier versions.
bool isEarlierPart(QStringView rest)
{
    return isRandomPart(rest);
}

bool isFresh(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && info.lastModified().secsTo(QDateTime::currentDateTime()) < freshSeconds;
}

// One whole number that a query gives, or nothing when it fails.
std::optional<qint64> queryNumber(sqlite3* db, const char* sql)
{
    sqlite3_stmt* stmt = nullptr;
    std::optional<qint64> result;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        result = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return result;
}

// Whether the file starts as an SQLite file with the program's mark (the application id
// at byte 68 of the header, which the create writes before anything else). Read from the
// header itself, so a file whose writing was cut short is recognised as well.
bool hasProgramMark(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(72);
    if (header.size() < 72 || !header.startsWith(QByteArrayView("SQLite format 3\0", 16)))
        return false;
    return qFromBigEndian<quint32>(header.constData() + 68) == quint32(detail::applicationId);
}

// Whether the file holds no row in its data table (or no data table yet), as a create leaves
// it. The file is read as it lies, without its journal and without taking a lock, so looking
// changes nothing; a file that cannot be read that way does not count as empty.
bool holdsNoRows(const QString& path)
{
    const QByteArray uri =
        QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded).toUtf8() + "?immutable=1";
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
        SQLITE_OK) {
        sqlite3_close_v2(db);
        return false;
    }
    const auto tables = queryNumber(db, "SELECT count(*) FROM sqlite_schema WHERE name = 'data'");
    const bool empty =
        tables == 0 || (tables == 1 && queryNumber(db, "SELECT EXISTS(SELECT 1 FROM data)") == 0);
    sqlite3_close_v2(db);
    return empty;
}

// Whether a file with a create's name was made by a create. The name used now is proof
// enough beside the mark; the bare name of earlier versions is one a person could give a copy
// of a logbook, so such a file must also be empty, as no create ever wrote a row.
bool isCreatedByUs(const QString& path, bool currentName)
{
    return hasProgramMark(path) && (currentName || holdsNoRows(path));
}

} // namespace

bool isLocked(const QString& path)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return true;
    struct flock lock
    {
    };
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0; // the whole file
    const bool locked = ::fcntl(fd, F_GETLK, &lock) != 0 || lock.l_type != F_UNLCK;
    ::close(fd);
    return locked;
#else
    Q_UNUSED(path);
    return true; // elsewhere the file system refuses to remove a file that is open
#endif
}

QString leftoverTemplate(const QString& tablePath)
{
    const QFileInfo table(tablePath);
    return table.absolutePath() + u"/."_s + table.fileName() + u'.' + namePrefix +
           QString(randomPartLength, u'X') + nameSuffix;
}

void removeLeftovers(const QString& tablePath)
{
    const QFileInfo table(tablePath);
    const QDir dir = table.absoluteDir();
    const QString prefix = u'.' + table.fileName() + u'.';

    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!name.startsWith(prefix))
            continue;
        const QStringView rest = QStringView(name).sliced(prefix.size());
        const bool current = isCurrentPart(rest);
        if (!current && !isEarlierPart(rest))
            continue; // not a create's file; its journal goes with it
        const QString path = dir.filePath(name);
        const bool fresh = std::ranges::any_of(
            sideSuffixes, [&](const QString& suffix) { return isFresh(path + suffix); });
        if (fresh || isFresh(path) || isLocked(path) || !isCreatedByUs(path, current))
            continue;
        // The journal first: a journal without its file would never be confirmed again.
        bool sidesGone = true;
        for (const QString& suffix : sideSuffixes) {
            if (QFile::exists(path + suffix) && !QFile::remove(path + suffix))
                sidesGone = false;
        }
        if (sidesGone)
            QFile::remove(path);
    }
}

} // namespace trasovnik
