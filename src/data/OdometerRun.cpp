#include "data/OdometerRun.h"

#include "data/DataSet.h"
#include "data/FieldNames.h"
#include "data/Query.h"
#include "platform/CzFormat.h"
#include "platform/Prompts.h"

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

const auto stepError = u"Chyba : Výpočet"_s;

// The grid hears of the new readings once, when the run is over, on every way out.
class ControlsOff
{
public:
    explicit ControlsOff(DataSet& tab) : m_tab(tab) { m_tab.disableControls(); }
    ~ControlsOff() { m_tab.enableControls(); }
    ControlsOff(const ControlsOff&) = delete;
    ControlsOff& operator=(const ControlsOff&) = delete;

private:
    DataSet& m_tab;
};

// The run's writes in one transaction, so that a failure part-way leaves the file as it was
// before the run.
class Bulk
{
public:
    explicit Bulk(DataSet& tab) : m_tab(tab) { m_tab.beginBulk(); }
    ~Bulk()
    {
        if (m_done)
            return;
        try {
            m_tab.cancelBulk();
        } catch (...) {
            // The error that ended the run is the one to report.
        }
    }
    void commit()
    {
        m_done = true;
        m_tab.endBulk();
    }
    Bulk(const Bulk&) = delete;
    Bulk& operator=(const Bulk&) = delete;

private:
    DataSet& m_tab;
    bool m_done = false;
};

} // namespace

// The vehicle's trips in the logbook's order, read and written by their row.
class OdometerRun::Trips
{
public:
    Trips(DataSet& tab, const Query& query)
        : m_tab(tab), m_rows(tab.select(query)), m_distance(tab.fieldIndex(trip::UjetoKm)),
          m_reading(tab.fieldIndex(trip::Tachometr))
    {}

    int size() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    // An empty distance reads as 0.
    double distance(int row) const { return m_rows.number(row, m_distance).value_or(0.0); }
    void setReading(int row, double reading) { m_tab.setNumberOf(m_rows, row, m_reading, reading); }

private:
    DataSet& m_tab;
    // The readings are no part of the logbook's order, so writing them keeps these rows valid.
    const DataSet::Rows m_rows;
    int m_distance;
    int m_reading;
};

OdometerRun::OdometerRun(DataSet& tab, Prompts& prompts,
                         std::function<bool(const QString&)> askZeroDistance)
    : m_tab(tab), m_prompts(prompts), m_askZeroDistance(std::move(askZeroDistance))
{}

void OdometerRun::run(const Request& request)
{
    if (request.direction == Direction::None)
        return;
    if (request.vehicle.isEmpty()) {
        m_prompts.plainMessage(u"Nejprve vyberte vozidlo !"_s);
        return;
    }
    // The readings are written beside the cursor, which a record being edited would hold up.
    m_tab.checkBrowseMode();
    const QString message = runQuietly(request);
    m_prompts.plainMessage(message);
}

QString OdometerRun::runQuietly(const Request& request)
{
    const ControlsOff quiet(m_tab);
    Query query;
    query.equals(trip::Vozidlo, request.vehicle);
    if (request.direction == Direction::Forward && request.fromDate.isValid())
        query.compare(trip::Datum, Query::Op::GreaterOrEqual, request.fromDate);
    Trips trips(m_tab, query);
    if (trips.isEmpty())
        return u"Vozidlo "_s + request.vehicle + u" nemá v trasovníku žádné jízdy k přepočtu."_s;
    Bulk bulk(m_tab);
    const QString message = request.direction == Direction::Forward
                                ? forward(trips, request.reading)
                                : backward(trips, request.reading);
    bulk.commit();
    return message;
}

bool OdometerRun::goOnPastZero(const Trips& trips, int row)
{
    if (trips.distance(row) != 0.0)
        return true;
    // The trips are numbered as the user saw them when the run showed only the vehicle's.
    const QString question = u"Položka č. "_s + QString::number(row + 1) +
                             u" nemá vyplněnou délku trasy (Ujeto km). \r\nChcete pokračovat ?"_s;
    return m_askZeroDistance && m_askZeroDistance(question);
}

QString OdometerRun::forward(Trips& trips, double reading)
{
    int steps = 0;
    for (int row = 0; row < trips.size(); ++row) {
        if (!goOnPastZero(trips, row))
            break;
        reading += trips.distance(row);
        trips.setReading(row, reading);
        if (++steps > StepLimit)
            return stepError;
    }
    return u"Přepočet tachometru dokončen.\r\nStav tachometru na konci: "_s +
           fmt::formatNumber(reading, u",0.0") + u" km."_s;
}

QString OdometerRun::backward(Trips& trips, double reading)
{
    int steps = 0;
    const int last = trips.size() - 1;
    for (int row = last; row >= 0; --row) {
        // The reading at the end of an earlier trip is known before its distance is looked
        // at, so it is written even when the run stops at that trip; the last trip's reading
        // is the one given and is written only when the run goes on.
        if (row < last) {
            trips.setReading(row, reading);
            if (++steps > StepLimit)
                return stepError;
        }
        if (!goOnPastZero(trips, row))
            break;
        if (row == last)
            trips.setReading(row, reading);
        reading -= trips.distance(row);
        if (reading < 0.0) {
            return u"Chyba : Stav tachometru je před jízdou č. "_s + QString::number(row + 1) +
                   u" menší než 0. Zkontrolujte počet ujetých kilometrů v celém trasovníku."_s;
        }
    }
    return u"Přepočet tachometru dokončen.\r\nPočáteční stav tachometru : "_s +
           fmt::formatNumber(reading, u",0.0") + u" km."_s;
}

} // namespace trasovnik
