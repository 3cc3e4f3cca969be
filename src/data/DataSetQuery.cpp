// Read-only queries beside the cursor, and the changes of the records they find.

#include "data/DataSet.h"
#include "data/DataSetDetail.h"
#include "data/StoreError.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace trasovnik {

using detail::isText;

// Turns each term of the query into a FilterExpression condition. It resolves the field name to
// its index and type and checks that the term's kind can be compared with that type. An unknown
// field or a kind that doesn't fit throws StoreError, so a query converts whole or not at all.
FilterExpression DataSet::conditionsOf(const Query& query) const
{
    std::vector<FilterExpression::Condition> conditions;
    conditions.reserve(query.terms().size());
    for (const Query::Term& term : query.terms()) {
        FilterExpression::Condition c;
        c.field = fieldIndex(term.field);
        if (c.field < 0)
            throw StoreError(u"Tabulka %1 nemá pole %2."_s.arg(name(), term.field));
        c.type = m_defs[std::size_t(c.field)].type;
        // The operator is converted by its integer value, so Query::Term::Op and
        // FilterExpression::Op must list their operators in the same order.
        c.op = FilterExpression::Op(int(term.op));
        bool fits = false;
        switch (term.kind) {
        case Query::Term::Kind::Text:
            fits = isText(c.type);
            // A text condition carries the text both as a QString and as a UTF-8 copy, so either
            // form is at hand when rows are compared.
            c.text = term.text;
            c.utf8 = term.text.toStdString();
            break;
        case Query::Term::Kind::Number:
            // A number term fits Float and Integer fields only; a Boolean field, though
            // numberOfSlot reads it as 0 or 1, needs a flag term.
            fits = c.type == FieldType::Float || c.type == FieldType::Integer;
            c.number = term.number;
            break;
        case Query::Term::Kind::Date:
            fits = c.type == FieldType::Date;
            c.whole = term.whole;
            break;
        case Query::Term::Kind::Flag:
            fits = c.type == FieldType::Boolean;
            c.whole = term.whole;
            // A nonzero flag value leaves emptyHolds false, so a null field only matches a
            // comparison against 0.
            c.emptyHolds = term.whole == 0; // an empty flag is not set
            break;
        }
        if (!fits)
            throw StoreError(
                u"Pole %1 tabulky %2 nelze porovnat s touto hodnotou."_s.arg(term.field, name()));
        conditions.push_back(std::move(c));
    }
    return FilterExpression(std::move(conditions));
}

// The slots in the result must be in lessInOrder order, because currentAmong and removeRows search
// them with lower_bound and binary_search. A query with no terms copies the whole order; otherwise
// collect picks the matching slots.
DataSet::Rows DataSet::select(const Query& query) const
{
    Rows rows;
    // The set is stored before the early return, so even the empty result of an inactive table
    // belongs to this set and is accepted by its methods.
    rows.m_set = this;
    if (!isActive())
        return rows;
    const FilterExpression conditions = conditionsOf(query);
    if (conditions.isEmpty()) {
        rows.m_slots.assign(m_order.begin(), m_order.end());
        return rows;
    }
    collect(conditions, rows.m_slots);
    return rows;
}

// Gives the row of the current record within a select result, or nothing. Example: rows holding
// slots [3, 7, 9] in order with the current slot 7 give 1.
std::optional<int> DataSet::currentAmong(const Rows& rows) const
{
    // While inserting, the record being edited has no stored slot to look for. An empty view has
    // no cursor, and rows from another set cannot be searched with this set's order.
    if (!isActive() || m_state == State::Insert || view().empty() || rows.m_set != this)
        return std::nullopt;
    const Slot current = currentSlot();
    const auto less = [this](Slot a, Slot b) {
        return lessInOrder(a, b);
    };
    const auto at = std::lower_bound(rows.m_slots.begin(), rows.m_slots.end(), current, less);
    // lower_bound gives the first slot not before the current one, so an exact match must still be
    // checked.
    if (at == rows.m_slots.end() || *at != current)
        return std::nullopt;
    return int(at - rows.m_slots.begin());
}

// ---- reading the rows ----------------------------------------------------------------------

template <typename Read> auto DataSet::readSlot(Slot slot, int field, Read read) const
{
    using Result = decltype(read(std::declval<const Field&>()));
    // Like readAt, but on a slot taken from a select result rather than a row of the view. An
    // inactive table or a field out of range gives a default-constructed result of the reader's
    // type.
    if (!isActive() || field < 0 || field >= fieldCount())
        return Result();
    // The destructor clears m_peek whether read returns or throws, so later reads through Field
    // fall back to the edit buffer or the cursor.
    struct Restore
    {
        std::optional<Slot>& peek;
        ~Restore() { peek.reset(); }
    } restore{m_peek};
    // currentValue looks at m_peek first, so the Field built below reads this slot instead of the
    // current record.
    m_peek = slot;
    // Field only reads here; it keeps a pointer through which it could also write.
    return read(Field(const_cast<DataSet*>(this), field));
}

QVariant DataSet::Rows::value(int row, int field) const
{
    if (row < 0 || row >= size())
        return {};
    return m_set->readSlot(m_slots[std::size_t(row)], field,
                           [](const Field& f) { return f.value(); });
}

// Text and Memo fields are read straight from the pool, skipping the Field round trip. Other types
// go through Field::asString.
QString DataSet::Rows::text(int row, int field) const
{
    if (row < 0 || row >= size())
        return {};
    const DataSet& set = *m_set;
    const Slot slot = m_slots[std::size_t(row)];
    // A stored text comes straight from its pool.
    if (set.isActive() && field >= 0 && field < set.m_width && isText(set.m_defs[field].type)) {
        // A null text gives an empty QString, the same as a row out of range.
        if (isNullIn(set.m_meta[slot].nulls, field))
            return {};
        // A text cell's integer is its id in the field's pool.
        return set.m_pools[std::size_t(field)].text(StringPool::Id(set.cellsOf(slot)[field].i));
    }
    return set.readSlot(slot, field, [](const Field& f) { return f.asString(); });
}

QString DataSet::Rows::displayText(int row, int field) const
{
    if (row < 0 || row >= size())
        return {};
    return m_set->readSlot(m_slots[std::size_t(row)], field,
                           [](const Field& f) { return f.displayText(); });
}

// Text fields only; utf8OfSlot gives an empty view for a null, a non-text field or a field out of
// range.
std::string_view DataSet::Rows::utf8(int row, int field) const
{
    if (row < 0 || row >= size() || !m_set->isActive())
        return {};
    return m_set->utf8OfSlot(m_slots[std::size_t(row)], field);
}

// An invalid row, an invalid field or an inactive table all count as null. date relies on this
// before it indexes m_defs.
bool DataSet::Rows::isNull(int row, int field) const
{
    if (row < 0 || row >= size() || !m_set->isActive() || field < 0 || field >= m_set->m_width)
        return true;
    return isNullIn(m_set->m_meta[m_slots[std::size_t(row)]].nulls, field);
}

std::optional<double> DataSet::Rows::number(int row, int field) const
{
    if (row < 0 || row >= size() || !m_set->isActive())
        return std::nullopt;
    return m_set->numberOfSlot(m_slots[std::size_t(row)], field);
}

QDate DataSet::Rows::date(int row, int field) const
{
    // Any field that is not a Date, and any null, gives an invalid QDate.
    if (isNull(row, field) || m_set->m_defs[field].type != FieldType::Date)
        return {};
    // A date cell holds the Julian day number.
    return QDate::fromJulianDay(m_set->cellsOf(m_slots[std::size_t(row)])[field].i);
}

std::int64_t DataSet::Rows::id(int row) const
{
    // An invalid row or an inactive table gives id 0.
    if (row < 0 || row >= size() || !m_set->isActive())
        return 0;
    return m_set->m_meta[m_slots[std::size_t(row)]].id;
}

// ---- changing them -------------------------------------------------------------------------

void DataSet::keepCursorOn(std::optional<Slot> slot, int fallback)
{
    // Puts the cursor back on slot if that slot is still in the view, otherwise on fallback
    // clamped to the view. Example: with 5 rows, fallback 7 gives 4 and fallback -1 gives 0. An
    // empty view leaves the cursor at -1 with both bof and eof set.
    const std::vector<Slot>& v = view();
    if (v.empty()) {
        m_cursor = -1;
        m_bof = m_eof = true;
        return;
    }
    m_bof = m_eof = false;
    if (slot) {
        const auto less = [this](Slot a, Slot b) {
            return lessInOrder(a, b);
        };
        // The view is kept sorted by lessInOrder, which the binary search needs.
        const auto at = std::lower_bound(v.begin(), v.end(), *slot, less);
        if (at != v.end() && *at == *slot) {
            m_cursor = int(at - v.begin());
            return;
        }
    }
    m_cursor = std::clamp(fallback, 0, int(v.size()) - 1);
}

void DataSet::recordsChanged()
{
    // The version rises on every change, even while notifications are disabled. In that case only
    // the pending flag records that the signal and notify are still owed.
    ++m_viewVersion;
    if (m_disableCount > 0) {
        m_recordsChangePending = true;
        return;
    }
    emit afterRecordsChange();
    notify();
}

// Writes one numeric field of a row of a select result straight to the file, without the edit
// buffer. Validation, the new cells and the uniqueness check all come before m_file.update, and
// memory changes only after the file has taken the change, so a throw up to that point leaves the
// table as it was.
void DataSet::setNumberOf(const Rows& rows, int row, int field, double value)
{
    requireWritable();
    if (isEditing())
        throw StoreError(u"Záznam tabulky %1 se právě upravuje."_s.arg(name()));
    if (rows.m_set != this || row < 0 || row >= rows.size() || field < 0 || field >= m_width)
        throw StoreError(u"Záznam tabulky %1 nebyl nalezen."_s.arg(name()));
    const FieldDef& def = m_defs[std::size_t(field)];
    if (def.type != FieldType::Float && def.type != FieldType::Integer)
        throw StoreError(u"Pole %1 není číslo."_s.arg(def.name));
    // Only an upper bound is checked. For an Integer field the value is rounded half away from
    // zero below rather than rejected as setValue would: 2.5 gives 3 and -2.5 gives -3.
    if (!std::isfinite(value) || (def.maxValue && value > *def.maxValue))
        throw StoreError(u"Hodnota pole %1 je mimo rozsah."_s.arg(def.name));

    const Slot slot = rows.m_slots[std::size_t(row)];
    std::vector<Cell> cells;
    unpackInto(slot, cells);
    NullMask nulls = m_meta[slot].nulls;
    if (def.type == FieldType::Float)
        cells[std::size_t(field)].f = value;
    else
        cells[std::size_t(field)].i = std::int64_t(std::llround(value));
    setNullIn(nulls, field, false);
    checkUnique(cells.data(), nulls, slot);
    m_file.update(m_meta[slot].id, cells.data(), nulls, m_pools);

    // The current slot is taken before the view changes, so the cursor can follow it to its new
    // place.
    const std::optional<Slot> current =
        view().empty() ? std::nullopt : std::optional<Slot>(currentSlot());
    // The record leaves the view while it still holds its old values and is placed again after
    // repacking, since its place in the order may depend on the field that changed.
    dropFromView(slot);
    m_layout.pack(cells.data(), recordAt(slot));
    m_meta[slot].nulls = nulls;
    placeInView(slot);
    ++m_changesApplied;
    keepCursorOn(current, m_cursor);
    recordsChanged();
}

void DataSet::removeRows(const Rows& rows)
{
    requireWritable();
    if (isEditing())
        throw StoreError(u"Záznam tabulky %1 se právě upravuje."_s.arg(name()));
    if (rows.m_set != this)
        throw StoreError(u"Záznam tabulky %1 nebyl nalezen."_s.arg(name()));
    if (rows.isEmpty())
        return;
    // The removals go to the file as one bulk. On a StoreError the bulk is rolled back, a failing
    // rollback is ignored, and the table is read again from the file.
    m_file.beginBulk();
    try {
        for (const Slot slot : rows.m_slots)
            m_file.remove(m_meta[slot].id);
        m_file.endBulk();
    } catch (const StoreError& error) {
        try {
            m_file.rollbackBulk();
        } catch (const StoreError&) {
            // The table is read again below all the same.
        }
        reread(error);
    }
    // The current record stays current; when it is deleted, the first record after it that
    // is left takes its place.
    const auto less = [this](Slot a, Slot b) {
        return lessInOrder(a, b);
    };
    // The rows of a select result are in lessInOrder order, which binary_search needs.
    const auto deleted = [&](Slot slot) {
        return std::binary_search(rows.m_slots.begin(), rows.m_slots.end(), slot, less);
    };
    std::optional<Slot> keep;
    const std::vector<Slot>& v = view();
    // Scans from the cursor, or from 0 when it is -1, for the first row that survives. Example:
    // view [a, b, c, d] with the cursor on b and rows {b, c} removed keeps d.
    for (std::size_t i = std::size_t(std::max(m_cursor, 0)); i < v.size() && !keep; ++i) {
        if (!deleted(v[i]))
            keep = v[i];
    }
    for (const Slot slot : rows.m_slots) {
        dropFromView(slot);
        // The slot is freed only after it has left the view.
        freeSlot(slot);
        ++m_changesApplied;
    }
    // When nothing from the cursor on survives, the cursor goes to the last remaining row.
    // Example: view [a, b, c] with the cursor on b and rows {b, c} removed leaves the cursor on a.
    keepCursorOn(keep, int(view().size()) - 1);
    recordsChanged();
}

} // namespace trasovnik
