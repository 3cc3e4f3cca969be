// DataSet: the index order, the filtered view and searching.

#include "data/DataSet.h"

#include "data/DataSetDetail.h"
#include "data/StoreError.h"
#include "platform/CzFormat.h"

#include <algorithm>
#include <bit>
#include <limits>

using namespace Qt::StringLiterals;

namespace trasovnik {

using detail::isText;
using detail::order;
using detail::splitNames;

// ---- order and view ----------------------------------------------------------------------

int DataSet::compareField(int f, RecordView a, NullMask an, RecordView b, NullMask bn) const
{
    const bool aNull = isNullIn(an, f), bNull = isNullIn(bn, f);
    if (aNull || bNull)
        return aNull == bNull ? 0 : (aNull ? -1 : 1);
    // Non-null values of both records are compared by type: texts through their field's string
    // pool, floats as doubles, and every other type through the whole-number member of the cell.
    switch (m_defs[f].type) {
    case FieldType::Text:
    case FieldType::Memo:
        return m_pools[std::size_t(f)].compare(StringPool::Id(a[f].i), StringPool::Id(b[f].i));
    case FieldType::Float:
        return order(a[f].f, b[f].f);
    default:
        return order(a[f].i, b[f].i);
    }
}

// Walks the index fields in their given order and returns the first non-zero field result, so a
// later field only breaks ties left by earlier ones; with no index fields every pair compares
// equal.
int DataSet::compareKeys(RecordView a, NullMask an, RecordView b, NullMask bn) const
{
    for (int f : m_indexFields) {
        if (const int c = compareField(f, a, an, b, bn); c != 0)
            return c;
    }
    return 0;
}

// Records whose keys compare equal are ordered by seq, so key ties keep the seq order rather than
// being left to the sort; m_order is kept sorted by this relation, which the lower_bound searches
// in orderPosition, placeInView and dropFromView rely on.
bool DataSet::lessInOrder(Slot a, Slot b) const
{
    const int c = compareKeys(cellsOf(a), m_meta[a].nulls, cellsOf(b), m_meta[b].nulls);
    if (c != 0)
        return c < 0;
    return m_meta[a].seq < m_meta[b].seq;
}

namespace {

// The lowest int64 value puts null cells before every real sort number, matching compareField,
// where a null sorts before any value.
constexpr std::int64_t nullSortNumber = std::numeric_limits<std::int64_t>::min(); // nulls first

// The bits of a double ordered as whole numbers: negative values reversed.
std::int64_t floatSortNumber(double value)
{
    // Mapping -0.0 to 0.0 gives both zeros the same number; positive doubles already order like
    // their bits, and a negative one has its sign bit cleared and its bits inverted, so -1.0
    // (magnitude 0x3FF0000000000000) becomes -0x3FF0000000000001 and lies above -2.0
    // (-0x4000000000000001), while -infinity still stays above nullSortNumber.
    const std::int64_t bits = std::bit_cast<std::int64_t>(value == 0.0 ? 0.0 : value);
    return bits >= 0 ? bits : ~(bits & std::numeric_limits<std::int64_t>::max());
}

} // namespace

// Returns whatever use returns, so sortNumber gets a single number back while forEachSortNumber
// runs a whole loop with one reader chosen before the loop.
template <typename Use> decltype(auto) DataSet::withSortNumbers(int f, Use use) const
{
    // The field's type is looked at once; use gets the reader of a cell's number for it.
    switch (m_defs[f].type) {
    case FieldType::Text:
    case FieldType::Memo: {
        const StringPool& pool = m_pools[std::size_t(f)];
        // A text's number is its rank in the pool, which is only meaningful after rankTexts has
        // run for this field; sortOrder ranks each text key field before reading its numbers.
        return use(
            [&pool](const Cell& cell) { return std::int64_t(pool.rank(StringPool::Id(cell.i))); });
    }
    case FieldType::Float:
        return use([](const Cell& cell) { return floatSortNumber(cell.f); });
    default:
        return use([](const Cell& cell) { return cell.i; });
    }
}

// Used for index fields after the second during sorting, where numbers are read per comparison
// rather than stored.
std::int64_t DataSet::sortNumber(int f, Slot slot) const
{
    if (isNullIn(m_meta[slot].nulls, f))
        return nullSortNumber;
    return withSortNumbers(f, [&](auto number) { return number(cellsOf(slot)[f]); });
}

// Calls out with each position in m_order and that record's number, so a caller that appends per
// call, like sortOrder, builds entries lined up with m_order index by index.
template <typename Out> void DataSet::forEachSortNumber(int f, Out out) const
{
    withSortNumbers(f, [&](auto number) {
        for (std::size_t i = 0; i < m_order.size(); ++i) {
            const Slot s = m_order[i];
            out(i, isNullIn(m_meta[s].nulls, f) ? nullSortNumber : number(cellsOf(s)[f]));
        }
    });
}

void DataSet::sortOrder()
{
    beforeRecordsChange();
    m_order.clear();
    // The live record count is every slot minus the free ones, so this reserves exactly enough.
    m_order.reserve(m_meta.size() - m_free.size());
    for (Slot s = 0; s < Slot(m_meta.size()); ++s) {
        if (m_live[s])
            m_order.push_back(s);
    }
    if (m_indexFields.empty())
        return; // slots are in file order already

    // Every key field read as a whole number that keeps its order (texts by their rank in
    // Czech collation), so that sorting compares numbers only. The first two are read once
    // per record, and most comparisons end there. A text field is ranked when its numbers are
    // first needed, so that a ranking still finishing on its own thread overlaps the reading
    // of the leading field (a logbook's dates).
    const auto rank = [this](int f) {
        if (isText(m_defs[f].type))
            m_pools[std::size_t(f)].rankTexts();
    };
    // Only the leading field is ranked before its numbers are read; the other fields are ranked
    // afterwards.
    rank(m_indexFields[0]);
    struct Key
    {
        std::int64_t lead;
        std::int64_t next;
        Slot slot;
    };
    std::vector<Key, LargeBlockAllocator<Key>> keys;
    keys.reserve(m_order.size());
    // Keys are appended in m_order's slot order, so keys[i] belongs to m_order[i], which the
    // second-field pass below depends on.
    forEachSortNumber(m_indexFields[0], [&keys, this](std::size_t i, std::int64_t number) {
        keys.push_back(Key{number, 0, m_order[i]});
    });
    // Every key field is ranked here, before any comparison, because inRun reads fields past the
    // second through sortNumber during the sort itself.
    for (int f : m_indexFields)
        rank(f);
    // With a single index field next stays 0 for every key, so inRun falls straight through to the
    // seq tie-break.
    if (m_indexFields.size() > 1)
        forEachSortNumber(m_indexFields[1],
                          [&keys](std::size_t i, std::int64_t number) { keys[i].next = number; });
    // Keys of one run, whose leading values are equal.
    const auto inRun = [this](const Key& a, const Key& b) {
        if (a.next != b.next)
            return a.next < b.next;
        for (std::size_t k = 2; k < m_indexFields.size(); ++k) {
            const int f = m_indexFields[k];
            const std::int64_t x = sortNumber(f, a.slot), y = sortNumber(f, b.slot);
            if (x != y)
                return x < y;
        }
        return m_meta[a.slot].seq < m_meta[b.slot].seq;
    };
    const auto byKey = [&inRun](const Key& a, const Key& b) {
        return a.lead != b.lead ? a.lead < b.lead : inRun(a, b);
    };
    const auto byLead = [](const Key& a, const Key& b) {
        return a.lead < b.lead;
    };
    // When the leading numbers are already ascending, as for a logbook stored by date, only each
    // run of equal leading numbers needs sorting; for leads 5,5,7,9,9 that is two short sorts of
    // two keys each.
    if (!std::is_sorted(keys.begin(), keys.end(), byLead)) {
        std::sort(keys.begin(), keys.end(), byKey);
    } else {
        for (auto first = keys.begin(); first != keys.end();) {
            auto last = first + 1;
            while (last != keys.end() && last->lead == first->lead)
                ++last;
            if (last - first > 1)
                std::sort(first, last, inRun);
            first = last;
        }
    }
    // The sorted keys overwrite m_order in place; both hold the same count, one entry per live
    // slot.
    for (std::size_t i = 0; i < keys.size(); ++i)
        m_order[i] = keys[i].slot;
}

// For a slot not yet in m_order this is the index where it belongs; the slot's cells and seq must
// already be set because lessInOrder reads them.
std::size_t DataSet::orderPosition(Slot slot) const
{
    const auto less = [this](Slot a, Slot b) {
        return lessInOrder(a, b);
    };
    return std::size_t(std::lower_bound(m_order.begin(), m_order.end(), slot, less) -
                       m_order.begin());
}

void DataSet::rebuildView()
{
    // The version rises on every rebuild, even when filtering is off and the view is simply left
    // empty.
    ++m_viewVersion;
    m_filteredView.clear();
    if (m_filterOn)
        collect(m_filter, m_filteredView);
}

namespace {
// A scan of more records than this reads them in the order they lie in memory.
constexpr std::size_t sequentialScan = 32768;
} // namespace

void DataSet::collect(const FilterExpression& conditions, std::vector<Slot>& out) const
{
    // Conditions on the leading field of the index narrow the records to a range of the
    // order by binary search, so a date range does not visit every record.
    std::size_t lo = 0, hi = m_order.size();
    // Narrowing only applies when the leading index field is not text; text conditions are always
    // tested record by record.
    if (!m_indexFields.empty()) {
        const int lead = m_indexFields.front();
        const FieldType type = m_defs[lead].type;
        if (!isText(type)) {
            for (const auto& c : conditions.conditions()) {
                // A condition that holds for empty values is skipped because nulls sit at the
                // start of the order and would fall outside the narrowed range.
                if (c.field != lead || c.emptyHolds)
                    continue;
                // cmp(slot) < 0: the slot's value lies before the constant; nulls come first.
                const auto cmp = [&](Slot s) {
                    if (isNullIn(m_meta[s].nulls, lead))
                        return -1;
                    const Cell& cell = cellsOf(s)[lead];
                    switch (type) {
                    case FieldType::Float:
                        return order(cell.f, c.number);
                    case FieldType::Integer:
                        // An integer cell is widened to double because the condition's constant
                        // for this type is held in c.number.
                        return order(double(cell.i), c.number);
                    default:
                        return order(cell.i, c.whole);
                    }
                };
                const auto before = [&](Slot s) {
                    return cmp(s) < 0;
                };
                const auto notAfter = [&](Slot s) {
                    return isNullIn(m_meta[s].nulls, lead) || cmp(s) <= 0;
                };
                const auto begin = m_order.begin();
                using Op = FilterExpression::Op;
                // For Date >= d or Date == d, lo moves to the first record not before d; several
                // conditions intersect, lo only rising and hi only falling.
                if (c.op == Op::GreaterOrEqual || c.op == Op::Equal)
                    lo = std::max(
                        lo,
                        std::size_t(std::partition_point(begin, m_order.end(), before) - begin));
                // Greater skips every record at or before the constant, so lo lands on the first
                // strictly larger value.
                if (c.op == Op::Greater)
                    lo = std::max(
                        lo,
                        std::size_t(std::partition_point(begin, m_order.end(), notAfter) - begin));
                // hi becomes the first record strictly after the constant, so equal values stay
                // inside the range.
                if (c.op == Op::LessOrEqual || c.op == Op::Equal)
                    hi = std::min(
                        hi,
                        std::size_t(std::partition_point(begin, m_order.end(), notAfter) - begin));
                // Less stops at the first record equal to or after the constant.
                if (c.op == Op::Less)
                    hi = std::min(
                        hi,
                        std::size_t(std::partition_point(begin, m_order.end(), before) - begin));
            }
        }
    }
    // One entry per condition is shared by every matches call in this scan.
    FilterExpression::TextOutcomes texts(conditions.conditions().size());
    // A scan of most of a large table tests the records in the order they lie in memory and
    // then walks the index over the outcomes: records in index order lie all over memory, and
    // waiting for each costs more than the test.
    if (hi - lo > sequentialScan && hi - lo > m_meta.size() / 2) {
        // Outcomes are indexed by slot, so the following walk over lo..hi still emits the matches
        // in index order.
        std::vector<bool> passes(m_meta.size(), false);
        for (Slot s = 0; s < Slot(m_meta.size()); ++s) {
            if (m_live[s])
                passes[s] = conditions.matches(cellsOf(s), m_meta[s].nulls, m_pools, &texts);
        }
        for (std::size_t i = lo; i < hi; ++i) {
            if (passes[m_order[i]])
                out.push_back(m_order[i]);
        }
        return;
    }
    for (std::size_t i = lo; i < hi; ++i) {
        const Slot s = m_order[i];
        if (conditions.matches(cellsOf(s), m_meta[s].nulls, m_pools, &texts))
            out.push_back(s);
    }
}

// The slot's cells must already be stored; the filtered view is kept in the same lessInOrder order
// as m_order, so one lower_bound finds its place there too.
void DataSet::placeInView(Slot slot)
{
    beforeRecordsChange();
    const auto less = [this](Slot a, Slot b) {
        return lessInOrder(a, b);
    };
    m_order.insert(m_order.begin() + std::ptrdiff_t(orderPosition(slot)), slot);
    if (m_filterOn && m_filter.matches(cellsOf(slot), m_meta[slot].nulls, m_pools)) {
        const auto at = std::lower_bound(m_filteredView.begin(), m_filteredView.end(), slot, less);
        m_filteredView.insert(at, slot);
    }
}

// The slot's cells and seq must still hold the values it was placed with, or lower_bound misses
// it; a slot that is not found is left alone instead of another record being erased.
void DataSet::dropFromView(Slot slot)
{
    beforeRecordsChange();
    const auto less = [this](Slot a, Slot b) {
        return lessInOrder(a, b);
    };
    const auto inOrder = std::lower_bound(m_order.begin(), m_order.end(), slot, less);
    if (inOrder != m_order.end() && *inOrder == slot)
        m_order.erase(inOrder);
    if (m_filterOn) {
        const auto inView =
            std::lower_bound(m_filteredView.begin(), m_filteredView.end(), slot, less);
        if (inView != m_filteredView.end() && *inView == slot)
            m_filteredView.erase(inView);
    }
}

void DataSet::checkUnique(const Cell* cells, NullMask nulls, Slot self) const
{
    // With uniqueness off or no index there is no key to guard, so any values are accepted.
    if (!m_unique || m_indexFields.empty())
        return;
    // The 0 passed to lower_bound is only a placeholder; keyLess compares each stored record's key
    // with the given cells and ignores it.
    const auto keyLess = [&](Slot s, int) {
        return compareKeys(cellsOf(s), m_meta[s].nulls, cells, nulls) < 0;
    };
    auto it = std::lower_bound(m_order.begin(), m_order.end(), 0, keyLess);
    for (; it != m_order.end(); ++it) {
        // Only records whose whole key equals the given one are visited, and two null keys compare
        // equal, so records whose key fields are all null count as duplicates of each other.
        if (compareKeys(cellsOf(*it), m_meta[*it].nulls, cells, nulls) != 0)
            break;
        // Skipping self lets an edited record keep its own key; any other equal record throws.
        if (*it != self) {
            const int f = m_indexFields.front();
            // Only a text leading field goes into the error message; other key types leave the key
            // text empty.
            const QString key = isNullIn(nulls, f) || !isText(m_defs[f].type)
                                    ? QString()
                                    : m_pools[std::size_t(f)].text(StringPool::Id(cells[f].i));
            throw StoreError(
                u"Záznam s klíčem \u201E%1\u201C už v tabulce %2 je; klíč se nesmí opakovat."_s.arg(
                    key, name()));
        }
    }
}

// ---- searching -----------------------------------------------------------------------------

bool DataSet::locate(const QString& fieldName, const QString& value, LocateOptions options)
{
    // A single field and a single value go through the same path as a list of fields.
    return locate(fieldName, QStringList{value}, options);
}

bool DataSet::locate(const QString& fieldNames, const QStringList& values, LocateOptions options)
{
    requireActive();
    checkBrowseMode();
    const QStringList names = splitNames(fieldNames);
    // Field names are split on semicolons, so "Datum; Misto" needs exactly two values; an empty
    // name list also throws.
    if (names.isEmpty() || names.size() != values.size())
        throw StoreError(u"Hledání v tabulce %1: počet polí a hodnot nesouhlasí."_s.arg(name()));

    struct Key
    {
        int field;
        bool null;
        Cell cell;
        QString text;
    };
    std::vector<Key> keys;
    for (int i = 0; i < names.size(); ++i) {
        const int f = fieldIndex(names[i]);
        if (f < 0)
            throw StoreError(u"Tabulka %1 nemá pole %2."_s.arg(name(), names[i]));
        Key key{f, false, Cell{0.0}, {}};
        const QString& value = values[i];
        // For a text field an empty value means a null key, but spaces are kept and compared as
        // they are; for other fields a value that is only spaces is null.
        if (isText(m_defs[f].type)) {
            key.text = value;
            key.null = value.isEmpty();
        } else if (value.trimmed().isEmpty()) {
            key.null = true;
        } else if (m_defs[f].type == FieldType::Float || m_defs[f].type == FieldType::Integer) {
            const auto number = fmt::parseNumber(value);
            if (!number)
                throw StoreError(
                    u"\u201E%1\u201C není platné číslo (pole %2)."_s.arg(value, m_defs[f].name));
            key.cell.f = *number;
        } else {
            key.cell.i = parseWhole(f, value);
        }
        keys.push_back(key);
    }

    const Qt::CaseSensitivity cs =
        options.testFlag(CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const auto matches = [&](Slot s) {
        const RecordView cells = cellsOf(s);
        for (const Key& key : keys) {
            const bool null = isNullIn(m_meta[s].nulls, key.field);
            // A null key matches only a null cell, and a non-null key never matches a null cell.
            if (key.null || null) {
                if (key.null != null)
                    return false;
                continue;
            }
            const Cell& cell = cells[key.field];
            switch (m_defs[key.field].type) {
            case FieldType::Text:
            case FieldType::Memo: {
                const QString& text = m_pools[std::size_t(key.field)].text(StringPool::Id(cell.i));
                // PartialKey turns equality into a prefix test; both tests follow the case option.
                const bool ok = options.testFlag(PartialKey) ? text.startsWith(key.text, cs)
                                                             : text.compare(key.text, cs) == 0;
                if (!ok)
                    return false;
                break;
            }
            case FieldType::Float:
                if (cell.f != key.cell.f)
                    return false;
                break;
            case FieldType::Integer:
                if (double(cell.i) != key.cell.f)
                    return false;
                break;
            default:
                if (cell.i != key.cell.i)
                    return false;
                break;
            }
        }
        return true;
    };

    // The search runs over view() in its order and stops at the first match; on failure the cursor
    // and the bof and eof flags stay as they were.
    const auto& v = view();
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (matches(v[i])) {
            m_cursor = int(i);
            m_bof = m_eof = false;
            afterMove();
            return true;
        }
    }
    return false;
}

void DataSet::findNearest(const QStringList& values)
{
    requireActive();
    checkBrowseMode();
    if (m_indexFields.empty())
        throw StoreError(u"Tabulka %1 nemá index, podle kterého by se dalo hledat."_s.arg(name()));
    // Only as many leading index fields as values are compared, so with an index on Datum and
    // Misto and one value only Datum counts, and extra values are ignored.
    const int count = std::min(int(values.size()), int(m_indexFields.size()));
    std::vector<Cell> key(std::size_t(count), Cell{0.0});
    for (int i = 0; i < count; ++i) {
        const int f = m_indexFields[std::size_t(i)];
        const FieldType type = m_defs[f].type;
        if (type == FieldType::Float || type == FieldType::Integer) {
            const auto number = fmt::parseNumber(values[i]);
            if (!number)
                throw StoreError(u"\u201E%1\u201C není platné číslo (pole %2)."_s.arg(
                    values[i], m_defs[f].name));
            key[std::size_t(i)].f = *number;
        } else if (!isText(type)) {
            key[std::size_t(i)].i = parseWhole(f, values[i]);
        }
    }
    // before(s): the record's key is less than the given one.
    const auto before = [&](Slot s) {
        const RecordView cells = cellsOf(s);
        for (int i = 0; i < count; ++i) {
            const int f = m_indexFields[std::size_t(i)];
            // A null cell counts as lying before any given value, matching the nulls-first order,
            // so the search steps over records with null keys.
            if (isNullIn(m_meta[s].nulls, f))
                return true;
            int c = 0;
            switch (m_defs[f].type) {
            case FieldType::Text:
            case FieldType::Memo:
                c = m_pools[std::size_t(f)].compare(StringPool::Id(cells[f].i), values[i]);
                break;
            case FieldType::Float:
                c = order(cells[f].f, key[std::size_t(i)].f);
                break;
            case FieldType::Integer:
                c = order(double(cells[f].i), key[std::size_t(i)].f);
                break;
            default:
                c = order(cells[f].i, key[std::size_t(i)].i);
                break;
            }
            if (c != 0)
                return c < 0;
        }
        // A record equal on every compared field is not before the key, so the search stops at the
        // first such record.
        return false;
    };
    const auto& v = view();
    // An empty view leaves the cursor where it was, but unparsable values have already thrown by
    // this point.
    if (v.empty())
        return;
    const auto at = std::partition_point(v.begin(), v.end(), before);
    // The cursor goes to the first record not below the key; when every record is below it, the
    // cursor goes to the last record, never past the end.
    m_cursor = at == v.end() ? int(v.size()) - 1 : int(at - v.begin());
    m_bof = m_eof = false;
    afterMove();
}

} // namespace trasovnik
