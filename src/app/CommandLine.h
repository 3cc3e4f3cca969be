#pragma once

#include "data/LogbookExport.h"
#include "print/ReportJob.h"

#include <QCommandLineParser>
#include <QStringList>

namespace trasovnik {

// The application's command line. Without any of its options the application starts its
// window (with the files named, if any); with one of them it is a job for the command line
// that opens no window: the help, the version, a report saved as PDF, the logbook written as
// CSV or the verdict on a file's history of changes (--verify). --data alone is no job: it
// names the window's data folder. Options that the job asked for does not use are refused, so
// that none is silently ignored.
class CommandLine
{
public:
    enum class Mode { Window, Help, Version, Report, Export, Verify, Error };

    CommandLine();

    // arguments as QCoreApplication::arguments() gives them, the program first.
    void parse(const QStringList& arguments);

    Mode mode() const { return m_mode; }
    // Files named without an option, as given.
    const QStringList& files() const { return m_files; }
    const ReportRequest& report() const { return m_report; }
    const LogbookExport& csvExport() const { return m_export; }
    // The file whose history --verify walks, as given.
    const QString& verifyFile() const { return m_verify; }
    // The data folder asked for with --data (for the window too); empty when none.
    const QString& dataDir() const { return m_report.dataDir; }
    // The data folder of the window and of every job, one rule for all: the folder asked for
    // (--data) when there is one; else the current folder when it holds any of the tables
    // shipped with the program, or when none are shipped; else the user's standard folder
    // (~/.local/share/trasovnik). Needs the application object (the program's folder).
    static QString dataFolder(const QString& asked);
    // Why the command line is wrong (Mode::Error), in Czech.
    const QString& error() const { return m_error; }
    QString helpText() const;

    // Whether the arguments ask for a job of the command line (any option of ours), before
    // the application object is made: such a run never starts the window.
    static bool isJob(const QStringList& arguments);

    // The message for an argument whose bytes are not UTF-8 (so not a name Qt can open), or
    // an empty string.
    static QString undecodable(int argc, char** argv);

    // Runs a job of the command line and returns the exit status: the help and the version
    // on standard output, a report into its PDF, every failure in Czech on standard error.
    // --verify prints the verdict on standard output: 0 when the history holds, 1 when it
    // does not or the file cannot be read.
    static int runJob(int& argc, char** argv);

private:
    QCommandLineParser m_parser;
    Mode m_mode = Mode::Window;
    QStringList m_files;
    ReportRequest m_report;
    LogbookExport m_export;
    QString m_verify;
    QString m_error;
};

} // namespace trasovnik
