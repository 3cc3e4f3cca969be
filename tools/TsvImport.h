#pragma once

#include <QString>

namespace trasovnik {

class DataSet;

// Appends the rows of a UTF-8 TSV file to an open dataset. The first line names the columns;
// columns that the dataset does not have (such as a source note) are skipped. Values are in
// the canonical forms: dates YYYY-MM-DD, times HH:MM, numbers with a decimal point, booleans
// 0/1; an empty cell is null. Either every row is stored or none: a bad line throws a
// StoreError that names it, and the table and its file stay as they were.
void importTsv(DataSet& dataSet, const QString& path);

} // namespace trasovnik
