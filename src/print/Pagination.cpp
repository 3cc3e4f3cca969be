#include "print/Pagination.h"

#include <QFontMetricsF>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace trasovnik::report {

namespace {

constexpr double mmPerInch = 25.4;

double toMm(double dots)
{
    return dots / FontMetrics::dpi * mmPerInch;
}

// The longest prefix of text (at least one character) within width.
qsizetype fittingLength(const QString& text, const FontSpec& font, double width,
                        const TextMetrics& metrics)
{
    qsizetype low = 0;
    qsizetype high = text.size();
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (metrics.width(font, text.left(middle)) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

void wrapParagraph(const QString& paragraph, const FontSpec& font, double width,
                   const TextMetrics& metrics, QStringList& lines)
{
    QString line;
    const QStringList words = paragraph.split(u' ', Qt::SkipEmptyParts);
    for (QString word : words) {
        const QString joined = line.isEmpty() ? word : line + u' ' + word;
        if (metrics.width(font, joined) <= width) {
            line = joined;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        line.clear();
        while (metrics.width(font, word) > width) {
            const qsizetype cut = std::max<qsizetype>(1, fittingLength(word, font, width, metrics));
            lines << word.left(cut);
            word = word.mid(cut);
        }
        line = word;
    }
    if (!line.isEmpty() || lines.isEmpty())
        lines << line;
}

PlacedText place(const QRectF& rect, const QStringList& lines, const FontSpec& font, Align align,
                 double lineHeight, bool clipped)
{
    PlacedText text;
    text.rect = rect;
    text.lines = lines;
    text.font = font;
    text.align = align;
    text.lineHeight = lineHeight;
    text.clipped = clipped;
    return text;
}

// A column's header within its width, so that neighbouring headers never overlap: on one
// line or on two (between words), in its font or one at most 1.5 pt smaller, else on one line
// in a font as small as it takes.
QStringList headerLines(const Column& column, FontSpec& font, const TextMetrics& metrics)
{
    const auto fits = [&](const QString& line, const FontSpec& spec) {
        return metrics.width(spec, line) <= column.width;
    };
    const auto shrink = [&](FontSpec spec, double smallest) {
        while (spec.points > smallest && !fits(column.header, spec))
            spec.points = std::max(smallest, spec.points - 0.5);
        return spec;
    };
    // First one line or two, in the font or one a little smaller; the words are never broken.
    for (FontSpec spec = font; spec.points >= font.points - 1.5; spec.points -= 0.5) {
        if (fits(column.header, spec)) {
            font = spec;
            return {column.header};
        }
    }
    for (FontSpec spec = font; spec.points >= font.points - 1.5; spec.points -= 0.5) {
        const QStringList wrapped = wrapText(column.header, spec, column.width, metrics);
        if (wrapped.size() == 2 && wrapped.join(u' ') == column.header &&
            std::all_of(wrapped.begin(), wrapped.end(),
                        [&](const QString& line) { return fits(line, spec); })) {
            font = spec;
            return wrapped;
        }
    }
    font = shrink(font, 6.0);
    return {column.header};
}

// The text of a page label: its pattern with the page's number for %1 and the report's page
// count for %2.
QString pageLabelText(const QString& pattern, int number, int total)
{
    QString shown = pattern;
    shown.replace(u"%1"_s, QString::number(number));
    shown.replace(u"%2"_s, QString::number(total));
    return shown;
}

// The labels of the page header and of the footer, which stands below the printable area.
Page pageWithHeader(const Layout& layout, int number, int total, const TextMetrics& metrics)
{
    Page page;
    page.number = number;
    const auto placeLabels = [&](const QList<Label>& labels, double top) {
        for (const Label& label : labels) {
            if (!label.visible)
                continue;
            const QString shown =
                label.pageNumber ? pageLabelText(label.text, number, total) : label.text;
            if (shown.isEmpty())
                continue;
            page.texts << place(label.rect.translated(0.0, top), {shown}, label.font, label.align,
                                metrics.lineHeight(label.font), false);
        }
    };
    placeLabels(layout.labels, 0.0);
    placeLabels(layout.footer, layout.printableSize().height());
    const double headerBottom =
        layout.columnHeaderTop + metrics.lineHeight(layout.columnHeaderFont);
    for (const Column& column : layout.columns) {
        FontSpec font = layout.columnHeaderFont;
        QStringList lines = headerLines(column, font, metrics);
        const double lineHeight = metrics.lineHeight(font);
        const double height = double(lines.size()) * lineHeight;
        // Headers stand on the rule; one of two lines grows upwards.
        const QRectF rect(column.left, headerBottom - height, column.width, height);
        page.texts << place(rect, lines, font, column.headerAlign, lineHeight, false);
    }
    page.rules = layout.headerRules;
    return page;
}

// The rows laid out one after the other. Without take only the pages are counted: the cells
// that are cut never add a line, so only the wrapping columns are measured and no text is
// placed. Both passes break the pages at the same rows, as they add up the same heights.
int layOut(const Layout& layout, const RowSource& rows, const TextMetrics& metrics, int total,
           const std::function<void(const Page&)>* take)
{
    const double bottom = layout.printableSize().height();
    const double lineHeight = metrics.lineHeight(layout.dataFont);
    const double width = layout.printableSize().width();

    Page page;
    if (take)
        page = pageWithHeader(layout, 1, total, metrics);
    int number = 1;
    double y = layout.headerHeight;
    const int count = rows.size();
    QList<QStringList> cells;
    for (int r = 0; r < count; ++r) {
        const Row row = rows.row(r);
        cells.clear();
        qsizetype lines = 1;
        for (qsizetype c = 0; c < layout.columns.size(); ++c) {
            const Column& column = layout.columns[c];
            if (!take && !column.wraps)
                continue;
            const QString text = c < row.size() ? row[c] : QString();
            cells << (column.wraps
                          ? wrapText(text, layout.dataFont, column.width, metrics)
                          : QStringList{cutText(text, layout.dataFont, column.width, metrics)});
            lines = std::max(lines, cells.last().size());
        }
        const double height = double(lines) * lineHeight + 2 * layout.rowPadding;
        // A row that does not fit goes to the next page, unless it is the first of its page
        // (a row taller than a page is then cut at the page's foot).
        if (y + height > bottom && y > layout.headerHeight) {
            ++number;
            if (take) {
                (*take)(page);
                page = pageWithHeader(layout, number, total, metrics);
            }
            y = layout.headerHeight;
        }
        const double rowHeight = std::min(height, bottom - y);
        if (take) {
            for (qsizetype c = 0; c < layout.columns.size(); ++c) {
                const Column& column = layout.columns[c];
                QStringList shown = cells[c];
                const auto fitting = qsizetype((rowHeight - 2 * layout.rowPadding) / lineHeight);
                if (shown.size() > std::max<qsizetype>(1, fitting))
                    shown = shown.mid(0, std::max<qsizetype>(1, fitting));
                const QRectF rect(column.left, y + layout.rowPadding, column.width,
                                  double(shown.size()) * lineHeight);
                page.texts << place(rect, shown, layout.dataFont, column.align, lineHeight, true);
            }
            if (layout.rowRules)
                page.rules << QLineF(0.0, y + rowHeight, width, y + rowHeight);
        }
        y += rowHeight;
    }
    if (take)
        (*take)(page);
    return number;
}

} // namespace

QFont FontMetrics::font(const FontSpec& spec)
{
    // Sans-serif with the Czech letters everywhere; fontconfig and Windows map the name.
    QFont font(u"DejaVu Sans"_s);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(1, qRound(spec.points * dpi / 72.0)));
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    // Latin text needs no shaping: without it no ligature replaces "fi", so the text of a PDF
    // reads and searches as it was written.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

double FontMetrics::lineHeight(const FontSpec& spec) const
{
    return toMm(QFontMetricsF(font(spec)).height());
}

double FontMetrics::width(const FontSpec& spec, const QString& text) const
{
    return toMm(QFontMetricsF(font(spec)).horizontalAdvance(text));
}

QStringList wrapText(const QString& text, const FontSpec& font, double width,
                     const TextMetrics& metrics)
{
    QStringList lines;
    const QStringList paragraphs = QString(text).replace(u"\r\n"_s, u"\n"_s).split(u'\n');
    for (const QString& paragraph : paragraphs)
        wrapParagraph(paragraph, font, width, metrics, lines);
    return lines;
}

QString cutText(const QString& text, const FontSpec& font, double width, const TextMetrics& metrics)
{
    QString line = text.section(u'\n', 0, 0);
    if (line.endsWith(u'\r'))
        line.chop(1);
    // The lines after the first are not shown either.
    const bool moreLines = !text.mid(line.size()).trimmed().isEmpty();
    if (!moreLines && metrics.width(font, line) <= width)
        return line;
    // A cut text says so: the ellipsis takes the place of what does not fit, right after the
    // last letter shown. A column too narrow for the ellipsis shows nothing.
    static const QString ellipsis(QChar(0x2026));
    const double room = width - metrics.width(font, ellipsis);
    if (room < 0.0)
        return {};
    QString shown = line.left(fittingLength(line, font, room, metrics));
    while (shown.endsWith(u' '))
        shown.chop(1);
    return shown + ellipsis;
}

void paginate(const Layout& layout, const RowSource& rows, const TextMetrics& metrics,
              const std::function<void(const Page&)>& take)
{
    // "Strana n z m" needs m on the first page: a first pass counts the pages without
    // keeping any, so that a long report still holds one page at a time.
    const auto countsPages = [](const QList<Label>& labels) {
        return std::any_of(labels.begin(), labels.end(), [](const Label& label) {
            return label.visible && label.pageNumber && label.text.contains(u"%2"_s);
        });
    };
    const bool counted = countsPages(layout.labels) || countsPages(layout.footer);
    const int total = counted ? layOut(layout, rows, metrics, 0, nullptr) : 0;
    layOut(layout, rows, metrics, total, &take);
}

QList<Page> paginate(const Layout& layout, const QList<Row>& rows, const TextMetrics& metrics)
{
    struct Listed : RowSource
    {
        const QList<Row>& rows;
        explicit Listed(const QList<Row>& list) : rows(list) {}
        int size() const override { return int(rows.size()); }
        Row row(int at) const override { return rows[at]; }
    };
    QList<Page> pages;
    paginate(layout, Listed(rows), metrics, [&pages](const Page& page) { pages << page; });
    return pages;
}

} // namespace trasovnik::report
