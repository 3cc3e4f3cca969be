/*
 * Turns the print dialog's requests into reports without touching any widget. Each command checks
 * its input, reporting a problem through the prompts and returning false, then builds a Query over
 * one table and sets the variable labels of a layout. It then hands the layout and the selected
 * records to a ReportSink. The logbook and sums layouts are members that keep their labels between
 * commands, so every command sets or clears each label it uses before calling the sink. printSums
 * also relies on m_cell, which it resets before its cells are written.
 */
#include "print/PrintCommands.h"

#include "data/DataModule.h"
#include "data/FieldNames.h"
#include "data/Query.h"
#include "data/Vocabulary.h"
#include "platform/CzFormat.h"
#include "platform/Prompts.h"
#include "platform/YearRange.h"
#include "print/ReportLayouts.h"
#include "print/ReportSink.h"

#include <array>
#include <optional>

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

// Shared by logbookDays, the month-by-month logbook and printSums, so every refused year gets the
// same message.
const QString wrongYear = u"Nesprávný rok !"_s;

// A report of a period names it where a report of a year shows the year. The footer carries
// the head of the logbook's history, when it keeps one.
void setLogbookLabels(report::Layout& layout, const LogbookRequest& request,
                      const years::PeriodCheck& period, const QByteArray& head)
{
    // An unticked title still sets an empty text, clearing one left on the member layout by an
    // earlier print.
    layout.setText(u"title", request.withTitle ? request.title : QString());
    layout.setVisible(u"yearCaption", !request.period);
    layout.setVisible(u"year", !request.period);
    layout.setVisible(u"period", request.period);
    // The year label keeps its old text when a period is printed, but it is hidden then; the
    // period label is cleared instead.
    if (!request.period)
        layout.setText(u"year", request.year);
    layout.setText(u"period",
                   request.period ? report::periodText(period.first, period.last) : QString());
    report::setRemarkColumn(layout, request.printTach);
    report::setHead(layout, head);
}

// The default empty month lets a call that hides the month labels also clear their text.
void showMonth(report::Layout& layout, bool shown, const QString& month = {})
{
    layout.setVisible(u"monthCaption", shown);
    layout.setVisible(u"month", shown);
    layout.setText(u"month", month);
}

} // namespace

PrintCommands::PrintCommands(const DataModule& data, Prompts& prompts)
    : m_data(data), m_prompts(prompts), m_repOne(report::TRepOne()), m_repMore(report::TRepMore()),
      m_repResults(report::TRepResults())
{}

bool PrintCommands::checkVehicle(const QString& car)
{
    if (car.isEmpty()) {
        m_prompts.plainMessage(u"Vozidlo je nutný parametr pro tisk !!!"_s);
        return false;
    }
    // Among every vehicle, whatever the vehicles' window shows or has selected.
    if (m_data.Cars.select(Query().equals(car::SPZ, car)).isEmpty()) {
        m_prompts.plainMessage(u"Vozidlo nenalezeno!"_s);
        return false;
    }
    return true;
}

std::optional<years::PeriodCheck> PrintCommands::logbookDays(bool period, const QString& year,
                                                             const QString& from, const QString& to)
{
    if (period) {
        // A period that selects nothing by mistake (its start after its end, a year out of
        // range) stops here instead of printing an empty logbook.
        years::PeriodCheck check = years::checkPeriod(from, to);
        if (!check.isValid()) {
            m_prompts.plainMessage(u"Chyba filtru ("_s + check.problem + u")"_s);
            return std::nullopt;
        }
        return check;
    }
    // Any whole year from the first year of the lists to next year.
    const std::optional<int> whole = years::parse(year);
    if (!whole) {
        m_prompts.plainMessage(wrongYear);
        return std::nullopt;
    }
    // problem stays empty, so the result counts as valid. Rok "2025" gives firstOfMonth(2025, 1)
    // to lastOfMonth(2025, 12).
    years::PeriodCheck days;
    days.first = firstOfMonth(*whole, 1);
    days.last = lastOfMonth(*whole, 12);
    return days;
}

bool PrintCommands::printLogbook(const LogbookRequest& request, bool preview, ReportSink& sink)
{
    if (request.oneCar) {
        if (!checkVehicle(request.car))
            return false;
        // Only the one-vehicle layout names the vehicle, once as "vehicle" and once as "spz".
        m_repOne.setText(u"vehicle", request.car);
        m_repOne.setText(u"spz", request.car);
    }
    const std::optional<years::PeriodCheck> days =
        logbookDays(request.period, request.year, request.from, request.to);
    if (!days)
        return false;
    const years::PeriodCheck& period = *days;
    const QByteArray head = m_data.Tab.historyHead();
    // Both layouts get the labels even though only one is printed, so repOne() and repMore() both
    // reflect this command.
    setLogbookLabels(m_repOne, request, period, head);
    setLogbookLabels(m_repMore, request, period, head);

    Query query;
    if (request.oneCar)
        query.equals(trip::Vozidlo, request.car);
    if (request.noPrivatPrint)
        query.isFalse(trip::Soukrome);
    // The date range is always added, from a year or a period, so no logbook prints every trip
    // ever kept.
    query.within(trip::Datum, period.first, period.last);

    const DataSet& tab = m_data.Tab;
    report::Layout& layout = request.oneCar ? m_repOne : m_repMore;
    // Selects and outputs one report. With noPrintNull, an empty month or period produces no pages
    // at all.
    const auto printOne = [&](const Query& selection, int month) {
        DataSet::Rows rows = tab.select(selection);
        if (request.noPrintNull && rows.isEmpty())
            return;
        if (request.monthNew && preview) {
            m_prompts.plainMessage(u"Náhled (měsíc č."_s + QString::number(month) + u")"_s);
            // The logbook may have changed while the message waited.
            rows = tab.select(selection);
        }
        sink.output(layout, ReportRecords(tab, std::move(rows)));
    };

    // Rok is parsed again here even when a period was checked, so a bad year stops a period
    // printed month by month.
    if (request.monthNew) {
        // The months are those of the year in Rok, also within a period.
        const std::optional<int> year = years::parse(request.year);
        if (!year) {
            m_prompts.plainMessage(wrongYear);
            return false;
        }
        for (int month = 1; month <= 12; ++month) {
            showMonth(m_repOne, true, report::monthName(month));
            showMonth(m_repMore, true, report::monthName(month));
            // Each month works on a copy, so one month's range never carries into the next. The
            // copy still holds the period's range, so months outside the period select within both
            // conditions.
            Query ofMonth = query;
            ofMonth.within(trip::Datum, firstOfMonth(*year, month), lastOfMonth(*year, month));
            printOne(ofMonth, month);
        }
    } else {
        // One report without month labels. The month number 0 only matters for the preview
        // message, which is never shown without monthNew.
        showMonth(m_repOne, false);
        showMonth(m_repMore, false);
        printOne(query, 0);
    }
    return true;
}

void PrintCommands::writeCell(double value, const char16_t* pattern)
{
    // The counter rises before the lookup, so cell tags start at 1. The 12 months of 5 cells use
    // tags 1 to 60, and the year totals use 61 to 65. A missing tag shows its number and skips
    // that cell, but later cells still count on.
    ++m_cell;
    report::Label* cell = m_repResults.labelByTag(m_cell);
    if (!cell) {
        m_prompts.plainMessage(QString::number(m_cell));
        return;
    }
    cell->text = fmt::formatNumber(value, QStringView(pattern));
}

bool PrintCommands::printSums(const SumsRequest& request, ReportSink& sink)
{
    if (request.oneCar && request.car.isEmpty()) {
        m_prompts.plainMessage(u"Vozidlo je nutný parametr !"_s);
        return false;
    }
    const std::optional<int> year = years::parse(request.year);
    if (!year) {
        m_prompts.plainMessage(wrongYear);
        return false;
    }
    m_repResults.setText(u"year", u"Rok : "_s + QString::number(*year));
    m_repResults.setVisible(u"vehicleCaption", request.oneCar);
    m_repResults.setVisible(u"vehicle", request.oneCar);
    m_repResults.setText(u"vehicle", request.oneCar ? request.car : QString());

    // Every trip of the month counts, whatever the logbook's own filter shows.
    const DataSet& tab = m_data.Tab;
    // Must be reset before each run, or the tags would continue from the previous printSums.
    m_cell = 0;
    // The cells of a line in their order on paper: the fare, the meal allowance and the other
    // costs add up to the total.
    const std::array<int, 5> fields{tab.fieldIndex(trip::UjetoKm), tab.fieldIndex(trip::Jizdne),
                                    tab.fieldIndex(trip::Stravne), tab.fieldIndex(trip::Ostatni),
                                    tab.fieldIndex(trip::CelkemKC)};
    // Kilometres are shown with one decimal, money with two, in the same order as fields.
    const std::array<const char16_t*, 5> patterns{u"0.0", u"0.00", u"0.00", u"0.00", u"0.00"};
    std::array<double, 5> yearTotals{};
    for (int month = 1; month <= 12; ++month) {
        Query query;
        query.within(trip::Datum, firstOfMonth(*year, month), lastOfMonth(*year, month));
        if (request.oneCar)
            query.equals(trip::Vozidlo, request.car);
        // Fresh per month. For example, two trips of 10.5 and 4.0 km give 14.5 for that month,
        // which is also added to yearTotals.
        std::array<double, 5> sums{};
        tab.forEachNumbers(tab.select(query), fields,
                           [&sums](int, const std::array<double, 5>& values) {
                               for (std::size_t f = 0; f < sums.size(); ++f)
                                   sums[f] += values[f];
                           });
        for (std::size_t f = 0; f < sums.size(); ++f) {
            writeCell(sums[f], patterns[f]);
            yearTotals[f] += sums[f];
        }
    }
    // Written after all twelve months so they land on tags 61 to 65.
    for (std::size_t f = 0; f < yearTotals.size(); ++f)
        writeCell(yearTotals[f], patterns[f]);
    // The results report consists only of labels, so it is handed no records.
    sink.output(m_repResults, ReportRecords());
    return true;
}

bool PrintCommands::printCars(CarsChoice choice, ReportSink& sink)
{
    const DataSet& cars = m_data.Cars;
    Query query;
    // Company and Private filter on the ownership word; All leaves the query empty and selects
    // every vehicle.
    if (choice != CarsChoice::All) {
        const QStringView ownership =
            choice == CarsChoice::Company ? vocabulary::companyOwned : vocabulary::privateOwned;
        query.equals(car::Vlastnictvi, ownership.toString());
    }
    sink.output(report::TRepCars(), ReportRecords(cars, cars.select(query)));
    return true;
}

bool PrintCommands::printFuel(bool period, const QString& from, const QString& to, ReportSink& sink)
{
    const DataSet& purchases = m_data.Nakup;
    // Checked first because the purchases table can be closed while the others are open.
    if (!purchases.isActive()) {
        m_prompts.plainMessage(u"Soubor s nákupy PHM není otevřen !"_s);
        return false;
    }
    Query query;
    // A fresh copy on every call, so a period text never carries over from an earlier fuel report.
    report::Layout layout = report::TRepNakupy();
    // Without a period the query stays empty and every purchase is printed.
    if (period) {
        const years::PeriodCheck checked = years::checkPeriod(from, to);
        if (!checked.isValid()) {
            m_prompts.plainMessage(u"Nesprávné období ("_s + checked.problem + u")"_s);
            return false;
        }
        query.within(purchase::Datum, checked.first, checked.last);
        layout.setText(u"period", report::periodText(checked.first, checked.last));
        layout.setVisible(u"period", true);
    }
    sink.output(layout, ReportRecords(purchases, purchases.select(query)));
    return true;
}

bool PrintCommands::printDrivers(ReportSink& sink)
{
    const DataSet& drivers = m_data.Ridici;
    sink.output(report::TRepRidici(), ReportRecords(drivers, drivers.all()));
    return true;
}

} // namespace trasovnik
