#include "print/PrintCommands.h"

#include "data/DataModule.h"
#include "data/StoreError.h"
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

const QString wrongYear = u"Nesprávný rok !"_s;

// A date typed for a period, as the filter takes it. Only a real date goes into the filter,
// so that no other text typed there can add conditions of its own.
std::optional<QString> dateConstant(const QString& typed)
{
    const std::optional<QDate> date = fmt::parseDate(typed.trimmed());
    if (!date || !date->isValid())
        return std::nullopt;
    return u"%1.%2.%3"_s.arg(date->day()).arg(date->month()).arg(date->year());
}

QString notADate(const QString& typed)
{
    return u"„%1“ není datum"_s.arg(typed.trimmed());
}

void setLogbookLabels(report::Layout& layout, const LogbookRequest& request)
{
    layout.setText(u"title", request.withTitle ? request.title : QString());
    layout.setVisible(u"yearCaption", !request.period);
    layout.setVisible(u"year", !request.period);
    if (!request.period)
        layout.setText(u"year", request.year);
    report::setRemarkColumn(layout, request.printTach);
}

void showMonth(report::Layout& layout, bool shown, const QString& month = {})
{
    layout.setVisible(u"monthCaption", shown);
    layout.setVisible(u"month", shown);
    layout.setText(u"month", month);
}

} // namespace

PrintCommands::PrintCommands(DataModule& data, Prompts& prompts)
    : m_data(data), m_prompts(prompts), m_repOne(report::TRepOne()), m_repMore(report::TRepMore()),
      m_repResults(report::TRepResults())
{}

void PrintCommands::AddFilter(const QString& condition)
{
    if (!m_reportFilter.isEmpty())
        m_reportFilter += u" AND "_s;
    m_reportFilter += condition;
}

QString PrintCommands::monthCondition(int month, int year)
{
    const int days = QDate(year, month, 1).daysInMonth();
    return u"Datum>=1.%1.%2 AND Datum<=%3.%1.%2"_s.arg(month).arg(year).arg(days);
}

bool PrintCommands::applyFilter(const QString& filter)
{
    try {
        m_data.Tab.setFilter(filter);
        m_data.Tab.setFiltered(true);
    } catch (const StoreError& error) {
        m_prompts.plainMessage(u"Chyba filtru ("_s + fmt::asDetail(error.text()) + u")"_s);
        return false;
    }
    return true;
}

bool PrintCommands::printLogbook(const LogbookRequest& request, bool preview, ReportSink& sink)
{
    m_reportFilter.clear();
    m_monthFilter.clear();
    if (request.oneCar) {
        if (request.car.isEmpty()) {
            m_prompts.plainMessage(u"Vozidlo je nutný parametr pro tisk !!!"_s);
            return false;
        }
        if (!m_data.Cars.isActive() || !m_data.Cars.locate(u"SPZ"_s, request.car)) {
            m_prompts.plainMessage(u"Vozidlo nenalezeno!"_s);
            return false;
        }
        m_repOne.setText(u"vehicle", request.car);
        m_repOne.setText(u"spz", request.car);
    }
    setLogbookLabels(m_repOne, request);
    setLogbookLabels(m_repMore, request);

    // Any whole year from the first year of the lists to next year; a period needs none.
    const std::optional<int> year = years::parse(request.year);
    if (!request.period && !year) {
        m_prompts.plainMessage(wrongYear);
        return false;
    }

    if (request.oneCar)
        AddFilter(u"Vozidlo='"_s + request.car + u"'"_s);
    if (request.noPrivatPrint)
        AddFilter(u"Soukrome=false"_s);
    if (request.period) {
        const std::optional<QString> from = dateConstant(request.from);
        const std::optional<QString> to = dateConstant(request.to);
        if (!from || !to) {
            m_prompts.plainMessage(u"Chyba filtru ("_s +
                                   notADate(from ? request.to : request.from) + u")"_s);
            return false;
        }
        AddFilter(u"Datum>="_s + *from + u" AND Datum<="_s + *to);
    } else {
        AddFilter(u"Datum>=1.1.%1 AND Datum<=31.12.%1"_s.arg(*year));
    }

    report::Layout& layout = request.oneCar ? m_repOne : m_repMore;
    const auto printOne = [&](int month) {
        if (request.noPrintNull && m_data.Tab.recordCount() == 0)
            return;
        if (request.monthNew && preview)
            m_prompts.plainMessage(u"Náhled (měsíc č."_s + QString::number(month) + u")"_s);
        sink.output(layout, &m_data.Tab);
    };

    bool done = true;
    if (request.monthNew) {
        // The months are those of the year in Rok, also within a period.
        if (!year) {
            m_prompts.plainMessage(wrongYear);
            return false;
        }
        for (int month = 1; month <= 12 && done; ++month) {
            showMonth(m_repOne, true, report::monthName(month));
            showMonth(m_repMore, true, report::monthName(month));
            m_monthFilter = m_reportFilter;
            if (!m_monthFilter.isEmpty())
                m_monthFilter += u" AND "_s;
            m_monthFilter += monthCondition(month, *year);
            done = applyFilter(m_monthFilter);
            if (done)
                printOne(month);
        }
    } else {
        done = applyFilter(m_reportFilter);
        showMonth(m_repOne, false);
        showMonth(m_repMore, false);
        if (done)
            printOne(0);
    }
    m_data.Tab.disableControls();
    m_data.Tab.enableControls();
    return done;
}

void PrintCommands::writeCell(double value, const char16_t* pattern)
{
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
    DataSet& tab = m_data.Tab;
    const int current = tab.isActive() ? tab.recNo() : 0;
    const QString previousFilter = tab.filter();
    const bool wasFiltered = tab.isFiltered();

    m_repResults.setText(u"year", u"Rok : "_s + QString::number(*year));
    m_repResults.setVisible(u"vehicleCaption", request.oneCar);
    m_repResults.setVisible(u"vehicle", request.oneCar);
    m_repResults.setText(u"vehicle", request.oneCar ? request.car : QString());

    tab.disableControls();
    ++m_disabledViews;
    m_cell = 0;
    const std::array<int, 4> fields{tab.fieldIndex(u"UjetoKm"), tab.fieldIndex(u"Jizdne"),
                                    tab.fieldIndex(u"Ostatni"), tab.fieldIndex(u"CelkemKC")};
    const std::array<const char16_t*, 4> patterns{u"0.0", u"0.00", u"0.00", u"0.00"};
    std::array<double, 4> yearTotals{};
    for (int month = 1; month <= 12; ++month) {
        QString filter = monthCondition(month, *year);
        if (request.oneCar)
            filter += u" AND Vozidlo='"_s + request.car + u"'"_s;
        try {
            tab.setFiltered(false);
            tab.setFilter(filter);
            tab.setFiltered(true);
        } catch (const StoreError& error) {
            m_prompts.plainMessage(u"Chyba filtru ("_s + fmt::asDetail(error.text()) + u")"_s);
            return false; // closing the dialog gives the views back
        }
        std::array<double, 4> sums{};
        const int count = tab.recordCount();
        for (int row = 0; row < count; ++row) {
            for (std::size_t f = 0; f < fields.size(); ++f) {
                if (const std::optional<double> value = tab.numberAt(row, fields[f]))
                    sums[f] += *value;
            }
        }
        for (std::size_t f = 0; f < sums.size(); ++f) {
            writeCell(sums[f], patterns[f]);
            yearTotals[f] += sums[f];
        }
    }
    for (std::size_t f = 0; f < yearTotals.size(); ++f)
        writeCell(yearTotals[f], patterns[f]);

    // The logbook is left as the command found it: its filter and its current trip.
    try {
        tab.setFiltered(false);
        tab.setFilter(previousFilter);
        tab.setFiltered(wasFiltered);
        if (current >= 1 && current <= tab.recordCount())
            tab.setRecNo(current);
    } catch (const StoreError&) {
        tab.setFiltered(false);
    }
    tab.enableControls();
    --m_disabledViews;
    sink.output(m_repResults, nullptr);
    return true;
}

bool PrintCommands::printCars(CarsChoice choice, ReportSink& sink)
{
    DataSet& cars = m_data.Cars;
    cars.setFiltered(false);
    if (choice != CarsChoice::All) {
        cars.setFilter(choice == CarsChoice::Company ? u"Vlastnictvi='Firemní'"_s
                                                     : u"Vlastnictvi='Soukromé'"_s);
        cars.setFiltered(true);
    }
    sink.output(report::TRepCars(), &cars);
    return true;
}

bool PrintCommands::printFuel(bool period, const QString& from, const QString& to, ReportSink& sink)
{
    DataSet& purchases = m_data.Nakup;
    purchases.setFiltered(false);
    if (!purchases.isActive()) {
        m_prompts.plainMessage(u"Soubor s nákupy PHM není otevřen !"_s);
        return false;
    }
    if (period) {
        const std::optional<QString> first = dateConstant(from);
        const std::optional<QString> last = dateConstant(to);
        try {
            if (!first || !last)
                throw StoreError(notADate(first ? to : from));
            purchases.setFilter(u"Datum>="_s + *first + u" AND Datum<="_s + *last);
            purchases.setFiltered(true);
        } catch (const StoreError& error) {
            m_prompts.plainMessage(u"Nesprávné období ("_s + fmt::asDetail(error.text()) + u")"_s);
            return false;
        }
    }
    sink.output(report::TRepNakupy(), &purchases);
    return true;
}

bool PrintCommands::printDrivers(ReportSink& sink)
{
    sink.output(report::TRepRidici(), &m_data.Ridici);
    return true;
}

void PrintCommands::close()
{
    for (DataSet* table : {&m_data.Tab, &m_data.Cars, &m_data.Nakup}) {
        try {
            table->setFiltered(false);
        } catch (const StoreError&) {
            // Off all the same.
        }
    }
    for (; m_disabledViews > 0; --m_disabledViews)
        m_data.Tab.enableControls();
}

} // namespace trasovnik
