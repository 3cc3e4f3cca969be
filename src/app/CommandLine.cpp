/*
 * Turns the program's arguments into one mode (help, version, error, window, report, CSV export or
 * history check) and runs the modes that need no window. The option tables optionSpecs and
 * switchSpecs feed both the parser set up in the constructor and the job test in isJob(), so an
 * option added there is registered and recognised at once. parse() clears earlier results, lets
 * QCommandLineParser read the arguments, then tests --verify, --export-csv and --report in that
 * order, refusing options that the chosen job does not use by way of the scopes table. runJob()
 * makes an offscreen QGuiApplication, refuses arguments that are not UTF-8, parses, and writes
 * help, messages and verdicts to stdout or stderr, returning 0, 1, 2 or the job's own status.
 */
#include "app/CommandLine.h"

#include "data/History.h"
#include "data/ShippedTables.h"
#include "platform/CzFormat.h"

#include <QDir>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTranslator>

#include <cstdio>
#include <optional>

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

// One option's long name, its Czech help text and the name of its value; switches carry nullptr as
// the value and are added without one.
struct OptionSpec
{
    const char16_t* name;
    const char16_t* description;
    const char16_t* value;
};

// Every option of ours that takes a value; --help and --version come from the parser.
const OptionSpec optionSpecs[] = {
    {u"report",
     u"Uloží sestavu do PDF bez otevření okna: logbook (kniha jízd jednoho vozidla), "
     u"all (všech vozidel), sums (roční součty), cars (vozidla), fuel (nákupy PHM), "
     u"drivers (řidiči), tax (kniha jízd pro finanční úřad; s údaji o firmě z nastavení "
     u"programu).",
     u"druh"},
    {u"logbook", u"Kniha jízd (*.trs) pro logbook, all, sums, tax a --export-csv.", u"soubor"},
    {u"vehicle",
     u"SPZ vozidla (pro logbook povinná, pro sums, tax a --export-csv volitelná: bez ní "
     u"všechna vozidla).",
     u"SPZ"},
    {u"year",
     u"Rok sestavy nebo exportu (1990 až příští rok); bez něj sestava za letošní rok a "
     u"export všech jízd.",
     u"rok"},
    {u"from", u"Začátek období místo roku (d.m.rrrr).", u"datum"},
    {u"to", u"Konec období (d.m.rrrr).", u"datum"},
    {u"fuel", u"Soubor s nákupy PHM (*.phm) pro fuel.", u"soubor"},
    {u"pdf", u"Kam sestavu uložit (PDF).", u"soubor"},
    {u"title", u"Nadpis knihy jízd (logbook, all).", u"text"},
    {u"cars",
     u"Která vozidla sestava cars vypíše: all (všechna), company (firemní), private "
     u"(soukromá); bez ní všechna.",
     u"výběr"},
    {u"export-csv",
     u"Zapíše jízdy knihy jízd (--logbook; s --vehicle jen jednoho vozidla, s --year nebo "
     u"--from a --to jen za to období) se všemi sloupci do souboru CSV bez otevření okna.",
     u"soubor"},
    {u"verify",
     u"Ověří historii změn souboru (knihy jízd, nákupů PHM nebo oprav) bez otevření okna: "
     u"projde řetězec změn a porovná s ním záznamy souboru. Výsledek vypíše; skončí s kódem 0, "
     u"je-li historie neporušená, jinak s kódem 1.",
     u"soubor"},
    {u"data", u"", u"složka"},
};

// Our options without a value, besides --help, --version and --force.
const OptionSpec switchSpecs[] = {
    {u"month-pages", u"Každý měsíc na nové stránce (logbook, all).", nullptr},
    {u"skip-empty", u"Netiskne měsíce bez jízd (logbook, all).", nullptr},
    {u"odometer", u"Tiskne stav tachometru místo poznámky (logbook, all).", nullptr},
    {u"no-private", u"Netiskne soukromé jízdy (logbook, all).", nullptr},
    {u"with-totals",
     u"Připojí k CSV řádky součtů služebních, soukromých a všech jízd (--export-csv).", nullptr},
};

// The jobs each option is for: the report kinds and "export" for --export-csv. An option
// given to another job is refused, rather than silently doing nothing.
struct Scope
{
    const char16_t* option;
    QStringList jobs;
};

// Built once, on the first call. Options absent from it (report, export-csv, verify, help,
// version) are never refused by outOfScope().
const QList<Scope>& scopes()
{
    static const QList<Scope> list = {
        {u"logbook", {u"logbook"_s, u"all"_s, u"sums"_s, u"tax"_s, u"export"_s}},
        {u"vehicle", {u"logbook"_s, u"sums"_s, u"tax"_s, u"export"_s}},
        {u"year", {u"logbook"_s, u"all"_s, u"sums"_s, u"tax"_s, u"export"_s}},
        {u"from", {u"logbook"_s, u"all"_s, u"fuel"_s, u"tax"_s, u"export"_s}},
        {u"to", {u"logbook"_s, u"all"_s, u"fuel"_s, u"tax"_s, u"export"_s}},
        {u"fuel", {u"fuel"_s}},
        {u"pdf", {u"logbook"_s, u"all"_s, u"sums"_s, u"cars"_s, u"fuel"_s, u"drivers"_s, u"tax"_s}},
        {u"title", {u"logbook"_s, u"all"_s}},
        {u"cars", {u"cars"_s}},
        {u"month-pages", {u"logbook"_s, u"all"_s}},
        {u"skip-empty", {u"logbook"_s, u"all"_s}},
        {u"odometer", {u"logbook"_s, u"all"_s}},
        {u"no-private", {u"logbook"_s, u"all"_s}},
        {u"with-totals", {u"export"_s}},
        // Options of every job that writes a file or reads the reference tables; --verify
        // does neither.
        {u"force",
         {u"logbook"_s, u"all"_s, u"sums"_s, u"cars"_s, u"fuel"_s, u"drivers"_s, u"tax"_s,
          u"export"_s}},
        {u"data",
         {u"logbook"_s, u"all"_s, u"sums"_s, u"cars"_s, u"fuel"_s, u"drivers"_s, u"tax"_s,
          u"export"_s}},
    };
    return list;
}

// For a report kind the name reads as part of a Czech sentence, e.g. "tax" gives "sestavy tax";
// the two other jobs are named by their option.
QString jobName(const QString& job)
{
    if (job == u"export")
        return u"--export-csv"_s;
    if (job == u"verify")
        return u"--verify"_s;
    return u"sestavy "_s + job;
}

// The first option given that the job does not use, in Czech; empty when there is none.
QString outOfScope(const QCommandLineParser& parser, const QString& job)
{
    // Options are tried in table order, not in the order typed: for --report cars with both
    // --title and --logbook, --logbook is the one reported.
    for (const Scope& scope : scopes()) {
        const QString option = QString::fromUtf16(scope.option);
        if (!parser.isSet(option) || scope.jobs.contains(job))
            continue;
        QStringList names;
        for (const QString& other : scope.jobs)
            names << (other == u"export" ? u"--export-csv"_s : other);
        return u"Volba --%1 se u %2 nepoužívá; patří jen k: %3."_s.arg(option, jobName(job),
                                                                       names.join(u", "_s));
    }
    return {};
}

// An empty value, which is also what an absent --cars or "--cars=" yields, means all vehicles; any
// unknown word gives nullopt, which parse() turns into an error.
std::optional<CarsChoice> carsChoice(const QString& text)
{
    if (text.isEmpty() || text == u"all")
        return CarsChoice::All;
    if (text == u"company")
        return CarsChoice::Company;
    if (text == u"private")
        return CarsChoice::Private;
    return std::nullopt;
}

QString standardDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/trasovnik"_s;
}

const char16_t* const forceDescription =
    u"Přepíše existující soubor PDF nebo CSV; bez ní se existující soubor nepřepíše. Soubor, "
    u"ze kterého se čte, ani číselník nepřepíše nikdy.";

// Names are compared without leading dashes; help, version, force and every switch count as taking
// no value.
bool takesValue(QStringView name)
{
    for (const OptionSpec& spec : optionSpecs) {
        if (name == QStringView(spec.name))
            return true;
    }
    return false;
}

// The parser's own error texts are English; these say the same in Czech.
QString parseError(const QCommandLineParser& parser, const QStringList& arguments)
{
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty())
        return u"Neznámá volba „%1“."_s.arg(unknown.first());
    // Index 0 is the program; after "--" every argument is positional, so the scan stops there.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == u"--")
            break;
        if (!argument.startsWith(u'-'))
            continue;
        // "--year=2025" gives "year"; "-year" gives "year" too, as every leading dash is removed.
        const QString name = argument.section(u'=', 0, 0).remove(QRegularExpression(u"^-+"_s));
        const bool withValue = argument.contains(u'=');
        // A value option without "=" lacks its value only when it is the last argument, since
        // otherwise the parser takes the next argument as the value: a trailing "--pdf" gives
        // "Chybí hodnota volby --pdf."
        if (takesValue(name) && !withValue && i + 1 == arguments.size())
            return u"Chybí hodnota volby --%1."_s.arg(name);
        if (!takesValue(name) && withValue)
            return u"Volba --%1 se zadává bez hodnoty."_s.arg(name);
    }
    // Reached when no unknown option and no misplaced value is found.
    return u"Nesprávný příkazový řádek."_s;
}

void writeTo(std::FILE* stream, const QString& text)
{
    // Converted to the local 8-bit encoding for the console; a newline is added only when the text
    // lacks one, and the stream is flushed right away.
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    if (!text.endsWith(u'\n'))
        std::fputc('\n', stream);
    std::fflush(stream);
}

} // namespace

CommandLine::CommandLine()
{
    m_parser.setApplicationDescription(
        u"Trasovník – kniha jízd. Bez voleb otevře okno (a v něm knihu jízd, je-li zadána)."_s);
    // Our own help and version options, so that their descriptions are Czech too.
    m_parser.addOption(
        QCommandLineOption({u"h"_s, u"?"_s, u"help"_s}, u"Zobrazí tuto nápovědu."_s));
    m_parser.addOption(QCommandLineOption({u"v"_s, u"version"_s}, u"Zobrazí verzi programu."_s));
    m_parser.addOption(QCommandLineOption(u"force"_s, QString::fromUtf16(forceDescription)));
    for (const OptionSpec& spec : optionSpecs) {
        QString description = QString::fromUtf16(spec.description);
        // The description of --data is made at run time because it names this computer's standard
        // data folder.
        if (QStringView(spec.name) == u"data") {
            // The rule of dataFolder(), with the folder it falls back to on this computer.
            description =
                u"Složka dat s číselníky (tr_cars.db, ridici.db) pro okno, sestavy i export; "
                u"bez ní aktuální složka, je-li v ní některý z číselníků dodaných s programem "
                u"(nebo nejsou-li s programem dodány žádné), jinak %1."_s.arg(
                    QDir::toNativeSeparators(standardDataFolder()));
        }
        m_parser.addOption(QCommandLineOption(QString::fromUtf16(spec.name), description,
                                              QString::fromUtf16(spec.value)));
    }
    for (const OptionSpec& spec : switchSpecs) {
        m_parser.addOption(QCommandLineOption(QString::fromUtf16(spec.name),
                                              QString::fromUtf16(spec.description)));
    }
    m_parser.addPositionalArgument(u"soubor"_s, u"Kniha jízd, kterou okno otevře."_s,
                                   u"[soubor]"_s);
}

bool CommandLine::isJob(const QStringList& arguments)
{
    // Only these exact spellings count; --data is left out, so "--data složka kniha.trs" still
    // opens the window.
    QStringList ours{u"-h"_s, u"-?"_s, u"--help"_s, u"-v"_s, u"--version"_s, u"--force"_s};
    for (const OptionSpec& spec : optionSpecs) {
        // The window takes a data folder as well.
        if (QStringView(spec.name) != u"data")
            ours << u"--"_s + QString::fromUtf16(spec.name);
    }
    for (const OptionSpec& spec : switchSpecs)
        ours << u"--"_s + QString::fromUtf16(spec.name);
    // Only the part before "=" is compared, so "--year=2025" counts as a job option while a plain
    // file name never does.
    for (const QString& argument : arguments.mid(1)) {
        const QString name = argument.section(u'=', 0, 0);
        if (ours.contains(name))
            return true;
    }
    return false;
}

void CommandLine::parse(const QStringList& arguments)
{
    // Every result is reset first, so parsing again leaves nothing from an earlier call.
    m_files.clear();
    m_error.clear();
    m_report = {};
    m_export = {};
    m_verify.clear();
    // On a parser error the positional files stay empty and the mode is Error with a Czech text.
    if (!m_parser.parse(arguments)) {
        m_mode = Mode::Error;
        m_error = parseError(m_parser, arguments);
        return;
    }
    m_files = m_parser.positionalArguments();
    // Help wins over version and over every job; version wins over every job.
    if (m_parser.isSet(u"help"_s)) {
        m_mode = Mode::Help;
        return;
    }
    if (m_parser.isSet(u"version"_s)) {
        m_mode = Mode::Version;
        return;
    }
    m_report.kind = m_parser.value(u"report"_s);
    m_report.logbook = m_parser.value(u"logbook"_s);
    m_report.vehicle = m_parser.value(u"vehicle"_s);
    m_report.year = m_parser.value(u"year"_s);
    m_report.from = m_parser.value(u"from"_s);
    m_report.to = m_parser.value(u"to"_s);
    m_report.fuel = m_parser.value(u"fuel"_s);
    m_report.pdf = m_parser.value(u"pdf"_s);
    m_report.dataDir = m_parser.value(u"data"_s);
    m_report.force = m_parser.isSet(u"force"_s);
    m_report.monthPages = m_parser.isSet(u"month-pages"_s);
    m_report.skipEmpty = m_parser.isSet(u"skip-empty"_s);
    m_report.odometer = m_parser.isSet(u"odometer"_s);
    m_report.noPrivate = m_parser.isSet(u"no-private"_s);
    // Kept apart from the title itself, so that an explicitly empty --title= can be told from no
    // title.
    m_report.withTitle = m_parser.isSet(u"title"_s);
    m_report.title = m_parser.value(u"title"_s);
    // The lambda returns void, so "return fail(...)" sets the error and ends parse() in one step.
    const auto fail = [this](const QString& text) {
        m_mode = Mode::Error;
        m_error = text;
    };
    // --verify is tested before export and report; as no scope lists "verify", any scoped option
    // given with it is refused by outOfScope().
    if (m_parser.isSet(u"verify"_s)) {
        if (m_parser.isSet(u"report"_s) || m_parser.isSet(u"export-csv"_s))
            return fail(u"Volbu --verify nelze spojit s --report ani s --export-csv."_s);
        if (const QString refused = outOfScope(m_parser, u"verify"_s); !refused.isEmpty())
            return fail(refused);
        if (!m_files.isEmpty())
            return fail(u"Nadbytečný argument: %1"_s.arg(m_files.first()));
        m_verify = m_parser.value(u"verify"_s);
        // "--verify=" names no file either.
        if (m_verify.isEmpty())
            return fail(u"Chybí hodnota volby --verify."_s);
        m_mode = Mode::Verify;
        return;
    }
    if (m_parser.isSet(u"export-csv"_s)) {
        if (m_parser.isSet(u"report"_s))
            return fail(u"Zadejte buď --report, nebo --export-csv, ne obojí."_s);
        if (const QString refused = outOfScope(m_parser, u"export"_s); !refused.isEmpty())
            return fail(refused);
        if (!m_files.isEmpty())
            return fail(u"Nadbytečný argument: %1"_s.arg(m_files.first()));
        // The export reuses values read into m_report above, with --with-totals added.
        m_export = {m_parser.value(u"export-csv"_s),
                    m_report.logbook,
                    m_report.year,
                    m_report.dataDir,
                    m_report.force,
                    m_report.vehicle,
                    m_report.from,
                    m_report.to,
                    m_parser.isSet(u"with-totals"_s)};
        m_mode = Mode::Export;
        return;
    }
    // Without --report, any job option means a missing report kind: "trasovnik --year 2025
    // kniha.trs" is an error, not the window.
    if (!m_parser.isSet(u"report"_s)) {
        m_mode = isJob(arguments) ? Mode::Error : Mode::Window;
        if (m_mode == Mode::Error)
            m_error = u"Chybí --report DRUH: které sestavy se volby týkají."_s;
        return;
    }
    // An unknown kind is the report job's to tell.
    if (reportKinds().contains(m_report.kind)) {
        if (const QString refused = outOfScope(m_parser, m_report.kind); !refused.isEmpty())
            return fail(refused);
    }
    // Checked for every kind: for a known kind other than cars, --cars was already refused above,
    // so a bad value is reported here only for cars or an unknown kind.
    const std::optional<CarsChoice> cars = carsChoice(m_parser.value(u"cars"_s));
    if (!cars) {
        return fail(u"Neznámý výběr vozidel „%1“; zadejte --cars all|company|private."_s.arg(
            m_parser.value(u"cars"_s)));
    }
    m_report.cars = *cars;
    // Report jobs take no positional file; the logbook comes from --logbook.
    if (!m_files.isEmpty())
        return fail(u"Nadbytečný argument: %1"_s.arg(m_files.first()));
    m_mode = Mode::Report;
}

QString CommandLine::dataFolder(const QString& asked)
{
    // The choice between the asked folder, the current folder, the folder of shipped tables next
    // to the executable and the standard folder is left to shipped::dataFolder().
    return shipped::dataFolder(asked, QDir::currentPath(),
                               shipped::directory(QCoreApplication::applicationDirPath()),
                               standardDataFolder());
}

QString CommandLine::helpText() const
{
    return m_parser.helpText() +
           u"\nPříklad:\n  trasovnik --report logbook --logbook kniha.trs --vehicle \"1A2 3456\" "
           u"--year 2025 --pdf kniha-2025.pdf\n"
           u"  trasovnik --export-csv jizdy-2025.csv --logbook kniha.trs --year 2025 "
           u"--with-totals\n"
           u"  trasovnik --verify kniha.trs\n"_s;
}

QString CommandLine::undecodable(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        // A fresh decoder per argument makes hasError() speak for that argument alone; the text it
        // returns carries replacement characters where the bytes were not UTF-8.
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(QByteArrayView(argv[i]));
        if (utf8.hasError())
            return u"Název souboru „%1“ není v kódování UTF-8; přejmenujte jej."_s.arg(text);
    }
    return {};
}

int CommandLine::runJob(int& argc, char** argv)
{
    // A job of the command line never opens a window, even where a display is at hand.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(u"trasovnik"_s);
    QGuiApplication::setApplicationVersion(QStringLiteral(TRASOVNIK_VERSION));
    // A local translator, alive for the whole job, so Qt's own texts shown during it are Czech.
    QTranslator qtTexts;
    if (qtTexts.load(fmt::czechLocale(), u"qtbase"_s, u"_"_s,
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);

    // Such a name reads back as another one, which would be reported as missing.
    if (const QString wrong = undecodable(argc, argv); !wrong.isEmpty()) {
        writeTo(stderr, wrong);
        return 2;
    }
    CommandLine commandLine;
    commandLine.parse(QCoreApplication::arguments());
    switch (commandLine.mode()) {
    case Mode::Help:
        writeTo(stdout, commandLine.helpText());
        return 0;
    case Mode::Version:
        writeTo(stdout, u"Trasovník "_s + QCoreApplication::applicationVersion());
        return 0;
    case Mode::Error:
    // Mode::Window is not a job, so here it ends with exit code 2 like an error.
    case Mode::Window:
        writeTo(stderr, commandLine.error() + u"\nNápověda: trasovnik --help"_s);
        return 2;
    case Mode::Export: {
        LogbookExport request = commandLine.csvExport();
        // The data folder is resolved only now, from --data or the fallbacks of dataFolder().
        request.dataDir = dataFolder(request.dataDir);
        const LogbookExportOutcome outcome = exportLogbook(request);
        for (const QString& message : outcome.messages)
            writeTo(stderr, message);
        return outcome.status;
    }
    case Mode::Verify: {
        // Only read, also beside a window that holds the file (a private copy is read then).
        // A file that cannot be read is a verdict that says why.
        const history::Verdict verdict = history::verifyFile(commandLine.verifyFile());
        writeTo(stdout, verdict.text);
        // Exit code 0 for an intact history and 1 otherwise, as the help text of --verify
        // promises.
        return verdict.intact ? 0 : 1;
    }
    case Mode::Report:
        // A report leaves the switch and is run below.
        break;
    }
    ReportRequest request = commandLine.report();
    request.dataDir = dataFolder(request.dataDir);
    const ReportOutcome outcome = runReportJob(request);
    for (const QString& message : outcome.messages)
        writeTo(stderr, message);
    return outcome.status;
}

} // namespace trasovnik
