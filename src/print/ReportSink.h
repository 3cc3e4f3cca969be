#pragma once

#include "data/DataSet.h"
#include "print/ReportLayout.h"

#include <functional>

namespace trasovnik {

namespace report {
struct Page;
}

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

    // Hands each page of a report to take, one at a time, in their order.
    using PageProducer =
        std::function<void(const std::function<void(const report::Page& page)>& take)>;
    // A report that lays its pages out itself (its rows are more than one record each):
    // sheet gives the paper's orientation and margins, produce the pages. A sink may call
    // produce more than once (the preview paints again), so it must give the same pages each
    // time; it never keeps more than the page being painted.
    virtual void outputPages(const report::Layout& sheet, const PageProducer& produce) = 0;
};

} // namespace trasovnik
