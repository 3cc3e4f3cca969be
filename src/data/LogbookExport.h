#pragma once

#include "data/CsvExport.h"
#include "data/DataSet.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace trasovnik {

// The trips written as CSV for an accountant: every column of a trip (the private-trip mark,
// the rate, the fare and the other expenses too, which the main window does not show), and,
// when asked for, the sums after the trips. The window's "Exportovat do CSV..." and the
// command line's --export-csv write the same file.
namespace tripcsv {

// Datum, Odjezd, Příjezd, Místo, Účel, Řidič, Vozidlo, Ujeto km, Soukromá jízda, Tachometr,
// Sazba Kč/km, Jízdné, Stravné, Ostatní, Celkem Kč, Poznámka.
QList<csv::Column> columns();

// The rows of sums that follow the trips, in the columns above: "Součet služebních jízd",
// "Součet soukromých jízd" and "Součet všech jízd", the name in the first cell, Ne / Ano /
// nothing under Soukromá jízda, and the sums of Ujeto km, Jízdné, Stravné, Ostatní and Celkem
// Kč; the other cells are empty. Three rows rather than one, so that the two kinds an
// accountant books apart are there as they are, and the third shows that they add up to
// every trip of the file. No empty row comes between, so the file stays one table.
QList<QStringList> sums(const DataSet& tab, const DataSet::Rows& trips);
// The same for the trips of the table's view (its filter).
QList<QStringList> sumsOfView(const DataSet& tab);

// The file of the trips found, in index order, or of the table's view, in its order; the sums
// after them when withSums. Written as csv::writeFound writes, row by row, with its messages.
QString writeFound(const QString& path, const DataSet& tab, const DataSet::Rows& trips,
                   bool withSums);
QString writeView(const QString& path, const DataSet& tab, bool withSums);

} // namespace tripcsv

// The year or the period of a job of the command line (a report or an export), checked the
// same way for each: a year from years::parse's range, or a period that years::checkPeriod
// accepts, not both.
struct JobPeriod
{
    std::optional<int> year; // when --year was given
    bool period = false;     // --from and --to were given
    QDate first;             // the period, when there is one
    QDate last;
    QString error; // in Czech, for standard error with status 2; empty when good
};
JobPeriod checkJobPeriod(const QString& year, const QString& from, const QString& to);

// The logbook written as CSV from the command line, without a window: every trip, or those of
// one vehicle, one year or one period, in the columns of tripcsv. The logbook is opened
// read-only and left as it was.
struct LogbookExport
{
    QString csv;        // the output
    QString logbook;    // the trip log
    QString year;       // empty: every trip
    QString dataDir;    // the reference tables, never written over; empty for the current folder
    bool force = false; // an existing file may be replaced
    // With defaults of their own, so that a request may list only the fields above.
    QString vehicle = {}; // SPZ; empty: every vehicle
    QString from = {};    // a period instead of the year, as typed
    QString to = {};
    bool withSums = false; // the rows of tripcsv::sums after the trips
};

struct LogbookExportOutcome
{
    // 0 done, 1 the file could not be made, 2 the command line is wrong.
    int status = 0;
    QStringList messages; // in Czech, for standard error
};

LogbookExportOutcome exportLogbook(const LogbookExport& request);

} // namespace trasovnik
