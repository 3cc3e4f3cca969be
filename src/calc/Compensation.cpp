#include "calc/Compensation.h"

#include "calc/AmountControls.h"
#include "calc/ReferenceEditors.h"
#include "data/DataSet.h"
#include "data/FieldNames.h"
#include "data/Query.h"
#include "data/StoreError.h"
#include "data/Vocabulary.h"
#include "platform/CzFormat.h"
#include "platform/Options.h"
#include "platform/Prompts.h"

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

// The rules read the reference tables beside their cursors, so a closed one has to be
// reported as reading a field of it would.
const DataSet& opened(const DataSet& table)
{
    if (!table.isActive())
        throw StoreError(u"Tabulka %1 není otevřena."_s.arg(
            table.name().isEmpty() ? table.fileName() : table.name()));
    return table;
}

// A column of a table by its name; a name that is none of its fields is the store's error.
int columnOf(const DataSet& table, QStringView name)
{
    const int column = table.fieldIndex(name);
    if (column < 0)
        throw StoreError(u"Tabulka %1 nemá pole %2."_s.arg(table.name(), name.toString()));
    return column;
}

// The row of a date-versioned table that holds on a date, found without moving its cursor.
struct PeriodRow
{
    DataSet::Rows rows;
    int row = -1;         // -1 when the table is empty
    bool inPeriod = true; // false when every row starts later; row is then the earliest
};

// The last row whose Od is not later than the date. A row without a date holds from the
// start: the order of Od puts such rows first, so one of them counts only when no dated row
// has started yet. An empty table passes, so that its missing value is what gets reported.
PeriodRow rowValidOn(const DataSet& table, QDate date)
{
    DataSet::Rows started =
        opened(table).select(Query().compare(rate::Od, Query::Op::LessOrEqual, date));
    if (!started.isEmpty()) {
        const int last = started.size() - 1;
        return {std::move(started), last, true};
    }
    DataSet::Rows all = table.all();
    const int from = columnOf(table, rate::Od);
    int undated = -1;
    while (undated + 1 < all.size() && all.isNull(undated + 1, from))
        ++undated;
    if (undated >= 0 || all.isEmpty())
        return {std::move(all), undated, true};
    return {std::move(all), 0, false};
}

// The vehicle a trip names: the first whose SPZ is the whole text in any letters, else the
// first whose SPZ begins with it. A vehicle whose SPZ is the whole text wins over one listed
// earlier that merely begins with it. None for an empty text unless a vehicle has no SPZ.
std::optional<int> vehicleRow(const DataSet::Rows& cars, int spz, const QString& text)
{
    for (int row = 0; row < cars.size(); ++row) {
        if (cars.text(row, spz).compare(text, Qt::CaseInsensitive) == 0)
            return row;
    }
    if (text.isEmpty())
        return std::nullopt;
    for (int row = 0; row < cars.size(); ++row) {
        if (cars.text(row, spz).startsWith(text, Qt::CaseInsensitive))
            return row;
    }
    return std::nullopt;
}

// Puts the table's cursor on a row found beside it. Only for opening an editor on the row a
// value is missing from: the user is sent there, so moving the cursor is what is asked for.
// A row the table's own filter hides, or a table with a record being edited, stays as it is.
void showRow(DataSet& table, const DataSet::Rows& rows, int row)
{
    if (row < 0 || !table.isActive() || table.isEditing())
        return;
    // The views are told once, of the row the walk ends on.
    table.disableControls();
    const struct Enable
    {
        DataSet& table;
        ~Enable() { table.enableControls(); }
    } enable{table};
    const int before = table.recNo();
    for (table.first(); !table.eof(); table.next()) {
        if (table.currentAmong(rows) == row)
            return;
    }
    if (before > 0)
        table.setRecNo(before);
}

// The column of the meal-allowance table for a trip of this length; none under five hours.
// Each band includes its upper bound.
QString mealBand(QTime length)
{
    const auto bands = vocabulary::mealBands();
    if (length < QTime(5, 0))
        return {};
    const std::size_t band = length <= QTime(12, 0) ? 0 : (length <= QTime(18, 0) ? 1 : 2);
    return bands[band].column.toString();
}

} // namespace

Compensation::Compensation(const CompensationTables& tables, Prompts& prompts,
                           const Options& options, ReferenceEditors& editors)
    : m_tables(tables), m_prompts(prompts), m_options(options), m_editors(editors)
{}

// ---- rate per km -------------------------------------------------------------------------

void Compensation::Ukaz(const QString& reason)
{
    if (!m_options.NahradaNoWarning)
        m_prompts.message(u"Nemohu spočítat náhradu na 1 km : "_s + reason);
}

double Compensation::VypocitejNahraduNa1km()
{
    DataSet& tab = m_tables.Tab;
    DataSet& cars = m_tables.Cars;

    const QString vehicle = tab.field(trip::Vozidlo).asString();
    const DataSet::Rows vehicles = opened(cars).all();
    const auto found = vehicleRow(vehicles, columnOf(cars, car::SPZ), vehicle);
    if (!found) {
        Ukaz(u"Vozidlo '"_s + vehicle + u"' nebylo nalezeno."_s);
        return 0.0;
    }
    const int car = *found;

    const double consumption = vehicles.number(car, columnOf(cars, car::Spotreba)).value_or(0.0);
    if (consumption == 0.0) {
        Ukaz(u"Chybí spotřeba vozidla."_s);
        showRow(cars, vehicles, car);
        m_editors.openVehicleEditor(car::Spotreba.toString());
        return 0.0;
    }

    const QString fuel = vocabulary::fuelColumn(vehicles.text(car, columnOf(cars, car::Palivo)));
    if (fuel.isEmpty()) {
        Ukaz(u"Neúplné nastavení vozidla (palivo)."_s);
        showRow(cars, vehicles, car);
        m_editors.openVehicleEditor(car::Palivo.toString());
        return 0.0;
    }

    if (tab.field(trip::Datum).isNull()) {
        Ukaz(u"Není vyplněno datum."_s);
        return 0.0;
    }
    const QDate date = tab.field(trip::Datum).asDate();

    DataSet& prices = m_tables.Ceny;
    const PeriodRow priceRow = rowValidOn(prices, date);
    if (!priceRow.inPeriod) {
        Ukaz(u"V tabulce cen PHM neexistuje období pro tuto jízdu (Možnosti / Ceny pohonných "
             u"hmot)."_s);
        m_editors.openFuelPriceEditor({});
        return 0.0;
    }
    // A fuel typed by hand that names no column fails here with the store's error.
    const auto price = priceRow.rows.number(priceRow.row, columnOf(prices, fuel));
    if (!price) {
        Ukaz(u"V tabulce cen PHM neexistuje průměrná cena pro "_s + fuel + u"."_s);
        showRow(prices, priceRow.rows, priceRow.row);
        m_editors.openFuelPriceEditor(fuel);
        return 0.0;
    }

    DataSet& rates = m_tables.Zakladni;
    const PeriodRow rateRow = rowValidOn(rates, date);
    if (!rateRow.inPeriod) {
        Ukaz(u"V tabulce základních náhrad neexistuje období pro tuto jízdu (Možnosti / Sazby "
             u"základních náhrad)."_s);
        m_editors.openBasicRateEditor({});
        return 0.0;
    }

    const QString category =
        vocabulary::categoryColumn(vehicles.text(car, columnOf(cars, car::Kategorie)));
    if (category.isEmpty()) {
        Ukaz(u"Chybí kategorie vozidla."_s);
        return 0.0;
    }
    const auto basicRate = rateRow.rows.number(rateRow.row, columnOf(rates, category));
    if (!basicRate) {
        Ukaz(u"V tabulce základních náhrad neexistuje průměrná cena pro "_s + category + u"."_s);
        showRow(rates, rateRow.rows, rateRow.row);
        m_editors.openBasicRateEditor(category);
        return 0.0;
    }
    double basic = *basicRate;

    // A trailer raises the basic rate only, never the fuel component.
    if (tab.field(trip::Prives).asBoolean())
        basic = basic / 100 * 15 + basic;

    m_inputs = {consumption, *price, basic};
    return consumption / 100 * *price + basic;
}

// ---- meal allowance ----------------------------------------------------------------------

double Compensation::VypocitejStravne(const QString& duration)
{
    const auto length = fmt::parseTime(duration);
    if (!length)
        return 0.0;
    const Field day = m_tables.Tab.field(trip::Datum);
    if (day.isNull())
        return 0.0;

    // The period is checked before the band, so a short trip on a date without a period
    // is still reported.
    DataSet& rates = m_tables.StravneTAB;
    const bool quiet = m_options.StravneNoWarning;
    const PeriodRow period = rowValidOn(rates, day.asDate());
    if (!period.inPeriod && !quiet) {
        m_prompts.message(u"V tabulce stravného neexistuje období k tomuto datu !"_s);
        m_editors.openMealRateEditor({});
        return 0.0;
    }
    // Without a valid period the quiet option reads the earliest row.

    const QString band = mealBand(*length);
    if (band.isEmpty())
        return 0.0;
    try {
        const auto amount = period.rows.number(period.row, columnOf(rates, band));
        if (!amount) {
            if (!quiet) {
                m_prompts.message(
                    u"V tabulce stravného není doplněna hodnota pro toto časové rozmezí !!!"_s);
                showRow(rates, period.rows, period.row);
                m_editors.openMealRateEditor(band);
            }
            return 0.0;
        }
        return *amount;
    } catch (const StoreError& error) {
        m_prompts.message(u"Chyba při výpočtu ("_s + fmt::asDetail(error.text()) + u")."_s);
        return 0.0;
    }
}

// ---- trip amounts ------------------------------------------------------------------------

void Compensation::VypocitejNahrady(Recomputes what)
{
    DataSet& tab = m_tables.Tab;
    if (!tab.isEditing())
        return;

    // Everything is read (and the rate computed, which may fail with a store error) before
    // the first field is written, so a failure leaves the trip as it was.
    const double distance = tab.field(trip::UjetoKm).asFloat();
    const double rate =
        what.testFlag(Recompute::Rate) ? VypocitejNahraduNa1km() : tab.field(trip::Sazba).asFloat();
    const double fare =
        what.testFlag(Recompute::Fare) ? distance * rate : tab.field(trip::Jizdne).asFloat();
    const double other = tab.field(trip::Ostatni).asFloat();
    const double meal = tab.field(trip::Stravne).asFloat();

    tab.field(trip::Sazba).setAsFloat(rate);
    tab.field(trip::Jizdne).setAsFloat(fare);
    tab.field(trip::CelkemKC).setAsFloat(meal + fare + other);

    if (m_companyRuleHeld)
        clearAmounts();
}

void Compensation::totalOfAmounts()
{
    DataSet& tab = m_tables.Tab;
    if (!tab.isEditing())
        return;
    const Field meal = tab.field(trip::Stravne);
    const Field fare = tab.field(trip::Jizdne);
    const Field other = tab.field(trip::Ostatni);
    Field total = tab.field(trip::CelkemKC);
    if (meal.isNull() && fare.isNull() && other.isNull()) {
        if (!total.isNull())
            total.clear();
        return;
    }
    const double sum = meal.asFloat() + fare.asFloat() + other.asFloat();
    if (total.isNull() || total.asFloat() != sum)
        total.setAsFloat(sum);
}

bool Compensation::companyVehicleRuleHolds(const QString& vehicle)
{
    const DataSet& cars = opened(m_tables.Cars);
    const DataSet::Rows found = cars.select(Query().equals(car::SPZ, vehicle));
    return !found.isEmpty() &&
           found.text(0, columnOf(cars, car::Vlastnictvi)) == vocabulary::companyOwned &&
           !m_options.CanIfFiremni;
}

bool Compensation::applyCompanyVehicleRule(const QString& vehicle)
{
    const bool holds = companyVehicleRuleHolds(vehicle);
    m_companyRuleHeld = holds;
    if (m_controls)
        m_controls->setAmountEntry(holds ? AmountEntry::Locked : AmountEntry::Open);
    return holds;
}

void Compensation::clearAmounts()
{
    ensureTripEditing();
    DataSet& tab = m_tables.Tab;
    for (const QStringView name :
         {trip::Sazba, trip::Jizdne, trip::CelkemKC, trip::Ostatni, trip::Stravne})
        tab.field(name).clear();
}

// ---- calculator --------------------------------------------------------------------------

bool Compensation::takeOverCalculatorRate(double rate)
{
    if (!CalculatorInputs::isPlausibleRate(rate)) {
        m_prompts.plainMessage(u"Pravděpodobně jste špatně zadal některou hodnotu."_s);
        return false;
    }
    ensureTripEditing();
    m_tables.Tab.field(trip::Sazba).setAsFloat(rate);
    return true;
}

QString Compensation::tripVehicle()
{
    DataSet& tab = m_tables.Tab;
    return tab.isActive() ? tab.field(trip::Vozidlo).asString() : QString();
}

void Compensation::ensureTripEditing()
{
    // The trip form keeps its trip in edit or insert state; a browsed trip is edited in place
    // and left for the form to post or cancel.
    DataSet& tab = m_tables.Tab;
    if (!tab.isEditing())
        tab.edit();
}

} // namespace trasovnik
