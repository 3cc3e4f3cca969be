#include "print/PrinterSink.h"

#include "platform/Prompts.h"
#include "print/Pagination.h"
#include "print/ReportPainter.h"

#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

// Lays the pages out as they are painted, so that the printer and the preview hold one page
// at a time; the preview asks again whenever it repaints.
bool paintAll(QPrinter& printer, const report::Layout& layout, const ReportRecords& records)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const report::FontMetrics metrics;
    bool first = true;
    report::paginate(layout, report::RecordRows(layout, records), metrics,
                     [&](const report::Page& page) {
                         if (!first)
                             printer.newPage();
                         first = false;
                         report::paintPage(painter, layout, page);
                     });
    return painter.end();
}

} // namespace

void PrinterSink::output(const report::Layout& layout, const ReportRecords& records)
{
    // The layout places everything from the sheet's corner, with its own margins.
    m_printer.setFullPage(true);
    m_printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), layout.orientation, QMarginsF(),
                                        QPageLayout::Millimeter));
    m_printer.setDocName(u"Trasovník"_s);
    if (m_preview) {
        QPrintPreviewDialog preview(&m_printer, m_parent);
        preview.setWindowTitle(u"Náhled"_s);
        // A page of a report is read at a size close to paper's.
        preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                         [&](QPrinter* printer) { paintAll(*printer, layout, records); });
        preview.exec();
        return;
    }
    if (!paintAll(m_printer, layout, records))
        m_prompts.plainMessage(u"Tisk se nepodařil: tiskárna není k dispozici."_s);
}

} // namespace trasovnik
