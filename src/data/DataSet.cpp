#include "data/DataSet.h"

#include "data/DataSetDetail.h"
#include "data/ImageKeeper.h"
#include "data/StoreError.h"

#include <QDir>

#include <algorithm>
#include <new>
#include <stdexcept>
#include <utility>

using namespace Qt::StringLiterals;

namespace trasovnik {

using detail::isText;
using detail::splitNames;

namespace {
// Below this many rows a table's texts are ranked after it is read: a thread would cost more
// than it saves.
constexpr std::size_t backgroundRanking = 8192;
// An open tells its progress after every this many rows.
constexpr std::size_t progressRows = 16384;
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
    // The thread of an image reads the records: it ends before they go.
    m_keeper.reset();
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

std::vector<int> DataSet::indexFieldsIn(const FieldDefs& defs) const
{
    std::vector<int> fields;
    for (const QString& name : splitNames(m_indexText)) {
        const int f = findField(defs, name);
        if (f < 0)
            throw StoreError(u"Tabulku %1 nelze seřadit podle pole %2: takové pole nemá."_s.arg(
                this->name(), name));
        fields.push_back(f);
    }
    return fields;
}

void DataSet::parseIndex()
{
    beforeRecordsChange();
    m_indexFields = indexFieldsIn(m_defs);
}

// ---- life cycle --------------------------------------------------------------------------

void DataSet::resetStorage()
{
    beforeRecordsChange();
    waitForImage();
    useLayout(m_defs);
    // Assigning empty vectors gives the memory of a closed table back.
    m_records = {};
    m_meta = {};
    m_live = {};
    m_free = {};
    m_nextSeq = 0;
    m_pools.clear();
    m_pools.resize(std::size_t(m_defs.size()));
    m_order = {};
    m_filteredView = {};
    m_cursor = -1;
    m_bof = m_eof = true;
    m_modified = false;
    ++m_viewVersion;
}

void DataSet::open()
{
    if (isActive())
        return;
    if (m_fileName.isEmpty())
        throw StoreError(u"Tabulka %1 nemá určen soubor."_s.arg(name()));

    FieldDefs defs = m_defs;
    resetStorage();
    m_fromSnapshot = false;
    m_snapshotStamp.reset();
    m_changesApplied = 0;
    std::size_t expected = 0;
    const auto tell = [this, &expected](std::size_t done) {
        if (m_openProgress && !m_openProgress(done, std::max(done, expected)))
            throw StoreCancelled(
                u"Otevírání souboru %1 bylo zrušeno."_s.arg(QDir::toNativeSeparators(m_fileName)));
    };
    try {
        m_width = 0;
        m_file.open(
            m_fileName, defs, m_readOnly, m_pools,
            [this, &defs, &tell](std::int64_t id, const Cell* cells, NullMask nulls) {
                if (m_width == 0)
                    useLayout(defs);
                addSlot(id, cells, nulls);
                if (m_meta.size() % progressRows == 0)
                    tell(m_meta.size());
            },
            [this, &defs, &expected, &tell](std::size_t rows) {
                expected = rows;
                tell(0);
                // A large table's texts that it is sorted by are ranked while it is read; an
                // index on a field the file lacks fails here, before the rows are read.
                for (int f : indexFieldsIn(defs)) {
                    if (rows >= backgroundRanking && isText(defs[f].type))
                        m_pools[std::size_t(f)].rankWhileFilling();
                }
                useLayout(defs);
                reserveRecords(rows);
            },
            [this, &defs](const TableStamp& stamp) {
                return m_snapshotRows > 0 && readSnapshot(stamp, defs);
            });
        for (StringPool& pool : m_pools)
            pool.doneFilling();
        m_defs = defs;
        useLayout(m_defs);
        parseIndex();
        if (m_filtered) {
            m_filter = FilterExpression::parse(m_filterText, m_defs);
            m_filterOn = !m_filter.isEmpty();
        }
        if (!m_fromSnapshot)
            sortOrder();
        m_order.reserve(withRoom(m_order.size()));
        // Only a table that keeps images needs the file's count of changes at open.
        const std::optional<TableStamp> opened = m_snapshotRows > 0 ? m_file.stamp() : std::nullopt;
        m_openGeneration = opened ? opened->generation : -1;
        keepImageInBackground(opened);
        rebuildView();
        expected = m_meta.size();
        tell(expected);
    } catch (const StoreError&) {
        abandonOpen();
        throw;
    } catch (const std::bad_alloc&) {
        abandonOpen();
        throw StoreError(u"Soubor %1 nelze otevřít (nedostatek paměti)."_s.arg(
            QDir::toNativeSeparators(m_fileName)));
    } catch (const std::length_error&) {
        abandonOpen();
        throw StoreError(u"Soubor %1 nelze otevřít (nedostatek paměti)."_s.arg(
            QDir::toNativeSeparators(m_fileName)));
    } catch (const std::exception& error) {
        // Nothing but StoreError leaves the store: the callers show its text.
        abandonOpen();
        throw StoreError(u"Soubor %1 nelze otevřít (%2)."_s.arg(
            QDir::toNativeSeparators(m_fileName), QString::fromLocal8Bit(error.what())));
    }
    m_state = State::Browse;
    m_cursor = view().empty() ? -1 : 0;
    m_bof = true;
    m_eof = view().empty();
    emit afterOpen();
    notify();
}

void DataSet::abandonOpen()
{
    try {
        m_file.close();
    } catch (const StoreError&) {
        // Nothing was written by the open; the failure that stopped it is the one to tell.
    }
    m_filterOn = false;
    resetStorage();
}

void DataSet::createEmpty()
{
    if (m_fileName.isEmpty())
        throw StoreError(u"Tabulka %1 nemá určen soubor."_s.arg(name()));
    if (m_defs.isEmpty())
        throw StoreError(u"Tabulka %1 nemá určena pole."_s.arg(name()));
    close();
    TableFile::create(m_fileName, m_defs, m_file.keepsHistory());
    open();
}

void DataSet::close()
{
    if (!isActive())
        return;
    // An image being kept in the background is of what the file held at the open: finished,
    // it spares the close writing its own.
    waitForImage();
    // The table is closed whatever fails; the failures are told afterwards, so that the
    // caller can show them and go on closing the other tables.
    QStringList failures;
    if (isEditing()) {
        try {
            checkBrowseMode();
        } catch (const StoreError& error) {
            failures << u"Rozepsaný záznam tabulky %1 se nepodařilo uložit: %2"_s.arg(
                name().isEmpty() ? QDir::toNativeSeparators(m_fileName) : name(), error.text());
            cancel();
        }
    }
    // What the file holds once it is closed, if an image of it is to be kept: read before
    // the connection goes, with every write of the table in it.
    std::optional<TableStamp> stamp;
    if (m_snapshotRows > 0 && !m_readOnly && m_order.size() >= m_snapshotRows)
        stamp = m_file.stamp();
    // Only of memory that holds every change the file holds: each row the file changed
    // counted one generation, and memory took each of them in.
    if (stamp && stamp->generation != m_openGeneration + m_changesApplied)
        stamp.reset();
    try {
        m_file.close();
    } catch (const StoreError& error) {
        failures << error.text();
    }
    if (stamp && failures.isEmpty())
        writeSnapshot(*stamp);
    m_state = State::Inactive;
    resetStorage();
    m_filterOn = false;
    emit afterClose();
    notify();
    if (!failures.isEmpty())
        throw StoreError(failures.join(u'\n'));
}

void DataSet::reread(const StoreError& cause)
{
    QStringList failures{cause.text()};
    // Memory holds writes that the file has not: no image may be made of it.
    const std::size_t snapshotRows = std::exchange(m_snapshotRows, 0);
    try {
        close();
    } catch (const StoreError& error) {
        failures << error.text();
    }
    m_snapshotRows = snapshotRows;
    try {
        open();
    } catch (const StoreError& error) {
        failures << error.text();
    }
    throw StoreError(failures.join(u'\n'));
}

// ---- storage of records ----------------------------------------------------------------

std::size_t DataSet::withRoom(std::size_t records)
{
    // The first trips added after an open would otherwise move every record of a large table
    // to memory twice the size, a pause of a fraction of a second at a million trips. Room
    // that is never used costs addresses, not memory.
    return records + std::max<std::size_t>(records / 16, 1024);
}

void DataSet::reserveRecords(std::size_t records)
{
    beforeRecordsChange();
    const std::size_t room = withRoom(records);
    m_records.reserve(room * m_layout.stride());
    m_meta.reserve(room);
    m_live.reserve(room);
}

DataSet::Slot DataSet::addSlot(std::int64_t id, const Cell* cells, NullMask nulls)
{
    beforeRecordsChange();
    Slot slot;
    if (!m_free.empty()) {
        slot = m_free.back();
        m_free.pop_back();
    } else {
        // A new slot is appended as it is, without filling it first.
        slot = Slot(m_meta.size());
        std::array<std::byte, maxFields * sizeof(Cell)> record;
        m_layout.pack(cells, record.data());
        m_records.insert(m_records.end(), record.data(), record.data() + m_layout.stride());
        m_meta.push_back(SlotMeta{id, m_nextSeq++, nulls});
        m_live.push_back(true);
        return slot;
    }
    m_layout.pack(cells, recordAt(slot));
    m_meta[slot] = SlotMeta{id, m_nextSeq++, nulls};
    m_live[slot] = true;
    return slot;
}

void DataSet::unpackInto(Slot slot, std::vector<Cell>& cells) const
{
    cells.resize(std::size_t(m_width));
    m_layout.unpack(recordAt(slot), cells.data());
}

void DataSet::useLayout(const FieldDefs& defs)
{
    beforeRecordsChange();
    m_width = int(defs.size());
    m_layout = RecordLayout(defs);
}

void DataSet::freeSlot(Slot slot)
{
    beforeRecordsChange();
    m_live[slot] = false;
    m_free.push_back(slot);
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
    emit updateRecord();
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
    unpackInto(slot, m_buffer.cells);
    m_buffer.nulls = m_meta[slot].nulls;
    m_state = State::Edit;
    m_modified = false;
    notify();
}

void DataSet::post()
{
    requireActive();
    if (!isEditing())
        return;
    emit updateRecord();
    if (!isEditing())
        return;
    emit beforePost();
    if (!isEditing())
        return; // a reaction cancelled the record

    const bool inserting = m_state == State::Insert;
    const Slot self = inserting ? Slot(-1) : currentSlot();
    checkUnique(m_buffer.cells.data(), m_buffer.nulls, self);

    // A failure from here on leaves the version moved, so sums kept alongside start afresh.
    const std::uint64_t from = m_viewVersion++;
    m_lastChange.hadBefore = !inserting; // a record being edited is the current one, in view
    if (!inserting) {
        unpackInto(self, m_lastChange.before.cells);
        m_lastChange.before.nulls = m_meta[self].nulls;
    }

    Slot slot;
    if (inserting) {
        const std::int64_t id = m_file.insert(m_buffer.cells.data(), m_buffer.nulls, m_pools);
        slot = addSlot(id, m_buffer.cells.data(), m_buffer.nulls);
        placeInView(slot);
    } else {
        slot = self;
        m_file.update(m_meta[slot].id, m_buffer.cells.data(), m_buffer.nulls, m_pools);
        // A record that keeps its key and its place in the filter stays where it is.
        const bool samePlace =
            compareKeys(cellsOf(slot), m_meta[slot].nulls, m_buffer.cells.data(), m_buffer.nulls) ==
                0 &&
            (!m_filterOn || m_filter.matches(cellsOf(slot), m_meta[slot].nulls, m_pools) ==
                                m_filter.matches(m_buffer.cells.data(), m_buffer.nulls, m_pools));
        if (!samePlace)
            dropFromView(slot);
        beforeRecordsChange();
        m_layout.pack(m_buffer.cells.data(), recordAt(slot));
        m_meta[slot].nulls = m_buffer.nulls;
        if (!samePlace)
            placeInView(slot);
    }
    ++m_changesApplied;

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
    m_lastChange.hasAfter =
        !m_filterOn || m_filter.matches(cellsOf(slot), m_meta[slot].nulls, m_pools);
    if (m_lastChange.hasAfter) {
        unpackInto(slot, m_lastChange.after.cells);
        m_lastChange.after.nulls = m_meta[slot].nulls;
    }
    m_lastChange.from = from;
    m_lastChange.to = m_viewVersion;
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
    m_file.remove(m_meta[slot].id);
    const std::uint64_t from = m_viewVersion++;
    m_lastChange.hadBefore = true;
    unpackInto(slot, m_lastChange.before.cells);
    m_lastChange.before.nulls = m_meta[slot].nulls;
    m_lastChange.hasAfter = false;
    dropFromView(slot);
    freeSlot(slot);
    ++m_changesApplied;
    const auto& v = view();
    m_cursor = v.empty() ? -1 : std::min(m_cursor, int(v.size()) - 1);
    m_bof = m_eof = v.empty();
    m_lastChange.from = from;
    m_lastChange.to = m_viewVersion;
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
    try {
        m_file.endBulk();
    } catch (const StoreError& error) {
        // Nothing of the bulk is in the file; the table shows the file again.
        reread(error);
    }
}

void DataSet::cancelBulk()
{
    if (!isActive())
        return;
    cancel();
    try {
        m_file.rollbackBulk();
    } catch (const StoreError& error) {
        reread(error);
    }
    try {
        close();
    } catch (const StoreError&) {
        // Nothing is left to write: the file holds what it held before the bulk.
    }
    open();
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

std::optional<std::int64_t> DataSet::currentId() const
{
    if (!isActive() || m_state == State::Insert || m_cursor < 0 ||
        std::size_t(m_cursor) >= view().size())
        return std::nullopt;
    return m_meta[currentSlot()].id;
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
    emit afterFilterChange();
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
    emit afterFilterChange();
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
    if (--m_disableCount > 0)
        return;
    if (std::exchange(m_recordsChangePending, false))
        emit afterRecordsChange();
    notify();
}

void DataSet::notify(int field)
{
    if (m_disableCount == 0)
        emit dataChanged(field);
}

} // namespace trasovnik
