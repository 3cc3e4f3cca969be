#pragma once

#include <QStringView>

namespace trasovnik {

class DataModule;
class DataSet;
class TripFormHost;

// What the trip form is opened for: a new trip, the current trip, a new trip with a fuel
// purchase.
enum class TripFormMode { Add = 0, Correct = 1, AddWithPurchase = 2 };

// The steps of entering trips that do not depend on the form's widgets: starting a new trip,
// what follows a saved one, and the reference values a trip can take without a choice. The
// main window and the trip form both work through it, so a new trip starts the same way
// wherever it is started. Store errors propagate as StoreError.
class TripSession
{
public:
    TripSession(DataModule& data, TripFormHost& host) : m_data(data), m_host(host) {}

    // The main window's new trip: appended with the proposed date, which replaces a default
    // date, because the user asked for a trip now.
    void appendWithProposedDate();
    // The form's next trip after a save: appended; the proposed date is set only when no
    // default date is switched on, so that a fixed default date stays for a series of trips.
    void appendNextKeepingDefaultDate(bool dateDefaultOn);

    // After a trip was saved: true when the form stays open on the next trip (a new one when
    // adding, the following one when correcting, in edit state), false when it closes — the
    // add-next box is off, the trip came with a fuel purchase, or the corrected trip was the
    // last one.
    bool continueAfterSave(TripFormMode mode, bool addNext, bool dateDefaultOn);

    // When the trip has no vehicle (driver) and the table holds exactly one, the trip takes
    // it; returns whether it did. The trip is put into edit state first.
    bool fillSingleVehicle();
    bool fillSingleDriver();

private:
    bool fillSingle(QStringView tripField, const DataSet& table, QStringView tableField);

    DataModule& m_data;
    TripFormHost& m_host;
};

} // namespace trasovnik
