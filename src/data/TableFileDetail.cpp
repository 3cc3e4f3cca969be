/*
 * Helpers for the table file: they set up change counting inside the caller's transaction, put
 * paths into display form and names into SQL form, and turn SQLite result codes into Czech reasons
 * and messages. Each function stands alone. startCountingChanges stops at the first statement that
 * fails and returns that statement's code, so the caller can roll back.
 */
#include "data/TableFileDetail.h"

#include <QDir>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace trasovnik::detail {

int startCountingChanges(sqlite3* db)
{
    // Dropping the table first makes a file that already counted start again with a new id and a
    // counter of 0. The table keeps exactly one row, because the table is created anew and not
    // added to.
    int code = execSql(db, "DROP TABLE IF EXISTS generation");
    if (code == SQLITE_OK)
        code = execSql(db, generationTable);
    if (code == SQLITE_OK)
        code = execSql(db, "INSERT INTO generation VALUES(randomblob(16), 0)");
    // Each trigger is dropped by name and then created again, so the trigger set ends up whole
    // even if some triggers were already there. The loop stops at the first code that is not
    // SQLITE_OK.
    for (const char* trigger : generationTriggers) {
        if (code != SQLITE_OK)
            break;
        // The trigger's name is the third word of its definition.
        QByteArray name = QByteArray(trigger).split(' ').value(2);
        // For "CREATE TRIGGER generation_insert AFTER …", split(' ').value(2) gives
        // generation_insert.
        code = execSql(db, ("DROP TRIGGER IF EXISTS " + name).constData());
        if (code == SQLITE_OK)
            code = execSql(db, trigger);
    }
    return code;
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString quoted(const QString& identifier)
{
    QString q = identifier;
    // Inside a quoted identifier SQL escapes a double quote by doubling it: a"b becomes "a""b".
    q.replace(u'"', u"\"\""_s);
    return u'"' + q + u'"';
}

QString reasonOf(int code)
{
    // An extended result code keeps its primary code in the low byte, so masking with 0xff maps,
    // for example, an extended I/O error onto SQLITE_IOERR. The default case shows the full code,
    // not masked.
    switch (code & 0xff) {
    case SQLITE_FULL:
        return u"disk je plný"_s;
    case SQLITE_IOERR:
        return u"chyba čtení nebo zápisu na disk"_s;
    case SQLITE_READONLY:
        return u"soubor je jen pro čtení"_s;
    case SQLITE_CANTOPEN:
        return u"soubor nelze otevřít"_s;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return u"přístup odepřen"_s;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return u"soubor používá jiný program"_s;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return u"soubor je poškozen"_s;
    case SQLITE_NOMEM:
        return u"nedostatek paměti"_s;
    case SQLITE_TOOBIG:
        return u"hodnota je příliš velká"_s;
    default:
        return u"chyba databáze č. %1"_s.arg(code);
    }
}

bool isBusy(int code)
{
    // Masked the same way as in reasonOf, so that extended busy and locked codes count as busy
    // too.
    return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
}

bool needsRecovery(int code)
{
    // These codes are matched exactly, without masking: only these read-only subcodes call for
    // recovery, and plain SQLITE_READONLY returns false.
    switch (code) {
    case SQLITE_READONLY_ROLLBACK:
    case SQLITE_READONLY_RECOVERY:
    case SQLITE_READONLY_CANTINIT:
    case SQLITE_READONLY_CANTLOCK:
    case SQLITE_READONLY_DIRECTORY:
        return true;
    default:
        return false;
    }
}

QString lockedText(const QString& path)
{
    return u"Soubor %1 je otevřen v jiném programu nebo v jiném okně Trasovníku."_s.arg(
        native(path));
}

QString damagedText(const QString& path)
{
    return u"Soubor %1 není tabulkou programu Trasovník nebo je poškozen."_s.arg(native(path));
}

QString writeFailedText(const QString& path, int code)
{
    return u"Zápis do souboru %1 se nezdařil (%2)."_s.arg(native(path), reasonOf(code));
}

int execSql(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

} // namespace trasovnik::detail
