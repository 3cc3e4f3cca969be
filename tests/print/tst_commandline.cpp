// Reports from the command line: the built program run as a process, without a window.

#include "PrintFixture.h"
#include "app/SingleInstance.h"
#include "data/TripRecord.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace trasovnik;
using namespace testsupport;

namespace {

struct Run
{
    int status = -1;
    QString out;
    QString err;
};

Run runProgram(const QStringList& arguments, const QString& directory)
{
    QProcess process;
    // No display at all: a job of the command line must not need one.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"DISPLAY"_s);
    environment.remove(u"WAYLAND_DISPLAY"_s);
    environment.remove(u"QT_QPA_PLATFORM"_s);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(directory);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QStringLiteral(TRASOVNIK_PROGRAM), arguments);
    Run run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

QString pdfText(const QString& path)
{
    QProcess process;
    process.start(QStandardPaths::findExecutable(u"pdftotext"_s),
                  {u"-enc"_s, u"UTF-8"_s, path, u"-"_s});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The files of a small data folder, closed so that the program can read them.
struct DataFolder
{
    DataFolder()
    {
        fixture.addTrips({{QDate(2025, 4, 2), u"Brno – Černá Hora"_s, u"1A2 3456"_s, 35.0, 123.45},
                          {QDate(2025, 4, 9), u"Brno – Tišnov"_s, u"1A2 3456"_s, 25.0, 80.0}});
        fixture.data.closeAll();
        for (const QString& name : {u"kniha.trs"_s, u"tr_cars.db"_s, u"ridici.db"_s})
            hashes << fileHash(path(name));
    }
    QString path(const QString& name) const { return fixture.dir.filePath(name); }
    bool unchanged() const
    {
        QList<QByteArray> now;
        for (const QString& name : {u"kniha.trs"_s, u"tr_cars.db"_s, u"ridici.db"_s})
            now << fileHash(path(name));
        return now == hashes;
    }

    PrintFixture fixture;
    QList<QByteArray> hashes;
};

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void helpAndVersion()
    {
        QTemporaryDir dir;
        const Run help = runProgram({u"--help"_s}, dir.path());
        QCOMPARE(help.status, 0);
        for (const QString& option :
             {u"--report"_s, u"--logbook"_s, u"--vehicle"_s, u"--year"_s, u"--from"_s, u"--to"_s,
              u"--fuel"_s, u"--pdf"_s, u"--data"_s, u"--version"_s})
            QVERIFY2(help.out.contains(option), qPrintable(option));
        const Run version = runProgram({u"--version"_s}, dir.path());
        QCOMPARE(version.status, 0);
        QVERIFY2(version.out.startsWith(u"Trasovník "_s), qPrintable(version.out));
    }

    void logbookOfOneVehicle()
    {
        if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        DataFolder folder;
        // An application running in the same folder neither stops the job nor hears of it.
        SingleInstance running(folder.fixture.dir.path());
        QVERIFY(running.claim());
        QSignalSpy handedOver(&running, &SingleInstance::handedOver);
        const QString pdf = folder.path(u"duben.pdf"_s);
        const Run run = runProgram({u"--report"_s, u"logbook"_s, u"--logbook"_s, u"kniha.trs"_s,
                                    u"--vehicle"_s, u"1A2 3456"_s, u"--from"_s, u"1.4.2025"_s,
                                    u"--to"_s, u"30.4.2025"_s, u"--pdf"_s, pdf},
                                   folder.fixture.dir.path());
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const QString text = pdfText(pdf);
        QVERIFY(text.contains(u"Brno – Černá Hora"_s));
        QVERIFY(text.contains(u"123,45"_s));
        QVERIFY(text.contains(u"Strana"_s));
        QVERIFY(folder.unchanged());
        QCoreApplication::processEvents();
        QCOMPARE(handedOver.count(), 0);

        // The yearly sums from another directory, naming the data folder.
        QTemporaryDir elsewhere;
        const QString sums = folder.path(u"soucty.pdf"_s);
        const Run second =
            runProgram({u"--report"_s, u"sums"_s, u"--logbook"_s, folder.path(u"kniha.trs"_s),
                        u"--year"_s, u"2025"_s, u"--vehicle"_s, u"1A2 3456"_s, u"--data"_s,
                        folder.fixture.dir.path(), u"--pdf"_s, sums},
                       elsewhere.path());
        QVERIFY2(second.status == 0, qPrintable(second.err));
        QVERIFY(pdfText(sums).contains(u"203,45"_s));
        QVERIFY(folder.unchanged());
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        const QStringList logbook{u"--report"_s,  u"logbook"_s, u"--logbook"_s,
                                  u"kniha.trs"_s, u"--pdf"_s,   u"out.pdf"_s};
        QTest::newRow("bad year") << logbook + QStringList{u"--vehicle"_s, u"1A2 3456"_s,
                                                           u"--year"_s, u"20x5"_s}
                                  << 1 << u"Nesprávný rok !"_s;
        QTest::newRow("unknown vehicle") << logbook + QStringList{u"--vehicle"_s, u"9Z9 0000"_s}
                                         << 1 << u"Vozidlo nenalezeno!"_s;
        QTest::newRow("missing file") << QStringList{u"--report"_s,  u"all"_s,   u"--logbook"_s,
                                                     u"chybi.trs"_s, u"--pdf"_s, u"out.pdf"_s}
                                      << 1 << u"neexistuje"_s;
        QTest::newRow("unknown report")
            << QStringList{u"--report"_s, u"vse"_s, u"--pdf"_s, u"out.pdf"_s} << 2
            << u"Neznámá sestava „vse“"_s;
        QTest::newRow("unknown option")
            << QStringList{u"--report"_s, u"cars"_s, u"--barva"_s} << 2 << u"barva"_s;
        QTest::newRow("no output")
            << QStringList{u"--report"_s, u"drivers"_s} << 2 << u"Chybí --pdf"_s;
        QTest::newRow("output over input")
            << QStringList{u"--report"_s,  u"all"_s,   u"--logbook"_s,
                           u"kniha.trs"_s, u"--pdf"_s, u"kniha.trs"_s}
            << 2 << u"nesmí přepsat"_s;
    }

    void failures()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, message);
        DataFolder folder;
        const Run run = runProgram(arguments, folder.fixture.dir.path());
        QCOMPARE(run.status, status);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY(!QFile::exists(folder.path(u"out.pdf"_s)));
        QVERIFY(folder.unchanged());
    }

    // A logbook that the application holds open is not read behind its back.
    void fileHeldByTheApplication()
    {
        DataFolder folder;
        DataSet held;
        trip::configureLogbook(held);
        held.setFileName(folder.path(u"kniha.trs"_s));
        held.open();
        const Run run = runProgram({u"--report"_s, u"all"_s, u"--logbook"_s, u"kniha.trs"_s,
                                    u"--year"_s, u"2025"_s, u"--pdf"_s, u"out.pdf"_s},
                                   folder.fixture.dir.path());
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(u"kniha.trs"_s), qPrintable(run.err));
        QVERIFY(!QFile::exists(folder.path(u"out.pdf"_s)));
        held.close();
    }
};

QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
