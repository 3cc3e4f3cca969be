#pragma once

#include <QString>

namespace trasovnik {

class DataSet;

// Deletes every trip dated from fromDate to toDate, both included (the texts of two date
// edits, passed to the filter as they are), in one transaction of the file; afterwards the
// logbook's filter is off. A text the filter does not take throws StoreError before anything
// is deleted. Returns how many trips went.
int deleteTripsBetween(DataSet& tab, const QString& fromDate, const QString& toDate);

// Makes trip number `number` of the view current. A number past the last trip moves to the
// last one. Returns the number the go-to box is to show: the trip reached, or 1 when the view
// is empty.
int goToTrip(DataSet& tab, int number);

} // namespace trasovnik
