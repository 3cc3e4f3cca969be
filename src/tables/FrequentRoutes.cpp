/*
 * Works on the frequent-route table through a DataSet, with no widgets involved. Each operation
 * that reads or empties the table first calls checkBrowseMode, so a pending grid edit is posted or
 * cancelled before records are read or deleted. A route taken from it can be copied into the trip
 * being edited.
 */
#include "tables/FrequentRoutes.h"

#include "data/DataSet.h"
#include "data/FieldNames.h"

using namespace Qt::StringLiterals;

namespace trasovnik {

QStringList FrequentRoutes::routes()
{
    QStringList list;
    if (!m_used.isActive())
        return list;
    // textAt reads stored rows, so a pending edit must be posted first to appear in the list.
    m_used.checkBrowseMode();
    const int field = m_used.fieldIndex(route::Misto);
    for (int row = 0; row < m_used.recordCount(); ++row)
        list << m_used.textAt(row, field);
    return list;
}

std::optional<FrequentRoutes::Route> FrequentRoutes::current()
{
    if (!m_used.isActive())
        return std::nullopt;
    m_used.checkBrowseMode();
    if (m_used.isEmpty())
        return std::nullopt;
    return Route{m_used.field(route::Misto).asString(), m_used.field(route::Km).asInteger()};
}

void FrequentRoutes::clearAll()
{
    if (!m_used.isActive())
        return;
    m_used.checkBrowseMode();
    m_used.beginBulk();
    try {
        m_used.first();
        // Removing a record moves onto the next one, so the loop runs until none are left.
        while (!m_used.isEmpty())
            m_used.remove();
    } catch (...) {
        // Any failure abandons the whole bulk operation, then the error is passed on.
        m_used.cancelBulk();
        throw;
    }
    m_used.endBulk();
}

void writeRouteIntoTrip(DataSet& tab, const FrequentRoutes::Route& route)
{
    if (!tab.isEditing())
        return;
    tab.field(trip::Misto).setAsString(route.text);
    tab.field(trip::UjetoKm).setAsInteger(route.km);
}

} // namespace trasovnik
