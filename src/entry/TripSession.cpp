#include "entry/TripSession.h"

#include "data/DataModule.h"
#include "entry/TripFormHost.h"

namespace trasovnik {

void TripSession::appendWithProposedDate()
{
    DataSet& tab = m_data.Tab;
    tab.append();
    tab.field(u"Datum").setAsDate(m_host.PrictiDatum());
}

void TripSession::appendNextKeepingDefaultDate(bool dateDefaultOn)
{
    DataSet& tab = m_data.Tab;
    tab.append();
    if (!dateDefaultOn)
        tab.field(u"Datum").setAsDate(m_host.PrictiDatum());
}

bool TripSession::continueAfterSave(TripFormMode mode, bool addNext, bool dateDefaultOn)
{
    if (!addNext || mode == TripFormMode::AddWithPurchase)
        return false;
    if (mode == TripFormMode::Add) {
        appendNextKeepingDefaultDate(dateDefaultOn);
        return true;
    }
    DataSet& tab = m_data.Tab;
    // An earlier move found no further trip: this was the last one.
    if (tab.eof())
        return false;
    tab.next();
    tab.edit();
    return true;
}

bool TripSession::fillSingle(QStringView tripField, const DataSet& table, QStringView tableField)
{
    DataSet& tab = m_data.Tab;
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
    return fillSingle(u"Vozidlo", m_data.Cars, u"SPZ");
}

bool TripSession::fillSingleDriver()
{
    return fillSingle(u"Ridic", m_data.Ridici, u"JmenoPrijmeni");
}

} // namespace trasovnik
