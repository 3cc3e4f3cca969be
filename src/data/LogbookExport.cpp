#include "data/LogbookExport.h"

#include "data/CsvExport.h"
#include "data/DataSet.h"
#include "data/FieldNames.h"
#include "data/LogbookColumns.h"
#include "data/OutputFile.h"
#include "data/StoreError.h"
#include "data/TripRecord.h"
#include "platform/YearRange.h"

using namespace Qt::StringLiterals;

namespace trasovnik {

LogbookExportOutcome exportLogbook(const LogbookExport& request)
{
    if (request.csv.isEmpty())
        return {2, {u"Chybí --export-csv SOUBOR: kam jízdy zapsat."_s}};
    if (request.logbook.isEmpty())
        return {2, {u"Chybí --logbook SOUBOR: kniha jízd, jejíž jízdy se zapíší."_s}};
    std::optional<int> year;
    if (!request.year.isEmpty()) {
        year = years::parse(request.year);
        if (!year)
            return {2,
                    {u"Nesprávný rok „%1“: zadejte rok %2 až %3."_s.arg(request.year)
                         .arg(years::first)
                         .arg(years::last())}};
    }
    const QString refused = output::refusal({request.csv,
                                             {request.logbook},
                                             request.dataDir,
                                             request.force,
                                             u"Export nesmí přepsat knihu jízd (%1)."_s});
    if (!refused.isEmpty())
        return {2, {refused}};

    DataSet tab(u"Tab"_s);
    trip::configureLogbook(tab);
    try {
        tab.setReadOnly(true);
        tab.setFileName(request.logbook);
        tab.open();
    } catch (const StoreError& error) {
        return {1, {error.text()}};
    }
    Query period;
    if (year)
        period.within(trip::Datum, firstOfMonth(*year, 1), lastOfMonth(*year, 12));
    QList<csv::Column> columns;
    for (const LogbookColumn& column : logbookColumns)
        columns.append({column.field.toString(), column.header.toString()});
    const QString error = csv::writeFound(request.csv, tab, tab.select(period), columns);
    if (!error.isEmpty())
        return {1, {error}};
    return {};
}

} // namespace trasovnik
