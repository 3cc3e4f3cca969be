/*
 * Declares a move-only owner of a prepared statement. sqlite3 and sqlite3_stmt are only declared
 * here, so including this header does not pull in sqlite3.h.
 */
#pragma once

#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace trasovnik {

// A prepared SQLite statement that finalizes itself.
class Statement
{
public:
    // An empty statement tests false.
    Statement() = default;
    Statement(sqlite3* db, const QString& sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // The handle stays owned by this object.
    sqlite3_stmt* get() const { return m_stmt; }
    explicit operator bool() const { return m_stmt != nullptr; }
    // The SQLite code from preparing, or 0 for a default-constructed statement.
    int prepareResult() const { return m_prepareResult; }

private:
    sqlite3_stmt* m_stmt = nullptr;
    int m_prepareResult = 0;
};

} // namespace trasovnik
