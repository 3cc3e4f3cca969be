#include "calc/Compensation.h"

#include "calc/AmountControls.h"
#include "calc/ReferenceEditors.h"
#include "data/DataSet.h"
#include "data/StoreError.h"
#include "platform/CzFormat.h"
#include "platform/Options.h"
#include "platform/Prompts.h"

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

// Moves a date-versioned table to the row valid on the date: walking back from the last row,
// the first whose Od is not later than the date. False when even the first row starts later.
// An empty table passes, so that its missing value is what gets reported.
bool moveToRowValidOn(DataSet& table, QDate date)
{
    const auto startsLater = [&table, date] {
        const Field from = table.field(u"Od");
        return !from.isNull() && from.asDate() > date;
    };
    table.last();
    while (!table.bof() && startsLater())
        table.prior();
    return !startsLater();
}

// The vehicle editor offers names with diacritics; the rate tables' columns have none.
QString fuelColumn(const QString& fuel)
{
    return fuel == u"Jiné" ? u"Jine"_s : fuel;
}

QString categoryColumn(const QString& category)
{
    if (category == u"Nákladní")
        return u"Nakladni"_s;
    if (category == u"Zvláštní")
        return u"Zvlastni"_s;
    return category;
}

// The column of the meal-allowance table for a trip of this length; none under five hours.
// Each band includes its upper bound.
QString mealBand(QTime length)
{
    if (length < QTime(5, 0))
        return {};
    if (length <= QTime(12, 0))
        return u"5-12"_s;
    if (length <= QTime(18, 0))
        return u"12-18"_s;
    return u"18-"_s;
}

} // namespace

Compensation::Compensation(const CompensationTables& tables, Prompts& prompts,
                           const Options& options, ReferenceEditors& editors)
    : m_tables(tables), m_prompts(prompts), m_options(options), m_editors(editors)
{}

// ---- rate per km -------------------------------------------------------------------------

bool Compensation::locateVehicle(const QString& text)
{
    // A vehicle whose SPZ is the whole text wins over one listed earlier that merely begins
    // with it; the prefix only helps when no SPZ matches in full.
    DataSet& cars = m_tables.Cars;
    return cars.locate(u"SPZ"_s, text, DataSet::CaseInsensitive) ||
           cars.locate(u"SPZ"_s, text, DataSet::CaseInsensitive | DataSet::PartialKey);
}

void Compensation::Ukaz(const QString& reason)
{
    if (!m_options.NahradaNoWarning)
        m_prompts.message(u"Nemohu spočítat náhradu na 1 km : "_s + reason);
}

double Compensation::VypocitejNahraduNa1km()
{
    DataSet& tab = m_tables.Tab;
    DataSet& cars = m_tables.Cars;

    const QString vehicle = tab.field(u"Vozidlo").asString();
    if (!locateVehicle(vehicle)) {
        Ukaz(u"Vozidlo '"_s + vehicle + u"' nebylo nalezeno."_s);
        return 0.0;
    }

    const double consumption = cars.field(u"Spotreba").asFloat();
    if (consumption == 0.0) {
        Ukaz(u"Chybí spotřeba vozidla."_s);
        m_editors.openVehicleEditor(u"Spotreba"_s);
        return 0.0;
    }

    const QString fuel = fuelColumn(cars.field(u"Palivo").asString());
    if (fuel.isEmpty()) {
        Ukaz(u"Neúplné nastavení vozidla (palivo)."_s);
        m_editors.openVehicleEditor(u"Palivo"_s);
        return 0.0;
    }

    if (tab.field(u"Datum").isNull()) {
        Ukaz(u"Není vyplněno datum."_s);
        return 0.0;
    }
    const QDate date = tab.field(u"Datum").asDate();

    DataSet& prices = m_tables.Ceny;
    if (!moveToRowValidOn(prices, date)) {
        Ukaz(u"V tabulce cen PHM neexistuje období pro tuto jízdu (Možnosti / Ceny pohonných "
             u"hmot)."_s);
        m_editors.openFuelPriceEditor({});
        return 0.0;
    }
    // A fuel typed by hand that names no column fails here with the store's error.
    const Field priceField = prices.field(fuel);
    if (priceField.isNull()) {
        Ukaz(u"V tabulce cen PHM neexistuje průměrná cena pro "_s + fuel + u"."_s);
        m_editors.openFuelPriceEditor(fuel);
        return 0.0;
    }
    const double price = priceField.asFloat();

    DataSet& rates = m_tables.Zakladni;
    if (!moveToRowValidOn(rates, date)) {
        Ukaz(u"V tabulce základních náhrad neexistuje období pro tuto jízdu (Možnosti / Sazby "
             u"základních náhrad)."_s);
        m_editors.openBasicRateEditor({});
        return 0.0;
    }

    const QString category = categoryColumn(cars.field(u"Kategorie").asString());
    if (category.isEmpty()) {
        Ukaz(u"Chybí kategorie vozidla."_s);
        return 0.0;
    }
    const Field basicField = rates.field(category);
    if (basicField.isNull()) {
        Ukaz(u"V tabulce základních náhrad neexistuje průměrná cena pro "_s + category + u"."_s);
        m_editors.openBasicRateEditor(category);
        return 0.0;
    }
    double basic = basicField.asFloat();

    // A trailer raises the basic rate only, never the fuel component.
    if (tab.field(u"Prives").asBoolean())
        basic = basic / 100 * 15 + basic;

    m_inputs = {consumption, price, basic};
    return consumption / 100 * price + basic;
}

// ---- meal allowance ----------------------------------------------------------------------

double Compensation::VypocitejStravne(const QString& duration)
{
    const auto length = fmt::parseTime(duration);
    if (!length)
        return 0.0;
    const Field day = m_tables.Tab.field(u"Datum");
    if (day.isNull())
        return 0.0;

    // The period is checked before the band, so a short trip on a date without a period
    // is still reported.
    DataSet& rates = m_tables.StravneTAB;
    const bool quiet = m_options.StravneCheck;
    if (!moveToRowValidOn(rates, day.asDate()) && !quiet) {
        m_prompts.message(u"V tabulce stravného neexistuje období k tomuto datu !"_s);
        m_editors.openMealRateEditor({});
        return 0.0;
    }
    // Without a valid period the walk stopped on the first row, which the quiet option uses.

    const QString band = mealBand(*length);
    if (band.isEmpty())
        return 0.0;
    try {
        const Field amount = rates.field(band);
        if (amount.isNull()) {
            if (!quiet) {
                m_prompts.message(
                    u"V tabulce stravného není doplněna hodnota pro toto časové rozmezí !!!"_s);
                m_editors.openMealRateEditor(band);
            }
            return 0.0;
        }
        return amount.asFloat();
    } catch (const StoreError& error) {
        m_prompts.message(u"Chyba při výpočtu ("_s + fmt::asDetail(error.text()) + u")."_s);
        return 0.0;
    }
}

// ---- trip amounts ------------------------------------------------------------------------

void Compensation::VypocitejNahrady(bool recomputeRate, bool recomputeFare)
{
    DataSet& tab = m_tables.Tab;
    if (!tab.isEditing())
        return;

    // Everything is read (and the rate computed, which may fail with a store error) before
    // the first field is written, so a failure leaves the trip as it was.
    const double distance = tab.field(u"UjetoKm").asFloat();
    const double rate = recomputeRate ? VypocitejNahraduNa1km() : tab.field(u"Sazba").asFloat();
    const double fare = recomputeFare ? distance * rate : tab.field(u"Jizdne").asFloat();
    const double other = tab.field(u"Ostatni").asFloat();
    const double meal = tab.field(u"Stravne").asFloat();

    tab.field(u"Sazba").setAsFloat(rate);
    tab.field(u"Jizdne").setAsFloat(fare);
    tab.field(u"CelkemKC").setAsFloat(meal + fare + other);

    if (m_companyRuleHeld)
        clearAmounts();
}

void Compensation::totalOfAmounts()
{
    DataSet& tab = m_tables.Tab;
    if (!tab.isEditing())
        return;
    const Field meal = tab.field(u"Stravne");
    const Field fare = tab.field(u"Jizdne");
    const Field other = tab.field(u"Ostatni");
    Field total = tab.field(u"CelkemKC");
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
    DataSet& cars = m_tables.Cars;
    return cars.locate(u"SPZ"_s, vehicle) && cars.field(u"Vlastnictvi").asString() == u"Firemní" &&
           !m_options.CanIfFiremni;
}

bool Compensation::applyCompanyVehicleRule(const QString& vehicle)
{
    const bool holds = companyVehicleRuleHolds(vehicle);
    m_companyRuleHeld = holds;
    if (m_controls)
        m_controls->EnableDisable(holds);
    return holds;
}

void Compensation::clearAmounts()
{
    ensureTripEditing();
    DataSet& tab = m_tables.Tab;
    for (const auto name : {u"Sazba", u"Jizdne", u"CelkemKC", u"Ostatni", u"Stravne"})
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
    m_tables.Tab.field(u"Sazba").setAsFloat(rate);
    return true;
}

QString Compensation::tripVehicle()
{
    DataSet& tab = m_tables.Tab;
    return tab.isActive() ? tab.field(u"Vozidlo").asString() : QString();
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
