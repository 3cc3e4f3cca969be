/*
 * Makes one report from a command-line request, with no window, and saves it as a PDF.
 * runReportJob first checks the request, and each wrong or missing argument returns status 2
 * before any file is opened. It then opens only the tables the chosen kind needs, read-only, and
 * calls the matching PrintCommands method with a PdfSink. The sink's file is committed only after
 * that call succeeds. CollectedMessages stands in for the dialogs: it keeps the texts the commands
 * show and gives a negative or empty answer to every question, and those texts become the
 * outcome's messages.
 */
#include "print/ReportJob.h"

#include "data/DataModule.h"
#include "data/FieldNames.h"
#include "data/LogbookExport.h"
#include "data/OutputFile.h"
#include "data/StoreError.h"
#include "platform/Clock.h"
#include "platform/Prompts.h"
#include "platform/Registry.h"
#include "print/PdfSink.h"
#include "print/PrintCommands.h"
#include "print/TaxLogbook.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

// The messages of the print commands, kept for standard error; nothing is ever asked.
class CollectedMessages : public Prompts
{
public:
    void message(const QString& text) override { texts << text; }
    // Each question is kept and answered false, so a command never goes ahead on a confirmation.
    bool question(const QString& text) override
    {
        texts << text;
        return false;
    }
    // The default CheckedAnswer is returned whatever the check flag is.
    CheckedAnswer questionWithCheck(const QString& text, bool) override
    {
        texts << text;
        return {};
    }
    void plainMessage(const QString& text) override { texts << text; }
    bool confirm(const QString& text) override
    {
        texts << text;
        return false;
    }
    bool confirmOkCancel(const QString& text) override
    {
        texts << text;
        return false;
    }
    // Unlike the questions, an input request's prompt is not kept in texts.
    std::optional<QString> input(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    QString openFileName(const FileRequest&) override { return {}; }
    QString saveFileName(const FileRequest&) override { return {}; }
    std::optional<QFont> chooseFont(const QFont&) override { return std::nullopt; }
    std::optional<QColor> chooseColor(const QColor&) override { return std::nullopt; }
    // No printer can be chosen here; every report goes to the PdfSink.
    bool printerSetup() override { return false; }

    // In the order the commands produced them; they are returned on success and when a command
    // fails.
    QStringList texts;
};

// Status 2: the command line is wrong.
ReportOutcome usage(const QString& text)
{
    return {2, {text}};
}

// Status 1: the report could not be made.
ReportOutcome failed(const QStringList& texts)
{
    return {1, texts};
}

void openReadOnly(DataSet& table, const QString& path)
{
    // The table is set read-only before its file is named and opened, so the file is opened
    // read-only.
    table.setReadOnly(true);
    table.setFileName(path);
    table.open();
}

} // namespace

QStringList reportKinds()
{
    // The order in which the kinds appear in the usage message and the help text.
    return {u"logbook"_s, u"all"_s, u"sums"_s, u"cars"_s, u"fuel"_s, u"drivers"_s, u"tax"_s};
}

ReportOutcome runReportJob(const ReportRequest& request)
{
    const QString& kind = request.kind;
    // The checks run in this order and stop at the first failure, so only one complaint is
    // reported.
    if (!reportKinds().contains(kind)) {
        return usage(
            u"Neznámá sestava „%1“; zadejte --report %2."_s.arg(kind, reportKinds().join(u'|')));
    }
    if (request.pdf.isEmpty())
        return usage(u"Chybí --pdf SOUBOR: kam sestavu uložit."_s);
    // The kinds that read the trip log; "tax" needs --logbook even though it is printed with its
    // own command.
    const bool logbookKind =
        kind == u"logbook" || kind == u"all" || kind == u"sums" || kind == u"tax";
    if (logbookKind && request.logbook.isEmpty())
        return usage(u"Chybí --logbook SOUBOR: kniha jízd, ze které se sestava tiskne."_s);
    if (kind == u"fuel" && request.fuel.isEmpty())
        return usage(u"Chybí --fuel SOUBOR: soubor s nákupy PHM."_s);
    if (kind == u"logbook" && request.vehicle.isEmpty())
        return usage(u"Chybí --vehicle SPZ: vozidlo, jehož jízdy se tisknou."_s);
    // The year and the period are checked as the export checks them, with its sentences;
    // the print commands would only say "Nesprávný rok !", as the dialog does.
    const JobPeriod checked = checkJobPeriod(request.year, request.from, request.to);
    if (!checked.error.isEmpty())
        return usage(checked.error);
    // True when a from/to period replaces the year.
    const bool period = checked.period;
    if (period && kind == u"sums")
        return usage(u"Součty se tisknou za celý rok: zadejte --year."_s);
    // Pages by month are the months of one year, also within a period.
    if (period && request.monthPages && checked.first.year() != checked.last.year())
        return usage(u"Po měsících (--month-pages) se tiskne jen období v rámci jednoho roku."_s);

    const QDir data(request.dataDir.isEmpty() ? QDir::currentPath() : request.dataDir);
    const bool drivers = kind == u"drivers";
    // The tax office's logbook names each vehicle's make and fuel.
    const bool cars = kind == u"cars" || kind == u"tax" || !request.vehicle.isEmpty();
    // Every file the report reads, passed with the data directory to output::refusal so the PDF
    // may not be written over any of them.
    QStringList inputs{request.logbook, request.fuel};
    if (drivers)
        inputs << data.filePath(u"ridici.db"_s);
    if (cars)
        inputs << data.filePath(u"tr_cars.db"_s);
    const QString refused =
        output::refusal({request.pdf, inputs, data.path(), request.force,
                         u"Sestava nesmí přepsat soubor, ze kterého se tiskne (%1)."_s});
    if (!refused.isEmpty())
        return usage(refused);

    // An explicit year wins, then the first day's year, then today's. For example, --from
    // 01.11.2024 --to 28.02.2025 gives "2024".
    const int yearNumber =
        checked.year ? *checked.year : (period ? checked.first.year() : Clock::today().year());
    const QString year = QString::number(yearNumber);
    DataModule tables;
    CollectedMessages prompts;
    // Nothing is written to the PDF until finish is called after a successful command.
    PdfSink sink(request.pdf);
    PrintCommands commands(tables, prompts);
    bool done = false;
    // A StoreError from opening a table or from printing becomes status 1 with its own text; the
    // collected messages are dropped then.
    try {
        if (logbookKind)
            openReadOnly(tables.Tab, request.logbook);
        if (kind == u"fuel")
            openReadOnly(tables.Nakup, request.fuel);
        if (drivers)
            openReadOnly(tables.Ridici, data.filePath(u"ridici.db"_s));
        if (cars)
            openReadOnly(tables.Cars, data.filePath(u"tr_cars.db"_s));
        if (kind == u"logbook" || kind == u"all") {
            LogbookRequest logbook;
            // "logbook" prints the one vehicle in --vehicle, and "all" prints every vehicle.
            logbook.oneCar = kind == u"logbook";
            logbook.car = request.vehicle;
            logbook.year = year;
            logbook.period = period;
            logbook.from = request.from;
            logbook.to = request.to;
            logbook.monthNew = request.monthPages;
            logbook.noPrintNull = request.skipEmpty;
            logbook.printTach = request.odometer;
            logbook.noPrivatPrint = request.noPrivate;
            logbook.withTitle = request.withTitle;
            logbook.title = request.title;
            done = commands.printLogbook(logbook, false, sink);
        } else if (kind == u"sums") {
            // An unknown SPZ fails before anything is printed; Cars is open here because a named
            // vehicle sets cars.
            if (!request.vehicle.isEmpty() &&
                tables.Cars.select(Query().equals(car::SPZ, request.vehicle)).isEmpty())
                return failed({u"Vozidlo nenalezeno!"_s});
            done = commands.printSums({!request.vehicle.isEmpty(), request.vehicle, year}, sink);
        } else if (kind == u"tax") {
            // The firm as the window's print dialog has it in the user's settings; an empty
            // vehicle is every vehicle with trips in the period.
            const Registry settings;
            done = commands.printTaxLogbook({request.vehicle, !request.vehicle.isEmpty(), year,
                                             period, request.from, request.to,
                                             FirmDetails::load(settings)},
                                            sink);
        } else if (kind == u"cars") {
            done = commands.printCars(request.cars, sink);
        } else if (kind == u"fuel") {
            done = commands.printFuel(period, request.from, request.to, sink);
        } else {
            done = commands.printDrivers(sink);
        }
    } catch (const StoreError& error) {
        return failed({error.text()});
    }
    // The command reported its failure through prompts, so its messages become the outcome, and
    // the PDF is never committed.
    if (!done)
        return failed(prompts.texts);
    QString error;
    // Committing the PDF can still fail, for example when the file cannot be written; the path is
    // shown with native separators.
    if (!sink.finish(&error)) {
        return failed({u"Sestavu se nepodařilo uložit do %1 (%2)."_s.arg(
            QDir::toNativeSeparators(request.pdf), error)});
    }
    // Success still carries any messages the command showed.
    return {0, prompts.texts};
}

} // namespace trasovnik
