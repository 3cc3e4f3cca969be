#include "print/PdfSink.h"

namespace trasovnik {

void PdfSink::output(const report::Layout& layout, const ReportRecords& records)
{
    // Page by page: a report of a million trips never holds more than one page's texts.
    report::paginate(layout, report::RecordRows(layout, records), m_metrics,
                     [&](const report::Page& page) { m_document.addPage(layout, page); });
    ++m_reports;
}

void PdfSink::outputPages(const report::Layout& sheet, const PageProducer& produce)
{
    produce([&](const report::Page& page) { m_document.addPage(sheet, page); });
    ++m_reports;
}

} // namespace trasovnik
