#pragma once

#include <QString>
#include <QStringList>

namespace trasovnik {

// A report made from the command line, without a window: which report, from which files,
// into which PDF. Every input file is opened read-only and left as it was.
struct ReportRequest
{
    QString kind;    // logbook, all, sums, cars, fuel, drivers
    QString logbook; // the trip log (logbook, all, sums)
    QString vehicle; // SPZ
    QString year;
    QString from; // a period instead of the year (logbook, all, fuel)
    QString to;
    QString fuel;       // the fuel-purchase log (fuel)
    QString pdf;        // the output
    QString dataDir;    // the reference tables; empty for the current directory
    bool force = false; // an existing output file may be replaced
};

struct ReportOutcome
{
    // 0 done, 1 the report could not be made, 2 the command line is wrong.
    int status = 0;
    QStringList messages; // in Czech, for standard error
};

// The names of the report kinds, for the help text.
QStringList reportKinds();

ReportOutcome runReportJob(const ReportRequest& request);

} // namespace trasovnik
