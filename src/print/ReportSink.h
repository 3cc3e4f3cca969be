#pragma once

#include "data/DataSet.h"
#include "print/ReportLayout.h"

namespace trasovnik {

// The records a report lists: the rows a query found and the table they come from. The rows
// are read at once, before the table can change; a report without records (the yearly sums)
// has no table.
struct ReportRecords
{
    const DataSet* table = nullptr;
    DataSet::Rows rows;

    ReportRecords() = default;
    ReportRecords(const DataSet& from, DataSet::Rows found) : table(&from), rows(std::move(found))
    {}
};

// Where a finished report goes: the printer, the preview window, a PDF file, or (in tests) a
// record of what would have been printed.
class ReportSink
{
public:
    virtual ~ReportSink() = default;
    // One report over the given records, in their order.
    virtual void output(const report::Layout& layout, const ReportRecords& records) = 0;
};

} // namespace trasovnik
