// Reports written as PDF: the text that a reader finds in them (pdftotext), in Czech.

#include "PrintFixture.h"
#include "desktop/FullDisk.h"
#include "platform/Clock.h"
#include "platform/ScriptedPrompts.h"
#include "print/PdfSink.h"
#include "print/PrintCommands.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <cstdio>

using namespace Qt::StringLiterals;
using namespace trasovnik;
using namespace testsupport;

namespace {

// The pages of a PDF as text, one entry per page.
QStringList pdfPages(const QString& path)
{
    // pdftotext writes the text to standard output because the output file is "-". The -layout
    // option keeps the columns of a row on one line, and -enc UTF-8 keeps the Czech letters intact
    // for QString::fromUtf8.
    QProcess process;
    process.start(QStandardPaths::findExecutable(u"pdftotext"_s),
                  {u"-enc"_s, u"UTF-8"_s, u"-layout"_s, path, u"-"_s});
    // A run that lasts over 60 seconds or exits with a non-zero code gives an empty list, so the
    // caller's page-count checks fail instead of reading partial output.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    // pdftotext ends every page with a form feed, so splitting leaves an empty piece after the
    // last page, which the next step drops. For example, "A\fB\f" splits into "A", "B" and "",
    // which gives two pages.
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

} // namespace

class TestReportPdf : public QObject
{
    Q_OBJECT

private slots:
    // Every test here reads its PDF back through pdftotext, so without the tool the whole case is
    // skipped rather than failed.
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
    }

    // Sixty trips in March 2024, each 10 km and 20.25 Kč, so the table must spread over more than
    // one page and carry the heading onto each page.
    void logbookMonthByMonth()
    {
        const Clock::Fixed day(QDate(2026, 6, 15));
        PrintFixture f;
        QList<Trip> trips;
        for (int n = 0; n < 60; ++n) {
            // With n % 31, the days 1 to 29 get two trips each and the days 30 and 31 get one
            // each. Every fourth trip (n = 0, 4, 8, …, 15 in all) gets the long route that must
            // wrap.
            Trip trip{QDate(2024, 3, 1 + n % 31),
                      n % 4 == 0 ? u"Brno – Černá Hora – Boskovice – Letovice – Svitavy – "
                                   u"Litomyšl – Vysoké Mýto – Choceň – Ústí nad Orlicí"_s
                                 : u"Brno – Žďár nad Sázavou"_s};
            trip.km = 10.0;
            trip.total = 20.25;
            trips << trip;
        }
        f.addTrips(trips);
        ScriptedPrompts prompts;
        const QString path = f.dir.filePath(u"kniha.pdf"_s);
        PdfSink sink(path);
        PrintCommands commands(f.data, prompts);
        LogbookRequest request;
        request.car = u"1A2 3456"_s;
        request.year = u"2024"_s;
        request.monthNew = true;
        request.noPrintNull = true;
        QVERIFY(commands.printLogbook(request, false, sink));
        // Printing the whole logbook counts as one report in the sink.
        QCOMPARE(sink.reports(), 1);
        QString error;
        // The file exists only after finish, and on failure the error text is shown as the failure
        // message.
        QVERIFY2(sink.finish(&error), qPrintable(error));

        const QStringList pages = pdfPages(path);
        // Sixty rows do not fit on one page, so a single page would mean that rows were lost.
        QVERIFY(pages.size() >= 2);
        for (qsizetype p = 0; p < pages.size(); ++p) {
            const QString& page = pages[p];
            for (const QString& header :
                 {u"Trasovník"_s, u"Datum"_s, u"Trasa"_s, u"Účel"_s, u"Řidič"_s, u"Celkem Kč"_s,
                  u"Březen"_s, u"2024"_s, u"Vozidlo"_s, u"1A2 3456"_s})
                QVERIFY2(page.contains(header), qPrintable(header));
            // Each page must read "Strana p z n", where n is the number of pages pdftotext found.
            // With 3 pages, page 2 must read "Strana 2 z 3", and \b stops a "3" from matching the
            // start of "30".
            QVERIFY(page.contains(
                QRegularExpression(u"Strana\\s+%1\\s+z\\s+%2\\b"_s.arg(p + 1).arg(pages.size()))));
        }
        const QString all = pages.join(u'\n');
        // Exactly 60 matches means the total 20,25 stands once in every trip row and in no other
        // text, such as a sum line.
        QCOMPARE(all.count(u"20,25"_s), 60);
        QVERIFY(all.contains(u"Žďár nad Sázavou"_s));
        // The long route goes on on the next line of its row.
        QVERIFY(all.contains(u"Ústí nad Orlicí"_s));
        // 1 March 2024 was a Friday, so the first date shows a two-digit year and the short Czech
        // day name.
        QVERIFY(all.contains(u"01.03.24 (pá)"_s));
    }

    // Two trips of one vehicle in 2025: 205 + 100 km give "305,0", and 1234.50 + 300.00 Kč give
    // "1534,50" for the year.
    void yearlySums()
    {
        const Clock::Fixed day(QDate(2026, 6, 15));
        PrintFixture f;
        f.addTrips({{QDate(2025, 1, 10), u"Brno – Praha"_s, u"1A2 3456"_s, 205.0, 1234.5},
                    {QDate(2025, 11, 3), u"Brno – Zlín"_s, u"1A2 3456"_s, 100.0, 300.0}});
        ScriptedPrompts prompts;
        const QString path = f.dir.filePath(u"soucty.pdf"_s);
        PdfSink sink(path);
        PrintCommands commands(f.data, prompts);
        QVERIFY(commands.printSums({true, u"1A2 3456"_s, u"2025"_s}, sink));
        QVERIFY(sink.finish(nullptr));
        const QStringList pages = pdfPages(path);
        QCOMPARE(pages.size(), 1);
        for (const QString& text :
             {u"Rok : 2025"_s, u"Vozidlo :"_s, u"Leden"_s, u"Listopad"_s, u"Celkem za rok"_s,
              u"Ujeto km"_s, u"Jízdné"_s, u"Stravné"_s, u"Ostatní"_s, u"1234,50"_s, u"305,0"_s,
              u"1534,50"_s, u"Strana 1 z 1"_s})
            QVERIFY2(pages[0].contains(text), qPrintable(text));
    }

    // Two reports go into one sink, so one PDF holds both lists, and each list takes exactly one
    // page.
    void listsOfVehiclesAndDrivers()
    {
        PrintFixture f;
        ScriptedPrompts prompts;
        const QString path = f.dir.filePath(u"seznamy.pdf"_s);
        PdfSink sink(path);
        PrintCommands commands(f.data, prompts);
        QVERIFY(commands.printCars(CarsChoice::All, sink));
        QVERIFY(commands.printDrivers(sink));
        QVERIFY(sink.finish(nullptr));
        const QStringList pages = pdfPages(path);
        QCOMPARE(pages.size(), 2);
        QVERIFY(pages[0].contains(u"Seznam vozidel"_s));
        QVERIFY(pages[0].contains(u"Obsah"_s));
        QVERIFY(pages[0].contains(u"václů (cm³)"_s)); // the header on two lines
        QVERIFY(pages[0].contains(u"Škoda Felicia"_s));
        QVERIFY(pages[1].contains(u"Seznam řidičů"_s));
        QVERIFY(pages[1].contains(u"Jiří Šťastný"_s));
        QVERIFY(pages[1].contains(u"Jméno a příjmení"_s));
        // Each list counts its own pages.
        QVERIFY(pages[0].contains(u"Strana 1 z 1"_s));
        QVERIFY(pages[1].contains(u"Strana 1 z 1"_s));
    }

    // A logbook of a period names it; a full-width route and purpose stay apart, and what is
    // cut shows it.
    void logbookOfAPeriod()
    {
        // The trip of 4 March falls within the period and the one of 1 April does not. With oneCar
        // false, vehicles are not limited to one.
        const Clock::Fixed day(QDate(2026, 6, 15));
        PrintFixture f;
        Trip trip{QDate(2025, 3, 4),
                  u"Žďár nad Sázavou – Třebíč – Moravské Budějovice – Znojmo – "
                  u"Mikulov – Břeclav"_s,
                  u"2B3 4567"_s};
        trip.purpose = u"Školení BOZP a požární ochrany pro vedoucí pracovníky"_s;
        f.addTrips({trip, {QDate(2025, 4, 1), u"Mimo období"_s}});
        ScriptedPrompts prompts;
        const QString path = f.dir.filePath(u"obdobi.pdf"_s);
        PdfSink sink(path);
        PrintCommands commands(f.data, prompts);
        LogbookRequest request;
        request.oneCar = false;
        request.period = true;
        request.from = u"1.3.2025"_s;
        request.to = u"31.3.2025"_s;
        QVERIFY(commands.printLogbook(request, false, sink));
        QVERIFY(sink.finish(nullptr));
        const QStringList pages = pdfPages(path);
        QCOMPARE(pages.size(), 1);
        const QString& page = pages[0];
        // The period entered as "1.3.2025" is printed with two-digit days and months.
        QVERIFY(page.contains(u"Období: 01.03.2025 – 31.03.2025"_s));
        QVERIFY(!page.contains(u"Rok :"_s));
        QVERIFY(page.contains(u"Strana 1 z 1"_s));
        QVERIFY(!page.contains(u"Mimo období"_s));
        // The purpose is cut with an ellipsis, and a blank stands between it and the route.
        QVERIFY(page.contains(QRegularExpression(u"Školení BOZP[^\\n]*…"_s)));
        // A non-blank character right before "Školení" would mean that the route's last letter
        // runs into the purpose.
        QVERIFY(!page.contains(QRegularExpression(u"\\SŠkolení"_s)));
    }

    // A sink that was given no reports refuses to finish, reports why, and leaves no file behind.
    void nothingWrittenWithoutReports()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"prazdne.pdf"_s);
        {
            PdfSink sink(path);
            QString error;
            QVERIFY(!sink.finish(&error));
            QVERIFY(!error.isEmpty());
        }
        QVERIFY(!QFile::exists(path));
    }

    // The disk fills up while the PDF is written: the old file stays as it was and the reason
    // is the store's, whether the disk is full early or only for the last bytes.
    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<bool>("early");
        QTest::newRow("early") << true;
        QTest::newRow("the last bytes") << false;
    }

    void fullDiskKeepsTheOldFile()
    {
        QFETCH(bool, early);
        PrintFixture f;
        // Both lists and finish run in order and stop at the first false, so error holds the
        // message of the step that failed.
        const auto writeLists = [&f](const QString& path, QString* error) {
            ScriptedPrompts prompts;
            PdfSink sink(path);
            PrintCommands commands(f.data, prompts);
            return commands.printCars(CarsChoice::All, sink) && commands.printDrivers(sink) &&
                   sink.finish(error);
        };
        const QString whole = f.dir.filePath(u"cely.pdf"_s);
        // A first write with no limit gives the full size of the PDF, which the "last bytes" row
        // uses.
        QVERIFY(writeLists(whole, nullptr));
        const qint64 size = QFileInfo(whole).size();
        // The file must be larger than 8192 bytes, so a 4096-byte limit falls early in the write.
        QVERIFY(size > 8192);
        const QString path = f.dir.filePath(u"stary.pdf"_s);
        // The target already holds "old", which must survive the failed write.
        QVERIFY(writeFile(path, "old"));
        // The size limit is set inside the function handed to runInChild. The codes are: 1 for a
        // limit that could not be set, 2 for a write that did not fail, 3 for a wrong message, and
        // 0 for the expected failure.
        const int code = runInChild([&] {
            // Here size - 1 is one byte short of the full PDF, so only the very last byte of the
            // write goes over the limit.
            if (!limitFileSize(early ? 4096 : rlim_t(size - 1)))
                return 1;
            QString error;
            if (writeLists(path, &error))
                return 2;
            // The message goes to stderr so that a run that fails shows what the store said.
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return error == u"disk je plný"_s ? 0 : 3;
        });
        QCOMPARE(code, 0);
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));
    }
};

QTEST_MAIN(TestReportPdf)
#include "tst_reportpdf.moc"
