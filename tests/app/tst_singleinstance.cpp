// One running instance per data folder: a later start hands over and ends.

#include "MainWindowFixture.h"

#include "app/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <future>

#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace trasovnik;

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void secondStartHandsOverItsFiles()
    {
        QTemporaryDir folder;
        SingleInstance first(folder.path());
        QVERIFY(first.claim());
        QSignalSpy handed(&first, &SingleInstance::handedOver);

        SingleInstance second(folder.path());
        QVERIFY(!second.claim());
        const QStringList files{folder.filePath(u"kniha.trs"_s)};
        // The second start waits for the answer in a process of its own; here a thread of its
        // own does, while the running instance answers from this thread's event loop.
        auto answered =
            std::async(std::launch::async, [&] { return second.handOver(files, 5000); });
        QTRY_COMPARE(handed.size(), 1);
        QCOMPARE(handed.first().first().toStringList(), files);
        QTRY_VERIFY(answered.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
        QVERIFY(answered.get());
    }

    void otherFolderRunsOnItsOwn()
    {
        QTemporaryDir one;
        QTemporaryDir two;
        SingleInstance first(one.path());
        QVERIFY(first.claim());
        SingleInstance other(two.path());
        QVERIFY(other.claim());
        QVERIFY(SingleInstance::serverName(one.path()) != SingleInstance::serverName(two.path()));
        // Another spelling of the same folder is the same folder.
        QCOMPARE(SingleInstance::serverName(one.path() + u"/./"_s),
                 SingleInstance::serverName(one.path()));
    }

    void lockOfAKilledInstanceIsIgnored()
    {
        QTemporaryDir folder;
        const QString lockPath = folder.filePath(u".trasovnik.lock"_s);
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // An instance that takes the folder and dies without letting go of it.
            QLockFile lock(lockPath);
            lock.setStaleLockTime(0);
            _exit(lock.tryLock(0) ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QVERIFY(QFile::exists(lockPath));

        SingleInstance next(folder.path());
        QVERIFY(next.claim());
    }

    void secondProcessEndsAtOnceWithStatusZero()
    {
        // The whole program: the first start in a folder with the shipped tables, a second
        // start in the same folder that names a logbook.
        QTemporaryDir folder;
        QVERIFY(testsupport::seedReferenceTables(folder.path()));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        environment.insert(u"XDG_CONFIG_HOME"_s, folder.filePath(u"config"_s));
        QProcess first;
        first.setProcessEnvironment(environment);
        first.setWorkingDirectory(folder.path());
        first.start(QStringLiteral(TRASOVNIK_PROGRAM), {});
        QVERIFY(first.waitForStarted());
        // Ready once it listens. Only a connection is tried: a probe that claimed the folder
        // itself could take it from the starting program.
        const QString server = SingleInstance::serverName(folder.path());
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                QLocalSocket probe;
                probe.connectToServer(server);
                return probe.waitForConnected(100);
            }(),
            20000);

        QProcess second;
        second.setProcessEnvironment(environment);
        second.setWorkingDirectory(folder.path());
        second.start(QStringLiteral(TRASOVNIK_PROGRAM), {folder.filePath(u"kniha.trs"_s)});
        QVERIFY(second.waitForFinished(20000));
        const QString said = QString::fromUtf8(second.readAllStandardError());
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QVERIFY2(second.exitCode() == 0, qPrintable(said));
        QVERIFY2(said.contains(u"Trasovník už v této složce dat běží; předáno jeho oknu."_s),
                 qPrintable(said));
        QCOMPARE(first.state(), QProcess::Running);
        first.kill();
        first.waitForFinished();
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
