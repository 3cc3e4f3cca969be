/*
 * Draws measured pages and writes them to a PDF. Every length in a Page is in millimetres; it is
 * turned into dots at FontMetrics::dpi, and the painter is scaled so any device gets the same
 * geometry. RecordRows turns the chosen records into rows of text, resolving each column's field
 * once. PdfDocument opens its file on the first page, paints one page per addPage and commits the
 * file in finish; the first error stops all later pages.
 */
#include "print/ReportPainter.h"

#include "data/DataSet.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

using namespace Qt::StringLiterals;

namespace trasovnik::report {

namespace {

// FontMetrics::dpi dots per inch divided by 25.4 mm per inch.
constexpr double dotsPerMm = FontMetrics::dpi / 25.4;

Qt::Alignment alignmentOf(Align align)
{
    switch (align) {
    case Align::Center:
        return Qt::AlignHCenter;
    case Align::Right:
        return Qt::AlignRight;
    case Align::Left:
        break;
    }
    return Qt::AlignLeft;
}

QRectF dots(const QRectF& mm)
{
    return {mm.x() * dotsPerMm, mm.y() * dotsPerMm, mm.width() * dotsPerMm,
            mm.height() * dotsPerMm};
}

QPageLayout pageLayoutOf(const Layout& layout)
{
    // The page has no margins of its own; paintPage moves the origin by the layout's margins
    // instead.
    return QPageLayout(QPageSize(QPageSize::A4), layout.orientation, QMarginsF(),
                       QPageLayout::Millimeter);
}

} // namespace

void paintPage(QPainter& painter, const Layout& layout, const Page& page)
{
    // The scale, translation, pen and font set here are undone by restore, so they do not carry
    // over to the next page.
    painter.save();
    const QPaintDevice* device = painter.device();
    // Everything is drawn at the resolution the pages were measured at.
    painter.scale(device->logicalDpiX() / FontMetrics::dpi,
                  device->logicalDpiY() / FontMetrics::dpi);
    // The origin becomes the top-left corner of the printable area, where the layout's positions
    // are measured from.
    painter.translate(layout.margins.left() * dotsPerMm, layout.margins.top() * dotsPerMm);

    QPen pen(Qt::black);
    // Every rule is 0.2 mm wide.
    pen.setWidthF(0.2 * dotsPerMm);
    painter.setPen(pen);
    for (const QLineF& rule : page.rules) {
        painter.drawLine(QLineF(rule.p1() * dotsPerMm, rule.p2() * dotsPerMm));
    }
    for (const PlacedText& text : page.texts) {
        painter.setFont(FontMetrics::font(text.font));
        const QRectF area = dots(text.rect);
        const double lineHeight = text.lineHeight * dotsPerMm;
        for (qsizetype i = 0; i < text.lines.size(); ++i) {
            // An empty line is skipped, but i still counts it, so the lines after it keep their
            // places.
            if (text.lines[i].isEmpty())
                continue;
            // Line i starts at the area's top plus i line heights; the third line, for example,
            // starts 2 × lineHeight down.
            const QRectF line(area.x(), area.y() + double(i) * lineHeight, area.width(),
                              lineHeight);
            // The texts were cut or wrapped to their width already.
            painter.drawText(line, alignmentOf(text.align) | Qt::AlignTop | Qt::TextDontClip,
                             text.lines[i]);
        }
    }
    painter.restore();
}

RecordRows::RecordRows(const Layout& layout, const ReportRecords& records) : m_records(records)
{
    // Without a table, m_fields stays empty and size() is 0.
    if (!records.table)
        return;
    for (const Column& column : layout.columns) {
        // A field the table lacks gives -1, and row() prints an empty cell for it.
        const int field = records.table->fieldIndex(column.field);
        m_fields << field;
        const FieldDef* def = field >= 0 ? &records.table->fieldDef(field) : nullptr;
        // Only text and memo fields without a display format are read as raw UTF-8; the others go
        // through displayText so their formats apply.
        m_plainText << (def && (def->type == FieldType::Text || def->type == FieldType::Memo) &&
                        def->displayFormat.isEmpty());
    }
}

int RecordRows::size() const
{
    return m_records.table ? m_records.rows.size() : 0;
}

Row RecordRows::row(int at) const
{
    Row row;
    // One cell per layout column, in the layout's column order.
    row.reserve(m_fields.size());
    for (qsizetype c = 0; c < m_fields.size(); ++c) {
        const int field = m_fields[c];
        if (field < 0) {
            row << QString();
        } else if (m_plainText[c]) {
            // Made afresh instead of through the table's copy, which it would keep: a report
            // of every note of a large logbook would otherwise hold each note twice.
            const std::string_view text = m_records.rows.utf8(at, field);
            row << QString::fromUtf8(text.data(), qsizetype(text.size()));
        } else {
            row << m_records.rows.displayText(at, field);
        }
    }
    return row;
}

QList<Row> rowsOf(const Layout& layout, const ReportRecords& records)
{
    // Every row is built at once and kept in memory.
    const RecordRows source(layout, records);
    QList<Row> rows;
    rows.reserve(source.size());
    for (int r = 0; r < source.size(); ++r)
        rows << source.row(r);
    return rows;
}

PdfDocument::PdfDocument(const QString& path) : m_file(path) {}

// The file discards what was not committed.
PdfDocument::~PdfDocument()
{
    // finish already ends the painter, so this only acts when finish was not reached.
    if (m_painter && m_painter->isActive())
        m_painter->end();
}

void PdfDocument::addPage(const Layout& layout, const Page& page)
{
    // The first error sticks: later pages are skipped, and finish reports it.
    if (!m_error.isEmpty())
        return;
    // The file is opened on the first page, so a report without pages never opens it.
    if (!m_writer) {
        if (!m_file.open(QIODevice::WriteOnly)) {
            m_error = m_file.reason();
            return;
        }
        m_writer = std::make_unique<QPdfWriter>(&m_file);
        // At FontMetrics::dpi, paintPage's scale to the device is 1.
        m_writer->setResolution(int(FontMetrics::dpi));
        m_writer->setCreator(u"Trasovník"_s);
        m_writer->setTitle(u"Trasovník"_s);
        // The layout is set before begin so the first page takes its orientation; later pages set
        // theirs before newPage, so orientations may differ from page to page.
        m_writer->setPageLayout(pageLayoutOf(layout));
        m_painter = std::make_unique<QPainter>();
        if (!m_painter->begin(m_writer.get())) {
            m_error = u"PDF nelze vytvořit"_s;
            return;
        }
    } else {
        m_writer->setPageLayout(pageLayoutOf(layout));
        m_writer->newPage();
    }
    paintPage(*m_painter, layout, page);
    // Counted so that finish can refuse an empty document.
    ++m_pages;
}

bool PdfDocument::finish(QString* error)
{
    // The painter is ended before the commit so the PDF is complete when it is written.
    if (m_painter && m_painter->isActive())
        m_painter->end();
    // With no page painted, nothing is committed and "není co uložit" is reported.
    if (m_error.isEmpty() && m_pages == 0)
        m_error = u"není co uložit"_s;
    if (m_error.isEmpty() && !m_file.commit())
        m_error = m_file.reason();
    if (!m_error.isEmpty()) {
        // The caller may pass null when it does not need the text.
        if (error)
            *error = m_error;
        return false;
    }
    return true;
}

} // namespace trasovnik::report
