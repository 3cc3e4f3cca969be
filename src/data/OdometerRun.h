#pragma once

#include <QDate>
#include <QString>

#include <functional>

namespace trasovnik {

class DataSet;
class Prompts;

// Rewrites the odometer readings (Tachometr, the reading at the end of each trip) of one
// vehicle's trips from their distances, forward from a known reading before the first trip
// or backward from a known reading after the last one. The trips are found by a query, so the
// user's filter and current trip stay as they are; a record being edited is stored first. The
// run's messages go through the prompts as plain message boxes; the closing message comes
// after the logbook's controls are enabled again, so that the grid shows the new readings
// beside it.
class OdometerRun
{
public:
    enum class Direction { None, Forward, Backward };

    // A run stops with an error after this many steps.
    static constexpr int StepLimit = 5000;

    struct Request
    {
        QString vehicle;
        Direction direction = Direction::None;
        // The reading before the first trip (forward) or after the last one (backward).
        double reading = 0.0;
        // Forward only: the first trip's date, or a null date for every trip of the vehicle.
        QDate fromDate;
    };

    // askZeroDistance asks whether to go on past a trip without a distance (true: go on).
    OdometerRun(DataSet& tab, Prompts& prompts,
                std::function<bool(const QString&)> askZeroDistance);

    // Either every reading of the run reaches the file or none does: when the record being
    // edited cannot be stored or the file refuses the readings, StoreError is thrown with no
    // reading stored and no message shown.
    void run(const Request& request);

private:
    class Trips;

    // The run with the controls off; returns the message to show once they are on again.
    QString runQuietly(const Request& request);
    bool goOnPastZero(const Trips& trips, int row);
    QString forward(Trips& trips, double reading);
    QString backward(Trips& trips, double reading);

    DataSet& m_tab;
    Prompts& m_prompts;
    std::function<bool(const QString&)> m_askZeroDistance;
};

} // namespace trasovnik
