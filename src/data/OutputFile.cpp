#include "data/OutputFile.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace trasovnik::output {

namespace {

struct SystemReason
{
    int code;
    const char16_t* text;
};

const char16_t* const diskFull = u"disk je plný";

// The system's error codes a file can fail with, in the store's words where it has them.
const SystemReason systemReasons[] = {
    {ENOSPC, diskFull},
    // What a process limited in the size of its files gets; to the user it is the same.
    {EFBIG, diskFull},
#ifdef EDQUOT
    {EDQUOT, diskFull},
#endif
    {EACCES, u"přístup odepřen"},
    {EPERM, u"přístup odepřen"},
    {EROFS, u"disk je jen pro čtení"},
    {ENAMETOOLONG, u"název souboru je příliš dlouhý"},
    {ENOENT, u"složka neexistuje"},
    {ENOTDIR, u"složka neexistuje"},
    {EISDIR, u"je to složka"},
    {EIO, u"chyba čtení nebo zápisu na disk"},
    {EMFILE, u"příliš mnoho otevřených souborů"},
    {EBUSY, u"soubor používá jiný program"},
};

QString systemReason(int code)
{
    for (const SystemReason& reason : systemReasons) {
        if (reason.code == code)
            return QString::fromUtf16(reason.text);
    }
    return {};
}

// A path with its folder's links resolved, for files that do not exist (yet).
QString resolved(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return resolved(info.symLinkTarget());
    const QString folder = info.absoluteDir().canonicalPath();
    return folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath())
                            : folder + u'/' + info.fileName();
}

enum class Kind { Missing, Regular, Other };

Kind kindOf(const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return Kind::Missing;
    return S_ISREG(status.st_mode) ? Kind::Regular : Kind::Other;
#else
    const QFileInfo info(path);
    if (!info.exists())
        return Kind::Missing;
    return info.isFile() ? Kind::Regular : Kind::Other;
#endif
}

} // namespace

SafeFile::SafeFile(const QString& path) : m_file(path) {}

// QSaveFile discards what was not committed.
SafeFile::~SafeFile() = default;

bool SafeFile::open(OpenMode mode)
{
    errno = 0;
    if (!m_file.open(mode)) {
        const int code = errno;
        // QSaveFile refuses these with texts of its own.
        const QFileInfo existing(m_file.fileName());
        if (existing.isDir())
            m_reason = u"je to složka"_s;
        else if (existing.exists() && !existing.isWritable())
            m_reason = u"soubor je jen pro čtení"_s;
        else
            fail(code);
        return false;
    }
    return QIODevice::open(mode);
}

qint64 SafeFile::writeData(const char* data, qint64 size)
{
    if (failed())
        return -1;
    errno = 0;
    const qint64 written = m_file.write(data, size);
    if (written != size) {
        fail(errno);
        return -1;
    }
    return written;
}

bool SafeFile::commit()
{
    if (!m_file.isOpen() && !failed())
        m_reason = u"soubor nelze vytvořit"_s;
    if (!failed()) {
        // QSaveFile::commit() writes the last buffered bytes but does not look whether that
        // worked; a cut file would replace the old one.
        errno = 0;
        if (!m_file.flush() || m_file.error() != QFileDevice::NoError)
            fail(errno);
    }
#ifdef Q_OS_UNIX
    // Some file systems say that the disk is full only when the data are written back.
    if (!failed() && m_file.handle() >= 0 && ::fsync(m_file.handle()) != 0) {
        const int code = errno;
        if (code == ENOSPC || code == EFBIG || code == EIO)
            fail(code);
    }
#endif
    if (!failed()) {
        errno = 0;
        if (!m_file.commit())
            fail(errno);
    }
    if (failed())
        m_file.cancelWriting();
    if (isOpen())
        QIODevice::close();
    return !failed();
}

void SafeFile::fail(int code)
{
    if (m_reason.isEmpty())
        m_reason = reasonOf(m_file, code);
}

QString reasonOf(const QFileDevice& file, int code)
{
    // Qt gives the system's reason as its English text: find the code that it names.
    const QString text = file.errorString();
    for (const SystemReason& reason : systemReasons) {
        if (text == qt_error_string(reason.code))
            return QString::fromUtf16(reason.text);
    }
    const QString byCode = systemReason(code);
    if (!byCode.isEmpty())
        return byCode;
    switch (file.error()) {
    case QFileDevice::ResourceError:
        return QString::fromUtf16(diskFull);
    case QFileDevice::PermissionsError:
        return u"přístup odepřen"_s;
    case QFileDevice::OpenError:
        return u"soubor nelze vytvořit"_s;
    case QFileDevice::RenameError:
        return u"starý soubor nelze nahradit"_s;
    default:
        break;
    }
    return u"chyba zápisu na disk"_s;
}

const QStringList& tableNames()
{
    static const QStringList names{u"tr_cars.db"_s,  u"ridici.db"_s,  u"cenyPHM.db"_s,
                                   u"zakladni.db"_s, u"stravne.db"_s, u"caste.db"_s,
                                   u"obce.db"_s,     u"dbcars.db"_s};
    return names;
}

bool isSameFile(const QString& a, const QString& b)
{
#ifdef Q_OS_UNIX
    // A hard link has a path of its own; only the device and the inode tell.
    struct stat first;
    struct stat second;
    if (::stat(QFile::encodeName(a).constData(), &first) == 0 &&
        ::stat(QFile::encodeName(b).constData(), &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
#else
    const QFileInfo first(a);
    const QFileInfo second(b);
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
#endif
    return resolved(a) == resolved(b);
}

QString refusal(const Target& target)
{
    const QString shown = QDir::toNativeSeparators(target.path);
    for (const QString& input : target.inputs) {
        if (!input.isEmpty() && isSameFile(input, target.path))
            return target.overInput.arg(shown);
    }
    const QDir data(target.dataDir.isEmpty() ? QDir::currentPath() : target.dataDir);
    for (const QString& name : tableNames()) {
        if (isSameFile(data.filePath(name), target.path))
            return u"Výstup nesmí přepsat číselník %1 ze složky dat (%2)."_s.arg(name, shown);
    }
    switch (kindOf(target.path)) {
    case Kind::Missing:
        break;
    case Kind::Other:
        return u"Do %1 nelze zapisovat: není to obyčejný soubor."_s.arg(shown);
    case Kind::Regular:
        if (!target.force)
            return u"Soubor %1 už existuje; přepsat jej lze s volbou --force."_s.arg(shown);
        break;
    }
    return {};
}

} // namespace trasovnik::output
