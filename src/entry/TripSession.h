#pragma once

#include <QString>
#include <QStringView>

namespace trasovnik {

class DataModule;
class DataSet;
class TripFormHost;

// What the trip form is opened for: a new trip, the current trip, a new trip with a fuel
// purchase.
enum class TripFormMode { Add = 0, Correct = 1, AddWithPurchase = 2 };

// What follows a saved trip: the form closes, or goes on to the next trip ("Po zapsání
// vytvoř/oprav další").
enum class AfterSave { Close, NextTrip };

// The date a next trip of the form starts with: the proposed one, or the default date when
// one is switched on in the defaults, so that it stays for a series of trips.
enum class NextTripDate { Proposed, KeepDefault };

// What the trip form holds beside the trip's own fields, as plain values: the form's handlers
// read them from here, and its boxes only show them and change them when the user does.
struct TripFormState
{
    // The trip's duration as the duration box shows it ("hh:mm"; blanks while typed).
    QString duration;
    // The add-next box: after a save the form goes on to the next trip.
    AfterSave afterSave = AfterSave::Close;
    // "Automatický výpočet": the amounts panel is folded away.
    bool amountsFolded = false;
};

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
    // The form's next trip after a save: appended; the proposed date is set unless the
    // default date is to be kept.
    void appendNext(NextTripDate date);

    // After a trip was saved: true when the form stays open on the next trip (a new one when
    // adding, the following one when correcting, in edit state), false when it closes — it
    // was asked to close, the trip came with a fuel purchase, or the corrected trip was the
    // last one.
    bool continueAfterSave(TripFormMode mode, AfterSave afterSave, NextTripDate date);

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
