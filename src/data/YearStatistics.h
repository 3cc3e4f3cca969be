#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace trasovnik {

class DataSet;

// One row of the yearly statistics: what the counted trips and fuel purchases of a month (or
// of the whole year) add up to.
struct StatisticsRow
{
    int trips = 0;
    int business = 0;        // trips that are not private
    int personal = 0;        // private trips
    double businessKm = 0.0; // the distance of the business trips
    double personalKm = 0.0; // the distance of the private trips
    double km = 0.0;
    double fare = 0.0;
    double other = 0.0;
    double total = 0.0;
    int trailer = 0;
    int purchases = 0;

    StatisticsRow& operator+=(const StatisticsRow& row);
};

// The vehicles of the statistics' check list: a trip or a purchase counts when its vehicle is
// in the list, letters compared without regard to case, and ticked there.
class VehicleChoice
{
public:
    void add(const QString& spz, bool ticked);
    bool counts(const QString& vehicle) const;

private:
    QStringList m_ticked; // case-folded
    // The answers given so far, by the text as stored: a logbook names few vehicles many times.
    mutable QHash<QString, bool> m_known;
};

struct YearStatistics
{
    std::array<StatisticsRow, 12> months;
    StatisticsRow year() const;

    // The texts of the table's eleven number columns, month rows and the "Celkem za rok" row:
    // the trips, business and private, then the kilometres driven, business, private and in
    // all, the fare, other expenses, total, trips with a trailer and fuel purchases.
    static QStringList monthTexts(const StatisticsRow& row);
    static QStringList yearTexts(const StatisticsRow& row);
};

// The statistics of one year, month by month: the logbook's trips and, when the fuel-purchase
// log is given and open, its purchases, whatever filter either has. Only the stored records
// are read: neither table's filter, cursor nor record being edited changes.
YearStatistics computeYearStatistics(const DataSet& tab, const DataSet* purchases, int year,
                                     const VehicleChoice& vehicles);

} // namespace trasovnik
