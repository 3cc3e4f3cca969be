#pragma once

#include "print/ReportLayout.h"

#include <QFont>
#include <QList>
#include <QStringList>

#include <functional>

// Pagination: a layout and the texts of its rows become pages of placed items, without
// painting, so that page breaks, wrapped rows and page numbers are decided (and tested) in one
// place and every output device paints the same pages.
namespace trasovnik::report {

// Text measurement in millimetres.
class TextMetrics
{
public:
    virtual ~TextMetrics() = default;
    virtual double lineHeight(const FontSpec& font) const = 0;
    virtual double width(const FontSpec& font, const QString& text) const = 0;
};

// Measures with the report font at a fixed 1200 dots per inch, the resolution the painter
// draws in (ReportPainter), so that what fits here fits on paper.
class FontMetrics : public TextMetrics
{
public:
    static constexpr double dpi = 1200.0;
    static QFont font(const FontSpec& spec);
    double lineHeight(const FontSpec& font) const override;
    double width(const FontSpec& font, const QString& text) const override;
};

struct PlacedText
{
    QRectF rect; // mm from the printable area's corner
    QStringList lines;
    FontSpec font;
    Align align = Align::Left;
    double lineHeight = 0.0;
    bool clipped = false; // data cells are cut at their width, labels are not
};

struct Page
{
    int number = 0;
    QList<PlacedText> texts;
    QList<QLineF> rules;
};

// One row of a report: the display text of each of the layout's columns, in their order.
using Row = QStringList;

// The rows of a report, made one at a time as the pages need them.
class RowSource
{
public:
    virtual ~RowSource() = default;
    virtual int size() const = 0;
    virtual Row row(int at) const = 0;
};

// Lays the rows out: a page header and footer on every page, one detail row per record, a new
// page when the next row no longer fits. No rows still give one page with its header. Each
// page is handed to take as soon as it is complete, so a report of any length holds one page
// and one row at a time. When a page label shows the page count, the rows are gone through
// twice: first to count the pages, then to lay them out.
void paginate(const Layout& layout, const RowSource& rows, const TextMetrics& metrics,
              const std::function<void(const Page&)>& take);
// Every page at once.
QList<Page> paginate(const Layout& layout, const QList<Row>& rows, const TextMetrics& metrics);

// The lines of text within width: broken between words, a word longer than a line broken
// between characters; explicit line breaks are kept.
QStringList wrapText(const QString& text, const FontSpec& font, double width,
                     const TextMetrics& metrics);
// The first line of text within width: as it is when it fits, else the longest beginning that
// fits with "…" after it (nothing when not even "…" fits); more lines count as a cut too.
QString cutText(const QString& text, const FontSpec& font, double width,
                const TextMetrics& metrics);

} // namespace trasovnik::report
