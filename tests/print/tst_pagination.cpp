// The report engine without painting: layouts, page breaks, wrapped rows, page numbers.

#include "print/Pagination.h"
#include "print/ReportLayouts.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace trasovnik;
using namespace trasovnik::report;

namespace {

// Every character 2 mm wide, every line 4 mm high: page breaks that can be worked out by hand.
class GridMetrics : public TextMetrics
{
public:
    // Every font gets the same 4 mm line, so a wrapped cell of n lines is 4·n mm high; two lines
    // give the 8.0 mm checked for the long route.
    double lineHeight(const FontSpec&) const override { return 4.0; }
    double width(const FontSpec&, const QString& text) const override
    {
        // The width counts UTF-16 code units of the string, so each precomposed Czech letter and
        // the "…" each cost 2 mm; a 36 mm column therefore holds 18 characters.
        return 2.0 * double(text.size());
    }
};

// Builds one logbook row of ten cells in the order of TRepOne's fields, from Datum to CelkemKC;
// only the date (from n) and the route change, and the 41-character purpose is always wider than
// its column.
Row tripRow(int n, const QString& route)
{
    return {u"%1.3.24 po"_s.arg(n),
            route,
            u"Obchodní jednání se zákazníkem v centrále"_s,
            u"Ne"_s,
            u"Ne"_s,
            u"12,0"_s,
            u"4,200"_s,
            u"Jiří Šťastný"_s,
            u"pozn."_s,
            u"1 234,50"_s};
}

// Returns the first placed text whose rectangle starts at the given left and top, or null; the
// pointer points into page.texts and is only good while that page lives.
const PlacedText* textAt(const Page& page, double left, double top)
{
    for (const PlacedText& text : page.texts) {
        if (qFuzzyCompare(text.rect.left(), left) && qFuzzyCompare(text.rect.top(), top))
            return &text;
    }
    return nullptr;
}

// Each placed text becomes one string with its lines joined by a newline, so a wrapped cell is
// matched whole; the order follows page.texts, which lets the footer test compare whole pages.
QStringList shownTexts(const Page& page)
{
    QStringList texts;
    for (const PlacedText& text : page.texts)
        texts << text.lines.join(u'\n');
    return texts;
}

// Builds all six reports afresh on each call, so callers get layouts they may change.
QList<Layout> allLayouts()
{
    return {TRepOne(), TRepMore(), TRepResults(), TRepCars(), TRepNakupy(), TRepRidici()};
}

// Searches by the layout's own name; an unknown name yields a default Layout, and the test's own
// checks on it then fail.
Layout layoutNamed(const QString& name)
{
    for (const Layout& layout : allLayouts()) {
        if (layout.name == name)
            return layout;
    }
    return {};
}

// Gives a data-driven test one row per report, named after the layout and carrying that name in
// the column "name".
void addEveryLayout()
{
    QTest::addColumn<QString>("name");
    for (const Layout& layout : allLayouts())
        QTest::newRow(qPrintable(layout.name)) << layout.name;
}

// A horizontal extent in millimetres, with the name of its column or label for failure messages.
struct Span
{
    QString name;
    double left = 0.0;
    double right = 0.0;
};

// The columns of a report line by line: the data columns, or for the yearly sums (which
// have none) the headers and each line of cells, with the month's name before them.
QList<QList<Span>> columnLines(const Layout& layout)
{
    QList<QList<Span>> lines;
    // A report with data columns has a single line, its columns in layout order.
    if (!layout.columns.isEmpty()) {
        QList<Span> line;
        for (const Column& column : layout.columns)
            line << Span{column.name, column.left, column.left + column.width};
        lines << line;
        return lines;
    }
    // Keyed by the exact top edge, and a QMap iterates its keys in ascending order, so the lines
    // come out from the top of the page down.
    QMap<double, QList<Span>> byTop;
    for (const Label& label : layout.labels) {
        // Only numbered cells and labels whose names begin with "row" or "header" take part;
        // captions, titles and page labels are left out.
        if (label.tag != 0 || label.name.startsWith(u"row") || label.name.startsWith(u"header"))
            byTop[label.rect.top()] << Span{label.name, label.rect.left(), label.rect.right()};
    }
    for (QList<Span>& line : byTop) {
        // Ordering by left edge lets the caller check each span only against its right-hand
        // neighbour.
        std::sort(line.begin(), line.end(),
                  [](const Span& a, const Span& b) { return a.left < b.left; });
        lines << line;
    }
    return lines;
}

// Each label with a text as long as it gets: the page label of a report of tens of thousands
// of pages, a period, the longest month.
QString longestText(const Label& label)
{
    // Both placeholders get five digits, so "Strana %1 z %2" is measured as the widest page label
    // it can show.
    if (label.pageNumber)
        return QString(label.text).replace(u"%1"_s, u"40000"_s).replace(u"%2"_s, u"40000"_s);
    // Both dates have two-digit days and months, the widest form the period text takes.
    if (label.name == u"period")
        return periodText(QDate(2025, 12, 28), QDate(2026, 12, 31));
    if (label.name == u"month")
        return u"Červenec"_s;
    if (label.name == u"year")
        return u"2024"_s;
    // Any other label is measured by its own text; trailing blanks such as the one in "Trasovník "
    // do not count.
    return label.text.trimmed();
}

} // namespace

// Each private slot is one test; a slot ending in _data supplies the rows for the slot of the same
// name.
class TestPagination : public QObject
{
    Q_OBJECT

private slots:
    // Expected header captions and data field names, in column order, for each report with
    // columns; TRepResults is absent because its sums are laid out as labels, not columns.
    void layoutsHaveTheirColumns_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("TRepOne")
            << u"TRepOne"_s
            << QStringList{u"Datum"_s, u"Trasa"_s, u"Účel"_s,  u"Soukr."_s,   u"Přív."_s,
                           u"Km"_s,    u"Sazba"_s, u"Řidič"_s, u"Poznámka"_s, u"Celkem Kč"_s}
            << QStringList{u"Datum"_s,   u"Misto"_s, u"Ucel"_s,  u"Soukrome"_s, u"PrivesCZ"_s,
                           u"UjetoKm"_s, u"Sazba"_s, u"Ridic"_s, u"Poznamka"_s, u"CelkemKC"_s};
        QTest::newRow("TRepMore")
            << u"TRepMore"_s
            << QStringList{u"Datum"_s, u"Trasa"_s,   u"Účel"_s,  u"Soukr."_s,   u"Přív."_s,
                           u"Km"_s,    u"Vozidlo"_s, u"Řidič"_s, u"Poznámka"_s, u"Celkem Kč"_s}
            << QStringList{u"Datum"_s,   u"Misto"_s,   u"Ucel"_s,  u"Soukrome"_s, u"PrivesCZ"_s,
                           u"UjetoKm"_s, u"Vozidlo"_s, u"Ridic"_s, u"Poznamka"_s, u"CelkemKC"_s};
        QTest::newRow("TRepCars") << u"TRepCars"_s
                                  << QStringList{u"Typ vozidla"_s,  u"SPZ"_s,
                                                 u"Číslo motoru"_s, u"Vlastnictví"_s,
                                                 u"Palivo"_s,       u"Obsah václů (cm³)"_s,
                                                 u"Kategorie"_s,    u"Průměrná spotřeba"_s,
                                                 u"P.s. tach."_s}
                                  << QStringList{u"Typ"_s,         u"SPZ"_s,      u"CisloMotoru"_s,
                                                 u"Vlastnictvi"_s, u"Palivo"_s,   u"ObsahValcu"_s,
                                                 u"Kategorie"_s,   u"Spotreba"_s, u"Tachometr"_s};
        QTest::newRow("TRepNakupy")
            << u"TRepNakupy"_s
            << QStringList{u"Datum"_s,      u"Čas"_s,      u"Vozidlo"_s, u"Místo"_s,
                           u"Cena Kč/ l"_s, u"Množství"_s, u"Placeno"_s}
            << QStringList{u"Datum"_s,  u"Cas"_s,      u"Vozidlo"_s, u"Misto"_s,
                           u"Cena/l"_s, u"Mnozstvi"_s, u"Placeno"_s};
        QTest::newRow("TRepRidici")
            << u"TRepRidici"_s
            << QStringList{u"Jméno a příjmení"_s, u"Ulice"_s, u"Místo"_s, u"Poznámka"_s}
            << QStringList{u"JmenoPrijmeni"_s, u"Ulice"_s, u"Misto"_s, u"Poznamka"_s};
    }

    void layoutsHaveTheirColumns()
    {
        QFETCH(QString, layout);
        QFETCH(QStringList, headers);
        QFETCH(QStringList, fields);
        const QList<Layout> all{TRepOne(),  TRepMore(),   TRepResults(),
                                TRepCars(), TRepNakupy(), TRepRidici()};
        // Points into all, which lives until the end of the test, so the pointer stays valid.
        const Layout* found = nullptr;
        for (const Layout& candidate : all) {
            if (candidate.name == layout)
                found = &candidate;
        }
        QVERIFY(found);
        QStringList shownHeaders;
        QStringList shownFields;
        for (const Column& column : found->columns) {
            shownHeaders << column.header;
            shownFields << column.field;
            // A column's right edge may pass the printable width by at most 0.01 mm, to allow for
            // rounding in the sum.
            QVERIFY2(column.left + column.width <= found->printableSize().width() + 0.01,
                     qPrintable(column.header));
        }
        // QStringList comparison is ordered, so a column in the wrong place fails just like a
        // wrong caption.
        QCOMPARE(shownHeaders, headers);
        QCOMPARE(shownFields, fields);
    }

    void logbookGeometry()
    {
        const Layout one = TRepOne();
        QCOMPARE(one.orientation, QPageLayout::Landscape);
        QCOMPARE(one.margins, QMarginsF(7.6, 9.9, 26.9, 9.9));
        // The printable width is the sheet less the left and right margins: 262.5 + 7.6 + 26.9 =
        // 297 mm.
        QVERIFY(qAbs(one.printableSize().width() - 262.5) < 1e-9);
        QCOMPARE(one.headerHeight, 28.0);
        QCOMPARE(TRepMore().headerHeight, 20.9);
        const Column* total = one.column(u"total");
        // The total column ends at 241.3 + 19.6 = 260.9 mm, within the 262.5 mm width.
        QCOMPARE(total->left, 241.3);
        QCOMPARE(total->width, 19.6);
        QCOMPARE(total->align, Align::Right);
        QCOMPARE(total->headerAlign, Align::Right);
        QCOMPARE(one.column(u"remark")->headerAlign, Align::Center);
        QCOMPARE(one.column(u"route")->wraps, true);
        QCOMPARE(one.dataFont.points, 9.0);
        QCOMPARE(one.label(u"reportName")->font.points, 26.0);
        QVERIFY(one.label(u"reportName")->font.italic);
        QCOMPARE(TRepCars().label(u"heading")->font.points, 16.0);
        QCOMPARE(TRepResults().orientation, QPageLayout::Portrait);
    }

    // Five cells to a line: km, fare, meal allowance, other costs, total.
    void resultCellsByTag()
    {
        Layout results = TRepResults();
        // Thirteen lines of five cells give tags 1 to 65: January takes 1–5, February 6–10, and
        // the year 61–65.
        for (int tag = 1; tag <= 65; ++tag)
            QVERIFY2(results.labelByTag(tag), qPrintable(QString::number(tag)));
        QVERIFY(!results.labelByTag(66));
        // Cells stand 26 mm apart and 24 mm wide, leaving 2 mm between them: km at 44, fare at 70,
        // allowance at 96, other costs at 122, total at 148.
        QCOMPARE(results.labelByTag(6)->rect.left(), 44.0);   // February, km
        QCOMPARE(results.labelByTag(8)->rect.left(), 96.0);   // February, meal allowance
        QCOMPARE(results.labelByTag(10)->rect.left(), 148.0); // February, total
        QCOMPARE(results.labelByTag(61)->rect.top(), 106.0);  // the year's km
        QCOMPARE(results.labelByTag(12)->rect.width(), 24.0);
        QCOMPARE(results.label(u"header3")->text, u"Stravné"_s);
        // The allowance header starts at 96 mm, the same left edge as February's allowance cell
        // (tag 8), so the header stands over its cells.
        QCOMPARE(results.label(u"header3")->rect.left(), 96.0);
    }

    void remarkColumnSwitches()
    {
        Layout layout = TRepMore();
        // setRemarkColumn changes the layout in place; switching it back must restore the caption,
        // field and alignment exactly.
        setRemarkColumn(layout, true);
        QCOMPARE(layout.column(u"remark")->header, u"Tachometr po"_s);
        QCOMPARE(layout.column(u"remark")->field, u"Tachometr"_s);
        QCOMPARE(layout.column(u"remark")->align, Align::Right);
        setRemarkColumn(layout, false);
        QCOMPARE(layout.column(u"remark")->header, u"Poznámka"_s);
        QCOMPARE(layout.column(u"remark")->field, u"Poznamka"_s);
        QCOMPARE(layout.column(u"remark")->align, Align::Left);
    }

    // Pages are handed on as they are complete: when a page goes, the last row asked for is
    // the one that opens the next page, so a long report holds one page at a time. The page
    // count of "Strana n z m" comes from a pass before, which asks for every row once and
    // hands on no page.
    void pagesGoAsTheyAreComplete()
    {
        // Records the last index asked for and the number of calls; both are mutable because row()
        // is const.
        struct Counted : RowSource
        {
            mutable int asked = -1;
            mutable int calls = 0;
            int size() const override { return 500; }
            Row row(int at) const override
            {
                asked = at;
                ++calls;
                return tripRow(at + 1, u"Brno – Praha"_s);
            }
        } rows;
        const GridMetrics metrics;
        const Layout layout = TRepOne();
        QList<int> askedAtPage;
        QList<int> callsAtPage;
        QList<int> rowsOnPage;
        // The callback runs as each page is finished, so it captures how far the row source had
        // been read at that moment.
        paginate(layout, rows, metrics, [&](const Page& page) {
            askedAtPage << rows.asked;
            callsAtPage << rows.calls;
            rowsOnPage << int(page.texts.size());
        });
        QVERIFY(askedAtPage.size() > 3);
        // The counting pass was over before the first page went.
        QCOMPARE(rows.calls, 1000);
        // The first page goes after the 500 counting calls plus its own rows plus the first row of
        // page two, so it can hold fewer than about a hundred rows.
        QVERIFY(callsAtPage.first() > 500);
        QVERIFY(callsAtPage.first() < 600);
        // Every page but the last went when the first row of the next one was made.
        int rowsBefore = 0;
        const int perRow = int(layout.columns.size());
        // An empty report's single page holds only the header texts that every page carries, so a
        // page's row count is (texts − header) / columns.
        const int header = int(paginate(layout, QList<Row>{}, metrics).first().texts.size());
        for (qsizetype p = 0; p + 1 < askedAtPage.size(); ++p) {
            rowsBefore += (rowsOnPage[p] - header) / perRow;
            // Row indices start at 0, so the row that opens the next page has the index equal to
            // the number of rows already placed; for example, if page one holds 40 rows, it goes
            // when row 40 is asked for.
            QCOMPARE(askedAtPage[p], rowsBefore);
        }
        // The last page has no next row to wait for and goes after the final index, 499.
        QCOMPARE(askedAtPage.last(), 499);
        // The same pages as laid out all at once.
        QList<Row> all;
        for (int r = 0; r < 500; ++r)
            all << rows.row(r);
        // The list overload returns every page at once; its page count must match the streamed
        // one.
        QCOMPARE(paginate(layout, all, metrics).size(), askedAtPage.size());
    }

    // 60 trips, every third with a route of three lines: rows break onto new pages exactly
    // where the next one no longer fits, and every page has its header and number.
    void sixtyTripsBreakWhereRowsNoLongerFit()
    {
        const GridMetrics metrics;
        Layout layout = TRepOne();
        // Sets the year label's text, which then must appear on every page.
        layout.setText(u"year", u"2024"_s);
        const QString longRoute =
            u"Brno – Černá Hora – Boskovice – Letovice – Svitavy – Litomyšl – Vysoké Mýto"_s;
        QList<Row> rows;
        // Rows 3, 6, 9 and so on get the long route, which wraps to three lines; the others take
        // one.
        for (int n = 1; n <= 60; ++n)
            rows << tripRow(n, n % 3 == 0 ? longRoute : u"Brno – Praha"_s);

        const QList<Page> pages = paginate(layout, rows, metrics);
        // Rows may reach down to the printable height and no further.
        const double bottom = layout.printableSize().height();
        const double routeLeft = layout.column(u"route")->left;
        const double dateLeft = layout.column(u"date")->left;
        QVERIFY(pages.size() > 1);

        int next = 1;
        for (qsizetype p = 0; p < pages.size(); ++p) {
            const Page& page = pages[p];
            QCOMPARE(page.number, int(p) + 1);
            const QStringList texts = shownTexts(page);
            QVERIFY(texts.contains(u"Trasovník "_s));
            QVERIFY(texts.contains(u"Datum"_s));
            QVERIFY(texts.contains(u"Celkem Kč"_s));
            QVERIFY(texts.contains(u"2024"_s));
            const QRectF pageLabel = layout.label(u"page")->rect;
            const PlacedText* number = textAt(page, pageLabel.left(), pageLabel.top());
            QVERIFY(number);
            // Each page label shows its own 1-based number and the total count known before the
            // first page went.
            QCOMPARE(number->lines, QStringList{u"Strana %1 z %2"_s.arg(p + 1).arg(pages.size())});

            // Starts at the bottom of the header band, so a page's first row is measured from
            // there.
            double lastBottom = layout.headerHeight;
            for (const PlacedText& text : page.texts) {
                // A row is found by its date cell: only texts below the header band at the date
                // column's left edge count, which skips the "Datum" header.
                if (text.rect.top() < layout.headerHeight || text.rect.left() != dateLeft)
                    continue;
                // Rows follow one another across pages with none skipped or repeated.
                QCOMPARE(text.lines.first(), u"%1.3.24 po"_s.arg(next));
                const PlacedText* route = textAt(page, routeLeft, text.rect.top());
                QVERIFY(route);
                // The route is the only wrapping cell, so its bottom plus the padding below is the
                // bottom of the row.
                const double rowBottom = route->rect.bottom() + layout.rowPadding;
                QVERIFY(rowBottom <= bottom + 1e-9);
                lastBottom = rowBottom;
                ++next;
            }
            if (p + 1 < pages.size()) {
                // The first row of the next page would not have fitted here.
                const int lines = (next % 3 == 0) ? 3 : 1;
                // That row's height is its lines × 4 mm plus padding above and below; for a
                // one-line row, 4 + 2·padding added to the page's last row bottom must pass the
                // printable bottom.
                QVERIFY(lastBottom + lines * 4.0 + 2 * layout.rowPadding > bottom);
            }
        }
        // After the last page, all 60 rows have been counted, so next has moved past 60.
        QCOMPARE(next, 61);
    }

    void longRouteWrapsOtherColumnsAreCut()
    {
        const GridMetrics metrics;
        const Layout layout = TRepOne();
        const QString route = u"Brno – Černá Hora – Boskovice – Letovice – Svitavy"_s;
        const QList<Page> pages = paginate(layout, {tripRow(1, route)}, metrics);
        QCOMPARE(pages.size(), 1);
        const Column* routeColumn = layout.column(u"route");
        // The first row's text starts one padding below the header band.
        const double top = layout.headerHeight + layout.rowPadding;
        const PlacedText* wrapped = textAt(pages[0], routeColumn->left, top);
        QVERIFY(wrapped);
        // 68.8 mm holds 34 characters of 2 mm.
        QCOMPARE(wrapped->lines,
                 (QStringList{u"Brno – Černá Hora – Boskovice –"_s, u"Letovice – Svitavy"_s}));
        // Two wrapped lines at 4 mm each.
        QCOMPARE(wrapped->rect.height(), 8.0);
        const PlacedText* purpose = textAt(pages[0], layout.column(u"purpose")->left, top);
        QVERIFY(purpose);
        // 36 mm: 17 characters with the ellipsis, the blank before it dropped.
        QCOMPARE(purpose->lines, QStringList{u"Obchodní jednání…"_s});
        // The cut cell is marked as clipped.
        QVERIFY(purpose->clipped);
        // The row's rule lies under the grown row.
        QCOMPARE(pages[0].rules.last().y1(), layout.headerHeight + 8.0 + 2 * layout.rowPadding);
    }

    void wordLongerThanTheColumnIsBroken()
    {
        const GridMetrics metrics;
        // 8 mm holds four characters: the ten-letter word is broken 4, 4, 2, and "kl" starts a new
        // line because "ij kl" is five characters, or 10 mm.
        QCOMPARE(wrapText(u"abcdefghij kl"_s, {}, 8.0, metrics),
                 (QStringList{u"abcd"_s, u"efgh"_s, u"ij"_s, u"kl"_s}));
        // Empty text wraps to one empty line rather than none, so an empty cell still has a line.
        QCOMPARE(wrapText(QString(), {}, 8.0, metrics), QStringList{QString()});
    }

    // A text cut at its column's width ends with "…" and still fits; one that fits stays as
    // it is. Every character (the ellipsis too) is 2 mm wide here.
    void cutTextShowsTheCut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("shown");
        QTest::newRow("fits exactly") << u"abcde"_s << 10.0 << u"abcde"_s;
        QTest::newRow("fits with room") << u"abc"_s << 10.0 << u"abc"_s;
        // 12 mm does not fit in 10; four letters plus the ellipsis make 5 × 2 = 10 mm.
        QTest::newRow("one letter too long") << u"abcdef"_s << 10.0 << u"abcd…"_s;
        // 9 mm takes at most four characters (8 mm), three letters and the ellipsis.
        QTest::newRow("much too long") << u"Obchodní jednání"_s << 9.0 << u"Obc…"_s;
        // "ab " plus "…" would fit in 8 mm, but the blank before the cut is dropped, leaving 6 mm.
        QTest::newRow("blank before the cut") << u"ab cdef"_s << 8.0 << u"ab…"_s;
        // Only the 2 mm ellipsis fits in 2.5 mm.
        QTest::newRow("room for the ellipsis alone") << u"abc"_s << 2.5 << u"…"_s;
        // When not even the ellipsis fits, the result is empty rather than too wide.
        QTest::newRow("narrower than the ellipsis") << u"abc"_s << 1.0 << QString();
        QTest::newRow("no width") << u"abc"_s << 0.0 << QString();
        QTest::newRow("empty") << QString() << 10.0 << QString();
        QTest::newRow("empty in no width") << QString() << 0.0 << QString();
        // Only the first line is shown, and the lines dropped after it count as a cut, so it ends
        // with the ellipsis.
        QTest::newRow("second line") << u"ab\ncd"_s << 10.0 << u"ab…"_s;
        // An empty second line hides nothing, so no ellipsis is added.
        QTest::newRow("second line empty") << u"ab\n"_s << 10.0 << u"ab"_s;
        // The "\r" goes along with the line break; the first line "abcde" alone would fit, but the
        // following text forces the ellipsis, which costs a letter.
        QTest::newRow("Windows line end") << u"abcde\r\nf"_s << 10.0 << u"abcd…"_s;
    }

    void cutTextShowsTheCut()
    {
        QFETCH(QString, text);
        QFETCH(double, width);
        QFETCH(QString, shown);
        const GridMetrics metrics;
        const QString cut = cutText(text, {}, width, metrics);
        QCOMPARE(cut, shown);
        // Whatever is returned must also fit the width under the same metrics.
        QVERIFY(metrics.width({}, cut) <= width);
    }

    // With the real fonts, where letters differ in width, a cut text fits too.
    void cutTextFitsWithRealFonts()
    {
        // Measures with the real fonts, so letters differ in width, unlike GridMetrics.
        const FontMetrics metrics;
        const FontSpec font{9.0};
        const QString text = u"Obchodní jednání se zákazníkem v centrále – Šťáva a.s."_s;
        // Stepping by 0.7 mm from 3 mm to just under 120 mm hits many different cut points.
        for (double width = 3.0; width < 120.0; width += 0.7) {
            const QString cut = cutText(text, font, width, metrics);
            QVERIFY2(metrics.width(font, cut) <= width, qPrintable(QString::number(width)));
            if (cut.isEmpty()) {
                // An empty result is allowed only when the ellipsis alone is wider than the space.
                QVERIFY(metrics.width(font, QString(QChar(0x2026))) > width);
            } else if (cut != text) {
                QVERIFY(cut.endsWith(QChar(0x2026)));
                // Without the ellipsis, the cut text must be a prefix of the original, so no
                // letter is altered or dropped from the middle.
                QVERIFY(text.startsWith(cut.chopped(1)));
            }
        }
        // At 200 mm the whole text fits and comes back unchanged.
        QCOMPARE(cutText(text, font, 200.0, metrics), text);
    }

    // Headers wider than their columns go onto two lines, or into a smaller font, so that
    // neighbouring headers never overlap.
    void headersStayWithinTheirColumns()
    {
        const FontMetrics metrics;
        for (const Layout& layout :
             {TRepOne(), TRepMore(), TRepCars(), TRepNakupy(), TRepRidici()}) {
            // An empty report's single page carries only the header, so its column headers can be
            // found there.
            const Page page = paginate(layout, {}, metrics).first();
            for (const Column& column : layout.columns) {
                const PlacedText* header = nullptr;
                for (const PlacedText& text : page.texts) {
                    // Joining with a blank matches a header wrapped onto two lines with its
                    // one-line caption; the left edge tells apart equal captions in different
                    // columns.
                    if (text.lines.join(u' ') == column.header && text.rect.left() == column.left)
                        header = &text;
                }
                QVERIFY2(header, qPrintable(column.header));
                for (const QString& line : header->lines)
                    QVERIFY2(metrics.width(header->font, line) <= column.width,
                             qPrintable(layout.name + u": "_s + column.header));
                QVERIFY(header->rect.bottom() <= layout.headerHeight);
                // A header may shrink, but never below 6 points.
                QVERIFY(header->font.points >= 6.0);
            }
        }
        const Layout cars = TRepCars();
        const Page page = paginate(cars, {}, metrics).first();
        bool twoLines = false;
        for (const PlacedText& text : page.texts)
            twoLines |= text.lines == QStringList{u"Průměrná"_s, u"spotřeba"_s};
        QVERIFY(twoLines);
    }

    // Every report's columns stand side by side, left to right, at least 1 mm apart and within
    // the printable width, so that no text cut or wrapped at its column's width runs into its
    // neighbour.
    void columnsSitSideBySide_data() { addEveryLayout(); }

    void columnsSitSideBySide()
    {
        QFETCH(QString, name);
        const Layout layout = layoutNamed(name);
        // The gap is the least space between neighbours; the slack allows only for floating-point
        // error.
        constexpr double gap = 1.0;
        constexpr double slack = 1e-9;
        const QList<QList<Span>> lines = columnLines(layout);
        QVERIFY(!lines.isEmpty());
        for (const QList<Span>& line : lines) {
            // Each line has at least four spans, so the neighbour checks below cover several
            // columns.
            QVERIFY(line.size() >= 4);
            QVERIFY2(line.first().left >= -slack, qPrintable(line.first().name));
            QVERIFY2(line.last().right <= layout.printableSize().width() + slack,
                     qPrintable(line.last().name));
            for (qsizetype c = 0; c + 1 < line.size(); ++c) {
                const Span& span = line[c];
                const Span& next = line[c + 1];
                QVERIFY2(span.left < span.right, qPrintable(span.name));
                // The next span must begin at least a gap after this one ends; for example, a
                // column ending at 50 mm lets the next start at 51 mm at the earliest.
                QVERIFY2(span.right + gap <= next.left + slack,
                         qPrintable(u"%1 ends at %2, %3 starts at %4"_s.arg(span.name)
                                        .arg(span.right)
                                        .arg(next.name)
                                        .arg(next.left)));
            }
        }
        // The sums' headers (the first line) stand over their cells, which follow the month.
        if (layout.columns.isEmpty()) {
            const QList<Span>& headers = lines.first();
            // One header line plus thirteen lines of cells (twelve months and the year) make
            // fourteen.
            QCOMPARE(lines.size(), 14);
            for (const QList<Span>& line : lines.mid(1)) {
                // Each cell line has one more span than the headers: the month's name stands
                // first, so cell c + 1 belongs under header c.
                QCOMPARE(line.size(), headers.size() + 1);
                for (qsizetype c = 0; c < headers.size(); ++c) {
                    QCOMPARE(line[c + 1].left, headers[c].left);
                    QCOMPARE(line[c + 1].right, headers[c].right);
                }
            }
        }

        // The column headers as placed on the page stay in the header band and their columns.
        const FontMetrics metrics;
        // Real fonts again; TRepResults has no columns, so for it the loop below does nothing.
        const Page page = paginate(layout, {}, metrics).first();
        for (const Column& column : layout.columns) {
            bool found = false;
            for (const PlacedText& text : page.texts) {
                if (text.lines.join(u' ') != column.header || text.rect.left() != column.left)
                    continue;
                found = true;
                QVERIFY(text.rect.top() >= 0.0);
                QVERIFY(text.rect.bottom() <= layout.headerHeight);
                for (const QString& line : text.lines)
                    QVERIFY2(metrics.width(text.font, line) <= column.width,
                             qPrintable(column.header));
            }
            QVERIFY2(found, qPrintable(column.header));
        }
    }

    // The labels of the page header stay within the printable width and the header band, each
    // text fits its place when as long as it gets, and the labels shown together never
    // overlap: with the year, and with the period where a report has one.
    void labelsKeepTheirPlaces_data() { addEveryLayout(); }

    void labelsKeepTheirPlaces()
    {
        QFETCH(QString, name);
        const FontMetrics metrics;
        Layout layout = layoutNamed(name);
        QVERIFY(layout.label(u"page"));
        const bool hasPeriod = layout.label(u"period") != nullptr;
        // Two passes, one without the period and one with it; a report without a period runs only
        // the first.
        for (const bool period : {false, true}) {
            if (period && !hasPeriod)
                continue;
            if (hasPeriod)
                layout.setVisible(u"period", period);
            // The year and its caption are hidden whenever the period is shown, so each pass
            // checks only one of the two groups.
            if (layout.label(u"year") && layout.label(u"yearCaption")) {
                layout.setVisible(u"year", !period);
                layout.setVisible(u"yearCaption", !period);
            }
            QList<const Label*> shown;
            for (const Label& label : layout.labels) {
                if (!label.visible)
                    continue;
                // Pointers into layout.labels stay valid because the layout is not changed again
                // until the next pass.
                shown << &label;
                const QRectF& rect = label.rect;
                QVERIFY2(rect.left() >= 0.0 && rect.right() <= layout.printableSize().width(),
                         qPrintable(label.name));
                QVERIFY2(rect.top() >= 0.0 && rect.bottom() <= layout.headerHeight,
                         qPrintable(label.name));
                const QString text = longestText(label);
                // The label's text at its longest must fit its rectangle's width under the real
                // font.
                QVERIFY2(metrics.width(label.font, text) <= rect.width(),
                         qPrintable(label.name + u": "_s + text + u" "_s +
                                    QString::number(metrics.width(label.font, text))));
            }
            for (const Label* one : shown) {
                for (const Label* other : shown) {
                    if (one == other)
                        continue;
                    const QRectF both = one->rect.intersected(other->rect);
                    // Two labels overlap only when their intersection has both width and height,
                    // so labels that merely touch along an edge pass; each pair is checked in both
                    // orders.
                    QVERIFY2(both.width() <= 1e-9 || both.height() <= 1e-9,
                             qPrintable(one->name + u" and "_s + other->name));
                }
            }
        }
    }

    // The logbooks' footer carries the head of the logbook's history on every page, below the
    // rows in the bottom margin and within the printable width; it takes no room from the rows,
    // so the pages break at the same rows with it or without it. Shown only with a head.
    void footerStandsBelowTheRows_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("TRepOne") << u"TRepOne"_s;
        QTest::newRow("TRepMore") << u"TRepMore"_s;
    }

    void footerStandsBelowTheRows()
    {
        QFETCH(QString, name);
        Layout layout = layoutNamed(name);
        // Both logbooks have a head label, and it starts hidden.
        QVERIFY(layout.label(u"head"));
        QVERIFY(!layout.label(u"head")->visible);
        // A 64-byte head; headText puts the caption before its Latin-1 text, and an empty head
        // gives no text at all.
        const QByteArray head(64, 'f');
        const QString line = u"Otisk knihy jízd: "_s + QString::fromLatin1(head);
        QCOMPARE(headText(head), line);
        QCOMPARE(headText({}), QString());

        QList<Row> rows;
        for (int n = 1; n <= 120; ++n)
            rows << tripRow(n, u"Brno – Praha"_s);
        const FontMetrics metrics;
        // The pages without the footer are laid out first, as the baseline to compare against.
        const QList<Page> without = paginate(layout, rows, metrics);
        setHead(layout, head);
        const Label& footer = *layout.label(u"head");
        QVERIFY(footer.visible);
        QVERIFY(metrics.width(footer.font, line) <= footer.rect.width());
        // The footer's font is at least as large as the data font.
        QVERIFY(footer.font.points >= layout.dataFont.points);
        const QList<Page> with = paginate(layout, rows, metrics);
        QVERIFY(with.size() > 1);
        QCOMPARE(with.size(), without.size());
        const QSizeF printable = layout.printableSize();
        for (qsizetype p = 0; p < with.size(); ++p) {
            QStringList texts = shownTexts(with[p]);
            // The footer appears exactly once per page; once removed, the rest of the page must
            // match the page without it, text for text and in the same order.
            QCOMPARE(texts.removeAll(line), 1);
            QCOMPARE(texts, shownTexts(without[p]));
            for (const PlacedText& text : with[p].texts) {
                if (text.lines.join(u'\n') != line)
                    continue;
                QVERIFY(text.rect.left() >= 0.0);
                QVERIFY(text.rect.right() <= printable.width());
                // The footer's top lies at or below the printable height, in the bottom margin,
                // and one line of it ends within that margin.
                QVERIFY(text.rect.top() >= printable.height());
                QVERIFY(text.rect.top() + text.lineHeight <=
                        printable.height() + layout.margins.bottom());
            }
        }
        // Clearing the head hides the footer again, and the first page goes back to its former
        // text count.
        setHead(layout, {});
        QVERIFY(!layout.label(u"head")->visible);
        QCOMPARE(paginate(layout, rows, metrics).first().texts.size(),
                 without.first().texts.size());
    }

    // Every page of every report says which page it is of how many.
    void everyPageSaysOfHowMany_data() { addEveryLayout(); }

    void everyPageSaysOfHowMany()
    {
        QFETCH(QString, name);
        const GridMetrics metrics;
        const Layout layout = layoutNamed(name);
        QList<Row> rows;
        // Only reports with columns get rows; each of the 120 rows has one cell per column, all
        // with the same text.
        if (!layout.columns.isEmpty()) {
            for (int n = 1; n <= 120; ++n)
                rows << Row(layout.columns.size(), u"%1 Brno"_s.arg(n));
        }
        const QList<Page> pages = paginate(layout, rows, metrics);
        // The reports with columns must run past one page, while TRepResults, with no rows, stays
        // on a single page.
        QCOMPARE(pages.size() > 1, !layout.columns.isEmpty());
        for (qsizetype p = 0; p < pages.size(); ++p) {
            const QString expected = u"Strana %1 z %2"_s.arg(p + 1).arg(pages.size());
            // Each page shows its page label exactly once.
            QVERIFY2(shownTexts(pages[p]).count(expected) == 1, qPrintable(expected));
        }
    }

    void periodLabel()
    {
        // Dates are shown as day, month and four-digit year with leading zeros, joined by an en
        // dash after the caption.
        QCOMPARE(periodText(QDate(2025, 3, 1), QDate(2025, 3, 31)),
                 u"Období: 01.03.2025 – 31.03.2025"_s);
        // All three reports have a period label, and it starts hidden.
        for (const Layout& layout : {TRepOne(), TRepMore(), TRepNakupy()}) {
            QVERIFY(layout.label(u"period"));
            // A report of a year shows no period.
            QVERIFY(!layout.label(u"period")->visible);
        }
    }

    void emptyReportIsTheHeaderAlone()
    {
        const GridMetrics metrics;
        const Layout layout = TRepMore();
        const QList<Page> pages = paginate(layout, {}, metrics);
        // An empty report still gives one page, carrying the header.
        QCOMPARE(pages.size(), 1);
        for (const PlacedText& text : pages[0].texts)
            QVERIFY(text.rect.top() < layout.headerHeight);
        // Without rows, the page's rules are exactly the header's rules, with no row rules added.
        QCOMPARE(pages[0].rules, layout.headerRules);
    }

    void hiddenLabelsAreNotPlaced()
    {
        const GridMetrics metrics;
        Layout layout = TRepOne();
        // Hidden labels are left out of the page, while a changed text takes the place of the old
        // one.
        layout.setVisible(u"monthCaption", false);
        layout.setVisible(u"month", false);
        layout.setText(u"title", u"Služební cesty"_s);
        const QStringList texts = shownTexts(paginate(layout, {}, metrics)[0]);
        QVERIFY(!texts.contains(u"Měsíc : "_s));
        QVERIFY(texts.contains(u"Služební cesty"_s));
        // The year caption stays, so hiding the month leaves the labels next to it in place.
        QVERIFY(texts.contains(u"Rok :"_s));
    }

    // With the real fonts every wrapped line of a Czech route fits its column.
    void realFontsWrapWithinTheColumn()
    {
        const FontMetrics metrics;
        const Layout layout = TRepOne();
        const Column* route = layout.column(u"route");
        const QString text =
            u"Žďár nad Sázavou – Třebíč – Moravské Budějovice – Znojmo – Mikulov – Břeclav"_s;
        // Wraps at the route column's width in the data font, as the logbook rows do.
        const QStringList lines = wrapText(text, layout.dataFont, route->width, metrics);
        QVERIFY(lines.size() >= 2);
        for (const QString& line : lines)
            QVERIFY(metrics.width(layout.dataFont, line) <= route->width);
        // Joining the lines with blanks gives back the text, so the wrapping broke only at blanks,
        // dropped only those, and broke no word.
        QCOMPARE(lines.join(u' '), text);
        // A 9-point line must be between 3 and 5 mm high; 9 points alone are about 3.2 mm.
        QVERIFY(metrics.lineHeight(layout.dataFont) > 3.0);
        QVERIFY(metrics.lineHeight(layout.dataFont) < 5.0);
    }
};

// QTEST_MAIN supplies main(), which creates the application object and runs every private slot;
// the moc include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestPagination)
#include "tst_pagination.moc"
