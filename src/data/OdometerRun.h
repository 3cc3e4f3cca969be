#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace trasovnik {

class DataSet;
class Prompts;

// Rewrites the odometer readings (Tachometr, the reading at the end of each trip) of one
// vehicle's trips from their distances, forward from a known reading before the first trip
// or backward from a known reading after the last one. The run leaves the logbook filtered to
// the vehicle; its messages go through the prompts as plain message boxes. The closing
// message comes after the logbook's controls are enabled again, so that the grid shows the
// new readings beside it.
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
    // attachAfterPost(false) detaches the logbook's after-post reaction for the run;
    // attachAfterPost(true) attaches it again on every way out.
    OdometerRun(DataSet& tab, Prompts& prompts, std::function<bool(const QString&)> askZeroDistance,
                std::function<void(bool attached)> attachAfterPost = {});

    void run(const Request& request);

    // "Vozidlo='<SPZ>'", with " AND Datum>=<dd.MM.yyyy>" for a valid start date.
    static QString filterText(const QString& vehicle, QDate fromDate);

private:
    // The run inside its scope; returns the message to show once the scope is left.
    QString runInScope(const Request& request);
    std::optional<QString> applyFilter(const Request& request);
    bool goOnPastZero();
    QString forward(double reading);
    QString backward(double reading);
    double distance();
    void setReading(double reading);

    DataSet& m_tab;
    Prompts& m_prompts;
    std::function<bool(const QString&)> m_askZeroDistance;
    std::function<void(bool)> m_attachAfterPost;
};

} // namespace trasovnik
