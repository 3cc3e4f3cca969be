/*
 * Two helpers act on the logbook's DataSet: one removes the trips of a date range, and the other
 * moves the cursor to a trip by its number.
 */
#include "data/RangeDelete.h"

#include "data/DataSet.h"
#include "data/FieldNames.h"
#include "data/Query.h"

namespace trasovnik {

int deleteTripsBetween(DataSet& tab, QDate fromDate, QDate toDate)
{
    if (!fromDate.isValid() || !toDate.isValid())
        return 0;
    // The trips go beside the cursor, which a record being edited would hold up.
    tab.checkBrowseMode();
    const DataSet::Rows period = tab.select(Query().within(trip::Datum, fromDate, toDate));
    const int count = period.size();
    tab.removeRows(period);
    return count;
}

int goToTrip(DataSet& tab, int number)
{
    // A closed table has no records to move to, so the number asked for is returned unchanged.
    if (!tab.isActive())
        return number;
    const int count = tab.recordCount();
    if (number >= 1 && number <= count) {
        tab.setRecNo(number);
        return number;
    }
    if (count > 0 && count < number) {
        tab.setRecNo(count);
        return count;
    }
    // This is reached for an empty view and also for a number below 1, which leaves the current
    // trip where it was.
    return 1;
}

} // namespace trasovnik
