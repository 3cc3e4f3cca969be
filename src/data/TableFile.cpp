#include "data/TableFile.h"

#include "data/LeftoverFiles.h"
#include "data/StoreError.h"
#include "data/StoredDateTime.h"
#include "data/TableFileDetail.h"
#include "data/TableReader.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace trasovnik {

using namespace detail;

namespace {

const char* columnType(FieldType type)
{
    switch (type) {
    case FieldType::Float:
        return "REAL";
    case FieldType::Integer:
    case FieldType::Boolean:
        return "INTEGER";
    default:
        return "TEXT";
    }
}

// Closes a connection on every way out of a scope unless released.
struct ConnectionGuard
{
    sqlite3* db = nullptr;
    ~ConnectionGuard()
    {
        if (db)
            sqlite3_close_v2(db);
    }
    sqlite3* release()
    {
        sqlite3* d = db;
        db = nullptr;
        return d;
    }
};

sqlite3* openConnection(const QString& path, int flags, int& code)
{
    sqlite3* db = nullptr;
    code = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                           flags | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_PRIVATECACHE, nullptr);
    if (code != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 0);
    // A double-quoted name that names no column is an error, never a text: otherwise a file
    // whose column was renamed would read as a column holding its own name.
    code = sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    if (code == SQLITE_OK)
        code = sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    if (code != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
}

void syncDirectory(const QString& dir)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(dir);
#endif
}

// The checks that need only the file system, so that their messages can say what is wrong.
void checkOpenable(const QString& path, bool readOnly)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw StoreError(u"Soubor %1 neexistuje."_s.arg(native(path)));
    if (!info.isFile())
        throw StoreError(u"%1 není soubor."_s.arg(native(path)));
    if (!info.isReadable())
        throw StoreError(u"Soubor %1 nelze číst (přístup odepřen)."_s.arg(native(path)));
    if (readOnly)
        return;
    if (!info.isWritable())
        throw StoreError(
            u"Do souboru %1 nelze zapisovat (soubor je jen pro čtení)."_s.arg(native(path)));
    if (!QFileInfo(info.absolutePath()).isWritable())
        throw StoreError(u"Soubor %1 nelze otevřít pro zápis: do složky %2 nelze zapisovat."_s.arg(
            native(path), native(info.absolutePath())));
}

// With no expected fields the file's own are taken; otherwise the file must hold exactly
// the expected ones (names without regard to case, and types).
void matchFields(const QString& path, const FieldDefs& stored, FieldDefs& fields)
{
    if (fields.isEmpty()) {
        fields = stored;
        return;
    }
    QStringList missing;
    for (const FieldDef& def : fields) {
        const int at = findField(stored, def.name);
        if (at < 0 || stored[at].type != def.type)
            missing << def.name;
    }
    if (!missing.isEmpty() || stored.size() != fields.size())
        throw StoreError(u"Soubor %1 obsahuje jinou tabulku, než se očekává (chybí pole %2)."_s.arg(
            native(path),
            missing.isEmpty() ? u"žádné, ale přebývají jiná"_s : missing.join(u", "_s)));
}

} // namespace

void TableFile::checkNotHeldElsewhere(const QString& path)
{
    if (!QFileInfo::exists(path))
        return;
    int code = SQLITE_OK;
    ConnectionGuard guard{openConnection(path, SQLITE_OPEN_READONLY, code)};
    if (!guard.db)
        return; // not openable as a database: nothing holds it as one
    code = execSql(guard.db, "BEGIN; SELECT count(*) FROM sqlite_schema; COMMIT;");
    if (isBusy(code))
        throw StoreError(lockedText(path));
}

TableFile::~TableFile()
{
    try {
        close();
    } catch (const StoreError&) {
        // The file is released in any case; a failed checkpoint leaves its journal beside it,
        // from which the next open recovers.
    }
}

void TableFile::create(const QString& path, const FieldDefs& defs, bool withHistory)
{
    if (defs.isEmpty() || defs.size() > maxFields)
        throw StoreError(u"Tabulka musí mít 1 až %1 polí."_s.arg(maxFields));
    const QFileInfo target(path);
    const QString dir = target.absolutePath();
    if (!QFileInfo(dir).isDir())
        throw StoreError(u"Složka %1 neexistuje."_s.arg(native(dir)));
    checkNotHeldElsewhere(path);
    removeLeftovers(path);

    // The new file is built under a temporary name in the same directory and renamed over
    // the target only when complete.
    QTemporaryFile temp(leftoverTemplate(path));
    temp.setAutoRemove(true);
    if (!temp.open())
        throw StoreError(u"Soubor %1 nelze vytvořit: do složky %2 nelze zapisovat."_s.arg(
            native(path), native(dir)));
    const QString tempPath = temp.fileName();
    temp.close();

    {
        int code = SQLITE_OK;
        ConnectionGuard guard{openConnection(tempPath, SQLITE_OPEN_READWRITE, code)};
        if (!guard.db)
            throw StoreError(u"Soubor %1 nelze vytvořit (%2)."_s.arg(native(path), reasonOf(code)));
        QString sql = u"PRAGMA application_id = %1; PRAGMA user_version = %2; BEGIN;"
                      u"CREATE TABLE fields(position INTEGER PRIMARY KEY, name TEXT NOT NULL,"
                      u" type TEXT NOT NULL, size INTEGER NOT NULL);"_s.arg(applicationId)
                          .arg(formatVersion);
        QStringList columns;
        for (const FieldDef& def : defs)
            columns << quoted(def.name) + u' ' + QLatin1StringView(columnType(def.type));
        sql += u"CREATE TABLE data("_s + columns.join(u", "_s) + u");"_s;
        code = execSql(guard.db, sql.toUtf8().constData());
        if (code == SQLITE_OK)
            code = startCountingChanges(guard.db);
        Statement insert;
        if (code == SQLITE_OK) {
            insert = Statement(guard.db, u"INSERT INTO fields VALUES(?, ?, ?, ?)"_s);
            code = insert.prepareResult();
        }
        for (int i = 0; i < defs.size() && code == SQLITE_OK; ++i) {
            const QByteArray name = defs[i].name.toUtf8();
            const QByteArray type = fieldTypeName(defs[i].type).toUtf8();
            sqlite3_stmt* stmt = insert.get();
            code = sqlite3_bind_int(stmt, 1, i);
            if (code == SQLITE_OK)
                code = sqlite3_bind_text(stmt, 2, name.constData(), int(name.size()),
                                         SQLITE_TRANSIENT);
            if (code == SQLITE_OK)
                code = sqlite3_bind_text(stmt, 3, type.constData(), int(type.size()),
                                         SQLITE_TRANSIENT);
            if (code == SQLITE_OK)
                code = sqlite3_bind_int(stmt, 4, defs[i].size);
            if (code == SQLITE_OK)
                code = sqlite3_step(stmt);
            code = code == SQLITE_DONE ? SQLITE_OK : code;
            sqlite3_reset(stmt);
        }
        insert = Statement();
        // A new file's history starts with it, so that its first open writes nothing.
        if (code == SQLITE_OK && withHistory)
            code = history::Writer::start(guard.db, defs);
        if (code == SQLITE_OK)
            code = execSql(guard.db, "COMMIT");
        if (code != SQLITE_OK)
            throw StoreError(u"Soubor %1 nelze vytvořit (%2)."_s.arg(native(path), reasonOf(code)));
    }

    // A new file gets the usual permissions (the temporary one is private); one that
    // replaces another keeps the permissions of the file it replaces.
    QFile::setPermissions(tempPath, target.exists() ? QFile::permissions(path)
                                                    : QFile::ReadOwner | QFile::WriteOwner |
                                                          QFile::ReadGroup | QFile::ReadOther);

    // A journal left beside the old file belongs to it, never to the new one.
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1StringView(suffix));
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(tempPath).toStdString(),
                            QFile::encodeName(path).toStdString(), error);
    if (error)
        throw StoreError(u"Soubor %1 nelze vytvořit (%2)."_s.arg(
            native(path), QString::fromLocal8Bit(error.message())));
    temp.setAutoRemove(false);
    syncDirectory(dir);
}

namespace {

// Whether the file's header says it is in write-ahead-log mode (read and write versions 2).
bool inWalMode(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(20);
    return header.size() == 20 && header[18] == 2 && header[19] == 2;
}

// What tells whether a writer changed the file's companions while they were copied: their
// sizes, and the log's header, whose salts change whenever a writer starts the log afresh.
QByteArray companionsState(const QString& path)
{
    QByteArray state;
    for (const char* suffix : {"-journal", "-wal"}) {
        QFile file(path + QLatin1StringView(suffix));
        state += QByteArray::number(file.exists() ? file.size() : -1) + ';';
        if (file.open(QIODevice::ReadOnly))
            state += file.read(32).toHex() + ';';
    }
    return state;
}

} // namespace

namespace {

// A file in write-ahead-log mode may be held by the window: its committed state is the file
// and the log as copied, as long as no writer started the log afresh meanwhile. A file with a
// rollback journal that another process holds is in the middle of a write. The copy in dir
// finishes the interrupted write or takes in its log, and is left with a rollback journal,
// which a reader does not have to write to.
QString recoveredCopy(const QString& path, const QTemporaryDir& dir)
{
    const bool wal = inWalMode(path);
    if (!wal && isLocked(path))
        throw StoreError(lockedText(path));
    if (!dir.isValid())
        throw StoreError(u"Soubor %1 nelze přečíst (%2)."_s.arg(
            native(path), u"nelze vytvořit dočasnou složku"_s));
    const QString copy = dir.filePath(QFileInfo(path).fileName());
    bool copied = false;
    for (int attempt = 0; attempt < 10 && !copied; ++attempt) {
        const QByteArray before = companionsState(path);
        copied = true;
        for (const QString& suffix : {QString(), u"-journal"_s, u"-wal"_s}) {
            QFile::remove(copy + suffix);
            if ((suffix.isEmpty() || QFileInfo::exists(path + suffix)) &&
                !QFile::copy(path + suffix, copy + suffix))
                copied = false;
        }
        copied = copied && companionsState(path) == before;
    }
    if (!copied)
        throw StoreError(lockedText(path));
    int code = SQLITE_OK;
    ConnectionGuard guard{openConnection(copy, SQLITE_OPEN_READWRITE, code)};
    if (guard.db)
        code = execSql(guard.db, "PRAGMA journal_mode = DELETE");
    if (code != SQLITE_OK)
        throw StoreError(damagedText(path));
    return copy;
}

} // namespace

void TableFile::openRecoveredCopy(const QString& path, FieldDefs& fields,
                                  std::vector<StringPool>& pools, const RowSink& sink,
                                  const RowCountHint& hint)
{
    QTemporaryDir dir;
    const QString copy = recoveredCopy(path, dir);
    m_readingCopy = true;
    try {
        open(copy, fields, true, pools, sink, hint);
    } catch (const StoreError& error) {
        m_readingCopy = false;
        throw StoreError(QString(error.text()).replace(native(copy), native(path)));
    }
    m_readingCopy = false;
    m_path = path;
}

void TableFile::inspect(const QString& path, const Inspector& fn)
{
    checkOpenable(path, true);
    std::optional<QTemporaryDir> dir;
    QString source = path;
    const auto read = [&] {
        int code = SQLITE_OK;
        ConnectionGuard guard{openConnection(source, SQLITE_OPEN_READONLY, code)};
        if (!guard.db)
            throw StoreError(u"Soubor %1 nelze otevřít (%2)."_s.arg(native(path), reasonOf(code)));
        const TableReader reader{guard.db, path};
        reader.exec("BEGIN");
        reader.checkApplicationId();
        reader.checkTables();
        const FieldDefs stored = reader.storedFields();
        reader.checkColumns(stored);
        fn(guard.db, stored);
        reader.exec("COMMIT");
    };
    if (!inWalMode(path)) {
        try {
            read();
            return;
        } catch (const StoreError&) {
            if (!isLocked(path) && !QFileInfo::exists(path + u"-journal"_s))
                throw;
        }
    }
    dir.emplace();
    source = recoveredCopy(path, *dir);
    read();
}

void TableFile::open(const QString& path, FieldDefs& fields, bool readOnly,
                     std::vector<StringPool>& pools, const RowSink& sink, const RowCountHint& hint,
                     const ImageLoader& loader)
{
    close();
    checkOpenable(path, readOnly);
    // A reader that opened a file in write-ahead-log mode would leave its log and index
    // beside it.
    if (readOnly && !m_readingCopy && inWalMode(path)) {
        openRecoveredCopy(path, fields, pools, sink, hint);
        return;
    }

    int code = SQLITE_OK;
    ConnectionGuard guard{
        openConnection(path, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, code)};
    if (!guard.db)
        throw StoreError(u"Soubor %1 nelze otevřít (%2)."_s.arg(native(path), reasonOf(code)));

    // Everything is read and checked before anything is written.
    const TableReader reader{guard.db, path};
    // Exclusive locking: the first read takes a lock that is never given back until close,
    // and WAL then keeps its index in memory instead of a shared-memory file.
    if (!readOnly)
        reader.exec("PRAGMA locking_mode = EXCLUSIVE");
    const TableReader::Bound bound(guard.db, QFileInfo(path).size());
    try {
        reader.exec("BEGIN");
        reader.checkApplicationId();
    } catch (const StoreError&) {
        if (!readOnly || m_readingCopy || !needsRecovery(reader.failure()))
            throw;
        sqlite3_close_v2(guard.release());
        openRecoveredCopy(path, fields, pools, sink, hint);
        return;
    }
    reader.checkTables();
    const FieldDefs stored = reader.storedFields();
    reader.checkColumns(stored);
    matchFields(path, stored, fields);
    pools.clear();
    pools.resize(std::size_t(fields.size()));
    // A copy read in place of the file is not the file an image was made of.
    std::optional<TableStamp> stamp = m_readingCopy ? std::nullopt : reader.stamp(stored);
    if (!stamp || !loader || !loader(*stamp)) {
        const std::size_t rows = reader.rowCountBound();
        if (hint && rows > 0)
            hint(rows);
        reader.readRows(fields, pools, sink, rows);
    }
    m_historyHead = readOnly ? history::headOf(guard.db) : QByteArray();
    reader.exec("COMMIT");

    if (!readOnly) {
        // Preparing writes nothing, so a table that cannot take writes (a view named "data")
        // is refused before the lock is taken: taking it can write the file's header, when
        // SQLite finds the header's page count out of date.
        prepareWrites(guard.db, fields, path);
        holdForWriting(guard.db, path);
        m_db = guard.release();
        m_fields = fields;
        m_path = path;
        m_stamp = std::move(stamp);
        m_stored = stored;
        m_storedAt.clear();
        for (const FieldDef& def : stored)
            m_storedAt.push_back(findField(fields, def.name));
        const bool startHistory = !m_history.attach(m_db, stored) && m_keepHistory;
        if (!m_stamp || startHistory)
            addOwnTables(stored, !m_stamp, startHistory);
    }
    // A read-only table is held in memory only; the file is not kept open. A read-only open
    // (an export, a report) leaves the folder as it found it.
    m_path = path;
    if (!readOnly)
        removeLeftovers(path);
}

void TableFile::addOwnTables(const FieldDefs& stored, bool counting, bool history)
{
    // The file is ours and locked. Counting is what lets a later open skip its rows, and a
    // history is what a later verify walks; a file that cannot take them now (a full disk) is
    // written without them, and the verifier says so: the user's trips come first. A damaged
    // file is not written to for them: a new table in a broken tree can make the rest
    // unreadable. The check reads every page once, in the cache already after the rows were
    // read, and only for a file that lacks one of them.
    if (!passesQuickCheck(m_db))
        return;
    try {
        startWriting();
    } catch (const StoreError&) {
        return;
    }
    int code = execSql(m_db, "BEGIN IMMEDIATE");
    if (code == SQLITE_OK && counting)
        code = startCountingChanges(m_db);
    if (code == SQLITE_OK && history)
        code = history::Writer::start(m_db, stored);
    if (code == SQLITE_OK)
        code = execSql(m_db, "COMMIT");
    if (code != SQLITE_OK) {
        if (!sqlite3_get_autocommit(m_db))
            execSql(m_db, "ROLLBACK");
        return;
    }
    if (history)
        m_history.attach(m_db, stored);
    // The schema is part of the stamp.
    try {
        const TableReader reader{m_db, m_path};
        m_stamp = reader.stamp(stored);
    } catch (const StoreError&) {
        m_stamp.reset();
    }
}

bool TableFile::passesQuickCheck(sqlite3* db)
{
    Statement check(db, u"PRAGMA quick_check(1)"_s);
    return check && sqlite3_step(check.get()) == SQLITE_ROW &&
           qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0)), "ok") == 0;
}

std::optional<TableStamp> TableFile::stamp() const
{
    if (!m_db || !m_stamp)
        return std::nullopt;
    Statement generation(m_db, u"SELECT counter FROM generation"_s);
    if (!generation || sqlite3_step(generation.get()) != SQLITE_ROW)
        return std::nullopt;
    TableStamp now = *m_stamp;
    now.generation = sqlite3_column_int64(generation.get(), 0);
    now.device = now.inode = now.size = 0;
    now.modified = 0;
    return now;
}

void TableFile::holdForWriting(sqlite3* db, const QString& path)
{
    const auto failed = [&](int code) {
        if (isBusy(code))
            throw StoreError(lockedText(path));
        throw StoreError(
            u"Soubor %1 nelze otevřít pro zápis (%2)."_s.arg(native(path), reasonOf(code)));
    };
    // Whether an earlier run left the file in write-ahead-log mode (after a crash).
    {
        Statement mode(db, u"PRAGMA journal_mode"_s);
        const int code = mode ? sqlite3_step(mode.get()) : mode.prepareResult();
        if (code != SQLITE_ROW)
            failed(code);
        m_wal =
            qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(mode.get(), 0)), "wal") == 0;
    }
    int code = execSql(db, "PRAGMA synchronous = FULL");
    // Takes the write lock now and keeps it, so that a second instance is refused at its
    // open; nothing is written by it.
    if (code == SQLITE_OK)
        code = execSql(db, "BEGIN EXCLUSIVE");
    if (code == SQLITE_OK)
        code = execSql(db, "COMMIT");
    if (code != SQLITE_OK)
        failed(code);
}

void TableFile::prepareWrites(sqlite3* db, const FieldDefs& fields, const QString& path)
{
    QStringList columns, marks, assignments;
    for (const FieldDef& def : fields) {
        columns << quoted(def.name);
        marks << u"?"_s;
        assignments << quoted(def.name) + u" = ?"_s;
    }
    m_insert = Statement(db, u"INSERT INTO data("_s + columns.join(u", "_s) + u") VALUES("_s +
                                 marks.join(u", "_s) + u")"_s);
    m_update =
        Statement(db, u"UPDATE data SET "_s + assignments.join(u", "_s) + u" WHERE rowid = ?"_s);
    m_delete = Statement(db, u"DELETE FROM data WHERE rowid = ?"_s);
    if (!m_insert || !m_update || !m_delete)
        throw StoreError(damagedText(path));
}

void TableFile::close()
{
    m_history.detach();
    m_historyHead.clear();
    m_insert = Statement();
    m_update = Statement();
    m_delete = Statement();
    m_stamp.reset();
    if (!m_db) {
        m_path.clear();
        return;
    }
    sqlite3* db = std::exchange(m_db, nullptr);
    const QString path = std::exchange(m_path, QString());
    // The file is given back in any case; the first failure is reported afterwards.
    QString failure;
    if (m_bulkDepth > 0) {
        // A bulk still open is committed, unless a failed write has ended it already.
        int code = m_bulkFailure;
        if (code == SQLITE_OK)
            code = execSql(db, "COMMIT");
        if (code != SQLITE_OK) {
            if (!sqlite3_get_autocommit(db))
                execSql(db, "ROLLBACK");
            failure = writeFailedText(path, code);
        }
    }
    m_bulkDepth = 0;
    m_bulkFailure = SQLITE_OK;
    // Back to a rollback journal: the log is copied into the file and removed. A file that
    // was only read is not touched.
    int code = m_wal ? execSql(db, "PRAGMA journal_mode = DELETE") : SQLITE_OK;
    m_wal = false;
    const int closed = sqlite3_close_v2(db);
    if (code == SQLITE_OK)
        code = closed;
    if (failure.isEmpty() && code != SQLITE_OK)
        failure = u"Soubor %1 se nepodařilo uzavřít (%2)."_s.arg(native(path), reasonOf(code));
    if (!failure.isEmpty())
        throw StoreError(failure);
}

void TableFile::exec(const char* sql, const QString& failure)
{
    const int code = execSql(m_db, sql);
    if (code != SQLITE_OK)
        fail(code, failure);
}

void TableFile::fail(int code, const QString& what) const
{
    throw StoreError(u"%1 %2 se nezdařil (%3)."_s.arg(what, native(m_path), reasonOf(code)));
}

void TableFile::failWrite(int code)
{
    // A failed write can end the bulk's transaction (SQLite rolls back on a full disk or an
    // I/O error); the writes that follow must not go through one by one, and the end of the
    // bulk must say that its writes are lost.
    if (m_bulkDepth > 0 && m_bulkFailure == SQLITE_OK && sqlite3_get_autocommit(m_db))
        m_bulkFailure = code;
    fail(code, u"Zápis do souboru"_s);
}

int TableFile::bindRow(sqlite3_stmt* stmt, const history::Values& values)
{
    int code = SQLITE_OK;
    for (std::size_t f = 0; f < values.size() && code == SQLITE_OK; ++f) {
        const int param = int(f) + 1;
        const history::Value& value = values[f];
        switch (value.type) {
        case history::Value::Type::Null:
            code = sqlite3_bind_null(stmt, param);
            break;
        case history::Value::Type::Integer:
            code = sqlite3_bind_int64(stmt, param, value.integer);
            break;
        case history::Value::Type::Real:
            code = sqlite3_bind_double(stmt, param, value.real);
            break;
        case history::Value::Type::Text:
            code = sqlite3_bind_text64(stmt, param, value.text.data(), value.text.size(),
                                       SQLITE_STATIC, SQLITE_UTF8);
            break;
        }
    }
    return code;
}

void TableFile::startWriting()
{
    if (!m_db)
        throw StoreError(u"Tabulka není otevřena pro zápis."_s);
    if (m_bulkFailure != SQLITE_OK)
        fail(m_bulkFailure, u"Zápis do souboru"_s);
    if (m_wal)
        return;
    // The write-ahead log makes every post one append and one sync; it starts with the
    // first change so that a file that is only looked at stays untouched.
    Statement mode(m_db, u"PRAGMA journal_mode = WAL"_s);
    const int code = mode ? sqlite3_step(mode.get()) : mode.prepareResult();
    if (code != SQLITE_ROW ||
        qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(mode.get(), 0)), "wal") != 0)
        fail(code == SQLITE_ROW ? SQLITE_CANTOPEN : code, u"Zápis do souboru"_s);
    m_wal = true;
}

void TableFile::step(sqlite3_stmt* stmt, int bound)
{
    const int code = bound == SQLITE_OK ? sqlite3_step(stmt) : bound;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (code != SQLITE_DONE)
        failWrite(code);
}

history::Values TableFile::valuesOf(const Cell* cells, NullMask nulls,
                                    const std::vector<StringPool>& pools) const
{
    history::Values values(std::size_t(m_fields.size()));
    for (int f = 0; f < m_fields.size(); ++f) {
        history::Value& value = values[std::size_t(f)];
        if (isNullIn(nulls, f))
            continue;
        const Cell& cell = cells[f];
        const auto text = [&value](auto stored) {
            value.type = history::Value::Type::Text;
            value.text.assign(stored.data(), stored.size());
        };
        switch (m_fields[f].type) {
        case FieldType::Float:
            value.type = history::Value::Type::Real;
            value.real = cell.f;
            break;
        case FieldType::Integer:
        case FieldType::Boolean:
            value.type = history::Value::Type::Integer;
            value.integer = cell.i;
            break;
        case FieldType::Text:
        case FieldType::Memo:
            text(pools[std::size_t(f)].utf8(StringPool::Id(cell.i)));
            break;
        case FieldType::Date:
            text(stored::dateText(cell.i));
            break;
        case FieldType::Time:
            text(stored::timeText(cell.i));
            break;
        }
    }
    return values;
}

std::int64_t TableFile::write(history::Kind kind, std::int64_t id, const Cell* cells,
                              NullMask nulls, const std::vector<StringPool>& pools)
{
    const bool ownTransaction = m_bulkDepth == 0;
    if (ownTransaction && m_beforeWrite)
        m_beforeWrite();
    startWriting();
    // What is bound is what the history records: one making of the values for both.
    history::Values values;
    if (kind != history::Kind::Deleted)
        values = valuesOf(cells, nulls, pools);
    const auto run = [&] {
        switch (kind) {
        case history::Kind::New:
            step(m_insert.get(), bindRow(m_insert.get(), values));
            id = sqlite3_last_insert_rowid(m_db);
            break;
        case history::Kind::Changed: {
            int code = bindRow(m_update.get(), values);
            if (code == SQLITE_OK)
                code = sqlite3_bind_int64(m_update.get(), int(m_fields.size()) + 1, id);
            step(m_update.get(), code);
            break;
        }
        default:
            step(m_delete.get(), sqlite3_bind_int64(m_delete.get(), 1, id));
            break;
        }
    };
    if (!m_history.isActive()) {
        run();
        return id;
    }
    // The change and its history row are one transaction.
    if (ownTransaction)
        exec("BEGIN IMMEDIATE", u"Zápis do souboru"_s);
    try {
        std::optional<history::Values> before;
        if (kind != history::Kind::New)
            before = m_history.stored(id);
        run();
        std::optional<history::Values> after;
        if (kind != history::Kind::Deleted) {
            // The history hashes the record in the file's own field order.
            after.emplace(m_stored.size());
            for (std::size_t k = 0; k < m_storedAt.size(); ++k)
                (*after)[k] = std::move(values[std::size_t(m_storedAt[k])]);
        }
        if (before || after) {
            const int code = m_history.append(kind, id, before ? &*before : nullptr,
                                              after ? &*after : nullptr);
            if (code != SQLITE_OK)
                failWrite(code);
        }
        if (ownTransaction) {
            const int code = execSql(m_db, "COMMIT");
            if (code != SQLITE_OK)
                fail(code, u"Zápis do souboru"_s);
        }
    } catch (...) {
        // Inside a bulk a change must not stay without its history row: the whole bulk is
        // given up, and its end says so.
        if (!sqlite3_get_autocommit(m_db))
            execSql(m_db, "ROLLBACK");
        if (!ownTransaction && m_bulkFailure == SQLITE_OK)
            m_bulkFailure = SQLITE_ABORT;
        m_history.reloadHead();
        throw;
    }
    return id;
}

std::int64_t TableFile::insert(const Cell* cells, NullMask nulls,
                               const std::vector<StringPool>& pools)
{
    return write(history::Kind::New, 0, cells, nulls, pools);
}

void TableFile::update(std::int64_t id, const Cell* cells, NullMask nulls,
                       const std::vector<StringPool>& pools)
{
    write(history::Kind::Changed, id, cells, nulls, pools);
}

void TableFile::remove(std::int64_t id)
{
    write(history::Kind::Deleted, id, nullptr, 0, {});
}

void TableFile::beginBulk()
{
    if (!m_db)
        return;
    if (m_bulkDepth == 0) {
        if (m_beforeWrite)
            m_beforeWrite();
        startWriting();
        exec("BEGIN IMMEDIATE", u"Zápis do souboru"_s);
    }
    ++m_bulkDepth;
}

void TableFile::endBulk()
{
    if (!m_db || m_bulkDepth == 0 || --m_bulkDepth > 0)
        return;
    int code = std::exchange(m_bulkFailure, SQLITE_OK);
    if (code == SQLITE_OK)
        code = execSql(m_db, "COMMIT");
    if (code == SQLITE_OK)
        return;
    if (!sqlite3_get_autocommit(m_db))
        execSql(m_db, "ROLLBACK");
    if (m_history.isActive())
        m_history.reloadHead();
    fail(code, u"Zápis do souboru"_s);
}

void TableFile::rollbackBulk()
{
    if (!m_db || m_bulkDepth == 0)
        return;
    m_bulkDepth = 0;
    m_bulkFailure = SQLITE_OK;
    if (!sqlite3_get_autocommit(m_db))
        exec("ROLLBACK", u"Zápis do souboru"_s); // else a failed write has ended it already
    if (m_history.isActive())
        m_history.reloadHead();
}

QByteArray TableFile::historyHead() const
{
    return m_db ? m_history.headHex() : m_historyHead;
}

std::vector<history::Entry> TableFile::history(const history::Filter& filter) const
{
    if (!m_db)
        return {};
    return history::read(m_db, filter);
}

history::Verdict TableFile::verifyHistory() const
{
    if (!m_db)
        throw StoreError(u"Tabulka není otevřena pro zápis."_s);
    const int code = execSql(m_db, "SAVEPOINT verify");
    if (code != SQLITE_OK)
        fail(code, u"Čtení souboru"_s);
    history::Verdict verdict;
    try {
        verdict = history::verify(m_db, m_stored);
    } catch (...) {
        execSql(m_db, "RELEASE verify");
        throw;
    }
    execSql(m_db, "RELEASE verify");
    return verdict;
}

void TableFile::backupTo(const QString& path) const
{
    if (!m_db)
        throw StoreError(u"Tabulka není otevřena pro zápis."_s);
    const QFileInfo target(path);
    QTemporaryFile temp(target.absolutePath() + u"/."_s + target.fileName() + u".XXXXXX"_s);
    if (!temp.open())
        throw StoreError(u"Zálohu %1 nelze vytvořit (%2)."_s.arg(native(path), temp.errorString()));
    temp.close();
    const auto failed = [&](int code) {
        return StoreError(u"Zálohu %1 nelze vytvořit (%2)."_s.arg(native(path), reasonOf(code)));
    };
    {
        int code = SQLITE_OK;
        ConnectionGuard copy{openConnection(temp.fileName(), SQLITE_OPEN_READWRITE, code)};
        if (!copy.db)
            throw failed(code);
        sqlite3_backup* backup = sqlite3_backup_init(copy.db, "main", m_db, "main");
        if (!backup)
            throw failed(sqlite3_errcode(copy.db));
        code = sqlite3_backup_step(backup, -1);
        const int finished = sqlite3_backup_finish(backup);
        if (code == SQLITE_DONE)
            code = finished;
        // The pages carry the write-ahead-log mode of the file open for writing; a copy at
        // rest is one self-contained file.
        if (code == SQLITE_OK)
            code = execSql(copy.db, "PRAGMA journal_mode = DELETE");
        if (code == SQLITE_OK) {
            const int closed = sqlite3_close_v2(copy.release());
            code = closed;
        }
        if (code != SQLITE_OK)
            throw failed(code);
    }
#ifdef Q_OS_UNIX
    QFile written(temp.fileName());
    if (!written.open(QIODevice::ReadWrite) || ::fsync(written.handle()) != 0)
        throw StoreError(u"Zálohu %1 nelze uložit (%2)."_s.arg(native(path), written.errorString()));
    written.close();
#endif
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(temp.fileName()).toStdString(),
                            QFile::encodeName(path).toStdString(), error);
    if (error)
        throw StoreError(u"Zálohu %1 nelze uložit (%2)."_s.arg(
            native(path), QString::fromLocal8Bit(error.message())));
    temp.setAutoRemove(false);
    syncDirectory(target.absolutePath());
}

} // namespace trasovnik