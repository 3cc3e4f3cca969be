#pragma once

#include <QLockFile>
#include <QObject>
#include <QStringList>

class QLocalServer;

namespace trasovnik {

// One running instance of the application per data folder. The first start holds a lock
// file in the folder and listens on a local socket named after the folder; a second start in
// the same folder hands its command line over to it and ends, instead of meeting every table
// locked. A lock left by an instance that was killed does not count: its process is gone.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(const QString& dataFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the folder for this process: true when no other running instance holds it (this
    // one then listens for later starts).
    bool claim();
    // For a second start: gives the running instance the files named on the command line
    // (possibly none) and asks it to come to the front; true when it confirmed.
    bool handOver(const QStringList& files, int timeoutMs = 5000) const;

    // The socket's name for a folder: the same for every spelling of the folder's path.
    static QString serverName(const QString& dataFolder);

signals:
    // A later start in this folder: come to the front, then open the files.
    void handedOver(const QStringList& files);

private:
    void receive();

    QString m_name;
    QLockFile m_lock;
    QLocalServer* m_server = nullptr;
};

} // namespace trasovnik
