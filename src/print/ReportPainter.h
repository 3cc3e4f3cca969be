#pragma once

#include "data/OutputFile.h"
#include "print/Pagination.h"
#include "print/ReportSink.h"

#include <memory>

class QPainter;
class QPdfWriter;

namespace trasovnik {

namespace report {

// Paints a paginated page. The painter works on a device whose origin is the corner of the
// sheet (a printer in full-page mode, a PDF writer without margins); the layout's margins are
// added here.
void paintPage(QPainter& painter, const Layout& layout, const Page& page);

// The rows of a layout from the given records, made as they are asked for: each column's
// field with the field's display format. No records (a report without a table) give no rows.
class RecordRows : public RowSource
{
public:
    RecordRows(const Layout& layout, const ReportRecords& records);
    int size() const override;
    Row row(int at) const override;

private:
    const ReportRecords& m_records;
    QList<int> m_fields;
    QList<bool> m_plainText; // a text shown as stored, read from its UTF-8
};

// Every row at once.
QList<Row> rowsOf(const Layout& layout, const ReportRecords& records);

// A PDF of one or more reports, one after the other, written safely: the file appears only
// when finish() succeeds, and a failed write leaves what was there before. Fonts are embedded,
// so the text can be searched and copied.
class PdfDocument
{
public:
    explicit PdfDocument(const QString& path);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // One page more; the pages of a report are added as they are laid out.
    void addPage(const Layout& layout, const Page& page);
    int pageCount() const { return m_pages; }
    // False with the reason in error (in Czech); an empty document writes nothing and fails.
    bool finish(QString* error);

private:
    // The PDF writer does not look at what its writes return; the file keeps the first failure.
    output::SafeFile m_file;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    int m_pages = 0;
    QString m_error;
};

} // namespace report
} // namespace trasovnik
