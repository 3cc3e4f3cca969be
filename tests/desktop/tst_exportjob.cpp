// The logbook written as CSV from the command line, and the files the window opens when they
// are named at start.

#include "CsvRows.h"
#include "MainWindowFixture.h"
#include "data/DataModule.h"
#include "data/LogbookExport.h"
#include "data/LogbookFile.h"
#include "data/TripRecord.h"
#include "logs/SideLogFile.h"
#include "platform/YearRange.h"
#include "support/TableRows.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace trasovnik;
using desktoptest::csvRows;
using namespace testsupport;

// All files live in m_dir. initTestCase makes the three-trip logbook and the decoy outputs once,
// and manyTrips builds the 600-trip logbook on first use, so later slots reuse both.
class TestExportJob : public QObject
{
    Q_OBJECT

private:
    // The temporary folder lives as long as the test object, so files made in one slot are still
    // there for the next.
    QTemporaryDir m_dir;
    // Set in initTestCase. Several slots compare its hash before and after an export, so no test
    // may write to it.
    QString m_logbook;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // The logbook of 600 trips, made on first use.
    QString manyTrips()
    {
        const QString file = path(u"mnoho.trs"_s);
        // Returning the existing file means the 600 trips are written only once per run, whichever
        // slot asks first.
        if (QFile::exists(file))
            return file;
        DataSet tab(u"Tab"_s);
        trip::configureLogbook(tab);
        // The callback answers any question with yes, so creation never stops to ask.
        const auto outcome = logbook::create(tab, file, [](const QString&) { return true; });
        // An empty path signals failure; selectsByVehicleAndPeriod checks for it with isEmpty.
        if (outcome.kind != LogbookOutcome::Kind::Done)
            return {};
        {
            const BulkPosts bulk(tab);
            const QStringList vehicles{u"1AB 2345"_s, u"2CD 6789"_s, u"3EF 0123"_s};
            // Trip i is on 1.1.2024 plus i days, with vehicle i % 3 and private when i % 4 == 0.
            // Each vehicle therefore gets 200 trips, and since 2024 has 366 days, 600 − 366 = 234
            // trips fall in 2025.
            for (int i = 0; i < 600; ++i) {
                addRow(tab, {{u"Datum", QDate(2024, 1, 1).addDays(i)},
                             {u"Misto", u"Brno"_s},
                             {u"Vozidlo", vehicles.at(i % 3)},
                             {u"Soukrome", i % 4 == 0},
                             {u"UjetoKm", 12.5}});
            }
        }
        // Closed so that exportLogbook opens the finished file on its own.
        tab.close();
        return file;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_logbook = path(u"kniha.trs"_s);
        DataSet tab(u"Tab"_s);
        trip::configureLogbook(tab);
        const auto outcome = logbook::create(tab, m_logbook, [](const QString&) { return true; });
        QCOMPARE(int(outcome.kind), int(LogbookOutcome::Kind::Done));
        {
            const BulkPosts bulk(tab);
            // The dates sit on both edges of 2025, so a one-year export must include 1.1.2025 and
            // 31.12.2025 and leave out 31.12.2024. The route with a semicolon checks that the cell
            // is quoted.
            addRow(tab, {{u"Datum", QDate(2024, 12, 31)}, {u"Misto", u"Brno"_s}});
            addRow(tab, {{u"Datum", QDate(2025, 1, 1)}, {u"Misto", u"Tišnov; Kuřim"_s}});
            addRow(tab, {{u"Datum", QDate(2025, 12, 31)}, {u"Misto", u"Jihlava"_s}});
        }
        tab.close();
        // Outputs that are not what they seem: names of the logbook, a table, a FIFO, a file.
        QVERIFY(QFile::link(m_logbook, path(u"odkaz.csv"_s)));
        // A hard link gives the logbook a second name that differs from m_logbook while being the
        // same file.
        QVERIFY(::link(QFile::encodeName(m_logbook).constData(),
                       QFile::encodeName(path(u"pevny.csv"_s)).constData()) == 0);
        QVERIFY(writeFile(path(u"tr_cars.db"_s), "table"));
        // A FIFO at the output name; the last check of refusals shows it is still not a regular
        // file.
        QVERIFY(::mkfifo(QFile::encodeName(path(u"roura.csv"_s)).constData(), 0600) == 0);
        // An existing output, used for the refusal that asks for --force.
        QVERIFY(writeFile(path(u"stary.csv"_s), "old"));
    }

    void writesEveryTripOrOneYear_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QStringList>("routes");
        QTest::newRow("every trip")
            << QString() << QStringList{u"Brno"_s, u"\"Tišnov; Kuřim\""_s, u"Jihlava"_s};
        QTest::newRow("one year, both ends")
            << u"2025"_s << QStringList{u"\"Tišnov; Kuřim\""_s, u"Jihlava"_s};
        // For 2026 only the header is expected, so routes is empty.
        QTest::newRow("a year without trips") << u"2026"_s << QStringList();
    }

    void writesEveryTripOrOneYear()
    {
        QFETCH(QString, year);
        QFETCH(QStringList, routes);
        const QByteArray before = fileHash(m_logbook);
        const QString out = path(u"jizdy.csv"_s);
        // Each row writes a new file.
        QFile::remove(out);
        const LogbookExportOutcome outcome = exportLogbook({out, m_logbook, year, {}, false});
        QCOMPARE(outcome.messages, QStringList());
        QCOMPARE(outcome.status, 0);
        const QStringList rows = csvRows(out);
        QCOMPARE(rows.value(0), u"Datum;Odjezd;Příjezd;Místo;Účel;Řidič;Vozidlo;Ujeto km;"
                                u"Soukromá jízda;Tachometr;Sazba Kč/km;Jízdné;Stravné;Ostatní;"
                                u"Celkem Kč;Poznámka"_s);
        QStringList written;
        for (const QString& row : rows.mid(1))
            written << row.section(u";"_s, 3, -13);
        QCOMPARE(written, routes);
        // Read-only: the logbook is as it was.
        QCOMPARE(fileHash(m_logbook), before);
    }

    // csv and logbook are names inside m_dir, with empty meaning the option is not given. Status 2
    // marks a refused request and status 1 a failure to read or create a file; message only has to
    // be contained in the joined messages.
    void refusals_data()
    {
        QTest::addColumn<QString>("csv");
        QTest::addColumn<QString>("logbook");
        QTest::addColumn<QString>("year");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("no output")
            << QString() << u"kniha.trs"_s << QString() << 2 << u"Chybí --export-csv SOUBOR"_s;
        QTest::newRow("no logbook")
            << u"a.csv"_s << QString() << QString() << 2 << u"Chybí --logbook SOUBOR"_s;
        QTest::newRow("over the logbook") << u"kniha.trs"_s << u"kniha.trs"_s << QString() << 2
                                          << u"Export nesmí přepsat knihu jízd"_s;
        QTest::newRow("letters in the year")
            << u"a.csv"_s << u"kniha.trs"_s << u"20x5"_s << 2 << u"Nesprávný rok „20x5“"_s;
        QTest::newRow("before 1990")
            << u"a.csv"_s << u"kniha.trs"_s << u"1989"_s << 2 << u"Nesprávný rok „1989“"_s;
        // A logbook that is not there is a failure (status 1) whose message names the file.
        QTest::newRow("missing logbook")
            << u"a.csv"_s << u"chybi.trs"_s << QString() << 1 << u"chybi.trs"_s;
        QTest::newRow("folder not there") << u"nikde/a.csv"_s << u"kniha.trs"_s << QString() << 1
                                          << u"nikde/a.csv nelze vytvořit (složka neexistuje)."_s;
        // A name of 304 characters is longer than the 255 bytes common file systems allow for one
        // name.
        QTest::newRow("name too long") << QString(300, u'a') + u".csv"_s << u"kniha.trs"_s
                                       << QString() << 1 << u"(název souboru je příliš dlouhý)"_s;
        QTest::newRow("a symbolic link to the logbook")
            << u"odkaz.csv"_s << u"kniha.trs"_s << QString() << 2
            << u"Export nesmí přepsat knihu jízd"_s;
        QTest::newRow("a hard link to the logbook") << u"pevny.csv"_s << u"kniha.trs"_s << QString()
                                                    << 2 << u"Export nesmí přepsat knihu jízd"_s;
        // A name of a reference table is refused as an output, even though the file is not the
        // logbook.
        QTest::newRow("a reference table") << u"tr_cars.db"_s << u"kniha.trs"_s << QString() << 2
                                           << u"Výstup nesmí přepsat číselník tr_cars.db"_s;
        QTest::newRow("a FIFO") << u"roura.csv"_s << u"kniha.trs"_s << QString() << 2
                                << u"nelze zapisovat: není to obyčejný soubor."_s;
        QTest::newRow("an existing file") << u"stary.csv"_s << u"kniha.trs"_s << QString() << 2
                                          << u"stary.csv už existuje; přepsat jej lze s volbou "
                                             u"--force."_s;
    }

    void refusals()
    {
        QFETCH(QString, csv);
        QFETCH(QString, logbook);
        QFETCH(QString, year);
        QFETCH(int, status);
        QFETCH(QString, message);
        const QByteArray before = fileHash(m_logbook);
        // Empty columns stay empty strings rather than becoming m_dir itself, so the "no output"
        // and "no logbook" rows really omit the option.
        const LogbookExport request{csv.isEmpty() ? QString() : path(csv),
                                    logbook.isEmpty() ? QString() : path(logbook), year,
                                    m_dir.path(), false};
        const LogbookExportOutcome outcome = exportLogbook(request);
        QCOMPARE(outcome.status, status);
        QVERIFY2(outcome.messages.join(u'\n').contains(message),
                 qPrintable(outcome.messages.join(u'\n')));
        // No row may create a.csv, and the hashes that follow show that neither the logbook nor
        // any decoy was written.
        QVERIFY(!QFile::exists(path(u"a.csv"_s)));
        QCOMPARE(fileHash(m_logbook), before);
        QCOMPARE(fileHash(path(u"stary.csv"_s)),
                 QCryptographicHash::hash("old", QCryptographicHash::Sha256));
        QCOMPARE(fileHash(path(u"tr_cars.db"_s)),
                 QCryptographicHash::hash("table", QCryptographicHash::Sha256));
        QVERIFY(!QFileInfo(path(u"roura.csv"_s)).isFile());
    }

    // A logbook of 600 trips, from 1.1.2024 one a day, the vehicles taking turns: the export
    // writes those of the vehicle, the year or the period asked for.
    void selectsByVehicleAndPeriod_data()
    {
        // An empty vehicle, year or date means no limit of that kind.
        QTest::addColumn<QString>("vehicle");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("count");
        QTest::newRow("every trip") << QString() << QString() << QString() << QString() << 600;
        QTest::newRow("one vehicle") << u"1AB 2345"_s << QString() << QString() << QString() << 200;
        // 234 trips, those from day 366 to day 599, as traced in manyTrips.
        QTest::newRow("one year") << QString() << u"2025"_s << QString() << QString() << 234;
        // 1.1 to 30.1 inclusive is 30 days, one trip each.
        QTest::newRow("a period") << QString() << QString() << u"1.1.2024"_s << u"30.1.2024"_s
                                  << 30;
        // The spaces around the dates give the same result as without them. The vehicle's trips
        // are days 0, 3, …, 27, so 10.
        QTest::newRow("a vehicle in a period")
            << u"1AB 2345"_s << QString() << u" 1.1.2024"_s << u"30.1.2024 "_s << 10;
        // An unknown vehicle yields only the header.
        QTest::newRow("a vehicle without trips")
            << u"9Z9 9999"_s << QString() << QString() << QString() << 0;
    }

    void selectsByVehicleAndPeriod()
    {
        QFETCH(QString, vehicle);
        QFETCH(QString, year);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, count);
        const QString logbook = manyTrips();
        QVERIFY(!logbook.isEmpty());
        const QString out = path(u"vyber.csv"_s);
        // The last field is true, so each row may overwrite vyber.csv from the previous one.
        LogbookExport request{out, logbook, year, {}, true};
        request.vehicle = vehicle;
        request.from = from;
        request.to = to;
        const LogbookExportOutcome outcome = exportLogbook(request);
        QCOMPARE(outcome.messages, QStringList());
        QCOMPARE(outcome.status, 0);
        const QStringList rows = csvRows(out);
        QCOMPARE(rows.size(), 1 + count);
        // Without a period, every date must lie in the year asked for or in 1990–2100. Every row
        // that has a period uses January 2024, so its bounds are fixed.
        const QDate first =
            from.isEmpty() ? QDate(year.isEmpty() ? 1990 : year.toInt(), 1, 1) : QDate(2024, 1, 1);
        const QDate last = from.isEmpty() ? QDate(year.isEmpty() ? 2100 : year.toInt(), 12, 31)
                                          : QDate(2024, 1, 30);
        for (const QString& row : rows.mid(1)) {
            const QStringList cells = row.split(u';');
            const QDate date = QDate::fromString(cells.at(0), u"d.M.yyyy"_s);
            QVERIFY2(date >= first && date <= last, qPrintable(row));
            if (!vehicle.isEmpty())
                QCOMPARE(cells.at(6), vehicle);
        }
    }

    // The sums after the trips only when asked for.
    void withSums()
    {
        const QString logbook = manyTrips();
        const QString out = path(u"soucty.csv"_s);
        LogbookExport request{out, logbook, {}, {}, true};
        request.vehicle = u"1AB 2345"_s;
        request.from = u"1.1.2024"_s;
        request.to = u"30.1.2024"_s;
        request.withSums = true;
        QCOMPARE(exportLogbook(request).status, 0);
        const QStringList rows = csvRows(out);
        // The header, the vehicle's 10 trips and the three sum rows.
        QCOMPARE(rows.size(), 1 + 10 + 3);
        // The vehicle's ten trips of 12,5 km; those of days 0, 12 and 24 are private.
        QVERIFY2(rows.at(11).startsWith(u"Součet služebních jízd;;;;;;;87,5;Ne;"_s),
                 qPrintable(rows.at(11)));
        // The three private trips make 3 × 12,5 = 37,5 km and the seven business ones 7 × 12,5 =
        // 87,5. The last row adds them to 125,0 and leaves the private cell empty.
        QVERIFY2(rows.at(12).startsWith(u"Součet soukromých jízd;;;;;;;37,5;Ano;"_s),
                 qPrintable(rows.at(12)));
        QVERIFY2(rows.at(13).startsWith(u"Součet všech jízd;;;;;;;125,0;;"_s),
                 qPrintable(rows.at(13)));
    }

    // Every job checks a year and a period the same way, with the same sentences.
    void periodRefusals_data()
    {
        // Each row must give exactly one message with status 2, whatever the logbook.
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        // The message repeats the dates as dd.MM.yyyy, not as typed.
        QTest::newRow("start after end")
            << QString() << u"5.3.2025"_s << u"1.3.2025"_s
            << u"Nesprávné období (začátek 05.03.2025 je až po konci 01.03.2025)."_s;
        QTest::newRow("before 1990")
            << QString() << u"1.1.1789"_s << u"31.12.2025"_s
            << u"Nesprávné období (01.01.1789 není v letech 1990 až %1)."_s.arg(years::last());
        QTest::newRow("not a date") << QString() << u"1.13.2025"_s << u"31.12.2025"_s
                                    << u"Nesprávné období („1.13.2025“ není datum)."_s;
        QTest::newRow("start only") << QString() << u"1.1.2025"_s << QString()
                                    << u"Období se zadává oběma volbami --from DATUM a --to "
                                       u"DATUM."_s;
        QTest::newRow("year and period")
            << u"2025"_s << u"1.1.2025"_s << u"2.1.2025"_s
            << u"Zadejte buď --year, nebo období --from a --to, ne obojí."_s;
        // A year of 0 gets the message that states the allowed range.
        QTest::newRow("year") << u"0"_s << QString() << QString()
                              << u"Nesprávný rok „0“: zadejte rok 1990 až %1."_s.arg(years::last());
    }

    void periodRefusals()
    {
        QFETCH(QString, year);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        LogbookExport request{path(u"a.csv"_s), m_logbook, year, {}, false};
        request.from = from;
        request.to = to;
        const LogbookExportOutcome outcome = exportLogbook(request);
        QCOMPARE(outcome.status, 2);
        QCOMPARE(outcome.messages, QStringList{message});
        QVERIFY(!QFile::exists(path(u"a.csv"_s)));
    }

    void forceReplacesAnExistingFile()
    {
        const QString out = path(u"nahrada.csv"_s);
        QVERIFY(writeFile(out, "old"));
        // The year 2024 holds one trip of the logbook (31.12.2024), so the file has the header and
        // one row.
        const LogbookExport request{out, m_logbook, u"2024"_s, {}, true};
        const LogbookExportOutcome outcome = exportLogbook(request);
        QCOMPARE(outcome.messages, QStringList());
        QCOMPARE(outcome.status, 0);
        QCOMPARE(csvRows(out).size(), 2);
    }

    void theProgramAnswersWithoutAWindow()
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // With no display variable and no platform name, a window could not open, so exit code 0
        // shows the export runs without one.
        environment.remove(u"DISPLAY"_s);
        environment.remove(u"QT_QPA_PLATFORM"_s);
        process.setProcessEnvironment(environment);
        // The program runs in m_dir, where the decoys and reference-table names lie.
        process.setWorkingDirectory(m_dir.path());
        const QString out = path(u"z-programu.csv"_s);
        process.start(QStringLiteral(TRASOVNIK_PROGRAM),
                      {u"--export-csv"_s, out, u"--logbook"_s, m_logbook, u"--year"_s, u"2024"_s});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(csvRows(out).size(), 2);

        // The same output name again; 1900 is refused with status 2 and the sentence on standard
        // error.
        process.start(QStringLiteral(TRASOVNIK_PROGRAM),
                      {u"--export-csv"_s, out, u"--logbook"_s, m_logbook, u"--year"_s, u"1900"_s});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 2);
        QVERIFY(QString::fromLocal8Bit(process.readAllStandardError())
                    .contains(u"Nesprávný rok „1900“"_s));

        // The vehicle and the period reach the export: 10 of the 600 trips.
        const QString many = manyTrips();
        const QString selected = path(u"vyber-z-programu.csv"_s);
        process.start(QStringLiteral(TRASOVNIK_PROGRAM),
                      {u"--export-csv"_s, selected, u"--logbook"_s, many, u"--vehicle"_s,
                       u"1AB 2345"_s, u"--from"_s, u"1.1.2024"_s, u"--to"_s, u"30.1.2024"_s});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(csvRows(selected).size(), 1 + 10);

        // An option the program does not know ends it with the hint, before any window.
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        // With the offscreen platform a window could be created, so the exit code 2 and the hint
        // come from reading the options.
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(TRASOVNIK_PROGRAM), {u"--neznama"_s});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 2);
        QVERIFY(
            QString::fromLocal8Bit(process.readAllStandardError()).contains(u"trasovnik --help"_s));
    }

    void windowOpensAFileByItsExtension()
    {
        StartedMainWindow f;
        QVERIFY(f.started);
        const QString fuel = f.file(u"nakupy.phm"_s);
        {
            // A separate DataModule makes the fuel log and closes it at the end of the block,
            // before the window opens the file.
            DataModule other;
            const auto made =
                sidelog::create(other.Nakup, fuel, [](const QString&) { return true; });
            QCOMPARE(int(made.kind), int(LogbookOutcome::Kind::Done));
            other.Nakup.close();
        }
        // The .phm file opens into Nakup and leaves the logbook table closed.
        f.form->openFile(fuel);
        QVERIFY(f.form->data().Nakup.isActive());
        QVERIFY(!f.form->data().Tab.isActive());

        // Not a logbook: the open command's message, and the window goes on without it.
        const QString bad = f.file(u"poskozena.trs"_s);
        {
            QFile file(bad);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("this is no logbook");
        }
        f.form->openFile(bad);
        QVERIFY(!f.form->data().Tab.isActive());
        // Exactly one message was shown, the one about the damaged file, and the window stays
        // usable.
        QCOMPARE(f.prompts.texts().size(), 1);
        QVERIFY(f.form->isEnabled());
    }
};

// A custom main sets the Czech locale as default before any test runs, so numbers and dates come
// out as 12,5 and 1.1.2024.
int main(int argc, char* argv[])
{
    Application app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    TestExportJob test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_exportjob.moc"
