#pragma once

#include <QDate>

namespace trasovnik {

class DataSet;

// Deletes every trip dated from fromDate to toDate, both included, in one transaction of the
// file, and returns how many trips went. A record being edited is stored first. The user's
// filter stays, and so does the current trip unless it is one of those deleted (then the next
// one left is current). An invalid date deletes nothing; a failed delete throws StoreError
// with nothing of the range deleted.
int deleteTripsBetween(DataSet& tab, QDate fromDate, QDate toDate);

// Makes trip number `number` of the view current. A number past the last trip moves to the
// last one. Returns the number the go-to box is to show: the trip reached, or 1 when the view
// is empty.
int goToTrip(DataSet& tab, int number);

} // namespace trasovnik
