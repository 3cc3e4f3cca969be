#pragma once

#include <QDate>

namespace trasovnik {

class DataSet;

// Deletes every trip dated from fromDate to toDate, both included, in one transaction of the
// file; afterwards the logbook's filter is off. Returns how many trips went. An invalid date
// deletes nothing and leaves the filter as it was; a failed delete throws StoreError with
// nothing of the range deleted.
int deleteTripsBetween(DataSet& tab, QDate fromDate, QDate toDate);

// Makes trip number `number` of the view current. A number past the last trip moves to the
// last one. Returns the number the go-to box is to show: the trip reached, or 1 when the view
// is empty.
int goToTrip(DataSet& tab, int number);

} // namespace trasovnik
