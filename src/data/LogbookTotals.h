#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace trasovnik {

class DataSet;

// The sums of the trips in the logbook's current view (a filter narrows them).
struct LogbookTotals
{
    double UjetoKm = 0.0;
    double Jizdne = 0.0;
    double Ostatni = 0.0;
    double Stravne = 0.0;
    double CelkemKC = 0.0;

    // The texts of the totals window: ",0.0" for the distance, ",0.00" for the amounts.
    QString ujetoKmText() const;
    QString jizdneText() const;
    QString ostatniText() const;
    QString stravneText() const;
    QString celkemText() const;
};

// Adds up every trip of the view, skipping empty values, with the logbook's bound views quiet
// and its current record kept. Nothing while a trip is being edited or inserted (walking
// would post or drop it) or while the logbook is closed.
std::optional<LogbookTotals> sumTrips(DataSet& tab);

// The totals of the view kept up to date by each post and delete alone: the record's old
// values are taken out and its new ones put in. The sums are held exactly in millionths, so
// that taking a value out gives back exactly what putting it in added and the running sums
// never drift from a full sum, however many changes they follow.
class RunningTotals
{
public:
    // Sums the whole view as sumTrips does; false (the sums unchanged) when that gives
    // nothing.
    bool recompute(DataSet& tab);
    // Follows the last post or delete of tab. False when the sums are not those of the view
    // the change started from (another change went by, the filter or the file changed, a
    // value is too large to be held exactly): then only recompute brings them up to date.
    bool follow(const DataSet& tab);
    // Whether the sums are those of the view at the last change they saw.
    bool isValid() const { return m_valid; }
    void invalidate() { m_valid = false; }
    LogbookTotals totals() const;

private:
    static constexpr int count = 5;
    std::array<std::int64_t, count> m_sums{};
    LogbookTotals m_inexact; // the plain sums, when some value cannot be held exactly
    bool m_exact = true;
    bool m_valid = false;
    std::uint64_t m_version = 0;
};

} // namespace trasovnik
