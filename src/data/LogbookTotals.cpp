#include "data/LogbookTotals.h"

#include "data/DataSet.h"
#include "platform/CzFormat.h"

using namespace Qt::StringLiterals;

namespace trasovnik {

QString LogbookTotals::ujetoKmText() const
{
    return fmt::formatNumber(UjetoKm, u",0.0");
}

QString LogbookTotals::jizdneText() const
{
    return fmt::formatNumber(Jizdne, u",0.00");
}

QString LogbookTotals::ostatniText() const
{
    return fmt::formatNumber(Ostatni, u",0.00");
}

QString LogbookTotals::stravneText() const
{
    return fmt::formatNumber(Stravne, u",0.00");
}

QString LogbookTotals::celkemText() const
{
    return fmt::formatNumber(CelkemKC, u",0.00");
}

std::optional<LogbookTotals> sumTrips(DataSet& tab)
{
    if (!tab.isActive() || tab.isEditing())
        return std::nullopt;
    struct Sum
    {
        int field;
        double LogbookTotals::*total;
    };
    const Sum sums[] = {
        {tab.fieldIndex(u"UjetoKm"), &LogbookTotals::UjetoKm},
        {tab.fieldIndex(u"Jizdne"), &LogbookTotals::Jizdne},
        {tab.fieldIndex(u"Ostatni"), &LogbookTotals::Ostatni},
        {tab.fieldIndex(u"CelkemKC"), &LogbookTotals::CelkemKC},
        {tab.fieldIndex(u"Stravne"), &LogbookTotals::Stravne},
    };
    // The bound views stay quiet during the walk, also when it ends in an error.
    struct Quiet
    {
        DataSet& ds;
        explicit Quiet(DataSet& d) : ds(d) { ds.disableControls(); }
        ~Quiet() { ds.enableControls(); }
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;
    };
    LogbookTotals totals;
    const int current = tab.recNo();
    const Quiet quiet(tab);
    tab.first();
    while (!tab.eof()) {
        for (const Sum& sum : sums) {
            if (!tab.isNull(sum.field))
                totals.*sum.total += tab.number(sum.field);
        }
        tab.next();
    }
    if (current > 0)
        tab.setRecNo(current);
    return totals;
}

} // namespace trasovnik
