#pragma once

// Small helpers shared by the parts of the table file: the Czech texts of its failures and
// the quoting of names.

#include <QString>

struct sqlite3;

namespace trasovnik::detail {

// Marks the files that this program wrote ('TRSV'), and the version of their layout.
constexpr int applicationId = 0x54525356;
constexpr int formatVersion = 1;

QString native(const QString& path);
// A name as an SQL identifier in double quotes.
QString quoted(const QString& identifier);

// The reason of a failed SQLite call in Czech, for the brackets of a message.
QString reasonOf(int code);
// Whether a result says that another connection holds the file.
bool isBusy(int code);

QString lockedText(const QString& path);
// Whether a reader failed because the file's interrupted write must be rolled back or its
// write-ahead log recovered first, which a connection that may not write cannot do.
bool needsRecovery(int code);
QString damagedText(const QString& path);
QString writeFailedText(const QString& path, int code);

int execSql(sqlite3* db, const char* sql);

} // namespace trasovnik::detail
