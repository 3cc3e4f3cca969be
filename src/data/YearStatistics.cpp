#include "data/YearStatistics.h"

#include "data/DataSet.h"
#include "platform/CzFormat.h"

#include <QDate>
#include <QVariant>

#include <algorithm>
#include <array>

#include <optional>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace trasovnik {

StatisticsRow& StatisticsRow::operator+=(const StatisticsRow& row)
{
    trips += row.trips;
    business += row.business;
    personal += row.personal;
    businessKm += row.businessKm;
    personalKm += row.personalKm;
    km += row.km;
    fare += row.fare;
    other += row.other;
    total += row.total;
    trailer += row.trailer;
    purchases += row.purchases;
    return *this;
}

void VehicleChoice::add(const QString& spz, bool ticked)
{
    if (ticked)
        m_ticked.append(spz.toCaseFolded());
    m_known.clear();
}

bool VehicleChoice::counts(const QString& vehicle) const
{
    if (const auto known = m_known.constFind(vehicle); known != m_known.cend())
        return *known;
    const bool ticked = m_ticked.contains(vehicle.toCaseFolded());
    m_known.insert(vehicle, ticked);
    return ticked;
}

StatisticsRow YearStatistics::year() const
{
    StatisticsRow sum;
    for (const StatisticsRow& month : months)
        sum += month;
    return sum;
}

QStringList YearStatistics::monthTexts(const StatisticsRow& row)
{
    return {QString::number(row.trips),
            QString::number(row.business),
            QString::number(row.personal),
            fmt::formatNumber(row.businessKm, u",0.0"),
            fmt::formatNumber(row.personalKm, u",0.0"),
            fmt::formatNumber(row.km, u",0.0"),
            fmt::formatNumber(row.fare, u",0.00"),
            fmt::formatNumber(row.other, u",0.00"),
            fmt::formatNumber(row.total, u",0.00"),
            QString::number(row.trailer),
            QString::number(row.purchases)};
}

QStringList YearStatistics::yearTexts(const StatisticsRow& row)
{
    return {fmt::formatNumber(row.trips, u"0"),         fmt::formatNumber(row.business, u"0"),
            fmt::formatNumber(row.personal, u"0"),      fmt::formatNumber(row.businessKm, u",0.0"),
            fmt::formatNumber(row.personalKm, u",0.0"), fmt::formatNumber(row.km, u",0.0"),
            fmt::formatNumber(row.fare, u",0.00"),      fmt::formatNumber(row.other, u",0.00"),
            fmt::formatNumber(row.total, u",0.00"),     fmt::formatNumber(row.trailer, u"0"),
            fmt::formatNumber(row.purchases, u"0")};
}

QString monthFilter(int month, int year)
{
    const int last = QDate(year, month, 1).daysInMonth();
    return u"Datum>=1.%1.%2 AND Datum<=%3.%1.%2"_s.arg(month).arg(year).arg(last);
}

namespace {

void countTrips(const DataSet& tab, const VehicleChoice& vehicles, StatisticsRow& row)
{
    const int vehicle = tab.fieldIndex(u"Vozidlo");
    const int personal = tab.fieldIndex(u"Soukrome");
    const int km = tab.fieldIndex(u"UjetoKm");
    const int fare = tab.fieldIndex(u"Jizdne");
    const int other = tab.fieldIndex(u"Ostatni");
    const int total = tab.fieldIndex(u"CelkemKC");
    const int trailer = tab.fieldIndex(u"Prives");
    // The table keeps each distinct text once and hands out shared copies, so the texts of a
    // vehicle's trips share their data: one answer per vehicle, found again by that data.
    std::vector<std::pair<const QChar*, bool>> answers;
    const std::array<int, 6> fields = {personal, km, fare, other, total, trailer};
    tab.forEachNumbers(fields, [&](int r, const std::array<double, 6>& values) {
        const QString text = tab.textAt(r, vehicle);
        const auto known = std::find_if(answers.begin(), answers.end(),
                                        [&](const auto& a) { return a.first == text.constData(); });
        bool counted;
        if (known != answers.end()) {
            counted = known->second;
        } else {
            counted = vehicles.counts(text);
            if (answers.size() < 64)
                answers.emplace_back(text.constData(), counted);
        }
        if (!counted)
            return;
        ++row.trips;
        if (values[0] != 0.0) {
            ++row.personal;
            row.personalKm += values[1];
        } else {
            ++row.business;
            row.businessKm += values[1];
        }
        row.km += values[1];
        row.fare += values[2];
        row.other += values[3];
        row.total += values[4];
        if (values[5] != 0.0)
            ++row.trailer;
    });
}

int countPurchases(const DataSet& purchases, const VehicleChoice& vehicles)
{
    const int vehicle = purchases.fieldIndex(u"Vozidlo");
    const int count = purchases.recordCount();
    int counted = 0;
    for (int r = 0; r < count; ++r) {
        if (vehicles.counts(purchases.textAt(r, vehicle)))
            ++counted;
    }
    return counted;
}

// Where the current record stands, so that the same record can be made current again after
// the filter has changed: its number when the table is unfiltered, otherwise its values,
// found again through the index and compared field by field (two records alike in every
// field are the same to the user).
class RecordPlace
{
public:
    explicit RecordPlace(const DataSet& table)
    {
        m_number = table.recNo();
        m_unfiltered = !table.isFiltered();
        if (m_unfiltered || m_number == 0)
            return;
        for (int f = 0; f < table.fieldCount(); ++f)
            m_values.append(table.valueAt(m_number - 1, f));
        // The leading key values up to the first empty one, in the forms findNearest reads.
        const QStringList keys = table.indexFieldNames().split(u';');
        for (const QString& key : keys) {
            const int f = table.fieldIndex(key.trimmed());
            if (f < 0 || m_values[f].isNull())
                break;
            const QVariant& value = m_values[f];
            m_key.append(value.typeId() == QMetaType::QDate ? fmt::formatDateEdit(value.toDate())
                                                            : value.toString());
        }
    }

    // The table must be unfiltered now.
    void restore(DataSet& table) const
    {
        if (m_number == 0 || table.isEmpty())
            return;
        if (m_unfiltered) {
            if (m_number <= table.recordCount())
                table.setRecNo(m_number);
            return;
        }
        int from = 0;
        if (!m_key.isEmpty()) {
            table.findNearest(m_key);
            from = std::max(0, table.recNo() - 1);
        }
        // Near the key first, then from the start for a record the index could not place.
        for (int start : {from, 0}) {
            for (int row = start; row < table.recordCount(); ++row) {
                if (sameAs(table, row)) {
                    table.setRecNo(row + 1);
                    return;
                }
            }
        }
    }

private:
    bool sameAs(const DataSet& table, int row) const
    {
        for (int f = 0; f < int(m_values.size()); ++f) {
            if (table.valueAt(row, f) != m_values[f])
                return false;
        }
        return true;
    }

    int m_number = 0;
    bool m_unfiltered = true;
    QVariantList m_values;
    QStringList m_key;
};

// Switches a table's filter off and goes back to the record that was current; runs on every
// way out of the computation.
class FilterOff
{
public:
    explicit FilterOff(DataSet* table)
        : m_table(table),
          m_place(table && table->isActive() ? std::optional<RecordPlace>(*table) : std::nullopt)
    {}
    ~FilterOff()
    {
        if (!m_table || !m_table->isActive())
            return;
        try {
            m_table->setFiltered(false);
            if (m_place)
                m_place->restore(*m_table);
        } catch (...) {
            // Switching a filter off only posts a pending edit, which the caller has done.
        }
    }
    FilterOff(const FilterOff&) = delete;
    FilterOff& operator=(const FilterOff&) = delete;

private:
    DataSet* m_table;
    std::optional<RecordPlace> m_place;
};

class ControlsOff
{
public:
    explicit ControlsOff(DataSet& table) : m_table(table) { m_table.disableControls(); }
    ~ControlsOff() { m_table.enableControls(); }
    ControlsOff(const ControlsOff&) = delete;
    ControlsOff& operator=(const ControlsOff&) = delete;

private:
    DataSet& m_table;
};

} // namespace

YearStatistics computeYearStatistics(DataSet& tab, DataSet* purchases, int year,
                                     const VehicleChoice& vehicles)
{
    YearStatistics result;
    if (!tab.isActive())
        return result;
    DataSet* log = purchases && purchases->isActive() ? purchases : nullptr;
    // Declared first, so that the controls are enabled before the filters go off.
    const FilterOff tabOff(&tab);
    const FilterOff logOff(log);
    const ControlsOff quiet(tab);
    for (int month = 1; month <= 12; ++month) {
        const QString filter = monthFilter(month, year);
        for (DataSet* table : {&tab, log}) {
            if (!table)
                continue;
            // Replacing the text of an applied filter builds the view once.
            table->setFilter(filter);
            if (!table->isFiltered())
                table->setFiltered(true);
        }
        StatisticsRow& row = result.months[std::size_t(month - 1)];
        countTrips(tab, vehicles, row);
        if (log)
            row.purchases = countPurchases(*log, vehicles);
    }
    return result;
}

} // namespace trasovnik
