#include "data/RangeDelete.h"

#include "data/DataSet.h"
#include "data/SearchFilter.h"
#include "data/StoreError.h"

using namespace Qt::StringLiterals;

namespace trasovnik {

int deleteTripsBetween(DataSet& tab, QDate fromDate, QDate toDate)
{
    if (!fromDate.isValid() || !toDate.isValid())
        return 0;
    tab.setFiltered(false);
    tab.setFilter(u"Datum>="_s + search::dateConstant(fromDate) + u" AND Datum<="_s +
                  search::dateConstant(toDate));
    tab.setFiltered(true);
    int deleted = 0;
    tab.beginBulk();
    try {
        while (!tab.isEmpty()) {
            tab.first();
            tab.remove();
            ++deleted;
        }
    } catch (const StoreError&) {
        // Nothing of the range is deleted then, in the file or in the table.
        try {
            tab.cancelBulk();
        } catch (const StoreError&) {
            // The table shows what the file holds; the first error is the one to report.
        }
        throw;
    }
    tab.endBulk(); // a refused transaction reads the table again and throws
    tab.setFiltered(false);
    return deleted;
}

int goToTrip(DataSet& tab, int number)
{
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
    return 1;
}

} // namespace trasovnik
