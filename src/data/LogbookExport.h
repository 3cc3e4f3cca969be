#pragma once

#include <QString>
#include <QStringList>

namespace trasovnik {

// The logbook written as CSV from the command line, without a window: every trip, or one
// year's, in the main window's columns. The logbook is opened read-only and left as it was.
struct LogbookExport
{
    QString csv;        // the output
    QString logbook;    // the trip log
    QString year;       // empty: every trip
    QString dataDir;    // the reference tables, never written over; empty for the current folder
    bool force = false; // an existing file may be replaced
};

struct LogbookExportOutcome
{
    // 0 done, 1 the file could not be made, 2 the command line is wrong.
    int status = 0;
    QStringList messages; // in Czech, for standard error
};

LogbookExportOutcome exportLogbook(const LogbookExport& request);

} // namespace trasovnik
