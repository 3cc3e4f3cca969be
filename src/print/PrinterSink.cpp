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

// Paints the pages as they are laid out, so that the printer and the preview hold one page
// at a time; the preview asks again whenever it repaints.
bool paintAll(QPrinter& printer, const report::Layout& sheet,
              const ReportSink::PageProducer& produce)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    bool first = true;
    produce([&](const report::Page& page) {
        if (!first)
            printer.newPage();
        first = false;
        report::paintPage(painter, sheet, page);
    });
    return painter.end();
}

} // namespace

void PrinterSink::output(const report::Layout& layout, const ReportRecords& records)
{
    outputPages(layout, [&](const std::function<void(const report::Page&)>& take) {
        const report::FontMetrics metrics;
        report::paginate(layout, report::RecordRows(layout, records), metrics, take);
    });
}

void PrinterSink::outputPages(const report::Layout& sheet, const PageProducer& produce)
{
    // The layout places everything from the sheet's corner, with its own margins.
    m_printer.setFullPage(true);
    m_printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), sheet.orientation, QMarginsF(),
                                        QPageLayout::Millimeter));
    m_printer.setDocName(u"Trasovník"_s);
    if (m_preview) {
        QPrintPreviewDialog preview(&m_printer, m_parent);
        preview.setWindowTitle(u"Náhled"_s);
        // A page of a report is read at a size close to paper's.
        preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                         [&](QPrinter* printer) { paintAll(*printer, sheet, produce); });
        preview.exec();
        return;
    }
    if (!paintAll(m_printer, sheet, produce))
        m_prompts.plainMessage(u"Tisk se nepodařil: tiskárna není k dispozici."_s);
}

} // namespace trasovnik
