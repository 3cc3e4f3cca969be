#pragma once

// Small helpers shared by the parts of the table file: the Czech texts of its failures and
// the quoting of names.

#include <QString>

struct sqlite3;

namespace trasovnik::detail {

// Marks the files that this program wrote ('TRSV'), and the version of their layout.
constexpr int applicationId = 0x54525356;
constexpr int formatVersion = 1;

// A file counts the changes of its rows in a table of one row: a random id made when the
// counting began and a generation that triggers bump on every insert, update and delete, so
// that an image of the table can tell whether anybody changed the file since it was made.
inline constexpr const char* generationTable =
    "CREATE TABLE generation(file_id BLOB NOT NULL, counter INTEGER NOT NULL)";
inline constexpr const char* generationTriggers[3] = {
    "CREATE TRIGGER generation_insert AFTER INSERT ON data BEGIN"
    " UPDATE generation SET counter = counter + 1; END",
    "CREATE TRIGGER generation_update AFTER UPDATE ON data BEGIN"
    " UPDATE generation SET counter = counter + 1; END",
    "CREATE TRIGGER generation_delete AFTER DELETE ON data BEGIN"
    " UPDATE generation SET counter = counter + 1; END"};
// Makes a file count its changes (anew, with a new id), inside the caller's transaction.
int startCountingChanges(sqlite3* db);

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
