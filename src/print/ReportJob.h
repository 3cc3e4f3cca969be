#pragma once

#include "print/PrintCommands.h"

#include <QString>
#include <QStringList>

namespace trasovnik {

// A report made from the command line, without a window: which report, from which files,
// into which PDF. Every input file is opened read-only and left as it was.
struct ReportRequest
{
    QString kind;    // logbook, all, sums, cars, fuel, drivers, tax
    QString logbook; // the trip log (logbook, all, sums, tax)
    QString vehicle; // SPZ (logbook, sums, tax: empty for every vehicle)
    QString year;
    QString from; // a period instead of the year (logbook, all, fuel, tax)
    QString to;
    QString fuel;       // the fuel-purchase log (fuel)
    QString pdf;        // the output
    QString dataDir;    // the reference tables; empty for the current directory
    bool force = false; // an existing output file may be replaced
    // What the print dialog's logbook page asks for besides (logbook, all).
    bool monthPages = false; // each month on a page of its own
    bool skipEmpty = false;  // no page for a month without trips
    bool odometer = false;   // the odometer column in place of the remark
    bool noPrivate = false;  // private trips left out
    bool withTitle = false;
    QString title;
    CarsChoice cars = CarsChoice::All; // which vehicles (cars)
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
