/*
 * Keeps a hash-chained log of changes to a table file's records in a SQLite table named history,
 * beside the records' table data. Each row holds a sequence number, time, user, kind, record id, a
 * JSON list of changed fields and a hash of the record's new values. It also holds the hash of the
 * row before it and its own SHA-256 over all of these. Writer::start creates the table with a
 * first row holding every record's id and hash; Writer::attach prepares statements and loads the
 * last row's seq and hash; append adds one row per change. verify walks the rows in order, replays
 * them into the hash each record should have and compares that with data; read lists rows for
 * display.
 */
#include "data/History.h"

#include "data/HistoryWriter.h"
#include "data/StoreError.h"
#include "data/TableFile.h"
#include "data/TableFileDetail.h"
#include "data/TableReader.h"
#include "platform/Clock.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtEndian>

#include <sqlite3.h>

#include <cstring>
#include <string>
#include <unordered_map>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace trasovnik::history {

using detail::execSql;
using detail::native;
using detail::quoted;

namespace {

// SHA-256 gives 32 bytes. The prev and hash columns, and each record hash in a start row, are this
// long.
constexpr int hashBytes = 32;

const char* const createTable =
    "CREATE TABLE history(seq INTEGER PRIMARY KEY, time TEXT NOT NULL, user TEXT NOT NULL,"
    " kind TEXT NOT NULL, record INTEGER NOT NULL, changes TEXT NOT NULL,"
    " state BLOB NOT NULL, prev BLOB NOT NULL, hash BLOB NOT NULL)";
// The index on (record, seq) serves reading one record's rows in order.
const char* const createIndex = "CREATE INDEX history_record ON history(record, seq)";

std::optional<QString>& fixedUser()
{
    // An empty optional means the system's user is used; FixedUser sets and restores it.
    static std::optional<QString> name;
    return name;
}

// The bytes a hash covers, gathered in one buffer and hashed at once: Qt's SHA-256 takes what
// it is fed a byte at a time, and feeding it each piece on its own cost the verifier of a
// million rows a fifth of its time.
class HashInput
{
public:
    HashInput() { m_bytes.reserve(256); }
    void addRaw(QByteArrayView bytes)
    {
        if (!bytes.isEmpty())
            m_bytes.append(bytes.data(), std::size_t(bytes.size()));
    }
    void addInt(std::int64_t value)
    {
        // Integers go in as 8 little-endian bytes, so the hash does not depend on the host's byte
        // order.
        char bytes[8];
        qToLittleEndian(value, bytes);
        m_bytes.append(bytes, 8);
    }
    // Its length first, so that no two sequences of pieces run together the same.
    void addBytes(QByteArrayView bytes)
    {
        // Without the length, "ab"+"c" and "a"+"bc" would feed the same bytes; with it they
        // differ.
        addInt(bytes.size());
        addRaw(bytes);
    }
    QByteArray result() const
    {
        return QCryptographicHash::hash(QByteArrayView(m_bytes.data(), qsizetype(m_bytes.size())),
                                        QCryptographicHash::Sha256);
    }

private:
    std::string m_bytes;
};

// What the hash of a row covers: the hash before it and every column but its own hash. The
// views are of the writer's own values, or of a row read, valid until the next step.
struct Row
{
    std::int64_t seq = 0;
    QByteArrayView time, user, kind;
    std::int64_t record = 0;
    QByteArrayView changes, state, prev, hash;
};

QByteArray rowHash(const Row& row)
{
    HashInput input;
    // The previous hash goes in raw, without a length. The row's own hash is left out, since it is
    // the result.
    input.addRaw(row.prev);
    input.addInt(row.seq);
    input.addBytes(row.time);
    input.addBytes(row.user);
    input.addBytes(row.kind);
    input.addInt(row.record);
    input.addBytes(row.changes);
    input.addBytes(row.state);
    return input.result();
}

// A column's bytes as SQLite holds them, valid until the statement steps again.
QByteArrayView columnView(sqlite3_stmt* stmt, int column)
{
    const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, column));
    return QByteArrayView(data, sqlite3_column_bytes(stmt, column));
}

QByteArray columnBytes(sqlite3_stmt* stmt, int column)
{
    return columnView(stmt, column).toByteArray();
}

// A value's bytes for binding: SQLite binds a null pointer as NULL, and an empty value (the
// state of a deleted record) is to be stored empty.
const char* bound(QByteArrayView bytes)
{
    // The history columns are NOT NULL, so an empty value must bind as an empty text or blob
    // rather than as NULL.
    return bytes.isEmpty() ? "" : bytes.data();
}

// The moment a row records, in UTC. The system's clock is read in UTC: the local time turned
// back into UTC asked the system for its time zone twice on every change.
QByteArray timeNow()
{
    const QDateTime now = Clock::isFixed() ? Clock::now().toUTC() : QDateTime::currentDateTimeUtc();
    // ISO text in UTC has the same form on every row, so the text comparisons of read's period
    // filter order rows by time.
    return now.toString(Qt::ISODate).toUtf8();
}

// Keeps bytes in to, reusing its memory.
void assign(std::string& to, QByteArrayView from)
{
    if (from.isEmpty())
        to.clear();
    else
        to.assign(from.data(), std::size_t(from.size()));
}

// The word a row stores for its kind, as the file holds it.
QByteArrayView storedName(Kind kind)
{
    // These words are both hashed with each row and matched by kindOf, so changing one would make
    // rows already stored fail to verify.
    switch (kind) {
    case Kind::Start:
        return "start";
    case Kind::New:
        return "new";
    case Kind::Changed:
        return "changed";
    case Kind::Deleted:
        return "deleted";
    }
    return {};
}

std::optional<QString> valueText(const Value& value)
{
    switch (value.type) {
    case Value::Type::Null:
        return std::nullopt;
    case Value::Type::Integer:
        return QString::number(value.integer);
    case Value::Type::Real:
        // Reals use the shortest text that reads back to the same double, so 0.1 gives "0.1".
        return QString::number(value.real, 'g', QLocale::FloatingPointShortest);
    case Value::Type::Text:
        return QString::fromUtf8(value.text);
    }
    return std::nullopt;
}

// The fields that differ, as a compact JSON array of [name, before, after].
QByteArray changesJson(const FieldDefs& stored, const Values* before, const Values* after)
{
    QJsonArray list;
    for (int f = 0; f < stored.size(); ++f) {
        const Value none;
        // A missing side reads as all nulls. A new record has no before and a deleted one no
        // after, so every non-null field is listed.
        const Value& old = before ? (*before)[std::size_t(f)] : none;
        const Value& now = after ? (*after)[std::size_t(f)] : none;
        // Only differing fields are listed. A change that leaves every field equal gives "[]",
        // which append skips.
        if (old == now)
            continue;
        const auto json = [](const std::optional<QString>& text) {
            return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
        };
        // Each entry is [name, old, new], with JSON null for a null field, for example ["Misto",
        // null, "Brno"].
        list.append(QJsonArray{stored[f].name, json(valueText(old)), json(valueText(now))});
    }
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

std::vector<FieldChange> parseChanges(const QByteArray& json)
{
    std::vector<FieldChange> changes;
    // Text that is not a JSON array gives no changes, and a non-string side reads as null, so a
    // damaged row is read without throwing.
    const QJsonArray list = QJsonDocument::fromJson(json).array();
    for (const QJsonValue& item : list) {
        const QJsonArray change = item.toArray();
        const auto text = [](const QJsonValue& value) -> std::optional<QString> {
            return value.isString() ? std::optional(value.toString()) : std::nullopt;
        };
        changes.push_back({change.at(0).toString(), text(change.at(1)), text(change.at(2))});
    }
    return changes;
}

bool hasHistory(sqlite3* db)
{
    Statement table(db, u"SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'history'"_s);
    // A failed prepare counts as no history.
    return table && sqlite3_step(table.get()) == SQLITE_ROW;
}

std::optional<Kind> kindOf(QByteArrayView stored)
{
    for (Kind kind : {Kind::Start, Kind::New, Kind::Changed, Kind::Deleted})
        if (stored == storedName(kind))
            return kind;
    return std::nullopt;
}

const char* const selectRows =
    "SELECT seq, time, user, kind, record, changes, state, prev, hash FROM history";

Row readRow(sqlite3_stmt* stmt)
{
    Row row;
    row.seq = sqlite3_column_int64(stmt, 0);
    row.time = columnView(stmt, 1);
    row.user = columnView(stmt, 2);
    row.kind = columnView(stmt, 3);
    row.record = sqlite3_column_int64(stmt, 4);
    row.changes = columnView(stmt, 5);
    row.state = columnView(stmt, 6);
    row.prev = columnView(stmt, 7);
    row.hash = columnView(stmt, 8);
    return row;
}

} // namespace

QString currentUser()
{
    if (fixedUser())
        return *fixedUser();
    // Asked once: the system's answer reads the user database, on every change otherwise,
    // and the process's user does not change.
    static const QString user = [] {
#ifdef Q_OS_UNIX
        // On Unix, the effective user's account name comes first. Then come the usual environment
        // variables, and "?" when none gives a name.
        if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name)
            return QString::fromLocal8Bit(entry->pw_name);
#endif
        for (const char* name : {"USER", "USERNAME", "LOGNAME"})
            if (QString found = qEnvironmentVariable(name); !found.isEmpty())
                return found;
        return u"?"_s;
    }();
    return user;
}

// The previous name is kept, so nested FixedUser objects restore in reverse order.
FixedUser::FixedUser(QString name) : m_previous(fixedUser())
{
    fixedUser() = std::move(name);
}

FixedUser::~FixedUser()
{
    fixedUser() = m_previous;
}

QByteArray recordHash(const Values& values)
{
    HashInput input;
    for (const Value& value : values) {
        // Each value starts with a one-byte tag picked by its type's enumerator, so a null, the
        // integer 0 and an empty text hash differently.
        const char tag = "NIRT"[int(value.type)];
        input.addRaw(QByteArrayView(&tag, 1));
        switch (value.type) {
        case Value::Type::Null:
            break;
        case Value::Type::Integer:
            input.addInt(value.integer);
            break;
        case Value::Type::Real: {
            std::int64_t bits;
            static_assert(sizeof bits == sizeof value.real);
            // A real is hashed by its bit pattern, so 0.0 and -0.0 give different hashes even
            // though they compare equal.
            std::memcpy(&bits, &value.real, sizeof bits);
            input.addInt(bits);
            break;
        }
        case Value::Type::Text:
            input.addBytes(QByteArrayView(value.text.data(), qsizetype(value.text.size())));
            break;
        }
    }
    return input.result();
}

Values readValues(sqlite3_stmt* stmt, int first, const FieldDefs& stored)
{
    // Values come out in the order of stored, read from column first onward. A NULL column keeps a
    // default Value.
    Values values(std::size_t(stored.size()));
    for (int f = 0; f < stored.size(); ++f) {
        const int column = first + f;
        Value& value = values[std::size_t(f)];
        if (sqlite3_column_type(stmt, column) == SQLITE_NULL)
            continue;
        // The declared field type decides how a column is read: booleans as integers, and texts,
        // memos, dates and times as text.
        switch (stored[f].type) {
        case FieldType::Float:
            value.type = Value::Type::Real;
            value.real = sqlite3_column_double(stmt, column);
            break;
        case FieldType::Integer:
        case FieldType::Boolean:
            value.type = Value::Type::Integer;
            value.integer = sqlite3_column_int64(stmt, column);
            break;
        default: {
            value.type = Value::Type::Text;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
            // sqlite3_column_text is called before sqlite3_column_bytes, the order SQLite asks for
            // so the length is that of the text form. A null pointer reads as empty.
            value.text.assign(text ? text : "", std::size_t(sqlite3_column_bytes(stmt, column)));
            break;
        }
        }
    }
    return values;
}

QString columnList(const FieldDefs& stored)
{
    QStringList columns;
    for (const FieldDef& def : stored)
        columns << quoted(def.name);
    return columns.join(u", "_s);
}

bool Writer::attach(sqlite3* db, const FieldDefs& stored)
{
    // Detaching first means a failure leaves the writer detached, with nothing logged.
    detach();
    if (!hasHistory(db))
        return false;
    m_select = Statement(db, u"SELECT "_s + columnList(stored) + u" FROM data WHERE rowid = ?"_s);
    m_insert = Statement(db, u"INSERT INTO history(seq, time, user, kind, record, changes, state,"
                             u" prev, hash) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    if (!m_select || !m_insert) {
        m_select = Statement();
        m_insert = Statement();
        return false;
    }
    m_db = db;
    m_stored = stored;
    // The next row continues from the last one stored.
    reloadHead();
    return true;
}

void Writer::detach()
{
    m_select = Statement();
    m_insert = Statement();
    m_db = nullptr;
    m_seq = 0;
    m_head.clear();
}

void Writer::reloadHead()
{
    m_seq = 0;
    // With no rows, the head is 32 zero bytes and seq is 0. This matches the prev the start row
    // uses, and the first appended row gets seq 1.
    m_head = QByteArray(hashBytes, '\0');
    Statement head(m_db, u"SELECT seq, hash FROM history ORDER BY seq DESC LIMIT 1"_s);
    if (head && sqlite3_step(head.get()) == SQLITE_ROW) {
        m_seq = sqlite3_column_int64(head.get(), 0);
        m_head = columnBytes(head.get(), 1);
    }
}

int Writer::start(sqlite3* db, const FieldDefs& stored)
{
    int code = execSql(db, createTable);
    if (code == SQLITE_OK)
        code = execSql(db, createIndex);
    if (code != SQLITE_OK)
        return code;
    // The start row holds the id and hash of every record as found, in the order of the ids.
    QByteArray state;
    {
        Statement rows(db,
                       u"SELECT rowid, "_s + columnList(stored) + u" FROM data ORDER BY rowid"_s);
        if (!rows)
            return rows.prepareResult();
        // Each record adds its 8-byte little-endian id and 32-byte hash, ordered by rowid. Three
        // records give a 120-byte state, which read turns back into a count by dividing by 40.
        while ((code = sqlite3_step(rows.get())) == SQLITE_ROW) {
            char id[8];
            qToLittleEndian(std::int64_t(sqlite3_column_int64(rows.get(), 0)), id);
            state += QByteArrayView(id, 8);
            state += recordHash(readValues(rows.get(), 1, stored));
        }
        // A step error returns SQLite's code before the start row is written.
        if (code != SQLITE_DONE)
            return code;
    }
    const QByteArray time = timeNow();
    const QByteArray user = currentUser().toUtf8();
    const QByteArray prev(hashBytes, '\0');
    Row row;
    // The start row has seq 1, record 0, no changes and a zero prev; verify accepts Start only at
    // seq 1.
    row.seq = 1;
    row.time = time;
    row.user = user;
    row.kind = storedName(Kind::Start);
    row.changes = "[]";
    row.state = state;
    row.prev = prev;
    const QByteArray hash = rowHash(row);
    row.hash = hash;
    // SQLITE_STATIC is enough here, because the bound bytes live until the step is done.
    Statement insert(db, u"INSERT INTO history VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    if (!insert)
        return insert.prepareResult();
    sqlite3_stmt* stmt = insert.get();
    sqlite3_bind_int64(stmt, 1, row.seq);
    sqlite3_bind_text(stmt, 2, bound(row.time), int(row.time.size()), SQLITE_STATIC);
    sqlite3_bind_text(stmt, 3, bound(row.user), int(row.user.size()), SQLITE_STATIC);
    sqlite3_bind_text(stmt, 4, bound(row.kind), int(row.kind.size()), SQLITE_STATIC);
    sqlite3_bind_int64(stmt, 5, 0);
    sqlite3_bind_text(stmt, 6, bound(row.changes), int(row.changes.size()), SQLITE_STATIC);
    // The state grows by 40 bytes per record, so it binds with a 64-bit length.
    sqlite3_bind_blob64(stmt, 7, bound(row.state), sqlite3_uint64(row.state.size()), SQLITE_STATIC);
    sqlite3_bind_blob(stmt, 8, bound(row.prev), hashBytes, SQLITE_STATIC);
    sqlite3_bind_blob(stmt, 9, bound(row.hash), hashBytes, SQLITE_STATIC);
    code = sqlite3_step(stmt);
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

std::optional<Values> Writer::stored(std::int64_t id)
{
    sqlite3_stmt* stmt = m_select.get();
    sqlite3_bind_int64(stmt, 1, id);
    std::optional<Values> values;
    // The statement is reset after the step so it can serve the next id. No row gives nullopt.
    if (sqlite3_step(stmt) == SQLITE_ROW)
        values = readValues(stmt, 0, m_stored);
    sqlite3_reset(stmt);
    return values;
}

int Writer::append(Kind kind, std::int64_t id, const Values* before, const Values* after)
{
    const QByteArray changes = changesJson(m_stored, before, after);
    // A change that alters no field writes no row and still reports success.
    if (kind == Kind::Changed && changes == "[]")
        return SQLITE_OK;
    const QByteArray time = timeNow();
    const QByteArray user = currentUser().toUtf8();
    // A deleted record's state is empty. New and changed rows hold the new values' hash, which
    // verify takes as the record's expected hash.
    const QByteArray state = after ? recordHash(*after) : QByteArray();
    Row row;
    row.seq = m_seq + 1;
    row.time = time;
    row.user = user;
    row.kind = storedName(kind);
    row.record = id;
    row.changes = changes;
    row.state = state;
    // prev is the head of the chain, so each row's hash covers every row before it through their
    // hashes.
    row.prev = m_head;
    const QByteArray hash = rowHash(row);
    row.hash = hash;
    sqlite3_stmt* stmt = m_insert.get();
    sqlite3_bind_int64(stmt, 1, row.seq);
    sqlite3_bind_text(stmt, 2, bound(row.time), int(row.time.size()), SQLITE_STATIC);
    sqlite3_bind_text(stmt, 3, bound(row.user), int(row.user.size()), SQLITE_STATIC);
    sqlite3_bind_text(stmt, 4, bound(row.kind), int(row.kind.size()), SQLITE_STATIC);
    sqlite3_bind_int64(stmt, 5, row.record);
    sqlite3_bind_text(stmt, 6, bound(row.changes), int(row.changes.size()), SQLITE_STATIC);
    sqlite3_bind_blob(stmt, 7, bound(row.state), int(row.state.size()), SQLITE_STATIC);
    sqlite3_bind_blob(stmt, 8, bound(row.prev), int(row.prev.size()), SQLITE_STATIC);
    sqlite3_bind_blob(stmt, 9, bound(row.hash), int(row.hash.size()), SQLITE_STATIC);
    const int code = sqlite3_step(stmt);
    // Resetting and clearing the bindings before returning keeps the statement from pointing at
    // these local buffers, which were bound with SQLITE_STATIC.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (code != SQLITE_DONE)
        return code;
    // The head moves only after a successful insert, so after a failed one the next row takes the
    // same seq and prev.
    m_seq = row.seq;
    m_head = hash;
    return SQLITE_OK;
}

QByteArray headOf(sqlite3* db)
{
    if (!hasHistory(db))
        return {};
    Statement head(db, u"SELECT hash FROM history ORDER BY seq DESC LIMIT 1"_s);
    if (head && sqlite3_step(head.get()) == SQLITE_ROW)
        return columnBytes(head.get(), 0).toHex();
    return {};
}

std::vector<Entry> read(sqlite3* db, const Filter& filter)
{
    std::vector<Entry> entries;
    if (!hasHistory(db))
        return entries;
    QString sql = QString::fromLatin1(selectRows);
    QStringList conditions;
    // Parameters are numbered, so each condition keeps its number whether or not the others are
    // present.
    if (filter.record)
        conditions << u"record = ?1"_s;
    if (filter.from.isValid())
        conditions << u"time >= ?2"_s;
    if (filter.to.isValid())
        conditions << u"time < ?3"_s;
    if (!filter.user.isEmpty())
        conditions << u"user = ?4"_s;
    if (!conditions.isEmpty())
        sql += u" WHERE "_s + conditions.join(u" AND "_s);
    sql += u" ORDER BY seq"_s;
    Statement query(db, sql);
    if (!query)
        throw StoreError(
            u"Historii změn nelze přečíst (%1)."_s.arg(detail::reasonOf(query.prepareResult())));
    sqlite3_stmt* stmt = query.get();
    // The period is of local days; the rows keep UTC.
    const auto utcText = [](QDate day) {
        return QDateTime(day, QTime(0, 0)).toUTC().toString(Qt::ISODate).toUtf8();
    };
    const QByteArray from = filter.from.isValid() ? utcText(filter.from) : QByteArray();
    // The end is the local midnight after filter.to, compared with <, so the whole last day is
    // included. With from = to = 5.2.2000, every row from that day's local midnight up to the next
    // is listed.
    const QByteArray to = filter.to.isValid() ? utcText(filter.to.addDays(1)) : QByteArray();
    const QByteArray user = filter.user.toUtf8();
    if (filter.record)
        sqlite3_bind_int64(stmt, 1, *filter.record);
    if (!from.isEmpty())
        sqlite3_bind_text(stmt, 2, from.constData(), int(from.size()), SQLITE_STATIC);
    if (!to.isEmpty())
        sqlite3_bind_text(stmt, 3, to.constData(), int(to.size()), SQLITE_STATIC);
    if (!user.isEmpty())
        sqlite3_bind_text(stmt, 4, user.constData(), int(user.size()), SQLITE_STATIC);
    int code;
    while ((code = sqlite3_step(stmt)) == SQLITE_ROW) {
        const Row row = readRow(stmt);
        Entry entry;
        entry.seq = row.seq;
        entry.time = QDateTime::fromString(QString::fromUtf8(row.time), Qt::ISODate);
        entry.user = QString::fromUtf8(row.user);
        // An unknown kind word is shown as Changed rather than failing the read.
        entry.kind = kindOf(row.kind).value_or(Kind::Changed);
        entry.record = row.record;
        entry.changes = parseChanges(row.changes.toByteArray());
        if (entry.kind == Kind::Start)
            entry.recordsAtStart = row.state.size() / (8 + hashBytes);
        entries.push_back(std::move(entry));
    }
    if (code != SQLITE_DONE)
        throw StoreError(u"Historii změn nelze přečíst (%1)."_s.arg(detail::reasonOf(code)));
    return entries;
}

namespace {

QString describeRecord(sqlite3* db, std::int64_t id, const FieldDefs& stored)
{
    // The first two fields name a record well enough for a person to find it (a trip's date
    // and departure, a purchase's date and vehicle).
    QStringList parts;
    Statement row(db, u"SELECT "_s + columnList(stored) + u" FROM data WHERE rowid = ?"_s);
    if (row) {
        sqlite3_bind_int64(row.get(), 1, id);
        if (sqlite3_step(row.get()) == SQLITE_ROW) {
            const Values values = readValues(row.get(), 0, stored);
            // Up to three non-empty values are joined as " (name value, ...)". A missing record,
            // or one with only empty fields, gives an empty text.
            for (std::size_t f = 0; f < values.size() && parts.size() < 3; ++f)
                if (const auto text = valueText(values[f]); text && !text->isEmpty())
                    parts << stored[int(f)].name + u" "_s + *text;
        }
    }
    return parts.isEmpty() ? QString() : u" ("_s + parts.join(u", "_s) + u")"_s;
}

} // namespace

Verdict verify(sqlite3* db, const FieldDefs& stored)
{
    Verdict verdict;
    const auto failed = [](int code) {
        return StoreError(u"Soubor nelze přečíst (%1)."_s.arg(detail::reasonOf(code)));
    };
    // The hash of every record as the history has it so far. The values are kept as strings
    // and assigned in place, so that a million rows of a few thousand records allocate
    // nothing after the first rows.
    std::unordered_map<std::int64_t, std::string> expected;
    const auto bytes = [](const std::string& text) {
        return QByteArrayView(text.data(), qsizetype(text.size()));
    };
    int code;
    if (!hasHistory(db)) {
        verdict.text = u"Soubor nemá historii změn: vznikla by jeho prvním otevřením pro zápis."_s;
    } else {
        Statement rows(db, QString::fromLatin1(selectRows) + u" ORDER BY seq"_s);
        if (!rows)
            throw failed(rows.prepareResult());
        // The first row must refer to 32 zero bytes, the prev that the start row is written with.
        std::string prev(hashBytes, '\0');
        std::int64_t seq = 0;
        while ((code = sqlite3_step(rows.get())) == SQLITE_ROW) {
            const Row row = readRow(rows.get());
            ++seq;
            ++verdict.entries;
            const auto broken = [&](const QString& why) {
                verdict.brokenSeq = row.seq;
                verdict.text = why;
            };
            const std::optional<Kind> kind = kindOf(row.kind);
            // Rows must be numbered 1, 2, 3 and so on with no gap. A jump from 4 to 6 reports row
            // 5 as deleted and marks 5 as the broken row.
            if (row.seq != seq) {
                broken(
                    row.seq > seq
                        ? u"Historie je porušená: chybí řádek č. %1 (před řádkem č. %2 byl smazán)."_s
                              .arg(seq)
                              .arg(row.seq)
                        : u"Historie je porušená u řádku č. %1: čísla řádků nejdou po sobě."_s.arg(
                              row.seq));
                if (row.seq > seq)
                    verdict.brokenSeq = seq;
                break;
            }
            // This chain check catches a row whose neighbours were changed, even when its own hash
            // still matches.
            if (row.prev != bytes(prev)) {
                broken(
                    u"Historie je porušená u řádku č. %1: nenavazuje na řádek před ním (řádky byly "
                    u"přehozeny, smazány nebo vloženy)."_s.arg(row.seq));
                break;
            }
            // The hash is recomputed from the row's columns, so editing any of them, prev
            // included, breaks it.
            if (QByteArrayView(rowHash(row)) != row.hash) {
                broken(
                    u"Historie je porušená u řádku č. %1: jeho obsah byl změněn (otisk nesouhlasí)."_s
                        .arg(row.seq));
                break;
            }
            // The kind must be known, and Start must appear exactly at seq 1.
            if (!kind || (*kind == Kind::Start) != (row.seq == 1)) {
                broken(u"Historie je porušená u řádku č. %1: neznámý druh změny."_s.arg(row.seq));
                break;
            }
            // Replaying the rows builds the hash each record should now have. The start row loads
            // every id, a deletion removes one, and a new or changed row sets its latest state.
            if (*kind == Kind::Start) {
                // The loop steps 40 bytes at a time and ignores a trailing part shorter than one
                // entry.
                for (qsizetype at = 0; at + 8 + hashBytes <= row.state.size(); at += 8 + hashBytes)
                    assign(expected[qFromLittleEndian<std::int64_t>(row.state.data() + at)],
                           row.state.sliced(at + 8, hashBytes));
            } else if (*kind == Kind::Deleted) {
                expected.erase(row.record);
            } else {
                assign(expected[row.record], row.state);
            }
            assign(prev, row.hash);
        }
        // After a break the statement is still on a row, so its code is not an error.
        if (verdict.brokenSeq == 0 && code != SQLITE_DONE)
            throw failed(code);
        if (verdict.brokenSeq == 0)
            verdict.head = bytes(prev).toByteArray().toHex();
    }

    // The records as the file holds them against the state the history ends with.
    Statement rows(db, u"SELECT rowid, "_s + columnList(stored) + u" FROM data ORDER BY rowid"_s);
    if (!rows)
        throw failed(rows.prepareResult());
    // Records are always counted. They are compared only when the chain was read to its end and
    // had rows; otherwise the verdict keeps the text already set.
    const bool checkRecords = verdict.entries > 0 && verdict.brokenSeq == 0;
    std::int64_t differing = 0;
    while ((code = sqlite3_step(rows.get())) == SQLITE_ROW) {
        ++verdict.records;
        if (!checkRecords)
            continue;
        const std::int64_t id = sqlite3_column_int64(rows.get(), 0);
        const auto found = expected.find(id);
        const bool known = found != expected.end();
        const bool same =
            known && bytes(found->second) == recordHash(readValues(rows.get(), 1, stored));
        // Each record found is removed from the map, so what remains afterwards are records the
        // history has but the file lacks.
        if (known)
            expected.erase(found);
        if (same)
            continue;
        // Only the first differing record is described. The others are counted, and the count is
        // added to the text when there is more than one.
        if (++differing == 1) {
            verdict.record = id;
            verdict.text =
                (known ? u"Záznam č. %1%2 se liší od stavu, se kterým končí historie: byl změněn "
                         u"mimo program."_s
                       : u"Záznam č. %1%2 v historii není: byl přidán mimo program."_s)
                    .arg(id)
                    .arg(describeRecord(db, id, stored));
        }
    }
    if (code != SQLITE_DONE)
        throw failed(code);
    // Records missing from the file are reported only when no other record differs. The smallest
    // missing id is named, since the map has no order.
    if (checkRecords && differing == 0 && !expected.empty()) {
        std::int64_t missing = expected.begin()->first;
        for (const auto& [id, hash] : expected)
            missing = std::min(missing, id);
        ++differing;
        verdict.record = missing;
        verdict.text =
            u"Záznam č. %1 podle historie v souboru chybí: byl smazán mimo program."_s.arg(missing);
    }
    // intact is set only here, after both the chain and every record have passed.
    if (checkRecords && differing == 0) {
        verdict.intact = true;
        verdict.text = u"Historie změn je neporušená (záznamy: %1, změny v historii: %2).\n"
                       u"Otisk posledního řádku: %3"_s.arg(verdict.records)
                           .arg(verdict.entries)
                           .arg(QString::fromLatin1(verdict.head));
    } else if (differing > 1) {
        verdict.text += u" Počet takových záznamů: %1."_s.arg(differing);
    }
    return verdict;
}

} // namespace trasovnik::history

namespace trasovnik::history {

Verdict verifyFile(const QString& path)
{
    Verdict verdict;
    try {
        TableFile::inspect(
            path, [&](sqlite3* db, const FieldDefs& stored) { verdict = verify(db, stored); });
    } catch (const StoreError& error) {
        // A file that cannot be opened gives a fresh verdict that is not intact, holding the
        // error's text.
        verdict = Verdict();
        verdict.text = error.text();
    }
    return verdict;
}

Summary summarize(const QString& path)
{
    Summary summary;
    // Errors from inspect are not caught here and reach the caller.
    TableFile::inspect(path, [&](sqlite3* db, const FieldDefs&) {
        Statement count(db, u"SELECT count(*) FROM data"_s);
        if (count && sqlite3_step(count.get()) == SQLITE_ROW)
            summary.records = sqlite3_column_int64(count.get(), 0);
        summary.head = headOf(db);
    });
    return summary;
}

} // namespace trasovnik::history
