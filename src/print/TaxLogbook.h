#pragma once

#include "data/DataSet.h"
#include "print/Pagination.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The logbook as a tax office or an auditor reads it ("Kniha jízd pro finanční úřad"): per
// vehicle and period, one row per trip with times, route, purpose, driver, odometer and the
// business and private kilometres apart, totals carried from page to page, a total after each
// month and for the period, and the lines to sign. Its rows are more than one record each
// (carried totals, month totals), so it lays out its own pages instead of going through a
// Layout's detail band.
namespace trasovnik {

class Registry;

// The firm that keeps the logbook, printed in the report's header; empty prints nothing.
struct FirmDetails
{
    QString name;
    QString ico;
    QString address;

    bool isEmpty() const;
    static FirmDetails load(const Registry& registry);
    void save(Registry& registry) const;
};

struct TaxLogbookRequest
{
    QString car; // SPZ; empty: every vehicle of the logbook, each starting on a page of its own
    // One vehicle was asked for: an empty car is then a missing vehicle, not every vehicle.
    bool oneCar = false;
    QString year; // as typed, when not a period
    bool period = false;
    QString from; // as typed
    QString to;
    FirmDetails firm;
};

namespace taxlog {

// Kilometres and money summed over trips.
struct Totals
{
    double businessKm = 0.0;
    double privateKm = 0.0;
    double fare = 0.0;  // Jízdné
    double meals = 0.0; // Stravné
    double other = 0.0; // Ostatní
    double total = 0.0; // Celkem Kč

    Totals& operator+=(const Totals& more);
};

// One trip as the report prints it.
struct Trip
{
    QDate date;
    QString departure; // "08:05", empty when not recorded
    QString arrival;
    QString route;
    QString purpose;
    QString driver;
    std::optional<double> odometer; // after the trip; none without a reading
    double km = 0.0;
    bool privateTrip = false;
    double fare = 0.0;
    double meals = 0.0;
    double other = 0.0;
    double total = 0.0;

    Totals totals() const;
};

// The trips of one vehicle in the order they are printed, made one at a time as the pages
// need them (and again for the second pass), so that a long logbook is never held as texts.
class TripSource
{
public:
    virtual ~TripSource() = default;
    virtual int size() const = 0;
    virtual Trip trip(int at) const = 0;
};

// The trips a query found in the logbook, by date and, within a day, by departure and by
// odometer (the table's own order sorts a day's trips by their route).
class TableTrips : public TripSource
{
public:
    TableTrips(const DataSet& tab, DataSet::Rows rows);
    int size() const override { return int(m_order.size()); }
    Trip trip(int at) const override;

private:
    DataSet::Rows m_rows;
    std::vector<int> m_order;
    int m_date;
    int m_departure;
    int m_arrival;
    int m_route;
    int m_purpose;
    int m_driver;
    int m_odometer;
    int m_km;
    int m_private;
    int m_fare;
    int m_meals;
    int m_other;
    int m_total;
};

struct Vehicle
{
    QString spz;
    QString makeAndType;
    QString fuel;
    std::optional<double> consumption; // l/100 km
};

// The vehicle with this registration among the vehicles; only its SPZ when it is not there.
Vehicle vehicleOf(const DataSet& cars, const QString& spz);

struct Section
{
    Vehicle vehicle;
    const TripSource* trips = nullptr;
};

struct Heading
{
    FirmDetails firm;
    QDate first; // the period, both days included
    QDate last;
    // The head of the logbook's history in hex, printed in every page's footer as the
    // logbooks print it (report::headLabel); empty prints none.
    QByteArray head = {};
};

// A4 landscape with its margins; the pages' positions are measured inside them.
report::Layout sheet();

// The columns of a trip's row, in their order: date, departure, arrival, route, purpose,
// driver, odometerStart, odometerEnd, business, private. Every one wraps its text.
const QList<report::Column>& columns();

// Lays the report out: every section (vehicle) starts on a page of its own; pages are numbered
// through the whole report ("Strana n z m") and carry the head in their footer, below the
// printable area. A first pass counts the pages without keeping
// them, the second hands each page to take as soon as it is complete. Returns the page count.
int layOut(const Heading& heading, const QList<Section>& sections,
           const report::TextMetrics& metrics,
           const std::function<void(const report::Page&)>& take);

// The number of pages layOut makes, keeping none of them.
int countPages(const Heading& heading, const QList<Section>& sections,
               const report::TextMetrics& metrics);

} // namespace taxlog

} // namespace trasovnik
