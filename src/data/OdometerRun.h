#pragma once

#include <QString>

#include <functional>

namespace trasovnik {

class DataSet;
class Prompts;

// Rewrites the odometer readings (Tachometr, the reading at the end of each trip) of one
// vehicle's trips from their distances, forward from a known reading before the first trip
// or backward from a known reading after the last one. The run leaves the logbook filtered to
// the vehicle; its messages go through the prompts as plain message boxes.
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
        // Forward only: start at a date, given as the text of the date edit and passed to the
        // filter as it is.
        bool useDate = false;
        QString fromDate;
    };

    // askZeroDistance asks whether to go on past a trip without a distance (true: go on).
    // attachAfterPost(false) detaches the logbook's after-post reaction for the run;
    // attachAfterPost(true) attaches it again on every way out.
    OdometerRun(DataSet& tab, Prompts& prompts, std::function<bool(const QString&)> askZeroDistance,
                std::function<void(bool attached)> attachAfterPost = {});

    void run(const Request& request);

    // "Vozidlo='<SPZ>'", with "AND Datum>=<date>" straight after the quote for a start date.
    static QString filterText(const QString& vehicle, bool useDate, const QString& fromDate);

private:
    bool applyFilter(const QString& text);
    bool goOnPastZero();
    void forward(double reading);
    void backward(double reading);
    double distance();
    void setReading(double reading);

    DataSet& m_tab;
    Prompts& m_prompts;
    std::function<bool(const QString&)> m_askZeroDistance;
    std::function<void(bool)> m_attachAfterPost;
};

} // namespace trasovnik
