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
    double lineHeight(const FontSpec&) const override { return 4.0; }
    double width(const FontSpec&, const QString& text) const override
    {
        return 2.0 * double(text.size());
    }
};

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

const PlacedText* textAt(const Page& page, double left, double top)
{
    for (const PlacedText& text : page.texts) {
        if (qFuzzyCompare(text.rect.left(), left) && qFuzzyCompare(text.rect.top(), top))
            return &text;
    }
    return nullptr;
}

QStringList shownTexts(const Page& page)
{
    QStringList texts;
    for (const PlacedText& text : page.texts)
        texts << text.lines.join(u'\n');
    return texts;
}

} // namespace

class TestPagination : public QObject
{
    Q_OBJECT

private slots:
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
            QVERIFY2(column.left + column.width <= found->printableSize().width() + 0.01,
                     qPrintable(column.header));
        }
        QCOMPARE(shownHeaders, headers);
        QCOMPARE(shownFields, fields);
    }

    void logbookGeometry()
    {
        const Layout one = TRepOne();
        QCOMPARE(one.orientation, QPageLayout::Landscape);
        QCOMPARE(one.margins, QMarginsF(7.6, 9.9, 26.9, 9.9));
        QVERIFY(qAbs(one.printableSize().width() - 262.5) < 1e-9);
        QCOMPARE(one.headerHeight, 28.0);
        QCOMPARE(TRepMore().headerHeight, 20.9);
        const Column* total = one.column(u"total");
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

    void resultCellsByTag()
    {
        Layout results = TRepResults();
        for (int tag = 1; tag <= 52; ++tag)
            QVERIFY2(results.labelByTag(tag), qPrintable(QString::number(tag)));
        QVERIFY(!results.labelByTag(53));
        QCOMPARE(results.labelByTag(5)->rect.left(), 41.7);  // February, km
        QCOMPARE(results.labelByTag(8)->rect.left(), 155.1); // February, total
        QCOMPARE(results.labelByTag(49)->rect.top(), 106.0); // the year's km
        QCOMPARE(results.labelByTag(12)->rect.width(), 15.2);
    }

    void remarkColumnSwitches()
    {
        Layout layout = TRepMore();
        setRemarkColumn(layout, true);
        QCOMPARE(layout.column(u"remark")->header, u"Tachometr po"_s);
        QCOMPARE(layout.column(u"remark")->field, u"Tachometr"_s);
        QCOMPARE(layout.column(u"remark")->align, Align::Right);
        setRemarkColumn(layout, false);
        QCOMPARE(layout.column(u"remark")->header, u"Poznámka"_s);
        QCOMPARE(layout.column(u"remark")->field, u"Poznamka"_s);
        QCOMPARE(layout.column(u"remark")->align, Align::Left);
    }

    // Pages are handed on as they are complete: when a page goes, no row beyond the one that
    // opens the next page has been asked for, so a long report holds one page at a time.
    void pagesGoAsTheyAreComplete()
    {
        struct Counted : RowSource
        {
            mutable int asked = -1;
            int size() const override { return 500; }
            Row row(int at) const override
            {
                asked = std::max(asked, at);
                return tripRow(at + 1, u"Brno – Praha"_s);
            }
        } rows;
        const GridMetrics metrics;
        const Layout layout = TRepOne();
        QList<int> askedAtPage;
        QList<int> rowsOnPage;
        paginate(layout, rows, metrics, [&](const Page& page) {
            askedAtPage << rows.asked;
            rowsOnPage << int(page.texts.size());
        });
        QVERIFY(askedAtPage.size() > 3);
        // Every page but the last went when the first row of the next one was made.
        int rowsBefore = 0;
        const int perRow = int(layout.columns.size());
        const int header = int(paginate(layout, QList<Row>{}, metrics).first().texts.size());
        for (qsizetype p = 0; p + 1 < askedAtPage.size(); ++p) {
            rowsBefore += (rowsOnPage[p] - header) / perRow;
            QCOMPARE(askedAtPage[p], rowsBefore);
        }
        QCOMPARE(askedAtPage.last(), 499);
        // The same pages as laid out all at once.
        QList<Row> all;
        for (int r = 0; r < 500; ++r)
            all << rows.row(r);
        QCOMPARE(paginate(layout, all, metrics).size(), askedAtPage.size());
    }

    // 60 trips, every third with a route of three lines: rows break onto new pages exactly
    // where the next one no longer fits, and every page has its header and number.
    void sixtyTripsBreakWhereRowsNoLongerFit()
    {
        const GridMetrics metrics;
        Layout layout = TRepOne();
        layout.setText(u"year", u"2024"_s);
        const QString longRoute =
            u"Brno – Černá Hora – Boskovice – Letovice – Svitavy – Litomyšl – Vysoké Mýto"_s;
        QList<Row> rows;
        for (int n = 1; n <= 60; ++n)
            rows << tripRow(n, n % 3 == 0 ? longRoute : u"Brno – Praha"_s);

        const QList<Page> pages = paginate(layout, rows, metrics);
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
            QVERIFY(texts.contains(u"Strana"_s));
            QVERIFY(texts.contains(u"Datum"_s));
            QVERIFY(texts.contains(u"Celkem Kč"_s));
            QVERIFY(texts.contains(u"2024"_s));
            const PlacedText* number = textAt(page, 255.3, 4.5);
            QVERIFY(number);
            QCOMPARE(number->lines, QStringList{QString::number(p + 1)});

            double lastBottom = layout.headerHeight;
            for (const PlacedText& text : page.texts) {
                if (text.rect.top() < layout.headerHeight || text.rect.left() != dateLeft)
                    continue;
                QCOMPARE(text.lines.first(), u"%1.3.24 po"_s.arg(next));
                const PlacedText* route = textAt(page, routeLeft, text.rect.top());
                QVERIFY(route);
                const double rowBottom = route->rect.bottom() + layout.rowPadding;
                QVERIFY(rowBottom <= bottom + 1e-9);
                lastBottom = rowBottom;
                ++next;
            }
            if (p + 1 < pages.size()) {
                // The first row of the next page would not have fitted here.
                const int lines = (next % 3 == 0) ? 3 : 1;
                QVERIFY(lastBottom + lines * 4.0 + 2 * layout.rowPadding > bottom);
            }
        }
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
        const double top = layout.headerHeight + layout.rowPadding;
        const PlacedText* wrapped = textAt(pages[0], routeColumn->left, top);
        QVERIFY(wrapped);
        // 68.8 mm holds 34 characters of 2 mm.
        QCOMPARE(wrapped->lines,
                 (QStringList{u"Brno – Černá Hora – Boskovice –"_s, u"Letovice – Svitavy"_s}));
        QCOMPARE(wrapped->rect.height(), 8.0);
        const PlacedText* purpose = textAt(pages[0], layout.column(u"purpose")->left, top);
        QVERIFY(purpose);
        QCOMPARE(purpose->lines, QStringList{u"Obchodní jednání s"_s}); // 36.5 mm: 18 characters
        QVERIFY(purpose->clipped);
        // The row's rule lies under the grown row.
        QCOMPARE(pages[0].rules.last().y1(), layout.headerHeight + 8.0 + 2 * layout.rowPadding);
    }

    void wordLongerThanTheColumnIsBroken()
    {
        const GridMetrics metrics;
        QCOMPARE(wrapText(u"abcdefghij kl"_s, {}, 8.0, metrics),
                 (QStringList{u"abcd"_s, u"efgh"_s, u"ij"_s, u"kl"_s}));
        QCOMPARE(wrapText(QString(), {}, 8.0, metrics), QStringList{QString()});
        QCOMPARE(cutText(u"12345"_s, {}, 5.0, metrics), u"12"_s);
    }

    // Headers wider than their columns go onto two lines, or into a smaller font, so that
    // neighbouring headers never overlap.
    void headersStayWithinTheirColumns()
    {
        const FontMetrics metrics;
        for (const Layout& layout :
             {TRepOne(), TRepMore(), TRepCars(), TRepNakupy(), TRepRidici()}) {
            const Page page = paginate(layout, {}, metrics).first();
            for (const Column& column : layout.columns) {
                const PlacedText* header = nullptr;
                for (const PlacedText& text : page.texts) {
                    if (text.lines.join(u' ') == column.header && text.rect.left() == column.left)
                        header = &text;
                }
                QVERIFY2(header, qPrintable(column.header));
                for (const QString& line : header->lines)
                    QVERIFY2(metrics.width(header->font, line) <= column.width,
                             qPrintable(layout.name + u": "_s + column.header));
                QVERIFY(header->rect.bottom() <= layout.headerHeight);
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

    void emptyReportIsTheHeaderAlone()
    {
        const GridMetrics metrics;
        const Layout layout = TRepMore();
        const QList<Page> pages = paginate(layout, {}, metrics);
        QCOMPARE(pages.size(), 1);
        for (const PlacedText& text : pages[0].texts)
            QVERIFY(text.rect.top() < layout.headerHeight);
        QCOMPARE(pages[0].rules, layout.headerRules);
    }

    void hiddenLabelsAreNotPlaced()
    {
        const GridMetrics metrics;
        Layout layout = TRepOne();
        layout.setVisible(u"monthCaption", false);
        layout.setVisible(u"month", false);
        layout.setText(u"title", u"Služební cesty"_s);
        const QStringList texts = shownTexts(paginate(layout, {}, metrics)[0]);
        QVERIFY(!texts.contains(u"Měsíc : "_s));
        QVERIFY(texts.contains(u"Služební cesty"_s));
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
        const QStringList lines = wrapText(text, layout.dataFont, route->width, metrics);
        QVERIFY(lines.size() >= 2);
        for (const QString& line : lines)
            QVERIFY(metrics.width(layout.dataFont, line) <= route->width);
        QCOMPARE(lines.join(u' '), text);
        QVERIFY(metrics.lineHeight(layout.dataFont) > 3.0);
        QVERIFY(metrics.lineHeight(layout.dataFont) < 5.0);
    }
};

QTEST_MAIN(TestPagination)
#include "tst_pagination.moc"
