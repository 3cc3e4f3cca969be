#pragma once

#include <QList>
#include <QLockFile>
#include <QObject>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

namespace trasovnik {

// One running instance of the application per data folder. The first start holds a lock
// file in the folder and listens on a local socket named after the folder; a second start in
// the same folder hands its command line over to it and ends, instead of meeting every table
// locked. A lock left by an instance that was killed does not count: its process is gone.
//
// The socket lies in a folder that only this user can enter, and each end checks that the
// other runs as this user, so another user's program never learns the names of the files.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // The most a hand-over may carry; anything longer is refused before it is read.
    static constexpr qint64 maxMessageSize = 64 * 1024;

    explicit SingleInstance(const QString& dataFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the folder for this process: true when no other running instance holds it (this
    // one then listens for later starts). False when another instance holds it, or when the
    // folder could not be taken at all; error() then says why.
    bool claim();
    // Why claim() failed, in Czech; empty when another instance holds the folder.
    QString error() const { return m_error; }
    // For a second start: gives the running instance the files named on the command line
    // (possibly none) and asks it to come to the front; true when it confirmed.
    bool handOver(const QStringList& files, int timeoutMs = 5000) const;
    // The window is there: hand-overs received while it was being made are delivered now,
    // later ones at once. Until then they are kept, since no one could open their files.
    void setReady();

    // The socket's path for a folder: the same for every spelling of the folder's path.
    static QString serverName(const QString& dataFolder);
    // The folder of the sockets: $XDG_RUNTIME_DIR when it is this user's alone, otherwise a
    // folder of the user's own settings.
    static QString socketFolder();
    // Whether the process at the other end of a connected socket runs as this user.
    static bool peerIsThisUser(const QLocalSocket& socket);

signals:
    // A later start in this folder: come to the front, then open the files.
    void handedOver(const QStringList& files);

private:
    void receive();
    void deliver(const QStringList& files);

    QString m_folder;
    QString m_name;
    QLockFile m_lock;
    QLocalServer* m_server = nullptr;
    QString m_error;
    bool m_ready = false;
    QList<QStringList> m_waiting;
};

} // namespace trasovnik
