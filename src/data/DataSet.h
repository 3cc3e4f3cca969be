#pragma once

#include "data/Cell.h"
#include "data/Field.h"
#include "data/FieldDef.h"
#include "data/FilterExpression.h"
#include "data/Query.h"
#include "data/RecordLayout.h"
#include "data/StringPool.h"
#include "data/TableFile.h"
#include "data/TableImage.h"
#include "platform/LargeBlocks.h"

#include <QObject>
#include <QStringList>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace trasovnik {

class StoreError;

// A table of the application held in memory: typed fields, records in the order of an index,
// a filter that restricts the view, a cursor on the current record, and the file the table
// lives in. Every post and delete is written through to the file at once.
//
// Errors are StoreError exceptions with a Czech text.
class DataSet : public QObject
{
    Q_OBJECT

public:
    enum class State { Inactive, Browse, Edit, Insert };

    enum LocateOption { NoLocateOptions = 0, CaseInsensitive = 1, PartialKey = 2 };
    Q_DECLARE_FLAGS(LocateOptions, LocateOption)

    explicit DataSet(QString name = {}, QObject* parent = nullptr);
    ~DataSet() override;

    QString name() const { return objectName(); }

    // Definition: set while the dataset is closed. Without field definitions, open takes
    // the file's own.
    void setFieldDefs(FieldDefs defs);
    const FieldDefs& fieldDefs() const { return m_defs; }
    void setFileName(const QString& path);
    const QString& fileName() const { return m_fileName; }
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    // Field names separated by ';' (blanks allowed); empty: the order of the file.
    void setIndexFieldNames(const QString& names);
    const QString& indexFieldNames() const { return m_indexText; }
    // A unique index refuses to post a record whose key another record has.
    void setUniqueIndex(bool unique);
    bool isUniqueIndex() const { return m_unique; }

    // Told while open reads a large table: rows read so far and how many to expect (the
    // largest row id, so an estimate). Returning false gives the open up: it throws
    // StoreCancelled and the table stays closed. Told every few thousand rows, and at the
    // start and end of an open from a snapshot.
    using OpenProgress = std::function<bool(std::size_t done, std::size_t expected)>;
    void setOpenProgress(OpenProgress progress) { m_openProgress = std::move(progress); }

    // Keeps an image of the table in the user's cache folder when the table closes with at
    // least this many records, and opens from that image instead of reading the rows as
    // long as it is valid: the file still counts the same generation of changes (whoever
    // changed it), its schema, fields and place on disk are the same, and the image is whole
    // and of this build's format and collation. An image in any doubt is dropped and the
    // rows are read. 0 (the default): no image is read or kept.
    void setSnapshotRows(std::size_t rows) { m_snapshotRows = rows; }
    // Keeps the history of every change in the file (see history::Writer): an open for
    // writing starts one in a file that has none. A file that has one keeps it whatever this
    // says.
    void setKeepsHistory(bool keep) { m_file.setKeepsHistory(keep); }
    // The head of the file's history in hex (empty without one); the history's rows that pass
    // the filter, oldest first; the verdict of walking the chain and the records of the file.
    // The last two need the table open for writing and throw StoreError when the file cannot
    // be read.
    QByteArray historyHead() const { return m_file.historyHead(); }
    std::vector<history::Entry> history(const history::Filter& filter) const
    {
        return m_file.history(filter);
    }
    history::Verdict verifyHistory() const { return m_file.verifyHistory(); }
    // Copies the file as it stands to path (see TableFile::backupTo).
    void backupTo(const QString& path) const { m_file.backupTo(path); }
    // Called before a write that opens a transaction of the file (a post, a delete, a bulk).
    void setBeforeWrite(std::function<void()> call) { m_file.setBeforeWrite(std::move(call)); }
    // Whether the last open took the records from an image.
    bool openedFromSnapshot() const { return m_fromSnapshot; }
    // An open that had to read the rows of such a table writes its image on a thread of its
    // own, so that a table left without a close (a crash, a kill) opens from it next time.
    // The first change of the records stops it where it is; close waits for it. Whether it is
    // under way, and waiting until it ends.
    bool isKeepingImage() const { return m_keeper != nullptr; }
    void waitForImage();

    // Life cycle. Nothing but StoreError leaves open. close closes the table whatever fails,
    // and then throws if the record being edited could not be posted or the file could not
    // be written or released.
    void open();
    void close();
    // Makes a new empty file of the field definitions and opens it.
    void createEmpty();
    bool isActive() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }
    bool isModified() const { return m_modified; }

    // Changing records.
    void append();
    void edit();
    void post();
    void cancel();
    void remove();
    // Posts a modified record being edited, cancels an unmodified one.
    void checkBrowseMode();

    // Writes of several posts and deletes grouped into one transaction of the file. When the
    // file refuses the transaction, endBulk throws and the table is read again from the file,
    // which holds nothing of the bulk. cancelBulk gives up every write since the outermost
    // beginBulk in the same way (the record being edited is cancelled).
    void beginBulk();
    void endBulk();
    void cancelBulk();

    // Moving in the view.
    void first();
    void last();
    void next();
    void prior();
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    // 1-based number of the current record in the view; 0 when there is none or a new
    // record is being inserted.
    int recNo() const;
    void setRecNo(int number);
    // The current record's id in its file (as Rows::id gives it), also while it is edited;
    // none when there is no current record or a new one is being inserted.
    std::optional<std::int64_t> currentId() const;
    int recordCount() const;
    bool isEmpty() const { return recordCount() == 0; }

    // Searches the view from its start. Fields separated by ';', values given as texts in
    // the Czech forms of their types. Found: the record becomes current.
    bool locate(const QString& fieldNames, const QStringList& values,
                LocateOptions options = NoLocateOptions);
    bool locate(const QString& fieldName, const QString& value,
                LocateOptions options = NoLocateOptions);
    // Moves to the first record whose index key is not less than the given leading key
    // values (the last record when there is none).
    void findNearest(const QStringList& values);

    // Filter text and whether it applies. A text that cannot be parsed fails when it is set
    // while filtering is on, or when filtering is switched on; the dataset stays as it was.
    void setFilter(const QString& text);
    const QString& filter() const { return m_filterText; }
    void setFiltered(bool filtered);
    bool isFiltered() const { return m_filtered; }

    // While disabled, bound views are not told of changes (dataChanged is not emitted) and
    // field reactions that ask keep quiet. Calls nest; the last enable tells the views once.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }

    // Fields of the current record.
    int fieldCount() const { return int(m_defs.size()); }
    int fieldIndex(QStringView name) const;
    Field field(int index);
    Field field(QStringView name); // throws for an unknown name
    const FieldDef& fieldDef(int index) const { return m_defs[index]; }

    // Values of the current record, used by Field.
    bool isNull(int field) const;
    QVariant value(int field) const;
    QString text(int field) const;
    double number(int field) const;
    std::int64_t whole(int field) const;
    QDate date(int field) const;
    QTime time(int field) const;
    void setValue(int field, const QVariant& value);
    void setText(int field, const QString& text);
    void clearValue(int field);

    // A field of the record at a 0-based position of the view, read without moving the
    // cursor and without any signal: what field(field) gives when that record is current
    // and not being edited. Grids and lookup lists read their rows this way. A position
    // outside the view, an unknown field or a closed table reads as null.
    QVariant valueAt(int row, int field) const;
    QString textAt(int row, int field) const;        // as Field::asString
    QString displayTextAt(int row, int field) const; // as Field::displayText
    // A stored text as the file holds it (UTF-8), without making a QString of it: what an
    // export of many rows reads. Empty for a null, a field that is not a text, or a row
    // outside the view; valid until the table next changes.
    std::string_view utf8At(int row, int field) const;

    // What the last post or delete did to the view, so that sums over the view can follow it
    // without walking every record. before: the record as the view held it (absent for an
    // insert); after: the record as the view holds it now (absent for a delete, or when the
    // filter hides the posted record). from and to are viewVersion() around the change.
    struct ViewChange
    {
        std::uint64_t from = 0;
        std::uint64_t to = 0;
        bool hadBefore = false;
        RecordBuffer before;
        bool hasAfter = false;
        RecordBuffer after;
    };
    const ViewChange& lastChange() const { return m_lastChange; }
    // Grows with every change of the records in the view or of the view itself (open, close,
    // post, delete, filter); a sum taken at one version is out of date at any other.
    std::uint64_t viewVersion() const { return m_viewVersion; }
    // A number of the record at a 0-based position of the view, read as valueAt reads (a
    // boolean as 1 or 0); none when null, outside the view or not a number or boolean. Sums
    // and counts over the view read it row by row.
    std::optional<double> numberAt(int row, int field) const;
    // The numbers of the given fields of every record of the view, in view order, read as
    // numberAt reads them but with 0 for a null (or for a field that is not a number),
    // without moving the cursor and without any signal: visit(row, values) gets the 0-based
    // position in the view and a std::array<double, N>. Sums over a whole view read it this
    // way, at the cost of one walk over the records; nothing is decided per value but how
    // wide the field is, the same on every record.
    template <std::size_t N, typename Visit>
    void forEachNumbers(const std::array<int, N>& fields, Visit visit) const
    {
        if (isActive())
            forEachNumbersIn(view(), fields, visit);
    }
    // A number of a record from lastChange(): 0 when null; whether it is null in isNull.
    double numberIn(const RecordBuffer& record, int field) const;

    // The stored records that a query selects, in index order, read without moving the
    // cursor and without any signal: what valueAt and the like give for a view filtered by
    // the query. It holds only the records' places, so it is valid until the table next
    // changes (a post, a delete, a close), and is then to be asked again.
    class Rows
    {
    public:
        Rows() = default;
        int size() const { return int(m_slots.size()); }
        bool isEmpty() const { return m_slots.empty(); }
        QVariant value(int row, int field) const;
        QString text(int row, int field) const;          // as Field::asString
        QString displayText(int row, int field) const;   // as Field::displayText
        std::string_view utf8(int row, int field) const; // as DataSet::utf8At
        // A number (a boolean as 1 or 0); none when null or not a number.
        std::optional<double> number(int row, int field) const;
        QDate date(int row, int field) const; // invalid when null or not a date
        bool isNull(int row, int field) const;
        // The record's id in its file: what stays the same while the record lives.
        std::int64_t id(int row) const;

    private:
        friend class DataSet;
        const DataSet* m_set = nullptr;
        std::vector<std::uint32_t> m_slots;
    };
    // Throws StoreError for a field the table lacks or a value of the wrong kind; a closed
    // table selects nothing.
    Rows select(const Query& query) const;
    // Every record, in index order.
    Rows all() const { return select(Query()); }
    // The number of the current record's row among rows (0-based); none when the current
    // record is not one of them or a new record is being inserted.
    std::optional<int> currentAmong(const Rows& rows) const;
    // The numbers of the given fields of every record of rows, as forEachNumbers reads the
    // view.
    template <std::size_t N, typename Visit>
    void forEachNumbers(const Rows& rows, const std::array<int, N>& fields, Visit visit) const
    {
        forEachNumbersIn(rows.m_slots, fields, visit);
    }

    // Changes of records that a query found, away from the cursor: the current record stays
    // current (or, when it is deleted, the one that took its place), and the filter stays.
    // A record being edited is refused, so callers post or cancel it first. Views and sums
    // are told by afterRecordsChange, once the controls are enabled.
    //
    // Stores a number into a field of the record in row of rows.
    void setNumberOf(const Rows& rows, int row, int field, double value);
    // Deletes the records of rows, in one transaction of the file: all or none.
    void removeRows(const Rows& rows);

signals:
    void afterOpen();
    void afterClose();
    void afterInsert();
    // A record being edited is about to be posted or left: bound editors write what is typed
    // in them but not stored yet, so a post started by a shortcut misses nothing.
    void updateRecord();
    void beforePost();
    void afterPost();
    void afterDelete();
    // The filter changed while the table was open and the view was built anew.
    void afterFilterChange();
    // Records away from the cursor changed (setNumberOf, removeRows): views read the table
    // again and sums start afresh. Emitted when the controls are enabled.
    void afterRecordsChange();
    // A field of the current record was set (emitted also while controls are disabled).
    void fieldChanged(int field);
    // The cursor moved or the current record changed; field is -1 unless one field changed.
    void dataChanged(int field);

private:
    using Slot = std::uint32_t;

    const std::byte* recordAt(Slot slot) const
    {
        return &m_records[std::size_t(slot) * m_layout.stride()];
    }
    std::byte* recordAt(Slot slot) { return &m_records[std::size_t(slot) * m_layout.stride()]; }
    RecordView cellsOf(Slot slot) const { return {recordAt(slot), m_layout}; }
    // The record in slot as cells.
    void unpackInto(Slot slot, std::vector<Cell>& cells) const;
    // The layout of records with these fields.
    void useLayout(const FieldDefs& defs);
    // The value of a field of the current record (the one read in place, the one being
    // edited, or the one at the cursor); none when it is null or there is no record.
    std::optional<Cell> currentValue(int field) const;
    Slot currentSlot() const;
    const std::vector<Slot>& view() const { return m_filterOn ? m_filteredView : m_order; }

    void requireActive() const;
    void requireEditing(int field) const;
    void requireWritable() const;
    Slot addSlot(std::int64_t id, const Cell* cells, NullMask nulls);
    // This many records and room for more.
    static std::size_t withRoom(std::size_t records);
    void reserveRecords(std::size_t records);
    void freeSlot(Slot slot);
    void resetStorage();
    void abandonOpen();
    // The records from the image of a file with this stamp; false, with nothing taken and the
    // image dropped, when there is none or it is not valid.
    bool readSnapshot(const TableStamp& stamp, const FieldDefs& defs);
    // Keeps the image of the records as the file closed with this stamp; never fails aloud.
    void writeSnapshot(TableStamp stamp) noexcept;
    // Puts the image of the records as they are, stamped, into out; false when out gave up.
    bool putImage(image::Writer& out, const TableStamp& stamp) const noexcept;
    // After an open that read the rows: keeps the image of the file with this stamp on a
    // thread of its own, when the table keeps images and is large enough.
    void keepImageInBackground(const std::optional<TableStamp>& opened);
    // Called first by everything that changes the records, their order, their texts or their
    // layout: an image being written in the background stops reading them (and is given up
    // unless it was done). Nothing else of the table is read by that thread.
    void beforeRecordsChange()
    {
        if (m_keeper)
            stopKeeping();
    }
    void stopKeeping();
    // A hash of how the records of these fields are laid out and ordered.
    std::uint64_t shapeOf(const FieldDefs& defs, const std::vector<int>& index) const;
    // Reads the table again after the file refused writes held in memory; throws cause.
    [[noreturn]] void reread(const StoreError& cause);

    std::int64_t sortNumber(int f, Slot slot) const;
    // Calls use with the reader of field f's sort number from a (non-null) cell.
    template <typename Use> decltype(auto) withSortNumbers(int f, Use use) const;
    // Calls out(i, number) with the sort number of field f for every slot of the order.
    template <typename Out> void forEachSortNumber(int f, Out out) const;
    int compareField(int f, RecordView a, NullMask an, RecordView b, NullMask bn) const;
    int compareKeys(RecordView a, NullMask an, RecordView b, NullMask bn) const;
    bool lessInOrder(Slot a, Slot b) const;
    // The index's fields among defs; a name that is none of them is an error.
    std::vector<int> indexFieldsIn(const FieldDefs& defs) const;
    void parseIndex();
    void sortOrder();
    std::size_t orderPosition(Slot slot) const;
    void rebuildView();
    void placeInView(Slot slot);
    void dropFromView(Slot slot);
    void checkUnique(const Cell* cells, NullMask nulls, Slot self) const;
    void store(int field, const Cell& cell, bool isNull);
    std::int64_t parseWhole(int field, const QString& text) const;
    void notify(int field = -1);
    void afterMove();
    template <typename Read> auto readAt(int row, int field, Read read) const;
    template <typename Read> auto readSlot(Slot slot, int field, Read read) const;
    std::optional<double> numberOfSlot(Slot slot, int field) const;
    std::string_view utf8OfSlot(Slot slot, int field) const;
    // The slots of the records of order[lo, hi) that pass conditions, into out; conditions
    // on the index's leading field narrow [lo, hi) first by binary search.
    void collect(const FilterExpression& conditions, std::vector<Slot>& out) const;
    FilterExpression conditionsOf(const Query& query) const;
    template <typename Slots, std::size_t N, typename Visit>
    void forEachNumbersIn(const Slots& rows, const std::array<int, N>& fields, Visit visit) const;
    // Puts the cursor back on slot after the records changed around it.
    void keepCursorOn(std::optional<Slot> slot, int fallback);
    void recordsChanged();

    QString m_fileName;
    FieldDefs m_defs;
    OpenProgress m_openProgress;
    std::size_t m_snapshotRows = 0;
    bool m_fromSnapshot = false;
    // The stamp of the file that the image in the cache was made of, while it is known valid.
    std::optional<TableStamp> m_snapshotStamp;
    class ImageKeeper;
    std::unique_ptr<ImageKeeper> m_keeper;
    // The file's generation when it opened, and the changes of rows written since that
    // memory took in: an image is made only when they add up to the file's generation.
    std::int64_t m_openGeneration = -1;
    std::int64_t m_changesApplied = 0;
    bool m_readOnly = false;
    QString m_indexText;
    std::vector<int> m_indexFields;
    bool m_unique = false;

    State m_state = State::Inactive;
    TableFile m_file;

    // Records: one of m_layout's records per slot; the rest of each record (row id, sequence
    // number, null fields) by slot, in one vector so that a large table fills one block. Free
    // slots are reused.
    struct SlotMeta
    {
        std::int64_t id;
        std::uint64_t seq;
        NullMask nulls;
    };
    int m_width = 0;
    RecordLayout m_layout;
    std::vector<std::byte, LargeBlockAllocator<std::byte>> m_records;
    std::vector<SlotMeta, LargeBlockAllocator<SlotMeta>> m_meta;
    std::vector<bool> m_live;
    std::vector<Slot> m_free;
    std::uint64_t m_nextSeq = 0;
    std::vector<StringPool> m_pools;

    std::vector<Slot> m_order;        // every record in index order
    std::vector<Slot> m_filteredView; // the records that pass the filter, in index order

    int m_cursor = -1; // position in the view
    bool m_bof = true;
    bool m_eof = true;

    RecordBuffer m_buffer;
    bool m_modified = false;

    QString m_filterText;
    bool m_filtered = false;
    bool m_filterOn = false; // filtered with a non-empty expression
    FilterExpression m_filter;

    int m_disableCount = 0;
    bool m_recordsChangePending = false;

    ViewChange m_lastChange;
    std::uint64_t m_viewVersion = 0;

    // While readAt runs: the stored record read in place of the current one.
    mutable std::optional<Slot> m_peek;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(DataSet::LocateOptions)

template <typename Slots, std::size_t N, typename Visit>
void DataSet::forEachNumbersIn(const Slots& rows, const std::array<int, N>& fields,
                               Visit visit) const
{
    // Per field: 0 not a number (always empty), 1 a float, 2 a whole number or a boolean.
    std::array<int, N> kinds{};
    for (std::size_t i = 0; i < N; ++i) {
        const int f = fields[i];
        if (f < 0 || f >= m_width)
            continue;
        const FieldType type = m_defs[f].type;
        kinds[i] = type == FieldType::Float
                       ? 1
                       : (type == FieldType::Integer || type == FieldType::Boolean ? 2 : 0);
    }
    // A field that is not a number reads cell 0, and reads it as empty.
    std::array<int, N> at{};
    for (std::size_t i = 0; i < N; ++i)
        at[i] = kinds[i] == 0 ? 0 : fields[i];
    std::array<double, N> values;
    // Records of a view are spread over memory as they were added; asking for the ones a
    // few rows ahead keeps the walk from waiting on each.
    constexpr std::size_t ahead = 8;
    for (std::size_t row = 0; row < rows.size(); ++row) {
#if defined(__GNUC__) || defined(__clang__)
        if (row + ahead < rows.size()) {
            const std::byte* later = recordAt(rows[row + ahead]);
            __builtin_prefetch(later);
            __builtin_prefetch(later + m_layout.stride() - 1);
        }
#endif
        const Slot slot = rows[row];
        const std::byte* record = recordAt(slot);
        const NullMask nulls = m_meta[slot].nulls;
        for (std::size_t i = 0; i < N; ++i) {
            const Cell cell = m_layout.get(record, at[i]);
            const double number = kinds[i] == 1 ? cell.f : double(cell.i);
            const bool empty = kinds[i] == 0 || isNullIn(nulls, at[i]);
            values[i] = empty ? 0.0 : number;
        }
        visit(int(row), std::as_const(values));
    }
}

} // namespace trasovnik
