#pragma once

#include "data/FieldDef.h"
#include "data/History.h"
#include "data/Statement.h"

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace trasovnik::history {

// A field's value as the file stores it, read by the field's type: what a record's hash and a
// change's texts are made of, the same whether it comes from the record being written or from
// a row read back.
struct Value
{
    enum class Type : std::uint8_t { Null, Integer, Real, Text };
    Type type = Type::Null;
    std::int64_t integer = 0;
    double real = 0;
    std::string text;
    bool operator==(const Value&) const = default;
};
using Values = std::vector<Value>; // in the order of the file's stored fields

QByteArray recordHash(const Values& values);
// Reads a row's values from columns first, first + 1, … by the stored fields' types.
Values readValues(sqlite3_stmt* stmt, int first, const FieldDefs& stored);
// The columns of the stored fields as quoted names joined by commas.
QString columnList(const FieldDefs& stored);

// Appends the history rows of a table file open for writing. It knows the chain's head; the
// caller's transaction holds each change with its row, and after a rollback the head is read
// again from the file.
class Writer
{
public:
    // Takes up the history of the file on this connection when it has one: prepares the
    // writes and reads the head. False when the file keeps no history.
    bool attach(sqlite3* db, const FieldDefs& stored);
    // Starts a history (the table and its start row with the hash of every record) inside the
    // caller's transaction; SQLite's result code.
    static int start(sqlite3* db, const FieldDefs& stored);
    void detach();
    bool isActive() const { return m_db != nullptr; }

    // The record as the file holds it now; none when there is no such row.
    std::optional<Values> stored(std::int64_t id);
    // Appends the row of a change (after is absent for a delete, before for an insert); an
    // update that changed no value appends nothing. SQLite's result code.
    int append(Kind kind, std::int64_t id, const Values* before, const Values* after);
    // After a rollback: the head the file holds.
    void reloadHead();
    QByteArray headHex() const { return m_seq > 0 ? m_head.toHex() : QByteArray(); }

private:
    sqlite3* m_db = nullptr;
    FieldDefs m_stored;
    Statement m_select;
    Statement m_insert;
    std::int64_t m_seq = 0;
    QByteArray m_head;
};

} // namespace trasovnik::history
