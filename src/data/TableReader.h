#pragma once

#include "data/Cell.h"
#include "data/FieldDef.h"
#include "data/StringPool.h"
#include "data/TableFile.h"
#include "data/TableImage.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_value;

namespace trasovnik {

// The reading steps of a table file's open, run on its connection inside one read
// transaction. Every failure is a StoreError: "locked" when another program holds the file,
// otherwise "not a table of the program or damaged".
class TableReader
{
public:
    TableReader(sqlite3* db, const QString& path) : m_db(db), m_path(path) {}

    void exec(const char* sql) const;
    // The file must carry the program's mark.
    void checkApplicationId() const;
    // "fields" and "data" must be ordinary tables: a view or a virtual table can run without
    // end (a recursive view) or outside the file, so a file that has one is not ours.
    void checkTables() const;
    // The fields as the file describes them.
    FieldDefs storedFields() const;
    // The data table must have a column for each stored field and no other, so that every
    // name in a statement is a column of the file.
    void checkColumns(const FieldDefs& stored) const;
    // The file's stamp, when it counts its changes (its generation table and triggers are
    // exactly this program's): the generation, the hash of its schema and of the stored
    // fields, and what the file system says of it. None for a file that does not count them.
    std::optional<TableStamp> stamp(const FieldDefs& stored) const;
    // How many rows there can be at most, or 0 when that is not known. It sizes what open
    // reserves, so no word of the file may make it larger than the file can hold.
    std::size_t rowCountBound() const;
    // Reads every row into the sink, the texts into the pools; expectedRows (a bound, or 0)
    // sizes the pools once a sample of the rows has shown how many texts each field brings.
    void readRows(const FieldDefs& fields, std::vector<StringPool>& pools,
                  const TableFile::RowSink& sink, std::size_t expectedRows) const;

    // While it lives, the connection's statements give up (SQLITE_INTERRUPT) after a number
    // of steps in proportion to the file's size, far more than reading every row of a file of
    // that size takes, so that no file can keep an open busy for ever.
    class Bound
    {
    public:
        Bound(sqlite3* db, std::int64_t fileBytes);
        ~Bound();
        Bound(const Bound&) = delete;
        Bound& operator=(const Bound&) = delete;

    private:
        static int step(void* self);
        sqlite3* m_db;
        std::int64_t m_left;
    };

private:
    std::int64_t pragmaValue(const char* pragma) const;
    // One value of a row; the value accessors are plain reads of what the statement holds.
    // A text field's value comes looked up already.
    void readCell(sqlite3_value* value, const FieldDef& def, StringPool& pool,
                  const StringPool::Lookup& text, Cell& cell, NullMask& nulls, int f) const;
    [[noreturn]] void fail(int code) const;

    sqlite3* m_db;
    const QString& m_path;
    mutable int m_failure = 0;

public:
    // The SQLite code of the failure that was thrown last (0 for none or a check's own).
    int failure() const { return m_failure; }
};

} // namespace trasovnik
