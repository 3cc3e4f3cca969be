#include "print/PdfSink.h"

namespace trasovnik {

void PdfSink::output(const report::Layout& layout, const ReportRecords& records)
{
    const QList<report::Row> rows = report::rowsOf(layout, records);
    m_document.add(layout, report::paginate(layout, rows, m_metrics));
    ++m_reports;
}

} // namespace trasovnik
