#include "data/LogbookTotals.h"

#include "data/DataSet.h"
#include "data/FieldNames.h"
#include "platform/CzFormat.h"

#include <cmath>
#include <string_view>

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

namespace {

// The totals' fields, in the order of RunningTotals' sums.
constexpr std::array<QStringView, 5> totalFields = {trip::UjetoKm, trip::Jizdne, trip::Ostatni,
                                                    trip::CelkemKC, trip::Stravne};
constexpr std::array<double LogbookTotals::*, 5> totalMembers = {
    &LogbookTotals::UjetoKm, &LogbookTotals::Jizdne, &LogbookTotals::Ostatni,
    &LogbookTotals::CelkemKC, &LogbookTotals::Stravne};

// Millionths: every value typed with up to six decimals is held exactly.
constexpr double scale = 1e6;
// Beyond this a value in millionths would come near the range of the sums.
constexpr double largest = 1e12;

std::array<int, 5> totalIndexes(const DataSet& tab)
{
    std::array<int, 5> fields{};
    for (std::size_t i = 0; i < fields.size(); ++i)
        fields[i] = tab.fieldIndex(totalFields[i]);
    return fields;
}

// std::llround without the library call and without a branch, which a sum of every trip
// would meet five times a trip: exact below 2^63, halves away from zero.
std::int64_t roundToWhole(double x)
{
    const std::int64_t whole = static_cast<std::int64_t>(x); // towards zero
    const double rest = x - static_cast<double>(whole);
    return whole + std::int64_t(rest >= 0.5) - std::int64_t(rest <= -0.5);
}

// Adds a value in millionths; false when it cannot be held exactly.
bool addExact(std::int64_t& sum, double value, int sign)
{
    if (!(std::abs(value) < largest))
        return false;
    const std::int64_t units = roundToWhole(value * scale);
    return !__builtin_add_overflow(sum, sign * units, &sum);
}

} // namespace

std::optional<LogbookTotals> sumTrips(DataSet& tab)
{
    RunningTotals sums;
    if (!sums.recompute(tab))
        return std::nullopt;
    return sums.totals();
}

bool RunningTotals::recompute(DataSet& tab)
{
    if (!tab.isActive() || tab.isEditing())
        return false;
    const std::array<int, count> fields = totalIndexes(tab);
    std::array<std::int64_t, count> sums{};
    LogbookTotals plain;
    bool exact = true;
    // Read in place, so the cursor stays; the bound views hear of the sum once, as they
    // always have.
    tab.disableControls();
    // Empty values read as 0, which adds nothing; a value too large to be held exactly
    // counts as 0 in the exact sums, which are then not used.
    std::array<double, count> plainSums{};
    bool overflow = false;
    tab.forEachNumbers(fields, [&](int, const std::array<double, count>& values) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            const double number = values[i];
            plainSums[i] += number;
            const bool fits = std::abs(number) < largest;
            exact = exact && fits;
            overflow |= __builtin_add_overflow(sums[i], roundToWhole(fits ? number * scale : 0.0),
                                               &sums[i]);
        }
    });
    exact = exact && !overflow;
    for (std::size_t i = 0; i < plainSums.size(); ++i)
        plain.*totalMembers[i] = plainSums[i];
    tab.enableControls();
    m_sums = sums;
    m_inexact = plain;
    m_exact = exact;
    m_valid = true;
    m_version = tab.viewVersion();
    return true;
}

bool RunningTotals::follow(const DataSet& tab)
{
    const DataSet::ViewChange& change = tab.lastChange();
    if (!m_valid || !m_exact || !tab.isActive() || change.from != m_version ||
        change.to != tab.viewVersion()) {
        m_valid = false;
        return false;
    }
    const std::array<int, count> fields = totalIndexes(tab);
    std::array<std::int64_t, count> sums = m_sums;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const int f = fields[i];
        if (f < 0)
            continue;
        bool ok = true;
        if (change.hadBefore && !isNullIn(change.before.nulls, f))
            ok = addExact(sums[i], tab.numberIn(change.before, f), -1);
        if (ok && change.hasAfter && !isNullIn(change.after.nulls, f))
            ok = addExact(sums[i], tab.numberIn(change.after, f), 1);
        if (!ok) {
            m_valid = false;
            return false;
        }
    }
    m_sums = sums;
    m_version = change.to;
    return true;
}

LogbookTotals RunningTotals::totals() const
{
    if (!m_exact)
        return m_inexact;
    LogbookTotals totals;
    for (std::size_t i = 0; i < m_sums.size(); ++i)
        totals.*totalMembers[i] = double(m_sums[i]) / scale;
    return totals;
}

} // namespace trasovnik
