#include "data/LeftoverFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

constexpr int randomPartLength = 6; // the XXXXXX of the temporary name
constexpr qint64 freshSeconds = 60;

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

// Whether any process holds a lock on the file (SQLite locks a byte range of every database
// it writes). A file that cannot be looked at counts as held.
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

bool isFresh(const QFileInfo& info)
{
    return info.lastModified().secsTo(QDateTime::currentDateTime()) < freshSeconds;
}

} // namespace

void removeLeftovers(const QString& tablePath)
{
    const QFileInfo table(tablePath);
    const QDir dir = table.absoluteDir();
    const QString prefix = u'.' + table.fileName() + u'.';
    const QStringList sideSuffixes{u"-journal"_s, u"-wal"_s, u"-shm"_s};

    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!name.startsWith(prefix))
            continue;
        const QStringView rest = QStringView(name).sliced(prefix.size());
        if (!isRandomPart(rest))
            continue; // not a temporary file of ours, or a side file handled with its own
        const QString path = dir.filePath(name);
        if (isFresh(QFileInfo(path)) || isLocked(path))
            continue;
        if (!QFile::remove(path))
            continue;
        for (const QString& suffix : sideSuffixes)
            QFile::remove(path + suffix);
    }
    // Side files whose temporary file is gone already (a crash between the two removals).
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!name.startsWith(prefix))
            continue;
        const QStringView rest = QStringView(name).sliced(prefix.size());
        for (const QString& suffix : sideSuffixes) {
            if (!rest.endsWith(suffix) || !isRandomPart(rest.chopped(suffix.size())))
                continue;
            const QString path = dir.filePath(name);
            if (!QFile::exists(path.chopped(suffix.size())) && !isFresh(QFileInfo(path)))
                QFile::remove(path);
        }
    }
}

} // namespace trasovnik
