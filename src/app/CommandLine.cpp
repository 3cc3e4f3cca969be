#include "app/CommandLine.h"

#include "platform/CzFormat.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTranslator>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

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
     u"drivers (řidiči).",
     u"druh"},
    {u"logbook", u"Kniha jízd (*.trs) pro logbook, all a sums.", u"soubor"},
    {u"vehicle", u"SPZ vozidla (pro logbook povinná, pro sums volitelná).", u"SPZ"},
    {u"year", u"Rok sestavy (1990 až příští rok); bez něj letošní rok.", u"rok"},
    {u"from", u"Začátek období místo roku (d.m.rrrr).", u"datum"},
    {u"to", u"Konec období (d.m.rrrr).", u"datum"},
    {u"fuel", u"Soubor s nákupy PHM (*.phm) pro fuel.", u"soubor"},
    {u"pdf", u"Kam sestavu uložit (PDF).", u"soubor"},
    {u"export-csv",
     u"Zapíše jízdy knihy jízd (--logbook, s --year jen jeden rok) do souboru CSV bez otevření "
     u"okna.",
     u"soubor"},
    {u"data",
     u"Složka dat s číselníky (tr_cars.db, ridici.db); bez ní aktuální složka, a není-li v ní "
     u"žádný číselník, ~/.local/share/trasovnik.",
     u"složka"},
};

const char16_t* const forceDescription =
    u"Přepíše existující soubor PDF nebo CSV; bez ní se existující soubor nepřepíše. Soubor, "
    u"ze kterého se čte, ani číselník nepřepíše nikdy.";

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
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == u"--")
            break;
        if (!argument.startsWith(u'-'))
            continue;
        const QString name = argument.section(u'=', 0, 0).remove(QRegularExpression(u"^-+"_s));
        const bool withValue = argument.contains(u'=');
        if (takesValue(name) && !withValue && i + 1 == arguments.size())
            return u"Chybí hodnota volby --%1."_s.arg(name);
        if (!takesValue(name) && withValue)
            return u"Volba --%1 se zadává bez hodnoty."_s.arg(name);
    }
    return u"Nesprávný příkazový řádek."_s;
}

void writeTo(std::FILE* stream, const QString& text)
{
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
        m_parser.addOption(QCommandLineOption(QString::fromUtf16(spec.name),
                                              QString::fromUtf16(spec.description),
                                              QString::fromUtf16(spec.value)));
    }
    m_parser.addPositionalArgument(u"soubor"_s, u"Kniha jízd, kterou okno otevře."_s,
                                   u"[soubor]"_s);
}

bool CommandLine::isJob(const QStringList& arguments)
{
    QStringList ours{u"-h"_s, u"-?"_s, u"--help"_s, u"-v"_s, u"--version"_s, u"--force"_s};
    for (const OptionSpec& spec : optionSpecs) {
        // The window takes a data folder as well.
        if (QStringView(spec.name) != u"data")
            ours << u"--"_s + QString::fromUtf16(spec.name);
    }
    for (const QString& argument : arguments.mid(1)) {
        const QString name = argument.section(u'=', 0, 0);
        if (ours.contains(name))
            return true;
    }
    return false;
}

void CommandLine::parse(const QStringList& arguments)
{
    m_files.clear();
    m_error.clear();
    m_report = {};
    m_export = {};
    if (!m_parser.parse(arguments)) {
        m_mode = Mode::Error;
        m_error = parseError(m_parser, arguments);
        return;
    }
    m_files = m_parser.positionalArguments();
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
    if (m_parser.isSet(u"export-csv"_s)) {
        if (m_parser.isSet(u"report"_s)) {
            m_mode = Mode::Error;
            m_error = u"Zadejte buď --report, nebo --export-csv, ne obojí."_s;
            return;
        }
        if (!m_files.isEmpty()) {
            m_mode = Mode::Error;
            m_error = u"Nadbytečný argument: %1"_s.arg(m_files.first());
            return;
        }
        m_export = {m_parser.value(u"export-csv"_s), m_report.logbook, m_report.year,
                    m_report.dataDir, m_report.force};
        m_mode = Mode::Export;
        return;
    }
    if (!m_parser.isSet(u"report"_s)) {
        m_mode = isJob(arguments) ? Mode::Error : Mode::Window;
        if (m_mode == Mode::Error)
            m_error = u"Chybí --report DRUH: které sestavy se volby týkají."_s;
        return;
    }
    if (!m_files.isEmpty()) {
        m_mode = Mode::Error;
        m_error = u"Nadbytečný argument: %1"_s.arg(m_files.first());
        return;
    }
    m_mode = Mode::Report;
}

QString CommandLine::helpText() const
{
    return m_parser.helpText() +
           u"\nPříklad:\n  trasovnik --report logbook --logbook kniha.trs --vehicle \"1A2 3456\" "
           u"--year 2025 --pdf kniha-2025.pdf\n"
           u"  trasovnik --export-csv jizdy-2025.csv --logbook kniha.trs --year 2025\n"_s;
}

QString CommandLine::undecodable(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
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
    case Mode::Window:
        writeTo(stderr, commandLine.error() + u"\nNápověda: trasovnik --help"_s);
        return 2;
    case Mode::Export: {
        const LogbookExportOutcome outcome = exportLogbook(commandLine.csvExport());
        for (const QString& message : outcome.messages)
            writeTo(stderr, message);
        return outcome.status;
    }
    case Mode::Report:
        break;
    }
    const ReportOutcome outcome = runReportJob(commandLine.report());
    for (const QString& message : outcome.messages)
        writeTo(stderr, message);
    return outcome.status;
}

} // namespace trasovnik
