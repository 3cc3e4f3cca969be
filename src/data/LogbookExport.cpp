/*
 * Writes the logbook's trips as CSV: columns() fixes the order of the cells, and the csv helpers
 * write the trips row by row in that order. With sums asked for, forEachNumbers first walks the
 * same trips over the summed fields, Split adds each trip to the business or private side, and
 * sumRows turns the three sides into rows, each sum written as its field shows it. exportLogbook
 * is the command line's way in: it checks the options, opens the logbook read-only, builds a query
 * from year, period and vehicle, and hands the trips found to writeFound.
 */
#include "data/LogbookExport.h"

#include "data/CsvExport.h"
#include "data/DataSet.h"
#include "data/FieldDef.h"
#include "data/FieldNames.h"
#include "data/OutputFile.h"
#include "data/Query.h"
#include "data/StoreError.h"
#include "data/TripRecord.h"
#include "platform/YearRange.h"

#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace tripcsv {

namespace {

// The fields summed, the private-trip mark first: forEachNumbers reads it as 1 or 0.
constexpr std::array<QStringView, 6> summed = {trip::Soukrome, trip::UjetoKm, trip::Jizdne,
                                               trip::Stravne,  trip::Ostatni, trip::CelkemKC};
using Sums = std::array<double, summed.size()>;

// The indices come in the order of summed, so position i of every Sums that forEachNumbers gives
// belongs to summed[i].
std::array<int, summed.size()> summedFields(const DataSet& tab)
{
    std::array<int, summed.size()> fields{};
    for (std::size_t i = 0; i < summed.size(); ++i)
        fields[i] = tab.fieldIndex(summed[i]);
    return fields;
}

// Business trips' sums, private trips' sums.
struct Split
{
    Sums business{};
    Sums personal{};

    // values[0] is the private-trip mark and only picks the side; the loop starts at 1, so the
    // mark is never added and position 0 of both sides stays 0.
    void add(const Sums& values)
    {
        Sums& kind = values[0] != 0.0 ? personal : business;
        for (std::size_t i = 1; i < values.size(); ++i)
            kind[i] += values[i];
    }
};

// Empty when the table has no such field. The rounding keeps two places: a sum of 0.1 and 0.2 is
// 0.30000000000000004, round(30.000000000000004) / 100 gives 0.3.
QString sumText(const DataSet& tab, QStringView field, double sum)
{
    const int index = tab.fieldIndex(field);
    if (index < 0)
        return {};
    const FieldDef& def = tab.fieldDef(index);
    // A field without a display format (Stravné) would show the binary sum's last digits.
    if (def.displayFormat.isEmpty())
        sum = std::round(sum * 100.0) / 100.0;
    return csv::cellText(def, sum);
}

// Each row is sized to all columns and starts with empty cells; only the name, the mark and the
// five sums are filled.
QList<QStringList> sumRows(const DataSet& tab, const Split& split)
{
    const QList<csv::Column> all = columns();
    // Soukrome and every summed field are among columns(), so each lookup finds its column.
    const auto at = [&all](QStringView field) {
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (all[i].field == field)
                return i;
        }
        return qsizetype(-1);
    };
    // Position 0 is skipped as in Split::add; the "all trips" row takes an empty mark instead.
    Sums total{};
    for (std::size_t i = 1; i < total.size(); ++i)
        total[i] = split.business[i] + split.personal[i];
    const struct
    {
        QString name;
        QString mark;
        // A reference to split's sides and to total, both of which outlive the loop that reads
        // them.
        const Sums& values;
    } kinds[] = {{u"Součet služebních jízd"_s, u"Ne"_s, split.business},
                 {u"Součet soukromých jízd"_s, u"Ano"_s, split.personal},
                 {u"Součet všech jízd"_s, QString(), total}};
    QList<QStringList> rows;
    for (const auto& kind : kinds) {
        QStringList row(all.size());
        // The name goes in the first column, under Datum.
        row[0] = kind.name;
        row[at(trip::Soukrome)] = kind.mark;
        for (std::size_t i = 1; i < summed.size(); ++i)
            row[at(summed[i])] = sumText(tab, summed[i], kind.values[i]);
        rows.append(row);
    }
    return rows;
}

} // namespace

QList<csv::Column> columns()
{
    const auto column = [](QStringView field, const QString& caption) {
        return csv::Column{field.toString(), caption};
    };
    return {column(trip::Datum, u"Datum"_s),
            column(trip::Odjezd, u"Odjezd"_s),
            column(trip::Prijezd, u"Příjezd"_s),
            column(trip::Misto, u"Místo"_s),
            column(trip::Ucel, u"Účel"_s),
            column(trip::Ridic, u"Řidič"_s),
            column(trip::Vozidlo, u"Vozidlo"_s),
            column(trip::UjetoKm, u"Ujeto km"_s),
            column(trip::Soukrome, u"Soukromá jízda"_s),
            column(trip::Tachometr, u"Tachometr"_s),
            column(trip::Sazba, u"Sazba Kč/km"_s),
            column(trip::Jizdne, u"Jízdné"_s),
            column(trip::Stravne, u"Stravné"_s),
            column(trip::Ostatni, u"Ostatní"_s),
            column(trip::CelkemKC, u"Celkem Kč"_s),
            column(trip::Poznamka, u"Poznámka"_s)};
}

// Sums only the rows given, which are the same trips that writeFound then writes.
QList<QStringList> sums(const DataSet& tab, const DataSet::Rows& trips)
{
    Split split;
    tab.forEachNumbers(trips, summedFields(tab),
                       [&split](int, const Sums& values) { split.add(values); });
    return sumRows(tab, split);
}

// Walks the table's view instead of a list of rows, so the sums match what writeView writes.
QList<QStringList> sumsOfView(const DataSet& tab)
{
    Split split;
    tab.forEachNumbers(summedFields(tab), [&split](int, const Sums& values) { split.add(values); });
    return sumRows(tab, split);
}

QString writeFound(const QString& path, const DataSet& tab, const DataSet::Rows& trips,
                   bool withSums)
{
    // The sums take a walk of their own over the numbers before the file is written, so the
    // rows still go to the file one at a time.
    return csv::writeFound(path, tab, trips, columns(),
                           withSums ? sums(tab, trips) : QList<QStringList>());
}

QString writeView(const QString& path, const DataSet& tab, bool withSums)
{
    return csv::writeView(path, tab, columns(), withSums ? sumsOfView(tab) : QList<QStringList>());
}

} // namespace tripcsv

// The checks run in this order: a period needs both ends, then a period excludes a year, then the
// year or the period is parsed. For example, --from alone gives the "both options" error before
// the year is looked at. With neither year nor period, the result holds no year and period false,
// so every trip counts.
JobPeriod checkJobPeriod(const QString& year, const QString& from, const QString& to)
{
    JobPeriod result;
    result.period = !from.isEmpty() || !to.isEmpty();
    if (result.period && (from.isEmpty() || to.isEmpty())) {
        result.error = u"Období se zadává oběma volbami --from DATUM a --to DATUM."_s;
        return result;
    }
    if (result.period && !year.isEmpty()) {
        result.error = u"Zadejte buď --year, nebo období --from a --to, ne obojí."_s;
        return result;
    }
    if (!year.isEmpty()) {
        result.year = years::parse(year);
        if (!result.year) {
            result.error = u"Nesprávný rok „%1“: zadejte rok %2 až %3."_s.arg(year)
                               .arg(years::first)
                               .arg(years::last());
        }
        return result;
    }
    if (result.period) {
        const years::PeriodCheck check = years::checkPeriod(from, to);
        if (!check.isValid()) {
            result.error = u"Nesprávné období ("_s + check.problem + u")."_s;
            return result;
        }
        result.first = check.first;
        result.last = check.last;
    }
    return result;
}

// Mistakes in the command line return status 2 before any file is touched; a logbook that cannot
// be opened or a CSV that cannot be written returns 1.
LogbookExportOutcome exportLogbook(const LogbookExport& request)
{
    if (request.csv.isEmpty())
        return {2, {u"Chybí --export-csv SOUBOR: kam jízdy zapsat."_s}};
    if (request.logbook.isEmpty())
        return {2, {u"Chybí --logbook SOUBOR: kniha jízd, jejíž jízdy se zapíší."_s}};
    const JobPeriod period = checkJobPeriod(request.year, request.from, request.to);
    if (!period.error.isEmpty())
        return {2, {period.error}};
    // The output may replace neither the logbook nor a file of the data folder; an existing output
    // is refused unless force is set.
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
        // Read-only is set before the file name and open, so the logbook is opened for reading
        // only.
        tab.setReadOnly(true);
        tab.setFileName(request.logbook);
        tab.open();
    } catch (const StoreError& error) {
        return {1, {error.text()}};
    }
    // A query with no condition selects every trip; a year becomes the period from the first of
    // January to the thirty-first of December.
    Query query;
    if (period.year)
        query.within(trip::Datum, firstOfMonth(*period.year, 1), lastOfMonth(*period.year, 12));
    else if (period.period)
        query.within(trip::Datum, period.first, period.last);
    if (!request.vehicle.isEmpty())
        query.equals(trip::Vozidlo, request.vehicle);
    const QString error =
        tripcsv::writeFound(request.csv, tab, tab.select(query), request.withSums);
    if (!error.isEmpty())
        return {1, {error}};
    return {};
}

} // namespace trasovnik
