/*
 * Seeds the tables of a DataModule for report tests and captures what a ReportSink is handed
 * instead of printing it. PrintFixture points each table at a file in its own temporary folder and
 * creates it empty, opening it when createEmpty left it closed. It then adds two vehicles and a
 * driver, and tests add Trip rows through addTrips and open the fuel table with openFuel.
 * RecordingSink keeps every report, either as a layout with its rows and record ids or as the
 * pages its producer emits, and columnOf reads one column back. TableState snapshots a table so a
 * test can compare it before and after printing.
 */
#pragma once

// A logbook, the vehicles, the drivers and a fuel-purchase log in a temporary folder, and a
// sink that records what would have been printed, for the tests of the reports.

#include "data/DataModule.h"
#include "print/Pagination.h"
#include "print/ReportPainter.h"
#include "print/ReportSink.h"
#include "support/TableRows.h"

#include <QDate>
#include <QTemporaryDir>
#include <QTime>

using namespace Qt::StringLiterals;

namespace testsupport {

// One call of RecordingSink::output, kept together with the rows that rowsOf made from the layout
// and the records.
struct PrintedReport
{
    trasovnik::report::Layout layout;
    QString table;           // the name of the table printed from; empty without records
    QList<std::int64_t> ids; // the ids of the records printed, in their order
    QList<trasovnik::report::Row> rows;
};

class RecordingSink : public trasovnik::ReportSink
{
public:
    void output(const trasovnik::report::Layout& layout,
                const trasovnik::ReportRecords& records) override
    {
        // The table name is taken only when records.table is set. The ids are filled in just
        // below, in the order of records.rows.
        PrintedReport report{layout,
                             records.table ? records.table->name() : QString(),
                             {},
                             trasovnik::report::rowsOf(layout, records)};
        for (int row = 0; row < records.rows.size(); ++row)
            report.ids << records.rows.id(row);
        reports << report;
    }
    // A report laid out by itself: its pages, as a printer would get them.
    void outputPages(const trasovnik::report::Layout& sheet, const PageProducer& produce) override
    {
        PrintedPages printed{sheet, {}};
        // The callback appends by reference to printed, so every page must be produced before
        // produce returns. printed is stored only after that.
        produce([&printed](const trasovnik::report::Page& page) { printed.pages << page; });
        pageReports << printed;
    }
    struct PrintedPages
    {
        trasovnik::report::Layout sheet;
        QList<trasovnik::report::Page> pages;
    };
    QList<PrintedReport> reports;
    QList<PrintedPages> pageReports;
};

// The texts of one column of a printed report, row by row.
inline QStringList columnOf(const PrintedReport& report, QStringView column)
{
    // The loop does not stop at a match, so when two columns share a name the last one counts.
    // With no match, or a row too short for the column, each text is "?" instead of an
    // out-of-range read.
    qsizetype at = -1;
    for (qsizetype c = 0; c < report.layout.columns.size(); ++c) {
        if (report.layout.columns[c].name == column)
            at = c;
    }
    QStringList texts;
    for (const trasovnik::report::Row& row : report.rows)
        texts << (at >= 0 && at < row.size() ? row[at] : u"?"_s);
    return texts;
}

// What the user sees of a table: its filter, its current record and its views. Printing must
// leave all of it as it was.
struct TableState
{
    QString filter;
    bool filtered = false;
    int recNo = 0;
    int recordCount = 0;
    std::int64_t currentId = -1;
    bool controlsDisabled = false;
    std::uint64_t viewVersion = 0;

    // currentId starts as -1 in the initializer. It is filled in only when currentAmong finds the
    // current record among all rows, and otherwise stays -1.
    static TableState of(const trasovnik::DataSet& table)
    {
        TableState state{
            table.filter(),           table.isFiltered(), table.recNo(), table.recordCount(), -1,
            table.controlsDisabled(), table.viewVersion()};
        const trasovnik::DataSet::Rows all = table.all();
        if (const std::optional<int> row = table.currentAmong(all))
            state.currentId = all.id(*row);
        return state;
    }
    // QCOMPARE on two states uses this defaulted comparison of every field, and toString below for
    // the failure message.
    bool operator==(const TableState&) const = default;
};

// QCOMPARE finds this overload through argument-dependent lookup in testsupport. QTest::toString
// returns a new[] string that QTest deletes after printing it.
inline char* toString(const TableState& state)
{
    return QTest::toString(u"filter \"%1\" %2, recNo %3 of %4, id %5, %6, version %7"_s
                               .arg(state.filter, state.filtered ? u"on"_s : u"off"_s)
                               .arg(state.recNo)
                               .arg(state.recordCount)
                               .arg(state.currentId)
                               .arg(state.controlsDisabled ? u"disabled"_s : u"enabled"_s)
                               .arg(state.viewVersion));
}

// The fields are in the order tests fill them by braces, so {date, route, car, km, total} is
// enough and the rest keep these defaults.
struct Trip
{
    QDate date;
    QString route;
    QString car = QStringLiteral("1A2 3456");
    double km = 10.0;
    double total = 50.0;
    bool privateTrip = false;
    QString purpose = QStringLiteral("Obchodní jednání");
    double fare = 40.0;
    double other = 10.0;
    QTime departure = QTime(); // none when invalid
    QTime arrival = QTime();
    double odometer = 0.0; // after the trip; 0 stores 1000 + km
    double meals = 0.0;
    QString driver = QStringLiteral("Jiří Šťastný");
};

class PrintFixture
{
public:
    // All three tables are opened before bulk is made. bulk is a const local that lives until the
    // constructor ends, so each addRow here runs while it exists.
    PrintFixture()
    {
        open(data.Tab, u"kniha.trs");
        open(data.Cars, u"tr_cars.db");
        open(data.Ridici, u"ridici.db");
        const BulkPosts bulk({&data.Cars, &data.Ridici});
        addRow(data.Cars, {{u"SPZ", u"1A2 3456"_s},
                           {u"Typ", u"Škoda Felicia"_s},
                           {u"Vlastnictvi", u"Firemní"_s},
                           {u"Palivo", u"Natural 95"_s},
                           {u"ObsahValcu", 1289.0},
                           {u"Tachometr", 12345.6}});
        addRow(data.Cars, {{u"SPZ", u"2B3 4567"_s},
                           {u"Typ", u"Tatra 613"_s},
                           {u"Vlastnictvi", u"Soukromé"_s},
                           {u"Palivo", u"Nafta"_s}});
        addRow(data.Ridici, {{u"JmenoPrijmeni", u"Jiří Šťastný"_s},
                             {u"Ulice", u"Údolní 5"_s},
                             {u"Misto", u"Brno"_s}});
    }

    // createEmpty comes first, and open is called only when createEmpty has not already left the
    // table active.
    void open(trasovnik::DataSet& table, QStringView name)
    {
        table.setFileName(dir.filePath(name.toString()));
        table.createEmpty();
        if (!table.isActive())
            table.open();
    }

    void openFuel() { open(data.Nakup, u"nakupy.phm"); }

    void addTrips(const QList<Trip>& trips)
    {
        const BulkPosts bulk(data.Tab);
        for (const Trip& trip : trips) {
            // A zero odometer stores 1000 + km, so a 35 km trip stores 1035. An invalid departure
            // or arrival time is stored as a null QVariant, and every row gets the same note.
            addRow(data.Tab,
                   {{u"Datum", trip.date},
                    {u"Misto", trip.route},
                    {u"Ucel", trip.purpose},
                    {u"Soukrome", trip.privateTrip},
                    {u"UjetoKm", trip.km},
                    {u"Jizdne", trip.fare},
                    {u"Ostatni", trip.other},
                    {u"CelkemKC", trip.total},
                    {u"Vozidlo", trip.car},
                    {u"Ridic", trip.driver},
                    {u"Poznamka", u"pozn."_s},
                    {u"Tachometr", trip.odometer > 0.0 ? trip.odometer : 1000.0 + trip.km},
                    {u"Odjezd", trip.departure.isValid() ? QVariant(trip.departure) : QVariant()},
                    {u"Prijezd", trip.arrival.isValid() ? QVariant(trip.arrival) : QVariant()},
                    {u"Stravne", trip.meals}});
        }
    }

    // Declared before data, so the folder exists when data is constructed and is removed only
    // after data is destroyed.
    QTemporaryDir dir;
    trasovnik::DataModule data;
};

} // namespace testsupport
