/*
 * Owns one sqlite3_stmt. The constructor prepares it, the destructor and move assignment finalize
 * it, and a move hands the handle over and leaves null behind, so only one object finalizes it.
 */
#include "data/Statement.h"

#include <sqlite3.h>

#include <utility>

namespace trasovnik {

Statement::Statement(sqlite3* db, const QString& sql)
{
    const QByteArray utf8 = sql.toUtf8();
    // The byte length is passed so that SQLite needn't look for the terminator. Only the first
    // statement in sql is compiled.
    m_prepareResult = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_stmt, nullptr);
    if (m_prepareResult != SQLITE_OK) {
        // sqlite3_finalize on a null handle does nothing, so this is harmless when prepare left
        // none.
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

Statement::Statement(Statement&& other) noexcept
    : m_stmt(std::exchange(other.m_stmt, nullptr)), m_prepareResult(other.m_prepareResult)
{}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_prepareResult = other.m_prepareResult;
    }
    return *this;
}

} // namespace trasovnik
