#pragma once

// A table file changed with SQLite directly, behind the program's back, as another program or
// a hand at the file would change it. Tests that include this link SQLite::SQLite3.

#include <QFile>
#include <QString>

#include <sqlite3.h>

namespace testsupport {

// Runs sql on the file and returns SQLite's result code (SQLITE_OK when it ran).
inline int changeBehindTheProgram(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    int code =
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (code == SQLITE_OK)
        code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return code;
}

} // namespace testsupport
