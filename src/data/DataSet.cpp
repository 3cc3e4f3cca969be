#include "data/DataSet.h"

#include "data/StoreError.h"
#include "platform/CzFormat.h"

#include <QDir>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <tuple>

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

template <typename T> int order(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

bool isText(FieldType type)
{
    return type == FieldType::Text || type == FieldType::Memo;
}

QStringList splitNames(const QString& names)
{
    QStringList result;
    for (const QString& part : names.split(u';')) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            result << name;
    }
    return result;
}

} // namespace

DataSet::DataSet(QString name, QObject* parent) : QObject(parent)
{
    setObjectName(name);
}

DataSet::~DataSet()
{
    try {
        close();
    } catch (const StoreError&) {
        // Nothing can be reported any more; what was posted is in the file already.
    }
}

// ---- definition ------------------------------------------------------------------------

void DataSet::setFieldDefs(FieldDefs defs)
{
    if (isActive())
        throw StoreError(u"Pole tabulky %1 nelze měnit, dokud je otevřena."_s.arg(name()));
    if (defs.size() > maxFields)
        throw StoreError(u"Tabulka může mít nejvýše %1 polí."_s.arg(maxFields));
    m_defs = std::move(defs);
}

void DataSet::setFileName(const QString& path)
{
    if (isActive())
        throw StoreError(u"Soubor tabulky %1 nelze změnit, dokud je otevřena."_s.arg(name()));
    m_fileName = path;
}

void DataSet::setReadOnly(bool readOnly)
{
    if (isActive())
        throw StoreError(u"Tabulku %1 nelze přepnout, dokud je otevřena."_s.arg(name()));
    m_readOnly = readOnly;
}

void DataSet::setIndexFieldNames(const QString& names)
{
    if (!isActive()) {
        m_indexText = names;
        return;
    }
    checkBrowseMode();
    const QString previous = m_indexText;
    m_indexText = names;
    try {
        parseIndex();
    } catch (const StoreError&) {
        m_indexText = previous;
        parseIndex();
        throw;
    }
    const bool hadCurrent = m_cursor >= 0;
    const Slot current = hadCurrent ? view()[std::size_t(m_cursor)] : 0;
    sortOrder();
    rebuildView();
    if (hadCurrent) {
        const auto& v = view();
        const auto it = std::find(v.begin(), v.end(), current);
        m_cursor = it == v.end() ? (v.empty() ? -1 : 0) : int(it - v.begin());
    }
    notify();
}

void DataSet::setUniqueIndex(bool unique)
{
    m_unique = unique;
}

void DataSet::parseIndex()
{
    std::vector<int> fields;
    for (const QString& name : splitNames(m_indexText)) {
        const int f = findField(m_defs, name);
        if (f < 0)
            throw StoreError(u"Tabulku %1 nelze seřadit podle pole %2: takové pole nemá."_s.arg(
                this->name(), name));
        fields.push_back(f);
    }
    m_indexFields = std::move(fields);
}

// ---- life cycle --------------------------------------------------------------------------

void DataSet::resetStorage()
{
    m_width = int(m_defs.size());
    m_cells.clear();
    m_nulls.clear();
    m_ids.clear();
    m_seq.clear();
    m_live.clear();
    m_free.clear();
    m_nextSeq = 0;
    m_pools.assign(std::size_t(m_defs.size()), StringPool());
    m_order.clear();
    m_filteredView.clear();
    m_cursor = -1;
    m_bof = m_eof = true;
    m_modified = false;
}

void DataSet::open()
{
    if (isActive())
        return;
    if (m_fileName.isEmpty())
        throw StoreError(u"Tabulka %1 nemá určen soubor."_s.arg(name()));

    FieldDefs defs = m_defs;
    resetStorage();
    try {
        m_width = 0;
        m_file.open(
            m_fileName, defs, m_readOnly, m_pools,
            [this, &defs](std::int64_t id, const Cell* cells, NullMask nulls) {
                m_width = int(defs.size());
                addSlot(id, cells, nulls);
            },
            [this, &defs](std::size_t rows) {
                m_cells.reserve(rows * std::size_t(defs.size()));
                m_nulls.reserve(rows);
                m_ids.reserve(rows);
                m_seq.reserve(rows);
                m_live.reserve(rows);
            });
        m_defs = defs;
        m_width = int(m_defs.size());
        parseIndex();
        if (m_filtered) {
            m_filter = FilterExpression::parse(m_filterText, m_defs);
            m_filterOn = !m_filter.isEmpty();
        }
    } catch (const StoreError&) {
        m_file.close();
        resetStorage();
        throw;
    }
    sortOrder();
    rebuildView();
    m_state = State::Browse;
    m_cursor = view().empty() ? -1 : 0;
    m_bof = true;
    m_eof = view().empty();
    emit afterOpen();
    notify();
}

void DataSet::createEmpty()
{
    if (m_fileName.isEmpty())
        throw StoreError(u"Tabulka %1 nemá určen soubor."_s.arg(name()));
    if (m_defs.isEmpty())
        throw StoreError(u"Tabulka %1 nemá určena pole."_s.arg(name()));
    close();
    TableFile::create(m_fileName, m_defs);
    open();
}

void DataSet::close()
{
    if (!isActive())
        return;
    if (isEditing()) {
        try {
            checkBrowseMode();
        } catch (const StoreError&) {
            cancel(); // a record that cannot be posted is not kept
        }
    }
    QString failure;
    try {
        m_file.close();
    } catch (const StoreError& error) {
        failure = error.text();
    }
    m_state = State::Inactive;
    resetStorage();
    m_filterOn = false;
    emit afterClose();
    notify();
    if (!failure.isEmpty())
        throw StoreError(failure);
}

// ---- storage of records ----------------------------------------------------------------

DataSet::Slot DataSet::addSlot(std::int64_t id, const Cell* cells, NullMask nulls)
{
    Slot slot;
    if (!m_free.empty()) {
        slot = m_free.back();
        m_free.pop_back();
    } else {
        slot = Slot(m_ids.size());
        m_cells.resize(m_cells.size() + std::size_t(m_width));
        m_nulls.push_back(0);
        m_ids.push_back(0);
        m_seq.push_back(0);
        m_live.push_back(false);
    }
    std::copy(cells, cells + m_width, cellsOf(slot));
    m_nulls[slot] = nulls;
    m_ids[slot] = id;
    m_seq[slot] = m_nextSeq++;
    m_live[slot] = true;
    return slot;
}

void DataSet::freeSlot(Slot slot)
{
    m_live[slot] = false;
    m_free.push_back(slot);
}

// ---- order and view ----------------------------------------------------------------------

int DataSet::compareField(int f, const Cell* a, NullMask an, const Cell* b, NullMask bn) const
{
    const bool aNull = isNullIn(an, f), bNull = isNullIn(bn, f);
    if (aNull || bNull)
        return aNull == bNull ? 0 : (aNull ? -1 : 1);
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

int DataSet::compareKeys(const Cell* a, NullMask an, const Cell* b, NullMask bn) const
{
    for (int f : m_indexFields) {
        if (const int c = compareField(f, a, an, b, bn); c != 0)
            return c;
    }
    return 0;
}

bool DataSet::lessInOrder(Slot a, Slot b) const
{
    const int c = compareKeys(cellsOf(a), m_nulls[a], cellsOf(b), m_nulls[b]);
    if (c != 0)
        return c < 0;
    return m_seq[a] < m_seq[b];
}

std::int64_t DataSet::sortNumber(int f, Slot slot) const
{
    if (isNullIn(m_nulls[slot], f))
        return std::numeric_limits<std::int64_t>::min(); // nulls first
    const Cell& cell = cellsOf(slot)[f];
    switch (m_defs[f].type) {
    case FieldType::Text:
    case FieldType::Memo:
        return m_pools[std::size_t(f)].rank(StringPool::Id(cell.i));
    case FieldType::Float: {
        // The bits of a double ordered as whole numbers: negative values reversed.
        const std::int64_t bits = std::bit_cast<std::int64_t>(cell.f == 0.0 ? 0.0 : cell.f);
        return bits >= 0 ? bits : ~(bits & std::numeric_limits<std::int64_t>::max());
    }
    default:
        return cell.i;
    }
}

void DataSet::sortOrder()
{
    m_order.clear();
    m_order.reserve(m_ids.size() - m_free.size());
    for (Slot s = 0; s < Slot(m_ids.size()); ++s) {
        if (m_live[s])
            m_order.push_back(s);
    }
    if (m_indexFields.empty())
        return; // slots are in file order already

    // The key of every record as whole numbers that keep its order (texts by their rank in
    // Czech collation), so that sorting compares numbers only.
    for (int f : m_indexFields) {
        if (isText(m_defs[f].type))
            m_pools[std::size_t(f)].rankTexts();
    }
    constexpr std::size_t maxKeys = 4;
    struct Entry
    {
        std::array<std::int64_t, maxKeys> key;
        std::uint64_t seq;
        Slot slot;
        bool operator<(const Entry& o) const { return std::tie(key, seq) < std::tie(o.key, o.seq); }
    };
    if (m_indexFields.size() > maxKeys) {
        std::sort(m_order.begin(), m_order.end(),
                  [this](Slot a, Slot b) { return lessInOrder(a, b); });
        return;
    }
    std::vector<Entry> entries(m_order.size());
    for (std::size_t i = 0; i < m_order.size(); ++i) {
        Entry& e = entries[i];
        e.key.fill(0);
        for (std::size_t k = 0; k < m_indexFields.size(); ++k)
            e.key[k] = sortNumber(m_indexFields[k], m_order[i]);
        e.seq = m_seq[m_order[i]];
        e.slot = m_order[i];
    }
    // Files are mostly in index order already, or at least in the order of the leading field
    // (trips are entered by date): then only runs of equal leading values need sorting.
    if (!std::is_sorted(entries.begin(), entries.end())) {
        const auto byLead = [](const Entry& a, const Entry& b) {
            return a.key[0] < b.key[0];
        };
        if (std::is_sorted(entries.begin(), entries.end(), byLead)) {
            for (auto first = entries.begin(); first != entries.end();) {
                const auto last = std::upper_bound(first, entries.end(), *first, byLead);
                std::sort(first, last);
                first = last;
            }
        } else {
            std::sort(entries.begin(), entries.end());
        }
    }
    for (std::size_t i = 0; i < entries.size(); ++i)
        m_order[i] = entries[i].slot;
}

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
    m_filteredView.clear();
    if (!m_filterOn)
        return;

    // Conditions on the leading field of the index narrow the records to a range of the
    // order by binary search, so a date range does not visit every record.
    std::size_t lo = 0, hi = m_order.size();
    if (!m_indexFields.empty()) {
        const int lead = m_indexFields.front();
        const FieldType type = m_defs[lead].type;
        if (!isText(type)) {
            for (const auto& c : m_filter.conditions()) {
                if (c.field != lead)
                    continue;
                // cmp(slot) < 0: the slot's value lies before the constant; nulls come first.
                const auto cmp = [&](Slot s) {
                    if (isNullIn(m_nulls[s], lead))
                        return -1;
                    const Cell& cell = cellsOf(s)[lead];
                    switch (type) {
                    case FieldType::Float:
                        return order(cell.f, c.number);
                    case FieldType::Integer:
                        return order(double(cell.i), c.number);
                    default:
                        return order(cell.i, c.whole);
                    }
                };
                const auto before = [&](Slot s) {
                    return cmp(s) < 0;
                };
                const auto notAfter = [&](Slot s) {
                    return isNullIn(m_nulls[s], lead) || cmp(s) <= 0;
                };
                const auto begin = m_order.begin();
                using Op = FilterExpression::Op;
                if (c.op == Op::GreaterOrEqual || c.op == Op::Equal)
                    lo = std::max(
                        lo,
                        std::size_t(std::partition_point(begin, m_order.end(), before) - begin));
                if (c.op == Op::Greater)
                    lo = std::max(
                        lo,
                        std::size_t(std::partition_point(begin, m_order.end(), notAfter) - begin));
                if (c.op == Op::LessOrEqual || c.op == Op::Equal)
                    hi = std::min(
                        hi,
                        std::size_t(std::partition_point(begin, m_order.end(), notAfter) - begin));
                if (c.op == Op::Less)
                    hi = std::min(
                        hi,
                        std::size_t(std::partition_point(begin, m_order.end(), before) - begin));
            }
        }
    }
    for (std::size_t i = lo; i < hi; ++i) {
        const Slot s = m_order[i];
        if (m_filter.matches(cellsOf(s), m_nulls[s], m_pools))
            m_filteredView.push_back(s);
    }
}

void DataSet::placeInView(Slot slot)
{
    const auto less = [this](Slot a, Slot b) {
        return lessInOrder(a, b);
    };
    m_order.insert(m_order.begin() + std::ptrdiff_t(orderPosition(slot)), slot);
    if (m_filterOn && m_filter.matches(cellsOf(slot), m_nulls[slot], m_pools)) {
        const auto at = std::lower_bound(m_filteredView.begin(), m_filteredView.end(), slot, less);
        m_filteredView.insert(at, slot);
    }
}

void DataSet::dropFromView(Slot slot)
{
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
    if (!m_unique || m_indexFields.empty())
        return;
    const auto keyLess = [&](Slot s, int) {
        return compareKeys(cellsOf(s), m_nulls[s], cells, nulls) < 0;
    };
    auto it = std::lower_bound(m_order.begin(), m_order.end(), 0, keyLess);
    for (; it != m_order.end(); ++it) {
        if (compareKeys(cellsOf(*it), m_nulls[*it], cells, nulls) != 0)
            break;
        if (*it != self) {
            const int f = m_indexFields.front();
            const QString key = isNullIn(nulls, f) || !isText(m_defs[f].type)
                                    ? QString()
                                    : m_pools[std::size_t(f)].text(StringPool::Id(cells[f].i));
            throw StoreError(
                u"Záznam s klíčem \u201E%1\u201C už v tabulce %2 je; klíč se nesmí opakovat."_s.arg(
                    key, name()));
        }
    }
}

// ---- checks ----------------------------------------------------------------------------

void DataSet::requireActive() const
{
    if (!isActive())
        throw StoreError(
            u"Tabulka %1 není otevřena."_s.arg(name().isEmpty() ? m_fileName : name()));
}

void DataSet::requireWritable() const
{
    requireActive();
    if (m_readOnly)
        throw StoreError(u"Tabulka %1 je jen pro čtení."_s.arg(name()));
}

void DataSet::requireEditing(int field) const
{
    requireActive();
    if (!isEditing())
        throw StoreError(u"Tabulka %1 není v režimu úprav, pole %2 nelze změnit."_s.arg(
            name(), m_defs[field].name));
}

// ---- changing records --------------------------------------------------------------------

void DataSet::checkBrowseMode()
{
    if (!isEditing())
        return;
    if (m_modified)
        post();
    else
        cancel();
}

void DataSet::append()
{
    requireWritable();
    checkBrowseMode();
    m_buffer.cells.assign(std::size_t(m_width), Cell{0.0});
    m_buffer.nulls = ~NullMask(0);
    for (int f = 0; f < m_width; ++f) {
        const QVariant& value = m_defs[f].defaultValue;
        if (!value.isValid())
            continue;
        m_state = State::Insert; // lets the defaults go through the ordinary setter
        const QSignalBlocker quiet(this);
        setValue(f, value);
    }
    m_state = State::Insert;
    m_modified = false;
    emit afterInsert();
    notify();
}

void DataSet::edit()
{
    requireWritable();
    if (isEditing())
        return;
    if (view().empty()) {
        append();
        return;
    }
    const Slot slot = currentSlot();
    m_buffer.cells.assign(cellsOf(slot), cellsOf(slot) + m_width);
    m_buffer.nulls = m_nulls[slot];
    m_state = State::Edit;
    m_modified = false;
    notify();
}

void DataSet::post()
{
    requireActive();
    if (!isEditing())
        return;
    emit beforePost();
    if (!isEditing())
        return; // a reaction cancelled the record

    const bool inserting = m_state == State::Insert;
    const Slot self = inserting ? Slot(-1) : currentSlot();
    checkUnique(m_buffer.cells.data(), m_buffer.nulls, self);

    Slot slot;
    if (inserting) {
        const std::int64_t id = m_file.insert(m_buffer.cells.data(), m_buffer.nulls, m_pools);
        slot = addSlot(id, m_buffer.cells.data(), m_buffer.nulls);
        placeInView(slot);
    } else {
        slot = self;
        m_file.update(m_ids[slot], m_buffer.cells.data(), m_buffer.nulls, m_pools);
        // A record that keeps its key and its place in the filter stays where it is.
        const bool samePlace =
            compareKeys(cellsOf(slot), m_nulls[slot], m_buffer.cells.data(), m_buffer.nulls) == 0 &&
            (!m_filterOn || m_filter.matches(cellsOf(slot), m_nulls[slot], m_pools) ==
                                m_filter.matches(m_buffer.cells.data(), m_buffer.nulls, m_pools));
        if (!samePlace)
            dropFromView(slot);
        std::copy(m_buffer.cells.begin(), m_buffer.cells.end(), cellsOf(slot));
        m_nulls[slot] = m_buffer.nulls;
        if (!samePlace)
            placeInView(slot);
    }

    const auto& v = view();
    const auto less = [this](Slot a, Slot b) {
        return lessInOrder(a, b);
    };
    const auto at = std::lower_bound(v.begin(), v.end(), slot, less);
    m_cursor = v.empty()
                   ? -1
                   : int(std::min<std::ptrdiff_t>(at - v.begin(), std::ptrdiff_t(v.size()) - 1));
    m_bof = m_eof = v.empty();
    m_state = State::Browse;
    m_modified = false;
    emit afterPost();
    notify();
}

void DataSet::cancel()
{
    if (!isEditing())
        return;
    m_state = State::Browse;
    m_modified = false;
    notify();
}

void DataSet::remove()
{
    requireWritable();
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_state == State::Edit)
        cancel();
    if (view().empty())
        throw StoreError(u"Tabulka %1 je prázdná, není co smazat."_s.arg(name()));
    const Slot slot = currentSlot();
    m_file.remove(m_ids[slot]);
    dropFromView(slot);
    freeSlot(slot);
    const auto& v = view();
    m_cursor = v.empty() ? -1 : std::min(m_cursor, int(v.size()) - 1);
    m_bof = m_eof = v.empty();
    emit afterDelete();
    notify();
}

void DataSet::beginBulk()
{
    requireActive();
    m_file.beginBulk();
}

void DataSet::endBulk()
{
    m_file.endBulk();
}

// ---- moving --------------------------------------------------------------------------------

void DataSet::afterMove()
{
    notify();
}

void DataSet::first()
{
    requireActive();
    checkBrowseMode();
    m_cursor = view().empty() ? -1 : 0;
    m_bof = true;
    m_eof = view().empty();
    afterMove();
}

void DataSet::last()
{
    requireActive();
    checkBrowseMode();
    m_cursor = int(view().size()) - 1;
    m_eof = true;
    m_bof = view().empty();
    afterMove();
}

void DataSet::next()
{
    requireActive();
    checkBrowseMode();
    if (m_cursor + 1 < int(view().size())) {
        ++m_cursor;
        m_bof = m_eof = false;
        afterMove();
    } else {
        m_eof = true;
        m_bof = view().empty();
    }
}

void DataSet::prior()
{
    requireActive();
    checkBrowseMode();
    if (m_cursor > 0) {
        --m_cursor;
        m_bof = m_eof = false;
        afterMove();
    } else {
        m_bof = true;
        m_eof = view().empty();
    }
}

int DataSet::recNo() const
{
    if (!isActive() || m_state == State::Insert || m_cursor < 0)
        return 0;
    return m_cursor + 1;
}

void DataSet::setRecNo(int number)
{
    requireActive();
    checkBrowseMode();
    const int count = int(view().size());
    if (number < 1 || number > count)
        throw StoreError(u"Záznam č. %1 v tabulce %2 neexistuje (počet záznamů: %3)."_s.arg(number)
                             .arg(name())
                             .arg(count));
    m_cursor = number - 1;
    m_bof = m_eof = false;
    afterMove();
}

int DataSet::recordCount() const
{
    return isActive() ? int(view().size()) : 0;
}

// ---- searching -----------------------------------------------------------------------------

bool DataSet::locate(const QString& fieldName, const QString& value, LocateOptions options)
{
    return locate(fieldName, QStringList{value}, options);
}

bool DataSet::locate(const QString& fieldNames, const QStringList& values, LocateOptions options)
{
    requireActive();
    checkBrowseMode();
    const QStringList names = splitNames(fieldNames);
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
        const Cell* cells = cellsOf(s);
        for (const Key& key : keys) {
            const bool null = isNullIn(m_nulls[s], key.field);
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
        const Cell* cells = cellsOf(s);
        for (int i = 0; i < count; ++i) {
            const int f = m_indexFields[std::size_t(i)];
            if (isNullIn(m_nulls[s], f))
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
        return false;
    };
    const auto& v = view();
    if (v.empty())
        return;
    const auto at = std::partition_point(v.begin(), v.end(), before);
    m_cursor = at == v.end() ? int(v.size()) - 1 : int(at - v.begin());
    m_bof = m_eof = false;
    afterMove();
}

// ---- filter --------------------------------------------------------------------------------

void DataSet::setFilter(const QString& text)
{
    if (!isActive() || !m_filtered) {
        m_filterText = text;
        return;
    }
    checkBrowseMode();
    FilterExpression parsed = FilterExpression::parse(text, m_defs);
    m_filterText = text;
    m_filter = std::move(parsed);
    m_filterOn = !m_filter.isEmpty();
    rebuildView();
    first();
}

void DataSet::setFiltered(bool filtered)
{
    if (!isActive()) {
        m_filtered = filtered;
        return;
    }
    checkBrowseMode();
    if (filtered) {
        FilterExpression parsed = FilterExpression::parse(m_filterText, m_defs);
        m_filter = std::move(parsed);
        m_filtered = true;
        m_filterOn = !m_filter.isEmpty();
    } else {
        m_filtered = false;
        m_filterOn = false;
    }
    rebuildView();
    first();
}

// ---- controls ------------------------------------------------------------------------------

void DataSet::disableControls()
{
    ++m_disableCount;
}

void DataSet::enableControls()
{
    if (m_disableCount == 0)
        return;
    if (--m_disableCount == 0)
        notify();
}

void DataSet::notify(int field)
{
    if (m_disableCount == 0)
        emit dataChanged(field);
}

// ---- fields --------------------------------------------------------------------------------

int DataSet::fieldIndex(QStringView name) const
{
    return findField(m_defs, name);
}

Field DataSet::field(int index)
{
    if (index < 0 || index >= m_defs.size())
        throw StoreError(u"Tabulka %1 nemá pole č. %2."_s.arg(name()).arg(index));
    return Field(this, index);
}

Field DataSet::field(QStringView fieldName)
{
    const int index = fieldIndex(fieldName);
    if (index < 0)
        throw StoreError(u"Tabulka %1 nemá pole %2."_s.arg(name(), fieldName.toString()));
    return Field(this, index);
}

DataSet::Slot DataSet::currentSlot() const
{
    return view()[std::size_t(m_cursor)];
}

const Cell* DataSet::currentCells() const
{
    requireActive();
    if (isEditing())
        return m_buffer.cells.data();
    if (m_cursor < 0)
        return nullptr;
    return cellsOf(currentSlot());
}

NullMask DataSet::currentNulls() const
{
    if (isEditing())
        return m_buffer.nulls;
    if (m_cursor < 0)
        return ~NullMask(0);
    return m_nulls[currentSlot()];
}

bool DataSet::isNull(int field) const
{
    return currentCells() == nullptr || isNullIn(currentNulls(), field);
}

QVariant DataSet::value(int field) const
{
    if (isNull(field))
        return {};
    const Cell& cell = currentCells()[field];
    switch (m_defs[field].type) {
    case FieldType::Text:
    case FieldType::Memo:
        return m_pools[std::size_t(field)].text(StringPool::Id(cell.i));
    case FieldType::Float:
        return cell.f;
    case FieldType::Integer:
        return QVariant::fromValue<qint64>(cell.i);
    case FieldType::Boolean:
        return cell.i != 0;
    case FieldType::Date:
        return QDate::fromJulianDay(cell.i);
    case FieldType::Time:
        return QTime(int(cell.i / 60), int(cell.i % 60));
    }
    return {};
}

QString DataSet::text(int field) const
{
    if (isNull(field))
        return {};
    const Cell& cell = currentCells()[field];
    switch (m_defs[field].type) {
    case FieldType::Text:
    case FieldType::Memo:
        return m_pools[std::size_t(field)].text(StringPool::Id(cell.i));
    case FieldType::Float:
        return fmt::floatToText(cell.f);
    case FieldType::Integer:
        return QString::number(cell.i);
    case FieldType::Boolean:
        return cell.i ? u"true"_s : u"false"_s;
    case FieldType::Date:
        return fmt::formatDateEdit(QDate::fromJulianDay(cell.i));
    case FieldType::Time:
        return fmt::formatTime(QTime(int(cell.i / 60), int(cell.i % 60)));
    }
    return {};
}

double DataSet::number(int field) const
{
    if (isNull(field))
        return 0.0;
    const Cell& cell = currentCells()[field];
    return m_defs[field].type == FieldType::Float ? cell.f : double(cell.i);
}

std::int64_t DataSet::whole(int field) const
{
    if (isNull(field))
        return 0;
    const Cell& cell = currentCells()[field];
    return m_defs[field].type == FieldType::Float ? std::int64_t(std::llround(cell.f)) : cell.i;
}

QDate DataSet::date(int field) const
{
    if (isNull(field) || m_defs[field].type != FieldType::Date)
        return {};
    return QDate::fromJulianDay(currentCells()[field].i);
}

QTime DataSet::time(int field) const
{
    if (isNull(field) || m_defs[field].type != FieldType::Time)
        return {};
    const std::int64_t minutes = currentCells()[field].i;
    return QTime(int(minutes / 60), int(minutes % 60));
}

void DataSet::store(int field, const Cell& cell, bool null)
{
    m_buffer.cells[std::size_t(field)] = null ? Cell{0.0} : cell;
    setNullIn(m_buffer.nulls, field, null);
    m_modified = true;
    emit fieldChanged(field);
    notify(field);
}

void DataSet::clearValue(int field)
{
    requireEditing(field);
    store(field, Cell{0.0}, true);
}

std::int64_t DataSet::parseWhole(int field, const QString& text) const
{
    const FieldDef& def = m_defs[field];
    switch (def.type) {
    case FieldType::Date: {
        const auto date = fmt::parseDate(text);
        if (!date)
            throw StoreError(u"\u201E%1\u201C není platné datum (pole %2)."_s.arg(text, def.name));
        return date->toJulianDay();
    }
    case FieldType::Time: {
        const auto time = fmt::parseTime(text);
        if (!time)
            throw StoreError(u"\u201E%1\u201C není platný čas (pole %2)."_s.arg(text, def.name));
        return time->hour() * 60 + time->minute();
    }
    case FieldType::Boolean: {
        const QString word = text.trimmed().toLower();
        if (word == u"true" || word == u"ano" || word == u"1")
            return 1;
        if (word == u"false" || word == u"ne" || word == u"0")
            return 0;
        throw StoreError(u"\u201E%1\u201C není ano ani ne (pole %2)."_s.arg(text, def.name));
    }
    case FieldType::Integer: {
        const auto number = fmt::parseNumber(text);
        if (!number || *number != std::floor(*number) || std::abs(*number) > 9.0e15)
            throw StoreError(
                u"\u201E%1\u201C není platné celé číslo (pole %2)."_s.arg(text, def.name));
        return std::int64_t(*number);
    }
    default:
        break;
    }
    return 0;
}

void DataSet::setText(int field, const QString& text)
{
    requireEditing(field);
    const FieldDef& def = m_defs[field];
    if (isText(def.type)) {
        if (text.isEmpty()) {
            store(field, Cell{0.0}, true);
            return;
        }
        Cell cell;
        cell.i = m_pools[std::size_t(field)].intern(
            def.type == FieldType::Text && def.size > 0 ? text.left(def.size) : text);
        store(field, cell, false);
        return;
    }
    if (text.trimmed().isEmpty()) {
        store(field, Cell{0.0}, true);
        return;
    }
    if (def.type == FieldType::Float) {
        const auto number = fmt::parseNumber(text);
        if (!number)
            throw StoreError(u"\u201E%1\u201C není platné číslo (pole %2)."_s.arg(text, def.name));
        setValue(field, *number);
        return;
    }
    Cell cell;
    cell.i = parseWhole(field, text);
    if (def.type == FieldType::Integer) {
        setValue(field, QVariant::fromValue<qint64>(cell.i));
        return;
    }
    store(field, cell, false);
}

void DataSet::setValue(int field, const QVariant& value)
{
    requireEditing(field);
    const FieldDef& def = m_defs[field];
    if (!value.isValid() || value.isNull()) {
        store(field, Cell{0.0}, true);
        return;
    }
    if (value.typeId() == QMetaType::QString && !isText(def.type)) {
        setText(field, value.toString());
        return;
    }
    Cell cell{0.0};
    switch (def.type) {
    case FieldType::Text:
    case FieldType::Memo:
        setText(field, value.toString());
        return;
    case FieldType::Float:
    case FieldType::Integer: {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok || !std::isfinite(number))
            throw StoreError(u"Hodnota pole %1 není číslo."_s.arg(def.name));
        if (def.maxValue && number > *def.maxValue)
            throw StoreError(u"Hodnota %1 je v poli %2 větší než povolených %3."_s.arg(
                fmt::floatToText(number), def.name, fmt::floatToText(*def.maxValue)));
        if (def.type == FieldType::Float) {
            cell.f = number;
        } else {
            if (number != std::floor(number) || std::abs(number) > 9.0e15)
                throw StoreError(u"Hodnota %1 pole %2 není celé číslo."_s.arg(
                    fmt::floatToText(number), def.name));
            cell.i = std::int64_t(number);
        }
        break;
    }
    case FieldType::Boolean:
        cell.i = value.toBool() ? 1 : 0;
        break;
    case FieldType::Date: {
        const QDate date = value.toDate();
        if (!date.isValid() || date.year() < 1 || date.year() > 9999)
            throw StoreError(u"Hodnota pole %1 není platné datum."_s.arg(def.name));
        cell.i = date.toJulianDay();
        break;
    }
    case FieldType::Time: {
        const QTime time = value.toTime();
        if (!time.isValid())
            throw StoreError(u"Hodnota pole %1 není platný čas."_s.arg(def.name));
        cell.i = time.hour() * 60 + time.minute();
        break;
    }
    }
    store(field, cell, false);
}

} // namespace trasovnik
