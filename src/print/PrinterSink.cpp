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

bool paintAll(QPrinter& printer, const report::Layout& layout, const QList<report::Page>& pages)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    for (qsizetype p = 0; p < pages.size(); ++p) {
        if (p > 0)
            printer.newPage();
        report::paintPage(painter, layout, pages[p]);
    }
    return painter.end();
}

} // namespace

void PrinterSink::output(const report::Layout& layout, const ReportRecords& records)
{
    const report::FontMetrics metrics;
    const QList<report::Row> rows = report::rowsOf(layout, records);
    const QList<report::Page> pages = report::paginate(layout, rows, metrics);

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
                         [&](QPrinter* printer) { paintAll(*printer, layout, pages); });
        preview.exec();
        return;
    }
    if (!paintAll(m_printer, layout, pages))
        m_prompts.plainMessage(u"Tisk se nepodařil: tiskárna není k dispozici."_s);
}

} // namespace trasovnik
