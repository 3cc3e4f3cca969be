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

using namespace Qt::StringLiterals;

namespace testsupport {

struct PrintedReport
{
    trasovnik::report::Layout layout;
    QString filter; // of the dataset when it was printed
    QList<trasovnik::report::Row> rows;
};

class RecordingSink : public trasovnik::ReportSink
{
public:
    void output(const trasovnik::report::Layout& layout, trasovnik::DataSet* records) override
    {
        reports << PrintedReport{layout,
                                 records && records->isFiltered() ? records->filter() : QString(),
                                 records ? trasovnik::report::rowsOf(layout, *records)
                                         : QList<trasovnik::report::Row>()};
    }
    QList<PrintedReport> reports;
};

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
};

class PrintFixture
{
public:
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
            addRow(data.Tab, {{u"Datum", trip.date},
                              {u"Misto", trip.route},
                              {u"Ucel", trip.purpose},
                              {u"Soukrome", trip.privateTrip},
                              {u"UjetoKm", trip.km},
                              {u"Jizdne", trip.fare},
                              {u"Ostatni", trip.other},
                              {u"CelkemKC", trip.total},
                              {u"Vozidlo", trip.car},
                              {u"Ridic", u"Jiří Šťastný"_s},
                              {u"Poznamka", u"pozn."_s},
                              {u"Tachometr", 1000.0 + trip.km}});
        }
    }

    QTemporaryDir dir;
    trasovnik::DataModule data;
};

} // namespace testsupport
