#pragma once

#include "print/ReportLayout.h"

namespace trasovnik {

class DataSet;

// Where a finished report goes: the printer, the preview window, a PDF file, or (in tests) a
// record of what would have been printed.
class ReportSink
{
public:
    virtual ~ReportSink() = default;
    // One report over the records that the dataset presents now (its index and filter);
    // records is null for a report without a dataset (the yearly sums).
    virtual void output(const report::Layout& layout, DataSet* records) = 0;
};

} // namespace trasovnik
