// Reports from the command line: the built program run as a process, without a window.

#include "PrintFixture.h"
#include "app/CommandLine.h"
#include "app/SingleInstance.h"
#include "data/History.h"
#include "data/TripRecord.h"
#include "desktop/FullDisk.h"
#include "platform/Registry.h"
#include "print/TaxLogbook.h"
#include "support/ChangeBehind.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace trasovnik;
using namespace testsupport;

namespace {

// The result of one run. status is -1 when the program timed out or did not exit normally, so a
// crash is never read as a status of 0, 1 or 2.
struct Run
{
    int status = -1;
    QString out;
    QString err;
};

// fileLimit, when not 0, is the size past which the program's files cannot grow, as on a full
// disk.
// variables are set in the program's environment besides the test's own (the user's folders).
Run runProgram(const QStringList& arguments, const QString& directory, rlim_t fileLimit = 0,
               const QMap<QString, QString>& variables = {})
{
    QProcess process;
    // The modifier runs in the child between fork and exec, so the file size limit binds the
    // program only, not the test.
    if (fileLimit != 0)
        process.setChildProcessModifier([fileLimit] { limitFileSize(fileLimit); });
    // No display at all: a job of the command line must not need one.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The extra variables go in first, so removing the display variables afterwards also overrides
    // any of them that were passed in.
    for (auto it = variables.cbegin(); it != variables.cend(); ++it)
        environment.insert(it.key(), it.value());
    environment.remove(u"DISPLAY"_s);
    environment.remove(u"WAYLAND_DISPLAY"_s);
    environment.remove(u"QT_QPA_PLATFORM"_s);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(directory);
    // Standard input comes from the null device, so a run that reads stdin gets end of file
    // instead of waiting.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QStringLiteral(TRASOVNIK_PROGRAM), arguments);
    Run run;
    // One minute at most. On timeout the process is killed and reaped, and the returned Run keeps
    // status -1 with empty output.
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

// Extracts a PDF's text with pdftotext, writing UTF-8 to standard output ("-"). If the tool cannot
// start, the result is empty. Several tests skip when findExecutable cannot find it.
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
    // Two April 2025 trips of 1A2 3456 totalling 123.45 + 80.0 = 203.45, the sum the yearly report
    // is checked for. The tables are closed before hashing, and the three hashes are kept in this
    // order for unchanged().
    DataFolder()
    {
        fixture.addTrips({{QDate(2025, 4, 2), u"Brno – Černá Hora"_s, u"1A2 3456"_s, 35.0, 123.45},
                          {QDate(2025, 4, 9), u"Brno – Tišnov"_s, u"1A2 3456"_s, 25.0, 80.0}});
        fixture.data.closeAll();
        for (const QString& name : {u"kniha.trs"_s, u"tr_cars.db"_s, u"ridici.db"_s})
            hashes << fileHash(path(name));
    }
    QString path(const QString& name) const { return fixture.dir.filePath(name); }
    // True when each of the three files hashes as it did at the end of the constructor, so no run
    // wrote to the data.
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

// The request a command line asks for, for comparing: the fields its job uses, or the error.
QString describe(const CommandLine& commandLine)
{
    const auto flag = [](bool value) {
        return value ? u"1"_s : u"0"_s;
    };
    // Renders the parsed request as one line, so a data row can give it as a string. For a report,
    // period is "from-to" or empty, private is the inverse of noPrivate, and title is "-" only
    // when no title was given, so --title= shows as "title=". The cars report shows just its
    // vehicle choice as a number, and the export writes "-" when there is no period.
    switch (commandLine.mode()) {
    case CommandLine::Mode::Report: {
        const ReportRequest& r = commandLine.report();
        if (r.kind == u"cars")
            return u"report cars: cars=%1"_s.arg(int(r.cars));
        return u"report %1: year=%2 period=%3 pages=%4 empty=%5 odometer=%6 private=%7 title=%8"_s
            .arg(r.kind, r.year, r.from.isEmpty() ? QString() : r.from + u'-' + r.to,
                 flag(r.monthPages), flag(r.skipEmpty), flag(r.odometer), flag(!r.noPrivate),
                 r.withTitle ? r.title : u"-"_s);
    }
    case CommandLine::Mode::Export: {
        const LogbookExport& e = commandLine.csvExport();
        return u"export %1: %2 vehicle=%3 year=%4 period=%5 sums=%6 force=%7"_s.arg(
            e.csv, e.logbook, e.vehicle, e.year, e.from.isEmpty() ? u"-"_s : e.from + u'-' + e.to,
            flag(e.withSums), flag(e.force));
    }
    case CommandLine::Mode::Verify:
        return u"verify "_s + commandLine.verifyFile();
    case CommandLine::Mode::Error:
        return commandLine.error();
    // Any other mode shows only its number, which no row of parse_data expects.
    default:
        return u"mode %1"_s.arg(int(commandLine.mode()));
    }
}

} // namespace

// Runs the built program as a child process for reports, exports and --verify, and parses command
// lines in process to check the request they make. Most tests build their own DataFolder, so
// unchanged() can show that the data files were left alone.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    // Every listed option must appear in --help, and --version must begin with the program's name.
    // Both runs succeed in an empty folder with no data files.
    void helpAndVersion()
    {
        QTemporaryDir dir;
        // An empty temporary folder is the working directory for both runs.
        const Run help = runProgram({u"--help"_s}, dir.path());
        QCOMPARE(help.status, 0);
        for (const QString& option :
             {u"--report"_s,     u"--logbook"_s,    u"--vehicle"_s,     u"--year"_s,
              u"--from"_s,       u"--to"_s,         u"--fuel"_s,        u"--pdf"_s,
              u"--data"_s,       u"--force"_s,      u"--version"_s,     u"--month-pages"_s,
              u"--skip-empty"_s, u"--odometer"_s,   u"--no-private"_s,  u"--title"_s,
              u"--cars"_s,       u"--export-csv"_s, u"--with-totals"_s, u"--verify"_s})
            QVERIFY2(help.out.contains(option), qPrintable(option));
        const Run version = runProgram({u"--version"_s}, dir.path());
        QCOMPARE(version.status, 0);
        QVERIFY2(version.out.startsWith(u"Trasovník "_s), qPrintable(version.out));
    }

    // Needs pdftotext to read the result. The first run names the logbook relative to the working
    // directory. The second runs elsewhere and finds the tables through --data, with the logbook
    // given by its full path.
    void logbookOfOneVehicle()
    {
        if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        DataFolder folder;
        // An application running in the same folder neither stops the job nor hears of it.
        SingleInstance running(folder.fixture.dir.path());
        // The test's own SingleInstance holds the data folder while the job runs in it.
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
        // Amounts are printed with a decimal comma, so 123.45 shows as 123,45. "Strana" shows that
        // the pages are numbered.
        QVERIFY(text.contains(u"123,45"_s));
        QVERIFY(text.contains(u"Strana"_s));
        // Neither the report nor the running instance may touch the three data files.
        QVERIFY(folder.unchanged());
        // Delivers any queued signal before handedOver is counted, so a handover from the job
        // would show.
        QCoreApplication::processEvents();
        QCOMPARE(handedOver.count(), 0);

        // The yearly sums from another directory, naming the data folder.
        QTemporaryDir elsewhere;
        const QString sums = folder.path(u"soucty.pdf"_s);
        // This working directory holds no data, so the tables can be found only through --data.
        const Run second =
            runProgram({u"--report"_s, u"sums"_s, u"--logbook"_s, folder.path(u"kniha.trs"_s),
                        u"--year"_s, u"2025"_s, u"--vehicle"_s, u"1A2 3456"_s, u"--data"_s,
                        folder.fixture.dir.path(), u"--pdf"_s, sums},
                       elsewhere.path());
        QVERIFY2(second.status == 0, qPrintable(second.err));
        // 123.45 + 80.0 = 203.45, the year's sum for the vehicle.
        QVERIFY(pdfText(sums).contains(u"203,45"_s));
        QVERIFY(folder.unchanged());
    }

    // A registration number with an apostrophe is printed like any other.
    void vehicleWithAnApostrophe()
    {
        if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        const QString odd = u"1A'3456"_s;
        // A fresh fixture is used instead of DataFolder, since this test needs a third vehicle and
        // its own trips. The tables are closed before the runs just the same.
        PrintFixture fixture;
        addRow(fixture.data.Cars, {{u"SPZ", odd}, {u"Typ", u"Aero 30"_s}});
        // Three trips, two of them of the odd vehicle. The middle one, of 1A2 3456, must stay out
        // of both reports.
        fixture.addTrips({{QDate(2025, 4, 2), u"Brno – Kuřim"_s, odd, 20.0, 101.5},
                          {QDate(2025, 4, 3), u"Brno – Tišnov"_s, u"1A2 3456"_s, 25.0, 80.0},
                          {QDate(2025, 5, 3), u"Kuřim – Brno"_s, odd, 21.0, 99.25}});
        fixture.data.closeAll();
        const QString dir = fixture.dir.path();

        const QString logbook = fixture.dir.filePath(u"kniha.pdf"_s);
        // The plate with the apostrophe is passed as one argument, unquoted.
        const Run run =
            runProgram({u"--report"_s, u"logbook"_s, u"--logbook"_s, u"kniha.trs"_s, u"--vehicle"_s,
                        odd, u"--year"_s, u"2025"_s, u"--pdf"_s, logbook},
                       dir);
        QVERIFY2(run.status == 0, qPrintable(run.err));
        // No message, and nothing of the query shows.
        QVERIFY2(!run.err.contains(u"Chyba"_s) && !run.err.contains(odd), qPrintable(run.err));
        const QString text = pdfText(logbook);
        QVERIFY2(text.contains(u"Brno – Kuřim"_s), qPrintable(text));
        QVERIFY(text.contains(u"Kuřim – Brno"_s));
        QVERIFY(!text.contains(u"Brno – Tišnov"_s));

        const QString sums = fixture.dir.filePath(u"soucty.pdf"_s);
        const Run second =
            runProgram({u"--report"_s, u"sums"_s, u"--logbook"_s, u"kniha.trs"_s, u"--vehicle"_s,
                        odd, u"--year"_s, u"2025"_s, u"--pdf"_s, sums},
                       dir);
        QVERIFY2(second.status == 0, qPrintable(second.err));
        QVERIFY2(!second.err.contains(u"Chyba"_s) && !second.err.contains(odd),
                 qPrintable(second.err));
        // 101.5 + 99.25 = 200.75, both trips of the odd vehicle over the year, with the other
        // car's trip left out.
        QVERIFY(pdfText(sums).contains(u"200,75"_s));
    }

    // Status 2 marks a command line refused before any work. Status 1 marks a job that failed
    // while running, for example on an unknown vehicle, a missing file or a name too long to
    // create.
    void failures_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        const QStringList logbook{u"--report"_s,  u"logbook"_s, u"--logbook"_s,
                                  u"kniha.trs"_s, u"--pdf"_s,   u"out.pdf"_s};
        // A year and a period are refused alike by every job, before anything is read.
        const QString wrongYear =
            u"Nesprávný rok „20x5“: zadejte rok 1990 až %1."_s.arg(QDate::currentDate().year() + 1);
        // wrongYear takes its upper year from the real date, because the child runs on the real
        // clock and not under a Clock::Fixed.
        QTest::newRow("bad year") << logbook + QStringList{u"--vehicle"_s, u"1A2 3456"_s,
                                                           u"--year"_s, u"20x5"_s}
                                  << 2 << wrongYear;
        QTest::newRow("bad year of the export")
            << QStringList{u"--export-csv"_s, u"out.csv"_s, u"--logbook"_s,
                           u"kniha.trs"_s,    u"--year"_s,  u"20x5"_s}
            << 2 << wrongYear;
        QTest::newRow("start after end")
            << logbook + QStringList{u"--vehicle"_s, u"1A2 3456"_s, u"--from"_s,
                                     u"5.3.2025"_s,  u"--to"_s,     u"1.3.2025"_s}
            << 2 << u"Nesprávné období (začátek 05.03.2025 je až po konci 01.03.2025)."_s;
        QTest::newRow("start after end of the export")
            << QStringList{u"--export-csv"_s, u"out.csv"_s,  u"--logbook"_s, u"kniha.trs"_s,
                           u"--from"_s,       u"5.3.2025"_s, u"--to"_s,      u"1.3.2025"_s}
            << 2 << u"Nesprávné období (začátek 05.03.2025 je až po konci 01.03.2025)."_s;
        // The message is cut before the upper year, which moves with today's date.
        QTest::newRow("a period before 1990")
            << QStringList{u"--report"_s, u"fuel"_s,    u"--fuel"_s, u"nakupy.phm"_s,
                           u"--pdf"_s,    u"out.pdf"_s, u"--from"_s, u"1.1.1789"_s,
                           u"--to"_s,     u"1.1.2025"_s}
            << 2 << u"Nesprávné období (01.01.1789 není v letech 1990 až"_s;
        // December 2024 to January 2025 spans two years, which --month-pages refuses.
        QTest::newRow("pages by month over New Year")
            << logbook + QStringList{u"--vehicle"_s,    u"1A2 3456"_s, u"--from"_s,
                                     u"1.12.2024"_s,    u"--to"_s,     u"31.1.2025"_s,
                                     u"--month-pages"_s}
            << 2 << u"Po měsících (--month-pages) se tiskne jen období v rámci jednoho roku."_s;
        // --odometer belongs only to logbook and all, so the drivers report refuses it.
        QTest::newRow("an option of another report")
            << QStringList{u"--report"_s, u"drivers"_s, u"--pdf"_s, u"out.pdf"_s, u"--odometer"_s}
            << 2
            << u"Volba --odometer se u sestavy drivers nepoužívá; patří jen k: logbook, all."_s;
        // A vehicle the tables lack is refused while running, with status 1.
        QTest::newRow("unknown vehicle") << logbook + QStringList{u"--vehicle"_s, u"9Z9 0000"_s}
                                         << 1 << u"Vozidlo nenalezeno!"_s;
        QTest::newRow("sums of an unknown vehicle")
            << QStringList{u"--report"_s, u"sums"_s,    u"--logbook"_s, u"kniha.trs"_s,
                           u"--pdf"_s,    u"out.pdf"_s, u"--vehicle"_s, u"1A2 345"_s}
            << 1 << u"Vozidlo nenalezeno!"_s;
        // A missing logbook is found only when the job runs, hence status 1.
        QTest::newRow("missing file") << QStringList{u"--report"_s,  u"all"_s,   u"--logbook"_s,
                                                     u"chybi.trs"_s, u"--pdf"_s, u"out.pdf"_s}
                                      << 1 << u"neexistuje"_s;
        QTest::newRow("unknown report")
            << QStringList{u"--report"_s, u"vse"_s, u"--pdf"_s, u"out.pdf"_s} << 2
            << u"Neznámá sestava „vse“"_s;
        QTest::newRow("unknown option")
            << QStringList{u"--report"_s, u"cars"_s, u"--barva"_s} << 2 << u"barva"_s;
        // A misspelt option gets the refusal that names it without its dashes.
        QTest::newRow("unknown option in Czech")
            << QStringList{u"--reprt"_s, u"cars"_s, u"--pdf"_s, u"out.pdf"_s} << 2
            << u"Neznámá volba „reprt“."_s;
        // An option that takes a value may not come last, and a switch may not be given as
        // --name=value.
        QTest::newRow("option without its value")
            << QStringList{u"--report"_s, u"cars"_s, u"--pdf"_s} << 2
            << u"Chybí hodnota volby --pdf."_s;
        QTest::newRow("switch with a value")
            << QStringList{u"--report"_s, u"cars"_s, u"--pdf"_s, u"out.pdf"_s, u"--force=ano"_s}
            << 2 << u"Volba --force se zadává bez hodnoty."_s;
        // 300 letters plus ".pdf" make a 304-character name, longer than file systems usually
        // allow. The job therefore fails while writing, with status 1 rather than 2.
        QTest::newRow("name too long")
            << QStringList{u"--report"_s, u"cars"_s, u"--pdf"_s, QString(300, u'a') + u".pdf"_s}
            << 1 << u"(název souboru je příliš dlouhý)"_s;
        QTest::newRow("no output")
            << QStringList{u"--report"_s, u"drivers"_s} << 2 << u"Chybí --pdf"_s;
        QTest::newRow("output over input")
            << QStringList{u"--report"_s,  u"all"_s,   u"--logbook"_s,
                           u"kniha.trs"_s, u"--pdf"_s, u"kniha.trs"_s}
            << 2 << u"nesmí přepsat"_s;
    }

    // After any failure, neither out.pdf nor out.csv may exist, and the data files must hash as
    // before.
    void failures()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, message);
        DataFolder folder;
        // Every row runs in the data folder, so relative names such as out.pdf land there.
        const Run run = runProgram(arguments, folder.fixture.dir.path());
        QCOMPARE(run.status, status);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY(!QFile::exists(folder.path(u"out.pdf"_s)));
        QVERIFY(!QFile::exists(folder.path(u"out.csv"_s)));
        QVERIFY(folder.unchanged());
    }

    // The options of the print dialog, the choice of vehicles and the export's selection
    // reach the job's request; options a job does not use are refused. No program is started.
    void parse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("request"); // what describe() makes of it, or the error
        // A report with every option of the print dialog left out, the base that most rows extend.
        const QStringList all{u"--report"_s, u"all"_s,   u"--logbook"_s,
                              u"k.trs"_s,    u"--pdf"_s, u"o.pdf"_s};
        QTest::newRow("none of the dialog's options")
            << all << u"report all: year= period= pages=0 empty=0 odometer=0 private=1 title=-"_s;
        QTest::newRow("all of them")
            << all + QStringList{u"--month-pages"_s, u"--skip-empty"_s, u"--odometer"_s,
                                 u"--no-private"_s,  u"--title"_s,      u"Kniha jízd 2025"_s,
                                 u"--year"_s,        u"2025"_s}
            << u"report all: year=2025 period= pages=1 empty=1 odometer=1 private=0 "
               u"title=Kniha jízd 2025"_s;
        // --title= with nothing after the sign still counts as asking for a title, an empty one.
        QTest::newRow("an empty title is a title")
            << all + QStringList{u"--title="_s}
            << u"report all: year= period= pages=0 empty=0 odometer=0 private=1 title="_s;
        const QStringList cars{u"--report"_s, u"cars"_s, u"--pdf"_s, u"o.pdf"_s};
        // The vehicle choice is stored as a number: 0 for all, 1 for company, 2 for private.
        QTest::newRow("every vehicle") << cars << u"report cars: cars=0"_s;
        QTest::newRow("company vehicles")
            << cars + QStringList{u"--cars"_s, u"company"_s} << u"report cars: cars=1"_s;
        QTest::newRow("private vehicles")
            << cars + QStringList{u"--cars"_s, u"private"_s} << u"report cars: cars=2"_s;
        // --with-totals and --force are both switches of the export. The period appears exactly as
        // typed.
        QTest::newRow("export of a vehicle in a period")
            << QStringList{u"--export-csv"_s, u"a.csv"_s,     u"--logbook"_s,     u"k.trs"_s,
                           u"--vehicle"_s,    u"1A2 3456"_s,  u"--from"_s,        u"1.1.2025"_s,
                           u"--to"_s,         u"31.1.2025"_s, u"--with-totals"_s, u"--force"_s}
            << u"export a.csv: k.trs vehicle=1A2 3456 year= period=1.1.2025-31.1.2025 sums=1 "
               u"force=1"_s;
        QTest::newRow("export of a year")
            << QStringList{u"--export-csv"_s, u"a.csv"_s,  u"--logbook"_s,
                           u"k.trs"_s,        u"--year"_s, u"2024"_s}
            << u"export a.csv: k.trs vehicle= year=2024 period=- sums=0 force=0"_s;
        QTest::newRow("unknown choice of vehicles")
            << cars + QStringList{u"--cars"_s, u"firemni"_s}
            << u"Neznámý výběr vozidel „firemni“; zadejte --cars all|company|private."_s;
        // Options are checked against the job, and each refusal lists the reports or the export
        // that do take the option.
        QTest::newRow("choice of vehicles for another report")
            << all + QStringList{u"--cars"_s, u"company"_s}
            << u"Volba --cars se u sestavy all nepoužívá; patří jen k: cars."_s;
        QTest::newRow("sums rows for a report")
            << all + QStringList{u"--with-totals"_s}
            << u"Volba --with-totals se u sestavy all nepoužívá; patří jen k: --export-csv."_s;
        QTest::newRow("a report's option for the export")
            << QStringList{u"--export-csv"_s, u"a.csv"_s, u"--logbook"_s, u"k.trs"_s,
                           u"--month-pages"_s}
            << u"Volba --month-pages se u --export-csv nepoužívá; patří jen k: logbook, all."_s;
        QTest::newRow("the export into a PDF")
            << QStringList{u"--export-csv"_s, u"a.csv"_s, u"--logbook"_s,
                           u"k.trs"_s,        u"--pdf"_s, u"o.pdf"_s}
            << u"Volba --pdf se u --export-csv nepoužívá; patří jen k: logbook, all, sums, "
               u"cars, fuel, drivers, tax."_s;
        QTest::newRow("a vehicle for every vehicle")
            << all + QStringList{u"--vehicle"_s, u"1A2 3456"_s}
            << u"Volba --vehicle se u sestavy all nepoužívá; patří jen k: logbook, sums, tax, "
               u"--export-csv."_s;
        QTest::newRow("the tax office's logbook of a period")
            << QStringList{u"--report"_s, u"tax"_s,  u"--logbook"_s, u"k.trs"_s, u"--from"_s,
                           u"1.1.2025"_s, u"--to"_s, u"31.3.2025"_s, u"--pdf"_s, u"o.pdf"_s}
            << u"report tax: year= period=1.1.2025-31.3.2025 pages=0 empty=0 odometer=0 "
               u"private=1 title=-"_s;
        QTest::newRow("the odometer for the tax office")
            << QStringList{u"--report"_s,   u"tax"_s,   u"--logbook"_s, u"k.trs"_s,
                           u"--odometer"_s, u"--pdf"_s, u"o.pdf"_s}
            << u"Volba --odometer se u sestavy tax nepoužívá; patří jen k: logbook, all."_s;
        // --verify takes one file and nothing else.
        const QStringList verify{u"--verify"_s, u"k.trs"_s};
        QTest::newRow("verify a file") << verify << u"verify k.trs"_s;
        // --verify=name and --verify name give the same request. An empty value after the sign
        // counts as missing.
        QTest::newRow("verify a file given with =")
            << QStringList{u"--verify=k.trs"_s} << u"verify k.trs"_s;
        QTest::newRow("verify without a file")
            << QStringList{u"--verify"_s} << u"Chybí hodnota volby --verify."_s;
        QTest::newRow("verify with an empty name")
            << QStringList{u"--verify="_s} << u"Chybí hodnota volby --verify."_s;
        // Any combination of --verify with a report or the export gets this one message.
        const QString alone = u"Volbu --verify nelze spojit s --report ani s --export-csv."_s;
        QTest::newRow("verify and a report") << verify + all << alone;
        QTest::newRow("verify and the export")
            << verify + QStringList{u"--export-csv"_s, u"a.csv"_s, u"--logbook"_s, u"k.trs"_s}
            << alone;
        QTest::newRow("verify of a year")
            << verify + QStringList{u"--year"_s, u"2025"_s}
            << u"Volba --year se u --verify nepoužívá; patří jen k: logbook, all, sums, tax, "
               u"--export-csv."_s;
        QTest::newRow("verify with --force")
            << verify + QStringList{u"--force"_s}
            << u"Volba --force se u --verify nepoužívá; patří jen k: logbook, all, sums, cars, "
               u"fuel, drivers, tax, --export-csv."_s;
        QTest::newRow("verify with a data folder")
            << verify + QStringList{u"--data"_s, u"/tmp"_s}
            << u"Volba --data se u --verify nepoužívá; patří jen k: logbook, all, sums, cars, "
               u"fuel, drivers, tax, --export-csv."_s;
        QTest::newRow("verify of two files")
            << verify + QStringList{u"l.trs"_s} << u"Nadbytečný argument: l.trs"_s;
        QTest::newRow("a title for the sums")
            << QStringList{u"--report"_s, u"sums"_s, u"--logbook"_s, u"k.trs"_s,
                           u"--title"_s,  u"X"_s,    u"--pdf"_s,     u"o.pdf"_s}
            << u"Volba --title se u sestavy sums nepoužívá; patří jen k: logbook, all."_s;
    }

    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, request);
        CommandLine commandLine;
        // The program's name is put first, in the place of argv[0].
        commandLine.parse(QStringList{u"trasovnik"_s} + arguments);
        QCOMPARE(describe(commandLine), request);
    }

    // The data folder of a job follows the window's rule: the current folder when it holds a
    // reference table, else the user's standard folder.
    void dataFolderRule_data()
    {
        // standardTables says whether tr_cars.db is copied into the standard folder before the
        // run.
        QTest::addColumn<bool>("standardTables");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        const QStringList cars{u"--report"_s, u"cars"_s, u"--pdf"_s, u"out.pdf"_s};
        QTest::newRow("vehicles from the standard folder") << true << cars << 0 << QString();
        QTest::newRow("no tables there either") << false << cars << 1 << u"tr_cars.db"_s;
        // Even with --force, an export path in the standard folder that names a reference table is
        // refused.
        QTest::newRow("the export never over the standard folder's table")
            << true
            << QStringList{u"--export-csv"_s, u"@standard/tr_cars.db"_s, u"--logbook"_s,
                           u"@kniha"_s, u"--force"_s}
            << 2 << u"Výstup nesmí přepsat číselník tr_cars.db"_s;
    }

    // The job runs in an empty folder that holds no reference table, with XDG_DATA_HOME pointed at
    // a fresh home. The standard folder it falls back to is then home/trasovnik, the folder made
    // here.
    void dataFolderRule()
    {
        QFETCH(bool, standardTables);
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, message);
        DataFolder folder;
        QTemporaryDir empty;
        // home becomes the child's data home through XDG_DATA_HOME.
        QTemporaryDir home;
        const QString standard = home.filePath(u"trasovnik"_s);
        QVERIFY(QDir().mkpath(standard));
        // Copying the fixture's tr_cars.db gives the standard folder a reference table.
        if (standardTables)
            QVERIFY(QFile::copy(folder.path(u"tr_cars.db"_s), standard + u"/tr_cars.db"_s));
        // The rows cannot know the temporary paths, so the @standard and @kniha markers are
        // swapped for them here.
        arguments.replaceInStrings(u"@standard"_s, standard);
        arguments.replaceInStrings(u"@kniha"_s, folder.path(u"kniha.trs"_s));
        const Run run = runProgram(arguments, empty.path(), 0, {{u"XDG_DATA_HOME"_s, home.path()}});
        QCOMPARE(run.status, status);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // A successful run writes out.pdf into the working folder, the empty one, not into the
        // data folder.
        if (status == 0)
            QVERIFY(QFile::exists(empty.filePath(u"out.pdf"_s)));
        QVERIFY(folder.unchanged());
    }

    // The dialog's options reach the printed report.
    void titleAndMonthPagesArePrinted()
    {
        if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        DataFolder folder;
        const QString pdf = folder.path(u"s-nadpisem.pdf"_s);
        // With --month-pages and --skip-empty, a year whose trips all fall in April must give
        // April's page and no page for May.
        const Run run = runProgram({u"--report"_s, u"all"_s, u"--logbook"_s, u"kniha.trs"_s,
                                    u"--year"_s, u"2025"_s, u"--title"_s, u"Jízdy družstva Alfa"_s,
                                    u"--month-pages"_s, u"--skip-empty"_s, u"--pdf"_s, pdf},
                                   folder.fixture.dir.path());
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(u"Jízdy družstva Alfa"_s), qPrintable(text));
        // The trips are of April only: one month, its name on the page.
        QVERIFY2(text.contains(u"duben"_s, Qt::CaseInsensitive), qPrintable(text));
        QVERIFY(!text.contains(u"květen"_s, Qt::CaseInsensitive));
    }

    // The logbook for the tax office, of every vehicle, with the firm of the user's settings.
    void taxOfficeLogbook()
    {
        // XDG_CONFIG_HOME points the child at config, so the firm details saved under trasovnik/
        // there are the ones it reads.
        if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        DataFolder folder;
        QTemporaryDir config;
        {
            // The inner scope destroys the Registry before the program runs, so the saved details
            // are in the file by then.
            Registry settings(config.filePath(u"trasovnik/trasovnik.ini"_s));
            FirmDetails{u"Družstvo Alfa"_s, u"12345678"_s, u"Brno, Údolní 5"_s}.save(settings);
        }
        const QString pdf = folder.path(u"urad.pdf"_s);
        // Without --vehicle the tax report covers every vehicle, so both the plate and a route of
        // the fixture's trips must show.
        const Run run =
            runProgram({u"--report"_s, u"tax"_s, u"--logbook"_s, u"kniha.trs"_s, u"--year"_s,
                        u"2025"_s, u"--pdf"_s, pdf},
                       folder.fixture.dir.path(), 0, {{u"XDG_CONFIG_HOME"_s, config.path()}});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(u"Družstvo Alfa"_s), qPrintable(text));
        QVERIFY(text.contains(u"1A2 3456"_s));
        QVERIFY(text.contains(u"Černá Hora"_s));
        QVERIFY(folder.unchanged());
    }

    // Where a report may go: never over a file it reads or a reference table, by any name, never
    // into anything but a regular file, and over an existing file only when asked to.
    void outputs_data()
    {
        // Most rows pass --force, so only the guard under test can refuse the output. The
        // existing-file rows show what --force changes.
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("force");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        const QString overInput = u"Sestava nesmí přepsat soubor, ze kterého se tiskne"_s;
        QTest::newRow("a new file") << u"nova.pdf"_s << false << 0 << QString();
        QTest::newRow("the logbook it reads") << u"kniha.trs"_s << true << 2 << overInput;
        QTest::newRow("a symbolic link to it") << u"odkaz.pdf"_s << true << 2 << overInput;
        QTest::newRow("a hard link to it") << u"pevny.pdf"_s << true << 2 << overInput;
        QTest::newRow("a reference table")
            << u"tr_cars.db"_s << true << 2 << u"Výstup nesmí přepsat číselník tr_cars.db"_s;
        QTest::newRow("a hard link to a table")
            << u"ridici.pdf"_s << true << 2 << u"Výstup nesmí přepsat číselník ridici.db"_s;
        // obce.db does not exist in the folder, yet its name alone is refused as a reference
        // table.
        QTest::newRow("a table not made yet")
            << u"obce.db"_s << true << 2 << u"Výstup nesmí přepsat číselník obce.db"_s;
        // A FIFO and a device are refused even with --force, since neither is a regular file.
        QTest::newRow("a FIFO") << u"roura.pdf"_s << true << 2
                                << u"Do roura.pdf nelze zapisovat: není to obyčejný soubor."_s;
        QTest::newRow("a device") << u"/dev/null"_s << true << 2
                                  << u"Do /dev/null nelze zapisovat: není to obyčejný soubor."_s;
        // Without --force an existing file is refused, and with it the same file is written over.
        QTest::newRow("an existing file")
            << u"stary.pdf"_s << false << 2
            << u"Soubor stary.pdf už existuje; přepsat jej lze s volbou --force."_s;
        QTest::newRow("an existing file with --force") << u"stary.pdf"_s << true << 0 << QString();
    }

    void outputs()
    {
        QFETCH(QString, output);
        QFETCH(bool, force);
        QFETCH(int, status);
        QFETCH(QString, message);
        DataFolder folder;
        // Besides the data files, the folder gets a symbolic link and a hard link to kniha.trs, a
        // hard link to ridici.db under a .pdf name, a FIFO, and stary.pdf holding "old".
        QVERIFY(QFile::link(folder.path(u"kniha.trs"_s), folder.path(u"odkaz.pdf"_s)));
        // ::link makes hard links, which are the same file under another name, so the name alone
        // cannot reveal them.
        QVERIFY(::link(QFile::encodeName(folder.path(u"kniha.trs"_s)).constData(),
                       QFile::encodeName(folder.path(u"pevny.pdf"_s)).constData()) == 0);
        QVERIFY(::link(QFile::encodeName(folder.path(u"ridici.db"_s)).constData(),
                       QFile::encodeName(folder.path(u"ridici.pdf"_s)).constData()) == 0);
        QVERIFY(::mkfifo(QFile::encodeName(folder.path(u"roura.pdf"_s)).constData(), 0600) == 0);
        QVERIFY(writeFile(folder.path(u"stary.pdf"_s), "old"));
        const QString target = folder.fixture.dir.filePath(output);
        // The target is described before the run, so a refusal can be checked to leave it exactly
        // as it was.
        const QFileInfo before(target);
        // Reading a FIFO would wait for a writer.
        const auto contents = [](const QFileInfo& file) {
            return file.isFile() ? fileHash(file.filePath()) : QByteArray();
        };
        const QByteArray hashBefore = contents(before);

        QStringList arguments{u"--report"_s, u"all"_s,  u"--logbook"_s, u"kniha.trs"_s,
                              u"--year"_s,   u"2025"_s, u"--pdf"_s,     output};
        if (force)
            arguments << u"--force"_s;
        const Run run = runProgram(arguments, folder.fixture.dir.path());
        QCOMPARE(run.status, status);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY(folder.unchanged());
        const QFileInfo after(target);
        // A written output must start with the PDF signature. A refused one must keep its
        // existence, kind and contents, which for /dev/null and the FIFO means an empty hash
        // before and after.
        if (status == 0) {
            QFile pdf(target);
            QVERIFY(pdf.open(QIODevice::ReadOnly));
            QVERIFY(pdf.read(5) == "%PDF-");
        } else {
            QCOMPARE(after.exists(), before.exists());
            QCOMPARE(after.isFile(), before.isFile());
            QCOMPARE(contents(after), hashBefore);
        }
    }

    // The disk fills up while the output is written: status 1, the reason, the old file kept.
    void fullDisk_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("output");
        // The report writes a PDF and the export a CSV, each over an existing file of that name.
        QTest::newRow("report") << QStringList{u"--report"_s,  u"all"_s,      u"--logbook"_s,
                                               u"kniha.trs"_s, u"--year"_s,   u"2025"_s,
                                               u"--pdf"_s,     u"stary.pdf"_s}
                                << u"stary.pdf"_s;
        QTest::newRow("CSV export")
            << QStringList{u"--export-csv"_s, u"stary.csv"_s, u"--logbook"_s, u"kniha.trs"_s}
            << u"stary.csv"_s;
    }

    // A 64-byte file size limit on the child is far below what a report or an export writes. The
    // output file exists already, so --force is added to get as far as writing.
    void fullDisk()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, output);
        DataFolder folder;
        QVERIFY(writeFile(folder.path(output), "old"));
        const Run run =
            runProgram(arguments << u"--force"_s, folder.fixture.dir.path(), rlim_t(64));
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(u"(disk je plný)"_s), qPrintable(run.err));
        // The three bytes "old" must still be there after the failed write.
        QFile old(folder.path(output));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));
        QVERIFY(folder.unchanged());
    }

    void nameNotInUtf8_data()
    {
        // When window is true, the program is started with just the file name, as when a logbook
        // is opened in the window.
        QTest::addColumn<bool>("window");
        QTest::newRow("a report") << false;
        QTest::newRow("the window's logbook") << true;
    }

    // A name whose bytes are not UTF-8 cannot be read back as the file it names; it is said so,
    // not reported as a file that does not exist.
    void nameNotInUtf8()
    {
        QFETCH(bool, window);
        DataFolder folder;
        const QByteArray program = QByteArrayLiteral(TRASOVNIK_PROGRAM);
        const QByteArray directory = QFile::encodeName(folder.fixture.dir.path());
        const QByteArray errors = QFile::encodeName(folder.path(u"chyby.txt"_s));
        // QProcess takes arguments as QString, which cannot carry a byte that is never valid in
        // UTF-8, so runInChild forks and the child starts the program with execv on byte strings.
        // The child first moves to the data folder and sends standard error to chyby.txt. 90, 91
        // and 92 tell which of these steps failed before the program ran.
        const int status = runInChild([&] {
            if (::chdir(directory.constData()) != 0)
                return 90;
            // O_TRUNC empties any earlier error file, and dup2 makes it the child's standard
            // error.
            const int fd = ::open(errors.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd < 0 || ::dup2(fd, STDERR_FILENO) < 0)
                return 91;
            // Both argument lists end in nullptr, as execv requires.
            const char* const report[] = {program.constData(), "--report", "all",     "--logbook",
                                          "kniha\xff.trs",     "--pdf",    "out.pdf", nullptr};
            const char* const start[] = {program.constData(), "kniha\xff.trs", nullptr};
            ::execv(program.constData(), const_cast<char* const*>(window ? start : report));
            // execv returns only on failure, so reaching this line means the program did not
            // start.
            return 92;
        });
        // Status 2, as for any refused command line, and no out.pdf is written.
        QCOMPARE(status, 2);
        QFile file(QFile::decodeName(errors));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY2(text.contains(u"není v kódování UTF-8; přejmenujte jej."_s), qPrintable(text));
        QVERIFY(!QFile::exists(folder.path(u"out.pdf"_s)));
    }

    // --verify walks the file's history in the real program: the verdict on standard output,
    // 0 when it holds, 1 when it does not or the file cannot be read, 2 for a wrong command
    // line. The file is only read, also while a window holds it.
    void verify_data()
    {
        QTest::addColumn<QByteArray>("change"); // run on kniha.trs with SQLite first
        QTest::addColumn<bool>("held");         // open for writing, as the window holds it
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out"); // "@head": the head of the file's history
        QTest::addColumn<QString>("err");
        const QStringList kniha{u"--verify"_s, u"kniha.trs"_s};
        QTest::newRow("intact") << QByteArray() << false << kniha << 0
                                << u"Historie změn je neporušená (záznamy: 2,"_s << QString();
        QTest::newRow("the head of an intact one")
            << QByteArray() << false << kniha << 0 << u"Otisk posledního řádku: @head\n"_s
            << QString();
        QTest::newRow("intact, held by the window")
            << QByteArray() << true << kniha << 0 << u"Otisk posledního řádku: @head\n"_s
            << QString();
        // The SQL runs with SQLite outside the program, so the history no longer matches. The
        // verdict names the record and its new value.
        QTest::newRow("a trip changed")
            << "UPDATE data SET Misto = 'Brno-Zlin' WHERE rowid = 1"_ba << false << kniha << 1
            << u"Záznam č. 1 (Datum 2025-04-02, Misto Brno-Zlin"_s << QString();
        QTest::newRow("a trip deleted")
            << "DELETE FROM data WHERE rowid = 2"_ba << false << kniha << 1
            << u"Záznam č. 2 podle historie v souboru chybí: byl smazán mimo program."_s
            << QString();
        // A missing file is a failed verification with status 1, not a wrong command line.
        QTest::newRow("a missing file")
            << QByteArray() << false << QStringList{u"--verify"_s, u"chybi.trs"_s} << 1
            << u"Soubor chybi.trs neexistuje."_s << QString();
        QTest::newRow("no file") << QByteArray() << false << QStringList{u"--verify"_s} << 2
                                 << QString() << u"Chybí hodnota volby --verify."_s;
        QTest::newRow("with a report")
            << QByteArray() << false
            << kniha + QStringList{u"--report"_s, u"all"_s, u"--pdf"_s, u"out.pdf"_s} << 2
            << QString() << u"Volbu --verify nelze spojit s --report ani s --export-csv."_s;
    }

    void verify()
    {
        QFETCH(QByteArray, change);
        QFETCH(bool, held);
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        DataFolder folder;
        const QString logbook = folder.path(u"kniha.trs"_s);
        // The SQL runs on kniha.trs with SQLite directly, as a change made outside the program
        // would.
        if (!change.isEmpty())
            QCOMPARE(testsupport::changeBehindTheProgram(logbook, change.constData()), SQLITE_OK);
        // The head is read after any change, so it is the one the run is expected to print. It is
        // 64 bytes long.
        const QByteArray head = history::summarize(logbook).head;
        QCOMPARE(head.size(), 64);
        DataSet window;
        // For the held rows, the logbook is opened the way the window opens it and must report the
        // same head before the run.
        if (held) {
            trip::configureLogbook(window);
            window.setFileName(logbook);
            window.open();
            QCOMPARE(window.historyHead(), head);
        }
        // Hashing before and after the run shows that --verify only reads, with or without the
        // window holding the file.
        const QByteArray before = fileHash(logbook);

        const Run run = runProgram(arguments, folder.fixture.dir.path());
        QCOMPARE(run.status, status);
        // A wrong command line prints nothing on standard output, only the error.
        if (status == 2) {
            QCOMPARE(run.out, QString());
            QVERIFY2(run.err.contains(err), qPrintable(run.err));
        } else {
            // The 64-byte head is text here and is put in as Latin-1.
            out.replace(u"@head"_s, QString::fromLatin1(head));
            QVERIFY2(run.out.contains(out), qPrintable(run.out));
            // One verdict, not a line for each record.
            QCOMPARE(run.out.count(u"Záznam"_s), out.count(u"Záznam"_s));
        }
        QCOMPARE(fileHash(logbook), before);
        window.close();
    }

    // A report runs beside the open window: it reads what the window has saved, the trips in
    // the window's log included, and leaves the logbook and its log as they are.
    void fileHeldByTheApplication()
    {
        DataFolder folder;
        // alone.pdf is the report made before any window opens, the reference the later run is
        // compared with.
        const Run before = runProgram({u"--report"_s, u"all"_s, u"--logbook"_s, u"kniha.trs"_s,
                                       u"--year"_s, u"2025"_s, u"--pdf"_s, u"alone.pdf"_s},
                                      folder.fixture.dir.path());
        QCOMPARE(before.status, 0);
        // held is opened in the test's own process, the way the window opens the logbook, and
        // stays open through the second run.
        DataSet held;
        trip::configureLogbook(held);
        held.setFileName(folder.path(u"kniha.trs"_s));
        held.open();
        // Saved again unchanged: the window's log now holds the trip, the file an older copy.
        held.first();
        held.edit();
        held.field(u"Poznamka").setAsString(held.field(u"Poznamka").asString());
        held.post();
        // The folder's file list is taken before the run, so any file the job adds or removes
        // besides out.pdf shows up.
        const QStringList files = QDir(folder.fixture.dir.path()).entryList(QDir::Files);
        const Run run = runProgram({u"--report"_s, u"all"_s, u"--logbook"_s, u"kniha.trs"_s,
                                    u"--year"_s, u"2025"_s, u"--pdf"_s, u"out.pdf"_s},
                                   folder.fixture.dir.path());
        QCOMPARE(run.status, 0);
        // A message naming kniha.trs on standard error fails the test even when the status is 0.
        QVERIFY2(!run.err.contains(u"kniha.trs"_s), qPrintable(run.err));
        QCOMPARE(pdfText(folder.path(u"out.pdf"_s)), pdfText(folder.path(u"alone.pdf"_s)));
        QStringList after = QDir(folder.fixture.dir.path()).entryList(QDir::Files);
        // out.pdf is the one file the second run may add.
        after.removeAll(u"out.pdf"_s);
        QCOMPARE(after, files);
        held.close();
    }
};

// QTEST_MAIN gives the tests an application and its event loop, which processEvents and the
// QSignalSpy rely on.
QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
