// One running instance per data folder: a later start hands over and ends.

#include "MainWindowFixture.h"

#include "app/SingleInstance.h"
#include "data/TripRecord.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cstring>
#include <future>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace trasovnik;

namespace {

// Whether any process holds a lock on the file, asked without taking one: the running
// program holds every table it has open.
bool isHeld(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock lock
    {
    };
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_len = 0;
    const bool held = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

// A folder of this user's that no one else may enter.
bool isPrivate(const QString& folder)
{
    struct stat info
    {
    };
    return ::lstat(QFile::encodeName(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

bool makeLogbook(const QString& path, const QString& route)
{
    DataSet tab(u"Tab"_s);
    trip::configureLogbook(tab);
    tab.setFileName(path);
    tab.createEmpty();
    testsupport::addTrip(tab, QDate(1999, 5, 1), route);
    tab.close();
    return QFile::exists(path);
}

QString routeIn(const QString& path)
{
    DataSet tab(u"Tab"_s);
    trip::configureLogbook(tab);
    tab.setFileName(path);
    tab.open();
    return tab.field(u"Misto").asString();
}

// Sets an environment variable for one test and puts the old value back afterwards.
class Environment
{
public:
    Environment(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~Environment()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    // The sockets and the settings of every test lie in folders of the test's own.
    void initTestCase()
    {
        QVERIFY(m_runtime.isValid() && m_config.isValid());
        QVERIFY(QFile::setPermissions(m_runtime.path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    }

    void secondStartHandsOverItsFiles()
    {
        QTemporaryDir folder;
        SingleInstance first(folder.path());
        QVERIFY(first.claim());
        first.setReady();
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

    // A start that hands over while the running one is still making its window (the splash
    // takes events) is confirmed; its files wait for the window and are not lost.
    void handOverBeforeTheWindowIsKept()
    {
        QTemporaryDir folder;
        SingleInstance first(folder.path());
        QVERIFY(first.claim());
        QSignalSpy handed(&first, &SingleInstance::handedOver);
        const QStringList files{folder.filePath(u"kniha.trs"_s)};
        SingleInstance second(folder.path());
        auto answered =
            std::async(std::launch::async, [&] { return second.handOver(files, 5000); });
        QTRY_VERIFY(answered.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
        QVERIFY(answered.get());
        QCOMPARE(handed.size(), 0);
        first.setReady();
        QCOMPARE(handed.size(), 1);
        QCOMPARE(handed.first().first().toStringList(), files);
    }

    // The whole program: a logbook handed over as soon as the first start listens, while it
    // is still starting, is opened once the window is there.
    void handOverDuringStartUpIsOpened()
    {
        QTemporaryDir folder;
        QVERIFY(testsupport::seedReferenceTables(folder.path()));
        const QString logbook = folder.filePath(u"kniha.trs"_s);
        QVERIFY(makeLogbook(logbook, u"Praha"_s));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        environment.insert(u"XDG_CONFIG_HOME"_s, folder.filePath(u"config"_s));
        QProcess first;
        first.setProcessEnvironment(environment);
        first.setWorkingDirectory(folder.path());
        first.start(QStringLiteral(TRASOVNIK_PROGRAM), {});
        QVERIFY(first.waitForStarted());
        SingleInstance second(folder.path());
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                QLocalSocket probe;
                probe.connectToServer(SingleInstance::serverName(folder.path()));
                return probe.waitForConnected(10);
            }(),
            20000);
        QVERIFY(second.handOver({logbook}, 20000));
        QTRY_VERIFY_WITH_TIMEOUT(isHeld(logbook), 20000);
        QCOMPARE(first.state(), QProcess::Running);
        first.kill();
        first.waitForFinished();
    }

    void handOverWaitsForWhatTheUserIsWriting_data()
    {
        QTest::addColumn<bool>("inTripForm");
        QTest::newRow("trip form open") << true;
        QTest::newRow("trip edited without a dialog") << false;
    }

    // A start that names another logbook while a trip is being corrected posts nothing into
    // the open logbook: the window says the file will open, and opens it once the dialog is
    // closed (here without saving) or the edit is over.
    void handOverWaitsForWhatTheUserIsWriting()
    {
        QFETCH(bool, inTripForm);
        testsupport::StartedMainWindow f;
        QVERIFY(f.started);
        f.form->show();
        testsupport::createLogbook(f, u"a.trs"_s);
        DataSet& tab = f.form->data().Tab;
        testsupport::addTrip(tab, QDate(1999, 5, 1), u"Praha"_s);
        const QString opened = tab.fileName();
        const QString other = f.file(u"b.trs"_s);
        QVERIFY(makeLogbook(other, u"Brno"_s));

        SingleInstance running(f.startDir.path());
        QVERIFY(running.claim());
        connect(&running, &SingleInstance::handedOver, f.form.get(), &TForm1::takeHandOver);
        running.setReady();
        SingleInstance second(f.startDir.path());
        const QString waitText = u"Soubor %1 se otevře, až zavřete rozepsaný dialog."_s.arg(
            QDir::toNativeSeparators(other));
        const auto handOverWhileWriting = [&] {
            tab.field(u"Misto").setAsString(u"Kolín"_s);
            auto answered =
                std::async(std::launch::async, [&] { return second.handOver({other}, 5000); });
            QTRY_VERIFY(answered.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
            QVERIFY(answered.get());
            QTRY_COMPARE(f.prompts.texts(ScriptedPrompts::Kind::Message), QStringList{waitText});
            QCOMPARE(tab.fileName(), opened);
            QCOMPARE(tab.state(), DataSet::State::Edit);
            QCOMPARE(tab.field(u"Misto").asString(), u"Kolín"_s);
        };
        if (inTripForm) {
            testsupport::ModalDrive drive([&](QWidget* modal) {
                handOverWhileWriting();
                QTest::keyClick(modal, Qt::Key_Escape);
            });
            f.form->correctTrip();
            VERIFY_MODAL_DRIVEN(drive);
        } else {
            tab.edit();
            handOverWhileWriting();
            QVERIFY(!QTest::currentTestFailed());
            tab.cancel();
        }
        QTRY_COMPARE(tab.fileName(), other);
        QCOMPARE(tab.field(u"Misto").asString(), u"Brno"_s);
        QCOMPARE(routeIn(opened), u"Praha"_s);
    }

    void oversizedHandOverIsRefused_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("length without end") << QByteArray("\xff\xff\xff\xff"
                                                          "abc",
                                                          7)
                                            << false;
        QTest::newRow("just over the bound")
            << QByteArray("\x00\x01\x00\x00", 4) + QByteArray(70000, 'a') << false;
        QTest::newRow("a file") << QByteArray("\x00\x00\x00\x04"
                                              "a.tr",
                                              8)
                                << true;
    }

    // A hand-over longer than any command line is refused before anything is allocated for
    // it, and the running instance goes on listening.
    void oversizedHandOverIsRefused()
    {
        QFETCH(QByteArray, message);
        QFETCH(bool, accepted);
        QTemporaryDir folder;
        SingleInstance first(folder.path());
        QVERIFY(first.claim());
        first.setReady();
        QSignalSpy handed(&first, &SingleInstance::handedOver);
        QLocalSocket raw;
        raw.connectToServer(SingleInstance::serverName(folder.path()));
        QVERIFY(raw.waitForConnected(5000));
        raw.write(message);
        if (accepted) {
            QTRY_COMPARE(handed.size(), 1);
            QCOMPARE(handed.first().first().toStringList(), QStringList{u"a.tr"_s});
            QTRY_COMPARE(raw.bytesAvailable(), qint64(1));
            QCOMPARE(raw.read(1), QByteArray("!"));
        } else {
            QTRY_COMPARE(raw.state(), QLocalSocket::UnconnectedState);
            QCOMPARE(handed.size(), 0);
        }
        SingleInstance second(folder.path());
        auto answered =
            std::async(std::launch::async, [&] { return second.handOver({u"b.trs"_s}, 5000); });
        QTRY_COMPARE(handed.size(), accepted ? 2 : 1);
        QTRY_VERIFY(answered.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
        QVERIFY(answered.get());
    }

    void socketLivesInAPrivateFolder_data()
    {
        QTest::addColumn<QString>("runtime");
        QTest::addColumn<bool>("inRuntime");
        QTest::newRow("runtime folder private") << u"private"_s << true;
        QTest::newRow("runtime folder open to others") << u"open"_s << false;
        QTest::newRow("runtime folder of another user") << u"other user"_s << false;
        QTest::newRow("no runtime folder") << u"none"_s << false;
        QTest::newRow("own folder open to others") << u"none, own open"_s << false;
    }

    // The socket lies where only this user can reach it: in $XDG_RUNTIME_DIR when that is
    // the user's alone, otherwise in a folder of the user's settings that is made private.
    void socketLivesInAPrivateFolder()
    {
        QFETCH(QString, runtime);
        QFETCH(bool, inRuntime);
        QTemporaryDir runtimeDir;
        QTemporaryDir configDir;
        QTemporaryDir folder;
        const QString own = configDir.filePath(u"trasovnik/run"_s);
        const QByteArray runtimePath = QFile::encodeName(runtimeDir.path());
        if (runtime == u"open")
            QVERIFY(::chmod(runtimePath.constData(), 0755) == 0);
        if (runtime == u"other user") {
            if (::geteuid() != 0)
                QSKIP("only root can give a folder to another user");
            QVERIFY(::chown(runtimePath.constData(), 65534, 65534) == 0);
        }
        if (runtime == u"none, own open") {
            QVERIFY(QDir().mkpath(own));
            QVERIFY(::chmod(QFile::encodeName(own).constData(), 0755) == 0);
        }
        Environment xdgRuntime("XDG_RUNTIME_DIR",
                               runtime.startsWith(u"none") ? QByteArray() : runtimePath);
        Environment xdgConfig("XDG_CONFIG_HOME", QFile::encodeName(configDir.path()));

        SingleInstance first(folder.path());
        QVERIFY2(first.claim(), qPrintable(first.error()));
        const QString socket = SingleInstance::serverName(folder.path());
        QVERIFY(QFileInfo::exists(socket));
        const QString socketFolder = QFileInfo(socket).absolutePath();
        QCOMPARE(socketFolder, inRuntime ? runtimeDir.path() : own);
        QVERIFY(isPrivate(socketFolder));

        first.setReady();
        QSignalSpy handed(&first, &SingleInstance::handedOver);
        SingleInstance second(folder.path());
        auto answered =
            std::async(std::launch::async, [&] { return second.handOver({u"a.trs"_s}, 5000); });
        QTRY_COMPARE(handed.size(), 1);
        QTRY_VERIFY(answered.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
        QVERIFY(answered.get());
    }

    // A socket that a process of another user listens on is not one to hand file names to.
    void peerOfAnotherUserIsRecognised()
    {
        if (::geteuid() != 0)
            QSKIP("only root can run a process as another user");
        QTemporaryDir folder;
        QVERIFY(::chmod(QFile::encodeName(folder.path()).constData(), 0777) == 0);
        const QByteArray path = QFile::encodeName(folder.filePath(u"s"_s));
        int ready[2], done[2];
        QVERIFY(pipe(ready) == 0 && pipe(done) == 0);
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            char c = 'x';
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
            if (testsupport::dropToNobody() && fd >= 0 &&
                ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                ::listen(fd, 4) == 0)
                c = 'o';
            (void)!write(ready[1], &c, 1);
            (void)!read(done[0], &c, 1);
            _exit(0);
        }
        char c = 0;
        QCOMPARE(read(ready[0], &c, 1), ssize_t(1));
        QCOMPARE(c, 'o');
        QLocalSocket toOther;
        toOther.connectToServer(QFile::decodeName(path));
        const bool connected = toOther.waitForConnected(5000);
        const bool same = SingleInstance::peerIsThisUser(toOther);
        (void)!write(done[1], &c, 1);
        int status = 0;
        waitpid(child, &status, 0);
        for (const int fd : {ready[0], ready[1], done[0], done[1]})
            ::close(fd);
        QVERIFY(connected);
        QVERIFY(!same);

        // A process of this user is.
        QTemporaryDir own;
        SingleInstance mine(own.path());
        QVERIFY(mine.claim());
        QLocalSocket toMine;
        toMine.connectToServer(SingleInstance::serverName(own.path()));
        QVERIFY(toMine.waitForConnected(5000));
        QVERIFY(SingleInstance::peerIsThisUser(toMine));
    }

    // A data folder the user cannot write to is named as such, not taken for a running
    // instance that does not answer.
    void readOnlyDataFolderSaysSo()
    {
        QTemporaryDir folder;
        QVERIFY(::chmod(QFile::encodeName(folder.path()).constData(), 0555) == 0);
        const QString expected =
            u"Do složky dat %1 nelze zapisovat."_s.arg(QDir::toNativeSeparators(folder.path()));
        const int code = testsupport::runInChild([&] {
            if (!testsupport::dropToNobody())
                return 10;
            SingleInstance instance(folder.path());
            if (instance.claim())
                return 11;
            return instance.error() == expected ? 0 : 12;
        });
        QVERIFY(::chmod(QFile::encodeName(folder.path()).constData(), 0700) == 0);
        QCOMPARE(code, 0);
    }

private:
    QTemporaryDir m_runtime;
    QTemporaryDir m_config;
};

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
