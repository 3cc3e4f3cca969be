#include "print/PdfSink.h"

namespace trasovnik {

void PdfSink::output(const report::Layout& layout, DataSet* records)
{
    const QList<report::Row> rows =
        records ? report::rowsOf(layout, *records) : QList<report::Row>();
    m_document.add(layout, report::paginate(layout, rows, m_metrics));
    ++m_reports;
}

} // namespace trasovnik
