#include "print/ReportLayouts.h"

#include "data/FieldNames.h"
#include "platform/CzFormat.h"

#include <array>

using namespace Qt::StringLiterals;

namespace trasovnik::report {

namespace {

const FontSpec caption{10.0};
const FontSpec bold{10.0, true};
const FontSpec reportName{26.0, true, true};
const FontSpec titleFont{14.0, true};
const FontSpec listHeading{16.0, true, true};
const FontSpec footerFont{9.0};

Label text(const QString& name, const QString& shown, QRectF rect, FontSpec font = caption,
           Align align = Align::Left)
{
    Label label;
    label.name = name;
    label.text = shown;
    label.rect = rect;
    label.font = font;
    label.align = align;
    return label;
}

Column column(const QString& name, const QString& header, QStringView field, double left,
              double width, Align align = Align::Left)
{
    Column result;
    result.name = name;
    result.header = header;
    result.field = field.toString();
    result.left = left;
    result.width = width;
    result.align = align;
    // Number columns carry their headers over the figures.
    result.headerAlign = align;
    return result;
}

// "Strana n z m" ending at right, wide enough for a report of tens of thousands of pages.
Label pageLabel(double right, double top)
{
    constexpr double width = 40.0;
    Label label = text(u"page"_s, u"Strana %1 z %2"_s, {right - width, top, width, 5.0}, caption,
                       Align::Right);
    label.pageNumber = true;
    return label;
}

// "Období: 01.03.2025 – 31.03.2025", shown by a report of a period instead of its year.
Label periodLabel(QRectF rect)
{
    Label label = text(u"period"_s, {}, rect);
    label.visible = false;
    return label;
}

// The first line of both logbooks: name, title, month, the year or the period and the page
// number, with the rule below it. The month and the period are shown together when a period
// is printed month by month, so each has a place of its own.
Layout logbookBase(const QString& name, double headerHeight)
{
    Layout layout;
    layout.name = name;
    layout.orientation = QPageLayout::Landscape;
    layout.margins = QMarginsF(7.6, 9.9, 26.9, 9.9);
    layout.headerHeight = headerHeight;
    const double width = layout.printableSize().width();
    layout.labels = {
        text(u"reportName"_s, u"Trasovník "_s, {1.0, 0.0, 52.0, 11.5}, reportName),
        text(u"title"_s, {}, {54.6, 3.0, 70.0, 7.0}, titleFont),
        text(u"monthCaption"_s, u"Měsíc : "_s, {126.5, 4.5, 13.5, 5.0}),
        text(u"month"_s, {}, {140.0, 4.5, 19.5, 5.0}, bold),
        text(u"yearCaption"_s, u"Rok :"_s, {161.0, 4.5, 9.0, 5.0}),
        text(u"year"_s, {}, {171.0, 4.5, 20.0, 5.0}, bold),
        periodLabel({161.0, 4.5, 60.0, 5.0}),
        pageLabel(width, 4.5),
    };
    layout.headerRules = {QLineF(0.0, 12.5, width, 12.5),
                          QLineF(0.0, headerHeight - 0.2, width, headerHeight - 0.2)};
    layout.columnHeaderTop = headerHeight - 6.2;
    layout.columnHeaderFont = {10.0, true};
    layout.dataFont = {9.0};
    layout.footer = {headLabel(width)};
    return layout;
}

Column remark(double left, double width)
{
    Column result = column(u"remark"_s, u"Poznámka"_s, trip::Poznamka, left, width);
    result.headerAlign = Align::Center;
    return result;
}

Column total()
{
    return column(u"total"_s, u"Celkem Kč"_s, trip::CelkemKC, 241.3, 19.6, Align::Right);
}

Layout listBase(const QString& name, const QString& heading)
{
    Layout layout;
    layout.name = name;
    layout.orientation = QPageLayout::Landscape;
    layout.margins = QMarginsF(10.0, 10.0, 10.0, 10.0);
    layout.headerHeight = 18.0;
    const double width = layout.printableSize().width();
    layout.labels = {text(u"heading"_s, heading, {2.0, 0.0, 100.0, 8.5}, listHeading),
                     pageLabel(width, 2.5)};
    layout.headerRules = {QLineF(0.0, 17.8, width, 17.8)};
    layout.columnHeaderTop = 11.5;
    layout.columnHeaderFont = {10.0, true};
    layout.dataFont = {10.0};
    return layout;
}

} // namespace

QString monthName(int month)
{
    static const std::array names{u"Leden"_s,  u"Únor"_s,   u"Březen"_s,   u"Duben"_s,
                                  u"Květen"_s, u"Červen"_s, u"Červenec"_s, u"Srpen"_s,
                                  u"Září"_s,   u"Říjen"_s,  u"Listopad"_s, u"Prosinec"_s};
    return month >= 1 && month <= 12 ? names[std::size_t(month - 1)] : QString();
}

QString periodText(QDate first, QDate last)
{
    return u"Období: %1 – %2"_s.arg(fmt::formatDateEdit(first), fmt::formatDateEdit(last));
}

Label headLabel(double width)
{
    // Just below the rows, well inside the part of the bottom margin that printers print on.
    // Not smaller than the rows' font: a reader of the PDF's text that keeps the page's layout
    // (pdftotext -layout) places every column by how many letters stand left of it, and a
    // line of smaller, denser letters would push the rows' columns apart.
    Label label = text(u"head"_s, {}, {0.0, 1.0, width, 4.0}, footerFont);
    label.visible = false;
    return label;
}

QString headText(const QByteArray& head)
{
    return head.isEmpty() ? QString() : u"Otisk knihy jízd: "_s + QString::fromLatin1(head);
}

void setHead(Layout& layout, const QByteArray& head)
{
    layout.setText(u"head", headText(head));
    layout.setVisible(u"head", !head.isEmpty());
}

void setRemarkColumn(Layout& layout, bool odometer)
{
    Column* column = layout.column(u"remark");
    if (!column)
        return;
    column->header = odometer ? u"Tachometr po"_s : u"Poznámka"_s;
    column->field = (odometer ? trip::Tachometr : trip::Poznamka).toString();
    column->align = odometer ? Align::Right : Align::Left;
}

Layout TRepOne()
{
    Layout layout = logbookBase(u"TRepOne"_s, 28.0);
    layout.labels += {
        text(u"vehicleCaption"_s, u"Vozidlo"_s, {1.0, 14.5, 13.6, 5.0}),
        text(u"vehicle"_s, {}, {14.6, 14.5, 48.1, 5.0}, bold),
        text(u"spzCaption"_s, u"SPZ:"_s, {65.0, 14.5, 10.1, 5.0}),
        text(u"spz"_s, {}, {75.1, 14.5, 16.9, 5.0}, bold),
    };
    // Every column ends at least 1 mm before the next one starts, so that a text cut or
    // wrapped at its column's width never touches its neighbour's.
    Column route = column(u"route"_s, u"Trasa"_s, trip::Misto, 24.5, 68.4);
    route.wraps = true;
    layout.columns = {
        column(u"date"_s, u"Datum"_s, trip::Datum, 1.3, 22.2),
        route,
        column(u"purpose"_s, u"Účel"_s, trip::Ucel, 94.2, 36.0),
        column(u"private"_s, u"Soukr."_s, trip::Soukrome, 131.2, 10.8),
        column(u"trailer"_s, u"Přív."_s, trip::PrivesCZ, 144.2, 8.2),
        column(u"distance"_s, u"Km"_s, trip::UjetoKm, 153.5, 14.6, Align::Right),
        column(u"rate"_s, u"Sazba"_s, trip::Sazba, 169.3, 13.2, Align::Right),
        column(u"driver"_s, u"Řidič"_s, trip::Ridic, 183.9, 21.7),
        remark(206.6, 33.1),
        total(),
    };
    return layout;
}

Layout TRepMore()
{
    Layout layout = logbookBase(u"TRepMore"_s, 20.9);
    // Every column ends at least 1 mm before the next one starts, so that a text cut or
    // wrapped at its column's width never touches its neighbour's.
    Column route = column(u"route"_s, u"Trasa"_s, trip::Misto, 24.5, 64.0);
    route.wraps = true;
    layout.columns = {
        column(u"date"_s, u"Datum"_s, trip::Datum, 1.3, 22.2),
        route,
        column(u"purpose"_s, u"Účel"_s, trip::Ucel, 89.5, 35.5),
        column(u"private"_s, u"Soukr."_s, trip::Soukrome, 126.0, 10.8),
        column(u"trailer"_s, u"Přív."_s, trip::PrivesCZ, 137.8, 8.2),
        column(u"distance"_s, u"Km"_s, trip::UjetoKm, 147.0, 15.2, Align::Right),
        column(u"vehicle"_s, u"Vozidlo"_s, trip::Vozidlo, 163.5, 21.2),
        column(u"driver"_s, u"Řidič"_s, trip::Ridic, 185.7, 22.2),
        remark(209.3, 30.4),
        total(),
    };
    return layout;
}

Layout TRepResults()
{
    Layout layout;
    layout.name = u"TRepResults"_s;
    layout.orientation = QPageLayout::Portrait;
    layout.margins = QMarginsF(10.0, 10.0, 10.0, 10.0);
    layout.headerHeight = 118.7;
    layout.labels = {
        text(u"reportName"_s, u"Trasovník "_s, {0.0, 0.0, 60.0, 11.5}, reportName),
        text(u"vehicleCaption"_s, u"Vozidlo : "_s, {70.0, 4.5, 17.0, 5.5}),
        text(u"vehicle"_s, {}, {87.0, 4.5, 45.0, 5.5}, bold),
        text(u"year"_s, u"Rok : "_s, {140.0, 4.5, 50.0, 5.5}, bold, Align::Right),
    };
    // The meal allowance has a column of its own, so that the fare, the meal allowance and
    // the other costs of every line add up to its total.
    const std::array<double, 5> columnsAt{44.0, 70.0, 96.0, 122.0, 148.0};
    const std::array headers{u"Ujeto km"_s, u"Jízdné"_s, u"Stravné"_s, u"Ostatní"_s,
                             u"Celkem Kč"_s};
    constexpr double cellWidth = 24.0;
    constexpr double frameLeft = 0.0;
    constexpr double frameRight = 175.0;
    constexpr double frameTop = 14.0;
    for (std::size_t c = 0; c < columnsAt.size(); ++c) {
        layout.labels << text(u"header%1"_s.arg(c + 1), headers[c],
                              {columnsAt[c], 15.5, cellWidth, 5.0}, bold, Align::Right);
    }
    layout.headerRules = {QLineF(frameLeft, frameTop, frameRight, frameTop),
                          QLineF(frameLeft, 21.5, frameRight, 21.5)};
    for (int row = 1; row <= 13; ++row) {
        const double top = row <= 12 ? 22.0 + (row - 1) * 6.6 : 106.0;
        const QString name = row <= 12 ? monthName(row) : u"Celkem za rok"_s;
        layout.labels << text(u"row%1"_s.arg(row), name, {2.0, top, 38.0, 5.5},
                              row <= 12 ? caption : bold);
        for (std::size_t c = 0; c < columnsAt.size(); ++c) {
            Label cell =
                text(u"cell%1_%2"_s.arg(row).arg(c + 1), {}, {columnsAt[c], top, cellWidth, 5.5},
                     row <= 12 ? caption : bold, Align::Right);
            cell.tag = int(columnsAt.size()) * (row - 1) + int(c) + 1;
            layout.labels << cell;
        }
        const double under = top + 6.0;
        layout.headerRules << QLineF(frameLeft, under, frameRight, under);
    }
    layout.headerRules << QLineF(frameLeft, frameTop, frameLeft, 112.0)
                       << QLineF(frameRight, frameTop, frameRight, 112.0);
    layout.labels << pageLabel(frameRight, 113.0);
    return layout;
}

Layout TRepCars()
{
    Layout layout = listBase(u"TRepCars"_s, u"Seznam vozidel"_s);
    layout.columns = {
        column(u"type"_s, u"Typ vozidla"_s, car::Typ, 2.0, 51.9),
        column(u"spz"_s, u"SPZ"_s, car::SPZ, 54.9, 23.5),
        column(u"engine"_s, u"Číslo motoru"_s, car::CisloMotoru, 79.4, 28.4),
        column(u"ownership"_s, u"Vlastnictví"_s, car::Vlastnictvi, 109.8, 22.2),
        column(u"fuel"_s, u"Palivo"_s, car::Palivo, 133.0, 21.8),
        column(u"volume"_s, u"Obsah václů (cm³)"_s, car::ObsahValcu, 161.1, 21.8, Align::Right),
        column(u"category"_s, u"Kategorie"_s, car::Kategorie, 188.2, 21.8),
        column(u"consumption"_s, u"Průměrná spotřeba"_s, car::Spotreba, 213.0, 21.8),
        column(u"odometer"_s, u"P.s. tach."_s, car::Tachometr, 241.4, 29.8),
    };
    // The engine volume's header is wider than its column; it ends where the figures end.
    Column& volume = layout.columns[5];
    volume.headerAlign = Align::Right;
    return layout;
}

Layout TRepNakupy()
{
    Layout layout = listBase(u"TRepNakupy"_s, u"Nákupy PHM"_s);
    layout.labels << periodLabel({110.0, 2.5, 80.0, 5.0});
    layout.columns = {
        column(u"date"_s, u"Datum"_s, purchase::Datum, 2.0, 23.5),
        column(u"time"_s, u"Čas"_s, purchase::Cas, 27.1, 22.2),
        column(u"vehicle"_s, u"Vozidlo"_s, purchase::Vozidlo, 50.9, 27.5),
        column(u"place"_s, u"Místo"_s, purchase::Misto, 80.0, 52.6),
        column(u"price"_s, u"Cena Kč/ l"_s, purchase::CenaZaLitr, 134.9, 17.2, Align::Right),
        column(u"amount"_s, u"Množství"_s, purchase::Mnozstvi, 160.1, 27.8, Align::Right),
        column(u"paid"_s, u"Placeno"_s, purchase::Placeno, 215.6, 22.5, Align::Right),
    };
    return layout;
}

Layout TRepRidici()
{
    Layout layout = listBase(u"TRepRidici"_s, u"Seznam řidičů"_s);
    layout.columns = {
        column(u"name"_s, u"Jméno a příjmení"_s, driver::JmenoPrijmeni, 2.3, 62.8),
        column(u"street"_s, u"Ulice"_s, driver::Ulice, 67.1, 60.5),
        column(u"place"_s, u"Místo"_s, driver::Misto, 128.7, 49.9),
        column(u"note"_s, u"Poznámka"_s, driver::Poznamka, 180.2, 80.7),
    };
    return layout;
}

} // namespace trasovnik::report
