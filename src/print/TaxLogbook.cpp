/*
 * Produces the logbook for the tax office: one section per vehicle, laid out on landscape pages
 * with month sums, running totals carried between pages, and a closing line to sign.
 * printTaxLogbook checks the request, picks the vehicles, selects each one's trips into a
 * TableTrips that fixes their order, and gives the sink a producer. layOut runs a Writer twice
 * over the same sections: first without a taker, only to count pages for "Strana x z y", then
 * again, passing each finished Page on. FirmDetails keeps the firm shown in the header in the
 * Registry's settings section.
 */
#include "print/TaxLogbook.h"

#include "data/DataModule.h"
#include "data/FieldNames.h"
#include "data/Query.h"
#include "platform/CzFormat.h"
#include "platform/Prompts.h"
#include "platform/Registry.h"
#include "platform/YearRange.h"
#include "print/PrintCommands.h"
#include "print/ReportLayouts.h"
#include "print/ReportSink.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <memory>
#include <numeric>
#include <tuple>

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

// The firm is kept with the other settings of the program; the Registry has no sub-key of
// its own for it, and its value names may not hold a deeper key, so the names carry it.
constexpr Registry::Section firmSection = Registry::Section::Nastaveni;
// These value names are the stored keys; renaming one makes the firm stored under the old name
// unreadable.
const QString firmName = u"FirmaNazev"_s;
const QString firmIco = u"FirmaICO"_s;
const QString firmAddress = u"FirmaAdresa"_s;

} // namespace

bool FirmDetails::isEmpty() const
{
    // Fields holding only spaces count as empty; the Writer leaves out the firm line for such a
    // firm.
    return name.trimmed().isEmpty() && ico.trimmed().isEmpty() && address.trimmed().isEmpty();
}

FirmDetails FirmDetails::load(const Registry& registry)
{
    FirmDetails firm;
    // A value never stored reads as the empty default, so a first run gives an empty firm.
    firm.name = registry.readString(firmSection, firmName, {});
    firm.ico = registry.readString(firmSection, firmIco, {});
    firm.address = registry.readString(firmSection, firmAddress, {});
    return firm;
}

void FirmDetails::save(Registry& registry) const
{
    registry.writeString(firmSection, firmName, name);
    registry.writeString(firmSection, firmIco, ico);
    registry.writeString(firmSection, firmAddress, address);
    registry.sync();
}

namespace taxlog {

Totals& Totals::operator+=(const Totals& more)
{
    // Each field is summed separately; both the running and the monthly totals are built this way,
    // trip by trip.
    businessKm += more.businessKm;
    privateKm += more.privateKm;
    fare += more.fare;
    meals += more.meals;
    other += more.other;
    total += more.total;
    return *this;
}

Totals Trip::totals() const
{
    Totals sums;
    (privateTrip ? sums.privateKm : sums.businessKm) = km;
    sums.fare = fare;
    sums.meals = meals;
    sums.other = other;
    sums.total = total;
    return sums;
}

// Field indices are looked up once here. m_order maps a position in the printed order to a row of
// m_rows.
TableTrips::TableTrips(const DataSet& tab, DataSet::Rows rows)
    : m_rows(std::move(rows)), m_date(tab.fieldIndex(trip::Datum)),
      m_departure(tab.fieldIndex(trip::Odjezd)), m_arrival(tab.fieldIndex(trip::Prijezd)),
      m_route(tab.fieldIndex(trip::Misto)), m_purpose(tab.fieldIndex(trip::Ucel)),
      m_driver(tab.fieldIndex(trip::Ridic)), m_odometer(tab.fieldIndex(trip::Tachometr)),
      m_km(tab.fieldIndex(trip::UjetoKm)), m_private(tab.fieldIndex(trip::Soukrome)),
      m_fare(tab.fieldIndex(trip::Jizdne)), m_meals(tab.fieldIndex(trip::Stravne)),
      m_other(tab.fieldIndex(trip::Ostatni)), m_total(tab.fieldIndex(trip::CelkemKC))
{
    const int count = m_rows.size();
    m_order.resize(std::size_t(count));
    std::iota(m_order.begin(), m_order.end(), 0);
    // Julian day numbers make two dates comparable as plain integers.
    const auto dayOf = [this](int row) {
        return m_rows.date(row, m_date).toJulianDay();
    };
    // The table's index begins with the date, so the days are in order already; only a table
    // with another index needs the whole sort.
    bool byDate = true;
    // The scan stops at the first pair out of order; an empty set or a single row counts as sorted
    // and is never sorted.
    for (int row = 1; row < count && byDate; ++row)
        byDate = dayOf(row - 1) <= dayOf(row);
    if (!byDate) {
        std::stable_sort(m_order.begin(), m_order.end(),
                         [&](int a, int b) { return dayOf(a) < dayOf(b); });
    }
    // Within a day the trips follow one another: by departure, then by the odometer.
    using Key = std::tuple<int, double, int>;
    std::vector<Key> keys;
    // The loop walks runs of equal days; because the rows are ordered by day by now, each run is
    // contiguous.
    for (std::size_t start = 0; start < m_order.size();) {
        const qint64 day = dayOf(m_order[start]);
        std::size_t end = start + 1;
        while (end < m_order.size() && dayOf(m_order[end]) == day)
            ++end;
        // A day with only one trip needs no second sort.
        if (end - start > 1) {
            keys.clear();
            for (std::size_t at = start; at < end; ++at) {
                const int row = m_order[at];
                const QTime time = m_rows.value(row, m_departure).toTime();
                // A missing departure time gives -1, so that trip comes before every timed trip
                // that day; a missing odometer counts as 0. The row index breaks ties and keeps
                // table order. Trips with (8:00, 12400), (no time, 12300) and (8:00, 12350) print
                // as the untimed one, then 12350, then 12400.
                keys.emplace_back(time.isValid() ? time.msecsSinceStartOfDay() : -1,
                                  m_rows.number(row, m_odometer).value_or(0.0), row);
            }
            std::stable_sort(keys.begin(), keys.end());
            // Only this day's slice of m_order is rewritten; earlier and later days stay as they
            // are.
            for (std::size_t at = start; at < end; ++at)
                m_order[at] = std::get<2>(keys[at - start]);
        }
        start = end;
    }
}

Trip TableTrips::trip(int at) const
{
    // at is a position in the printed order, not a table row, and must be within 0 to size() - 1.
    const int row = m_order[std::size_t(at)];
    const auto text = [&](int field) {
        // Read from the stored UTF-8, as the other reports do, so that the table keeps no copy.
        const std::string_view utf8 = m_rows.utf8(row, field);
        return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    };
    const auto time = [&](int field) {
        const QTime value = m_rows.value(row, field).toTime();
        // An invalid or empty time gives an empty cell, not 0:00.
        return value.isValid() ? fmt::formatTime(value) : QString();
    };
    const auto number = [&](int field) {
        return m_rows.number(row, field).value_or(0.0);
    };
    Trip trip;
    trip.date = m_rows.date(row, m_date);
    trip.departure = time(m_departure);
    trip.arrival = time(m_arrival);
    trip.route = text(m_route);
    trip.purpose = text(m_purpose);
    trip.driver = text(m_driver);
    // A new trip's odometer is 0 until it is read: no reading.
    if (const double odometer = number(m_odometer); odometer > 0.0)
        trip.odometer = odometer;
    trip.km = number(m_km);
    // Any non-zero stored value marks the trip private.
    trip.privateTrip = number(m_private) != 0.0;
    trip.fare = number(m_fare);
    trip.meals = number(m_meals);
    trip.other = number(m_other);
    trip.total = number(m_total);
    return trip;
}

Vehicle vehicleOf(const DataSet& cars, const QString& spz)
{
    Vehicle vehicle;
    vehicle.spz = spz;
    // Only the first row with this registration is used. An unknown registration gives a vehicle
    // carrying only its spz.
    const DataSet::Rows rows = cars.select(Query().equals(car::SPZ, spz));
    if (rows.isEmpty())
        return vehicle;
    const QString make = rows.text(0, cars.fieldIndex(car::Vozidlo)).trimmed();
    const QString type = rows.text(0, cars.fieldIndex(car::Typ)).trimmed();
    // The vehicle's own name, with its make and type beside it when they say more.
    vehicle.makeAndType = (make.isEmpty() || type.startsWith(make))
                              ? type
                              : (type.isEmpty() ? make : make + u" ("_s + type + u')');
    vehicle.fuel = rows.text(0, cars.fieldIndex(car::Palivo)).trimmed();
    // A consumption of zero or less, or none at all, leaves consumption unset, and the vehicle
    // line then leaves it out.
    if (const std::optional<double> used = rows.number(0, cars.fieldIndex(car::Spotreba));
        used && *used > 0.0)
        vehicle.consumption = *used;
    return vehicle;
}

namespace {

using report::Align;
using report::FontSpec;
using report::Page;
using report::PlacedText;

// All lengths here are in the same units as the layout's margins and column widths.
constexpr double margin = 10.0;
constexpr double gap = 1.5;     // between columns
constexpr double padding = 0.5; // above and below a row's text
const FontSpec titleFont{13.0, true};
const FontSpec infoFont{9.0};
const FontSpec vehicleFont{9.0, true};
const FontSpec headerFont{7.5, true};
const FontSpec dataFont{8.0};
const FontSpec sumFont{8.0, true};

// Indexes into both columns() and a trip row's cells; their order must match the order of specs in
// columns().
enum ColumnAt {
    DateAt,
    DepartureAt,
    ArrivalAt,
    RouteAt,
    PurposeAt,
    DriverAt,
    OdometerStartAt,
    OdometerEndAt,
    BusinessAt,
    PrivateAt,
    ColumnCount
};

QString km(double value)
{
    return fmt::formatNumber(value, u",0.0");
}

QString money(double value)
{
    // A non-breaking space keeps the currency with its amount.
    return fmt::formatNumber(value, u",0.00") + u"\u00A0Kč"_s;
}

// Each name stays with its amount when the line wraps.
QString moneyText(const Totals& sums)
{
    return u"Jízdné\u00A0%1, Stravné\u00A0%2, Ostatní\u00A0%3, Celkem\u00A0%4"_s.arg(
        money(sums.fare), money(sums.meals), money(sums.other), money(sums.total));
}

QString periodText(const Heading& heading)
{
    // Both ends of the period are joined by an en dash with a space on either side.
    return fmt::formatDateEdit(heading.first) + u" – "_s + fmt::formatDateEdit(heading.last);
}

QString firmText(const FirmDetails& firm)
{
    // Blank fields are left out. A firm with only a name gives "Firma: name", with no trailing
    // separator.
    QStringList parts;
    if (!firm.name.trimmed().isEmpty())
        parts << u"Firma: "_s + firm.name.trimmed();
    if (!firm.ico.trimmed().isEmpty())
        parts << u"IČO: "_s + firm.ico.trimmed();
    if (!firm.address.trimmed().isEmpty())
        parts << u"Adresa: "_s + firm.address.trimmed();
    return parts.join(u", "_s);
}

QString vehicleText(const Vehicle& vehicle)
{
    // The registration is always shown, with "neuvedena" standing in when it is empty; the other
    // details appear only when known.
    QStringList parts{u"Vozidlo: SPZ "_s + (vehicle.spz.isEmpty() ? u"neuvedena"_s : vehicle.spz)};
    if (!vehicle.makeAndType.isEmpty())
        parts << vehicle.makeAndType;
    if (!vehicle.fuel.isEmpty())
        parts << u"palivo "_s + vehicle.fuel;
    if (vehicle.consumption)
        parts << u"spotřeba "_s + fmt::formatNumber(*vehicle.consumption, u"0.0") + u" l/100 km"_s;
    return parts.join(u", "_s);
}

PlacedText place(double left, double top, double width, const QStringList& lines,
                 const FontSpec& font, Align align, double lineHeight)
{
    PlacedText text;
    // The height follows the number of lines, so two lines at a line height of 3.5 make a
    // rectangle 7.0 high.
    text.rect = QRectF(left, top, width, double(lines.size()) * lineHeight);
    text.lines = lines;
    text.font = font;
    text.align = align;
    text.lineHeight = lineHeight;
    // Everything was wrapped to its width: nothing is cut.
    text.clipped = false;
    return text;
}

// Lays the sections out page by page. Without anyone to take the pages it only counts them.
class Writer
{
public:
    // m_footHeight reserves one line of sums plus padding at the foot of each page for the
    // carry-over line. m_columns refers to the static list that columns() returns.
    Writer(const Heading& heading, const report::TextMetrics& metrics, int totalPages,
           const std::function<void(const Page&)>* take)
        : m_heading(heading), m_metrics(metrics), m_total(totalPages), m_take(take),
          m_columns(columns()), m_width(sheet().printableSize().width()),
          m_bottom(sheet().printableSize().height()), m_dataLine(metrics.lineHeight(dataFont)),
          m_sumLine(metrics.lineHeight(sumFont)), m_footHeight(m_sumLine + 2 * padding)
    {}

    void write(const Section& section)
    {
        // Each section starts on a new page with its running total at zero; page numbers continue
        // across sections.
        m_vehicle = &section.vehicle;
        m_running = Totals();
        startPage(false);
        Totals month;
        QDate monthOf;
        // A section without trips (null) prints only its header and the closing line.
        const int count = section.trips ? section.trips->size() : 0;
        for (int at = 0; at < count; ++at) {
            const Trip trip = section.trips->trip(at);
            // A month line goes out before the first trip of a new month, so month groups rely on
            // the trips being in date order, as TableTrips gives them.
            if (monthOf.isValid() &&
                (trip.date.year() != monthOf.year() || trip.date.month() != monthOf.month())) {
                monthLine(monthOf, month);
                month = Totals();
            }
            monthOf = trip.date;
            tripRow(trip);
            m_running += trip.totals();
            month += trip.totals();
        }
        // Without any trips there is no month line to close.
        if (monthOf.isValid())
            monthLine(monthOf, month);
        closing();
        hand();
    }

    int pages() const { return m_number; }

private:
    double spanWidth(int from, int to) const
    {
        // With the columns as laid out, DateAt to RouteAt spans 44.0 + 69.0 - 0 = 113.0, and
        // PurposeAt to OdometerEndAt spans 215.5 + 19.0 - 114.5 = 120.0.
        return m_columns[to].left + m_columns[to].width - m_columns[from].left;
    }

    void text(double left, double top, double width, const QStringList& lines, const FontSpec& font,
              Align align = Align::Left)
    {
        m_page.texts << place(left, top, width, lines, font, align, m_metrics.lineHeight(font));
    }

    // Rules run across the whole printable width, not just across the columns.
    void rule(double y) { m_page.rules << QLineF(0.0, y, m_width, y); }

    void startPage(bool carried)
    {
        m_page = Page();
        // The number counts across all sections written by this Writer.
        m_page.number = ++m_number;
        const double titleLine = m_metrics.lineHeight(titleFont);
        const double infoLine = m_metrics.lineHeight(infoFont);
        text(0.0, 0.0, 90.0, {u"Kniha jízd"_s}, titleFont);
        // Moving the info line down by the difference in line heights lines its bottom up with the
        // title's.
        const double infoTop = titleLine - infoLine;
        text(90.0, infoTop, m_width - 180.0, {u"Období: "_s + periodText(m_heading)}, vehicleFont,
             Align::Center);
        text(m_width - 90.0, infoTop, 90.0, {u"Strana %1 z %2"_s.arg(m_number).arg(m_total)},
             infoFont, Align::Right);
        // The footer stands in the bottom margin, so it takes no room from the rows.
        if (const QString head = report::headText(m_heading.head); !head.isEmpty()) {
            const report::Label footer = report::headLabel(m_width);
            // The footer's rectangle is measured from the printable bottom, so adding m_bottom
            // places it in the margin.
            text(footer.rect.left(), m_bottom + footer.rect.top(), footer.rect.width(), {head},
                 footer.font, footer.align);
        }
        double y = titleLine + 1.0;
        if (!m_heading.firm.isEmpty()) {
            const QStringList lines =
                report::wrapText(firmText(m_heading.firm), infoFont, m_width, m_metrics);
            text(0.0, y, m_width, lines, infoFont);
            y += double(lines.size()) * infoLine;
        }
        const QStringList vehicle =
            report::wrapText(vehicleText(*m_vehicle), vehicleFont, m_width, m_metrics);
        text(0.0, y, m_width, vehicle, vehicleFont);
        y += double(vehicle.size()) * m_metrics.lineHeight(vehicleFont) + 1.0;
        rule(y);
        // A gap of 0.8 separates the headers from the rule above and the rule below them.
        y = columnHeaders(y + 0.8) + 0.8;
        rule(y);
        m_y = y;
        // The carried totals are the page's first row. m_fresh is set after it, so the first real
        // item may still overflow the page instead of forcing yet another page.
        if (carried)
            sumLine(u"Převod z předchozí strany"_s, m_running, false);
        m_fresh = true;
    }

    // The columns' headers within their widths, standing on the rule below them; a header
    // too wide for its column is set smaller. Returns where they end.
    double columnHeaders(double top)
    {
        QList<QStringList> lines;
        QList<FontSpec> fonts;
        double height = 0.0;
        for (const report::Column& column : m_columns) {
            FontSpec font = headerFont;
            QStringList wrapped;
            // The font shrinks by 0.5 points at a time: 7.5, 7.0 and so on down to 5.0, where the
            // loop stops whether the header fits or not.
            for (;;) {
                wrapped = report::wrapText(column.header, font, column.width, m_metrics);
                const bool fits =
                    std::all_of(wrapped.begin(), wrapped.end(), [&](const QString& line) {
                        return m_metrics.width(font, line) <= column.width;
                    });
                if ((fits && wrapped.size() <= 2) || font.points <= 5.0)
                    break;
                font.points -= 0.5;
            }
            lines << wrapped;
            fonts << font;
            height = std::max(height, double(wrapped.size()) * m_metrics.lineHeight(font));
        }
        for (qsizetype c = 0; c < m_columns.size(); ++c) {
            const double own = double(lines[c].size()) * m_metrics.lineHeight(fonts[c]);
            // Headers are aligned to the bottom: in a row two lines high, a one-line header starts
            // one line lower.
            text(m_columns[c].left, top + height - own, m_columns[c].width, lines[c], fonts[c],
                 m_columns[c].headerAlign);
        }
        return top + height;
    }

    bool fits(double height, bool foot) const
    {
        // The tiny tolerance lets an item ending exactly at the limit fit despite floating-point
        // rounding.
        return m_y + height <= m_bottom - (foot ? m_footHeight : 0.0) + 1e-9;
    }

    // Makes room for height: the page ends with the totals carried over and the next starts
    // with them; a first item of a page taller than the page stays where it is.
    void room(double height, bool foot)
    {
        // On a fresh page nothing moves, so an item taller than a whole page cannot cause an
        // endless run of new pages.
        if (fits(height, foot) || m_fresh)
            return;
        // The carry-over line goes at the fixed foot position that m_footHeight reserved, whatever
        // space is left above it.
        const double y = m_bottom - m_footHeight;
        m_y = y;
        // Unruled: the rule is drawn above it, closing the gap left under the last row.
        sumLine(u"Převod na další stranu"_s, m_running, false, false);
        hand();
        startPage(true);
    }

    void hand()
    {
        // In the counting pass there is no taker, and the page is just thrown away.
        if (m_take)
            (*m_take)(m_page);
        m_page = Page();
    }

    void tripRow(const Trip& trip)
    {
        std::array<QString, ColumnCount> cells;
        cells[DateAt] = fmt::formatDateEdit(trip.date);
        cells[DepartureAt] = trip.departure;
        cells[ArrivalAt] = trip.arrival;
        cells[RouteAt] = trip.route;
        cells[PurposeAt] = trip.purpose;
        cells[DriverAt] = trip.driver;
        if (trip.odometer) {
            // The stored odometer is the reading at the end, so the start is end minus distance:
            // 12345.0 with 45.0 km gives 12300.0.
            cells[OdometerStartAt] = km(*trip.odometer - trip.km);
            cells[OdometerEndAt] = km(*trip.odometer);
        }
        // The distance goes in one column only, matching Trip::totals.
        cells[trip.privateTrip ? PrivateAt : BusinessAt] = km(trip.km);
        QList<QStringList> lines;
        qsizetype most = 1;
        for (int c = 0; c < ColumnCount; ++c) {
            lines << report::wrapText(cells[std::size_t(c)], dataFont, m_columns[c].width,
                                      m_metrics);
            most = std::max(most, lines.last().size());
        }
        // A route that wraps to 3 lines while the other cells take 1 gives 3 × m_dataLine + 1.0.
        const double height = double(most) * m_dataLine + 2 * padding;
        // The room check comes before placing, and keeps space for the carry-over line below the
        // row.
        room(height, true);
        for (int c = 0; c < ColumnCount; ++c) {
            // Empty cells add no text, but still count as one line in the height.
            if (!cells[std::size_t(c)].isEmpty())
                text(m_columns[c].left, m_y + padding, m_columns[c].width, lines[c], dataFont,
                     m_columns[c].align);
        }
        m_y += height;
        rule(m_y);
        m_fresh = false;
    }

    // A line of totals: its caption over the date to the route, the money (when shown) over
    // the purpose to the odometer, the kilometres in their columns.
    double sumLineHeight(const QString& caption, const Totals& sums, bool withMoney) const
    {
        const qsizetype captionLines =
            report::wrapText(caption, sumFont, spanWidth(DateAt, RouteAt), m_metrics).size();
        const qsizetype moneyLines =
            withMoney ? report::wrapText(moneyText(sums), sumFont,
                                         spanWidth(PurposeAt, OdometerEndAt), m_metrics)
                            .size()
                      : 1;
        // Always at least one line, since moneyLines is 1 when there is no money.
        return double(std::max(captionLines, moneyLines)) * m_sumLine + 2 * padding;
    }

    void sumLine(const QString& caption, const Totals& sums, bool withMoney, bool ruled = true)
    {
        const double top = m_y + padding;
        const double height = sumLineHeight(caption, sums, withMoney);
        // An unruled line gets a rule above it instead of below it.
        if (!ruled)
            rule(m_y);
        text(m_columns[DateAt].left, top, spanWidth(DateAt, RouteAt),
             report::wrapText(caption, sumFont, spanWidth(DateAt, RouteAt), m_metrics), sumFont);
        if (withMoney)
            text(m_columns[PurposeAt].left, top, spanWidth(PurposeAt, OdometerEndAt),
                 report::wrapText(moneyText(sums), sumFont, spanWidth(PurposeAt, OdometerEndAt),
                                  m_metrics),
                 sumFont);
        // Both kilometre sums are always printed, zeros included.
        for (const int c : {int(BusinessAt), int(PrivateAt)}) {
            const double value = c == BusinessAt ? sums.businessKm : sums.privateKm;
            text(m_columns[c].left, top, m_columns[c].width, {km(value)}, sumFont, Align::Right);
        }
        m_y += height;
        if (ruled)
            rule(m_y);
    }

    void monthLine(QDate month, const Totals& sums)
    {
        const QString caption =
            u"Součet za %1 %2"_s.arg(report::monthName(month.month()).toLower()).arg(month.year());
        // A month line is kept whole on one page and leaves room for the carry-over line after it.
        room(sumLineHeight(caption, sums, true), true);
        sumLine(caption, sums, true);
        // Setting m_fresh to false lets a following item that does not fit move to the next page.
        m_fresh = false;
    }

    // The period's totals and the lines to sign, together on the section's last page.
    void closing()
    {
        const QString caption = u"Celkem za období "_s + periodText(m_heading);
        const double signature = 14.0 + m_metrics.lineHeight(infoFont);
        // No carry-over follows the closing, so no foot is reserved; the signature space is
        // included so the totals and the signatures stay on one page.
        room(sumLineHeight(caption, m_running, true) + signature, false);
        sumLine(caption, m_running, true);
        // The signature lines sit 12 below the totals, and their captions 0.8 below the lines,
        // within the 14 + one line reserved above.
        const double line = m_y + 12.0;
        constexpr double signatureWidth = 90.0;
        const double approver = m_width - signatureWidth;
        m_page.rules << QLineF(0.0, line, signatureWidth, line)
                     << QLineF(approver, line, m_width, line);
        text(0.0, line + 0.8, signatureWidth, {u"Podpis řidiče"_s}, infoFont, Align::Center);
        text(approver, line + 0.8, signatureWidth, {u"Schválil"_s}, infoFont, Align::Center);
        m_y = line + 0.8 + m_metrics.lineHeight(infoFont);
        m_fresh = false;
    }

    const Heading& m_heading;
    const report::TextMetrics& m_metrics;
    const int m_total;
    const std::function<void(const Page&)>* m_take;
    const QList<report::Column>& m_columns;
    const double m_width;
    const double m_bottom;
    const double m_dataLine;
    const double m_sumLine;
    const double m_footHeight;
    const Vehicle* m_vehicle = nullptr;
    Page m_page;
    int m_number = 0;
    double m_y = 0.0;
    bool m_fresh = true; // nothing placed below the page's header yet
    Totals m_running;
};

} // namespace

report::Layout sheet()
{
    report::Layout layout;
    layout.name = u"TaxLogbook"_s;
    layout.orientation = QPageLayout::Landscape;
    layout.margins = QMarginsF(margin, margin, margin, margin);
    layout.dataFont = dataFont;
    layout.columnHeaderFont = headerFont;
    layout.columns = columns();
    return layout;
}

// Built once and kept for the program's lifetime; sheet() copies it, while the Writer holds a
// reference to it.
const QList<report::Column>& columns()
{
    static const QList<report::Column> list = [] {
        struct Spec
        {
            const char16_t* name;
            const char16_t* header;
            double width;
            Align align;
        };
        const Spec specs[ColumnCount] = {
            {u"date", u"Datum", 17.5, Align::Left},
            {u"departure", u"Odjezd", 11.0, Align::Left},
            {u"arrival", u"Příjezd", 11.0, Align::Left},
            {u"route", u"Trasa (odkud – kam)", 69.0, Align::Left},
            {u"purpose", u"Účel jízdy", 46.0, Align::Left},
            {u"driver", u"Řidič", 31.5, Align::Left},
            {u"odometerStart", u"Tachometr\nzačátek", 19.0, Align::Right},
            {u"odometerEnd", u"Tachometr\nkonec", 19.0, Align::Right},
            {u"business", u"Km\nslužební", 18.0, Align::Right},
            {u"private", u"Km\nsoukromé", 18.0, Align::Right},
        };
        QList<report::Column> made;
        double left = 0.0;
        for (const Spec& spec : specs) {
            report::Column column;
            column.name = QString::fromUtf16(spec.name);
            column.header = QString::fromUtf16(spec.header);
            column.left = left;
            column.width = spec.width;
            column.align = spec.align;
            column.headerAlign = spec.align;
            column.wraps = true;
            made << column;
            // Each column starts where the one before ends plus the gap: date at 0, departure at
            // 19.0, arrival at 31.5, route at 44.0, and the private column ends at 273.5.
            left += spec.width + gap;
        }
        return made;
    }();
    return list;
}

int countPages(const Heading& heading, const QList<Section>& sections,
               const report::TextMetrics& metrics)
{
    // The total of 0 is never shown, because no page from this pass is passed on.
    Writer writer(heading, metrics, 0, nullptr);
    for (const Section& section : sections)
        writer.write(section);
    return writer.pages();
}

int layOut(const Heading& heading, const QList<Section>& sections,
           const report::TextMetrics& metrics, const std::function<void(const report::Page&)>& take)
{
    // Both passes use the same metrics and sections, so the second produces exactly as many pages
    // as were counted.
    const int total = countPages(heading, sections, metrics);
    Writer writer(heading, metrics, total, &take);
    for (const Section& section : sections)
        writer.write(section);
    return writer.pages();
}

} // namespace taxlog

namespace {

// The vehicles that have trips in the period: those of the vehicles' table in its order, then
// any other registration the trips name, sorted.
QStringList vehiclesWithTrips(const DataSet& tab, const DataSet& cars, QDate first, QDate last)
{
    // The vehicles are gathered from the trips in the period first, then ordered.
    const DataSet::Rows trips = tab.select(Query().within(trip::Datum, first, last));
    const int field = tab.fieldIndex(trip::Vozidlo);
    QSet<QString> named;
    for (int row = 0; row < trips.size(); ++row) {
        const std::string_view utf8 = trips.utf8(row, field);
        named.insert(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
    }
    QStringList ordered;
    const DataSet::Rows known = cars.all();
    const int spz = cars.fieldIndex(car::SPZ);
    for (int row = 0; row < known.size(); ++row) {
        const QString text = known.text(row, spz);
        // remove succeeds only for the first match, so a registration listed twice in the
        // vehicles' table appears once.
        if (named.remove(text))
            ordered << text;
    }
    // Registrations missing from the vehicles' table follow, sorted in the locale's order.
    QStringList others(named.begin(), named.end());
    std::sort(others.begin(), others.end(),
              [](const QString& a, const QString& b) { return a.localeAwareCompare(b) < 0; });
    return ordered + others;
}

} // namespace

bool PrintCommands::printTaxLogbook(const TaxLogbookRequest& request, ReportSink& sink)
{
    const DataSet& cars = m_data.Cars;
    // A non-empty car means one vehicle even when oneCar is false; taxLogbookRequest clears the
    // car for all vehicles.
    const bool oneCar = request.oneCar || !request.car.isEmpty();
    if (oneCar && !checkVehicle(request.car))
        return false;
    const std::optional<years::PeriodCheck> days =
        logbookDays(request.period, request.year, request.from, request.to);
    // No usable period means nothing is printed and false is returned.
    if (!days)
        return false;
    const DataSet& tab = m_data.Tab;
    const taxlog::Heading heading{request.firm, days->first, days->last, tab.historyHead()};

    const QStringList vehicles = oneCar ? QStringList{request.car}
                                        : vehiclesWithTrips(tab, cars, heading.first, heading.last);
    // Nothing to print: the message is shown and false is returned, so no PDF is written.
    if (vehicles.isEmpty()) {
        m_prompts.plainMessage(u"V zadaném období nejsou v knize jízd žádné jízdy."_s);
        return false;
    }
    // The trips are found at once, before the logbook can change; their texts are read as
    // each page is laid out.
    std::vector<std::unique_ptr<taxlog::TableTrips>> trips;
    QList<taxlog::Section> sections;
    for (const QString& spz : vehicles) {
        // unique_ptr keeps each TableTrips at a fixed address while the vector grows, so the raw
        // pointers in sections stay valid.
        trips.push_back(std::make_unique<taxlog::TableTrips>(
            tab, tab.select(Query()
                                .equals(trip::Vozidlo, spz)
                                .within(trip::Datum, heading.first, heading.last))));
        sections << taxlog::Section{taxlog::vehicleOf(cars, spz), trips.back().get()};
    }
    // The producer refers to heading, sections and trips by reference, so they must outlive every
    // call the sink makes to it.
    sink.outputPages(taxlog::sheet(), [&](const std::function<void(const report::Page&)>& take) {
        // Each call creates its own metrics, so every repeated call lays out the same pages from
        // the start.
        const report::FontMetrics metrics;
        taxlog::layOut(heading, sections, metrics, take);
    });
    return true;
}

} // namespace trasovnik
