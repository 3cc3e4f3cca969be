#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <QtEndian>

#include <memory>
#include <utility>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

const QString lockFileName = u".trasovnik.lock"_s;
// The running instance answers a hand-over with this byte once it has the files.
constexpr char confirmed = '!';
// A hand-over is its length (4 bytes, big-endian), then the files in UTF-8, each ended by a
// zero byte, which no file name holds.
constexpr int lengthSize = 4;
// A connection that has not delivered its hand-over by then is dropped.
constexpr int receiveTimeoutMs = 10000;

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// A folder (not a link to one) of this user's that no one else may enter.
bool isPrivateFolder(const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat info
    {
    };
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &info) == 0 &&
           S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
#else
    return QFileInfo(path).isDir();
#endif
}

// Makes the socket folder when it is not there and takes away what others may do in it when
// it is the user's own; true when it is private in the end.
bool makePrivateFolder(const QString& path)
{
#ifdef Q_OS_UNIX
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray name = QFile::encodeName(path);
    ::mkdir(name.constData(), 0700);
    struct stat info
    {
    };
    if (::lstat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
        info.st_uid == ::geteuid() && (info.st_mode & 077) != 0)
        ::chmod(name.constData(), 0700);
#else
    QDir().mkpath(path);
#endif
    return isPrivateFolder(path);
}

QByteArray encode(const QStringList& files)
{
    QByteArray payload;
    for (const QString& file : files) {
        const QByteArray bytes = file.toUtf8() + '\0';
        if (lengthSize + payload.size() + bytes.size() > SingleInstance::maxMessageSize)
            break; // the first files are the ones that count
        payload += bytes;
    }
    QByteArray message(lengthSize, '\0');
    qToBigEndian<quint32>(quint32(payload.size()), message.data());
    return message + payload;
}

QStringList decode(const QByteArray& payload)
{
    QStringList files;
    for (const QByteArray& bytes : payload.split('\0')) {
        if (!bytes.isEmpty())
            files << QString::fromUtf8(bytes);
    }
    return files;
}

} // namespace

SingleInstance::SingleInstance(const QString& dataFolder, QObject* parent)
    : QObject(parent), m_folder(dataFolder), m_name(serverName(dataFolder)),
      m_lock(QDir(dataFolder).filePath(lockFileName))
{
    // Only a dead owner makes a lock stale, never its age: the application runs for days.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::socketFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (isPrivateFolder(runtime))
        return runtime;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           u"/trasovnik/run"_s;
}

QString SingleInstance::serverName(const QString& dataFolder)
{
    const QFileInfo folder(dataFolder);
    const QString path = folder.canonicalFilePath().isEmpty() ? folder.absoluteFilePath()
                                                              : folder.canonicalFilePath();
    const QByteArray digest = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256);
    return socketFolder() + u"/trasovnik-"_s + QString::fromLatin1(digest.toHex().left(24));
}

bool SingleInstance::peerIsThisUser(const QLocalSocket& socket)
{
#ifdef Q_OS_LINUX
    ucred peer{};
    socklen_t size = sizeof peer;
    const qintptr fd = socket.socketDescriptor();
    return fd != -1 && ::getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           size == sizeof peer && peer.uid == ::geteuid();
#else
    Q_UNUSED(socket);
    return true; // the private folder alone keeps other users away
#endif
}

bool SingleInstance::claim()
{
    m_error.clear();
    if (!m_lock.tryLock(0)) {
        switch (m_lock.error()) {
        case QLockFile::LockFailedError:
            break; // another instance runs here
        case QLockFile::PermissionError:
            m_error = u"Do složky dat %1 nelze zapisovat."_s.arg(native(m_folder));
            break;
        default:
            m_error =
                u"Ve složce dat %1 nelze vytvořit soubor %2."_s.arg(native(m_folder), lockFileName);
            break;
        }
        return false;
    }
    const auto fail = [this](const QString& text) {
        m_error = text;
        delete std::exchange(m_server, nullptr);
        m_lock.unlock();
        return false;
    };
    const QString folder = QFileInfo(m_name).absolutePath();
    if (!makePrivateFolder(folder))
        return fail(u"Složku %1 pro předávání souborů dalšímu spuštění nelze vytvořit tak, aby "
                    u"patřila jen vám."_s.arg(native(folder)));
    // The lock is ours, so a socket left under the name by a killed instance is dead too.
    QLocalServer::removeServer(m_name);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name))
        return fail(
            u"Trasovník nemůže čekat na další spuštění: socket %1 nelze vytvořit (%2)."_s.arg(
                native(m_name), m_server->errorString()));
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::receive);
    return true;
}

void SingleInstance::setReady()
{
    m_ready = true;
    for (const QStringList& files : std::exchange(m_waiting, {}))
        emit handedOver(files);
}

void SingleInstance::deliver(const QStringList& files)
{
    if (m_ready)
        emit handedOver(files);
    else
        m_waiting.append(files);
}

void SingleInstance::receive()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        QTimer::singleShot(receiveTimeoutMs, socket, [socket] { socket->abort(); });
        // The length of the files, once read; the rest of the message is waited for.
        auto length = std::make_shared<qint64>(-1);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, length] {
            if (*length < 0) {
                if (socket->bytesAvailable() < lengthSize)
                    return;
                char prefix[lengthSize];
                socket->read(prefix, lengthSize);
                *length = qFromBigEndian<quint32>(prefix);
                // Refused before anything is allocated for it.
                if (*length > maxMessageSize - lengthSize) {
                    socket->abort();
                    return;
                }
            }
            if (socket->bytesAvailable() < *length)
                return; // the rest is still on its way
            const QStringList files = decode(socket->read(*length));
            // One hand-over a connection; anything after it is not read.
            disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
            socket->write(&confirmed, 1);
            socket->flush();
            deliver(files);
        });
    }
}

bool SingleInstance::handOver(const QStringList& files, int timeoutMs) const
{
    // Only a socket in the user's own folder, held by a process of the user, gets the names.
    if (!isPrivateFolder(QFileInfo(m_name).absolutePath()))
        return false;
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(timeoutMs) || !peerIsThisUser(socket))
        return false;
    socket.write(encode(files));
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    if (!socket.waitForReadyRead(timeoutMs))
        return false;
    char answer = 0;
    return socket.read(&answer, 1) == 1 && answer == confirmed;
}

} // namespace trasovnik
