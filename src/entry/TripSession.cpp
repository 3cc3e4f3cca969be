/*
 * Implements the steps on the data module's Tab, the logbook table, and uses the host only for the
 * proposed date. A new trip is appended and dated, a saved trip is followed by another append or
 * by moving on to the next row in edit state, and the only row of Cars or Ridici is copied into an
 * empty trip field.
 */
#include "entry/TripSession.h"

#include "data/DataModule.h"
#include "data/FieldNames.h"
#include "entry/TripFormHost.h"

namespace trasovnik {

void TripSession::appendWithProposedDate()
{
    DataSet& tab = m_data.Tab;
    tab.append();
    tab.field(trip::Datum).setAsDate(m_host.PrictiDatum());
}

void TripSession::appendNext(NextTripDate date)
{
    DataSet& tab = m_data.Tab;
    tab.append();
    if (date == NextTripDate::Proposed)
        tab.field(trip::Datum).setAsDate(m_host.PrictiDatum());
}

bool TripSession::continueAfterSave(TripFormMode mode, AfterSave afterSave, NextTripDate date)
{
    // A trip with a fuel purchase always closes the form, even when the next-trip box is ticked.
    if (afterSave == AfterSave::Close || mode == TripFormMode::AddWithPurchase)
        return false;
    if (mode == TripFormMode::Add) {
        appendNext(date);
        return true;
    }
    DataSet& tab = m_data.Tab;
    // An earlier move found no further trip: this was the last one.
    if (tab.eof())
        return false;
    // The move comes before edit so that the following trip is the one put into edit state.
    tab.next();
    tab.edit();
    return true;
}

bool TripSession::fillSingle(QStringView tripField, const DataSet& table, QStringView tableField)
{
    DataSet& tab = m_data.Tab;
    // A trip field that already holds a value is never overwritten; zero rows or several rows
    // leave it alone.
    if (!tab.isActive() || !tab.field(tripField).asString().isEmpty() || !table.isActive() ||
        table.recordCount() != 1)
        return false;
    const QString only = table.textAt(0, table.fieldIndex(tableField));
    if (!tab.isEditing())
        tab.edit();
    tab.field(tripField).setAsString(only);
    return true;
}

bool TripSession::fillSingleVehicle()
{
    return fillSingle(trip::Vozidlo, m_data.Cars, car::SPZ);
}

bool TripSession::fillSingleDriver()
{
    return fillSingle(trip::Ridic, m_data.Ridici, driver::JmenoPrijmeni);
}

} // namespace trasovnik
