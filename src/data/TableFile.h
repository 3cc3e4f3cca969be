#pragma once

#include "data/Cell.h"
#include "data/FieldDef.h"
#include "data/History.h"
#include "data/HistoryWriter.h"
#include "data/Statement.h"
#include "data/StringPool.h"
#include "data/TableImage.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace trasovnik {

// One table file: a SQLite database with a table that describes the fields ("fields": position,
// name, type, size) and one data table ("data") whose columns are the fields, with SQLite's
// hidden row id as the record's identity. Values are always bound parameters; field names are
// quoted identifiers.
//
// While open for writing the file is held with an exclusive lock, so a second instance cannot
// open it, and every change is written through in its own transaction (WAL journal). Closing
// checkpoints the journal and leaves one self-contained file.
class TableFile
{
public:
    using RowSink = std::function<void(std::int64_t id, const Cell* cells, NullMask nulls)>;
    using RowCountHint = std::function<void(std::size_t rows)>;
    // Asked, once the file's fields are checked, whether the rows can be taken from an image
    // made of a file with this stamp; true when it took them, and then no row is read.
    using ImageLoader = std::function<bool(const TableStamp& stamp)>;

    TableFile() = default;
    ~TableFile();
    TableFile(const TableFile&) = delete;
    TableFile& operator=(const TableFile&) = delete;

    // Builds an empty table file with these fields beside path and moves it into place, so a
    // failure never destroys the file that was there. Every failure, on close too, is a
    // StoreError with a Czech text.
    // withHistory: the file starts its history (see setKeepsHistory) at once.
    static void create(const QString& path, const FieldDefs& defs, bool withHistory = false);
    // Refuses (a StoreError saying it is open elsewhere) a table file that another connection
    // holds open, so that nothing replaces it from under its writer.
    static void checkNotHeldElsewhere(const QString& path);

    // Opens the file, checks that it holds exactly the expected fields (names without regard
    // to case, and types), and hands every row to sink in file order, text values interned
    // into pools (one per field), after telling hint about how many rows to expect at most (a
    // number bounded by the file's size). With no expected fields the file's own are taken.
    // Nothing is written to a file that fails these checks, nor to one that is only read: the
    // write-ahead log is started by the first write. Leftovers of a crashed create of the same
    // table are removed (see removeLeftovers).
    //
    // A file that does not count the changes of its rows yet (see TableStamp) is made to,
    // once, in one transaction, by its first open for writing.
    void open(const QString& path, FieldDefs& fields, bool readOnly, std::vector<StringPool>& pools,
              const RowSink& sink, const RowCountHint& hint = {}, const ImageLoader& loader = {});
    void close();
    bool isOpen() const { return m_db != nullptr; }
    // The stamp of the file open for writing as it is now, with the writes made so far (the
    // file system's part is left empty: it changes when the file closes). None when the file
    // does not count its changes or is not open for writing.
    std::optional<TableStamp> stamp() const;
    const QString& path() const { return m_path; }

    std::int64_t insert(const Cell* cells, NullMask nulls, const std::vector<StringPool>& pools);
    void update(std::int64_t id, const Cell* cells, NullMask nulls,
                const std::vector<StringPool>& pools);
    void remove(std::int64_t id);

    // Groups the writes until the matching endBulk into one transaction. A failure to commit
    // it throws with nothing of the bulk written; rollbackBulk gives up every write since the
    // outermost beginBulk.
    void beginBulk();
    void endBulk();
    void rollbackBulk();

    // Whether an open for writing starts a history in a file that keeps none yet (see
    // history::Writer). A file that keeps one is always written with its history.
    void setKeepsHistory(bool keep) { m_keepHistory = keep; }
    bool keepsHistory() const { return m_keepHistory; }
    // The head of the file's history in hex as it is now (as the open found it for a file
    // only read); empty when the file keeps none.
    QByteArray historyHead() const;
    // The history of the file open for writing; throws StoreError when it cannot be read.
    std::vector<history::Entry> history(const history::Filter& filter) const;
    history::Verdict verifyHistory() const;
    // Copies the file open for writing, as its last committed transaction left it, to a new
    // file at path (SQLite's online backup), written beside it under a temporary name first.
    void backupTo(const QString& path) const;
    // Called before a write that starts a transaction of its own or a bulk (not before each
    // write inside a bulk): where the day's copy of the file is made.
    void setBeforeWrite(std::function<void()> call) { m_beforeWrite = std::move(call); }

    // Runs fn on a read-only connection inside a read transaction, after checking that the
    // file is a table of the program; a file held by another connection (the window) or left
    // with a write to finish is read from a private copy. fn gets the file's stored fields.
    using Inspector = std::function<void(sqlite3* db, const FieldDefs& stored)>;
    static void inspect(const QString& path, const Inspector& fn);

private:
    void exec(const char* sql, const QString& failure);
    [[noreturn]] void fail(int code, const QString& what) const;
    [[noreturn]] void failWrite(int code);
    // Binds a record's values, which must live until the statement has run.
    int bindRow(sqlite3_stmt* stmt, const history::Values& values);
    // Runs a write whose parameters were bound with the result given.
    void step(sqlite3_stmt* stmt, int bound);
    // One insert, update or delete with its history row, in a transaction of its own unless a
    // bulk holds one; id is 0 for an insert, whose new id is returned.
    std::int64_t write(history::Kind kind, std::int64_t id, const Cell* cells, NullMask nulls,
                       const std::vector<StringPool>& pools);
    // A record's values as the file stores them, in the order of m_fields.
    history::Values valuesOf(const Cell* cells, NullMask nulls,
                             const std::vector<StringPool>& pools) const;
    void startWriting();
    void holdForWriting(sqlite3* db, const QString& path);
    // A read-only open of a file whose interrupted write must be finished first, or that is
    // in write-ahead-log mode, reads a private copy finished there: the user's file and its
    // folder stay exactly as they were.
    void openRecoveredCopy(const QString& path, FieldDefs& fields, std::vector<StringPool>& pools,
                           const RowSink& sink, const RowCountHint& hint);
    void prepareWrites(sqlite3* db, const FieldDefs& fields, const QString& path);
    // Makes the file open for writing count its changes and/or start its history, in one
    // transaction; a failure leaves it as it was.
    void addOwnTables(const FieldDefs& stored, bool counting, bool history);
    // Whether SQLite finds the file's pages and trees whole.
    static bool passesQuickCheck(sqlite3* db);

    sqlite3* m_db = nullptr;
    QString m_path;
    bool m_readingCopy = false;
    FieldDefs m_fields;
    Statement m_insert;
    Statement m_update;
    Statement m_delete;
    int m_bulkDepth = 0;
    int m_bulkFailure = 0; // the failed write that ended the bulk's transaction (SQLITE_OK: none)
    bool m_wal = false;    // the file is in write-ahead-log mode
    std::optional<TableStamp> m_stamp; // as the open found it, when the file counts changes
    bool m_keepHistory = false;
    history::Writer m_history;
    FieldDefs m_stored;           // the file's fields in its own order, which history hashes
    std::vector<int> m_storedAt;  // the index in m_fields of each stored field
    QByteArray m_historyHead;     // of a file only read, as its open found it
    std::function<void()> m_beforeWrite;
};

} // namespace trasovnik
