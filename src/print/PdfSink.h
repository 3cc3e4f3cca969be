#pragma once

#include "print/Pagination.h"
#include "print/ReportPainter.h"
#include "print/ReportSink.h"

namespace trasovnik {

// Every report handed to it goes into one PDF file, one after the other (the months of a
// logbook printed month by month, each starting on a new page with its own page numbers).
class PdfSink : public ReportSink
{
public:
    explicit PdfSink(const QString& path) : m_document(path) {}

    void output(const report::Layout& layout, const ReportRecords& records) override;
    void outputPages(const report::Layout& sheet, const PageProducer& produce) override;
    int reports() const { return m_reports; }
    // Writes the file; false with the reason in error.
    bool finish(QString* error) { return m_document.finish(error); }

private:
    report::FontMetrics m_metrics;
    report::PdfDocument m_document;
    int m_reports = 0;
};

} // namespace trasovnik
