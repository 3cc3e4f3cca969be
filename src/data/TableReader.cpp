#include "data/TableReader.h"

#include "data/DataSetDetail.h"
#include "data/StoreError.h"
#include "data/StoredDateTime.h"
#include "data/TableFileDetail.h"

#include <QCryptographicHash>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>

using namespace Qt::StringLiterals;

namespace trasovnik {

using namespace detail;

void TableReader::exec(const char* sql) const
{
    const int code = execSql(m_db, sql);
    if (code != SQLITE_OK)
        fail(code);
}

void TableReader::checkApplicationId() const
{
    Statement id(m_db, u"PRAGMA application_id"_s);
    if (!id)
        fail(id.prepareResult());
    const int code = sqlite3_step(id.get());
    if (code != SQLITE_ROW)
        fail(code);
    if (sqlite3_column_int(id.get(), 0) != applicationId)
        throw StoreError(damagedText(m_path));
}

void TableReader::checkTables() const
{
    Statement list(m_db,
                   u"SELECT name, type, sql FROM sqlite_master WHERE name IN ('fields', 'data')"_s);
    if (!list)
        fail(list.prepareResult());
    int tables = 0;
    int code;
    while ((code = sqlite3_step(list.get())) == SQLITE_ROW) {
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(list.get(), 1));
        const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(list.get(), 2));
        const QByteArray definition = QByteArray(sql ? sql : "").simplified().toUpper();
        if (!type || std::string_view(type) != "table" || !definition.startsWith("CREATE TABLE"))
            throw StoreError(damagedText(m_path));
        ++tables;
    }
    if (code != SQLITE_DONE)
        fail(code);
    if (tables != 2)
        throw StoreError(damagedText(m_path));
}

// Steps are counted in thousands of the virtual machine's instructions; reading a row takes a
// few dozen instructions for each of a few dozen bytes at the least.
TableReader::Bound::Bound(sqlite3* db, std::int64_t fileBytes)
    : m_db(db), m_left(std::max<std::int64_t>(fileBytes, 0) + 1'000'000)
{
    sqlite3_progress_handler(m_db, 1000, &Bound::step, this);
}

TableReader::Bound::~Bound()
{
    sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
}

int TableReader::Bound::step(void* self)
{
    auto* bound = static_cast<Bound*>(self);
    return --bound->m_left < 0 ? 1 : 0;
}

FieldDefs TableReader::storedFields() const
{
    FieldDefs stored;
    Statement list(m_db, u"SELECT name, type, size FROM fields ORDER BY position"_s);
    if (!list)
        fail(list.prepareResult());
    int code;
    while ((code = sqlite3_step(list.get())) == SQLITE_ROW) {
        const auto* name = sqlite3_column_text(list.get(), 0);
        const auto* type = sqlite3_column_text(list.get(), 1);
        const auto fieldType =
            fieldTypeFromName(QString::fromUtf8(reinterpret_cast<const char*>(type)));
        if (!name || !fieldType)
            throw StoreError(damagedText(m_path));
        FieldDef def;
        def.name = QString::fromUtf8(reinterpret_cast<const char*>(name));
        def.type = *fieldType;
        def.size = sqlite3_column_int(list.get(), 2);
        stored.append(def);
    }
    if (code != SQLITE_DONE)
        fail(code);
    if (stored.isEmpty() || stored.size() > maxFields)
        throw StoreError(damagedText(m_path));
    return stored;
}

void TableReader::checkColumns(const FieldDefs& stored) const
{
    Statement info(m_db, u"PRAGMA table_info(data)"_s);
    if (!info)
        fail(info.prepareResult());
    int columns = 0;
    int code;
    while ((code = sqlite3_step(info.get())) == SQLITE_ROW) {
        const auto* name = sqlite3_column_text(info.get(), 1);
        if (!name || findField(stored, QString::fromUtf8(reinterpret_cast<const char*>(name))) < 0)
            throw StoreError(damagedText(m_path));
        ++columns;
    }
    if (code != SQLITE_DONE)
        fail(code);
    if (columns != stored.size())
        throw StoreError(damagedText(m_path));
}

std::optional<TableStamp> TableReader::stamp(const FieldDefs& stored) const
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    Statement schema(m_db,
                     u"SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY type, name"_s);
    if (!schema)
        fail(schema.prepareResult());
    int ours = 0;
    int code;
    while ((code = sqlite3_step(schema.get())) == SQLITE_ROW) {
        for (int column = 0; column < 4; ++column) {
            const auto* text =
                reinterpret_cast<const char*>(sqlite3_column_text(schema.get(), column));
            const int bytes = sqlite3_column_bytes(schema.get(), column);
            hash.addData(QByteArrayView(text, text ? bytes : 0));
            hash.addData(QByteArrayView("\0", 1));
        }
        const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(schema.get(), 3));
        const std::string_view definition = sql ? sql : "";
        if (definition == generationTable ||
            std::find(std::begin(generationTriggers), std::end(generationTriggers), definition) !=
                std::end(generationTriggers))
            ++ours;
    }
    if (code != SQLITE_DONE)
        fail(code);
    if (ours != 1 + int(std::size(generationTriggers)))
        return std::nullopt;
    for (const FieldDef& def : stored)
        hash.addData(
            (def.name + u'\t' + fieldTypeName(def.type) + u'\t' + QString::number(def.size) + u'\n')
                .toUtf8());
    TableStamp result;
    const QByteArray digest = hash.result();
    std::memcpy(&result.schema, digest.constData(), sizeof result.schema);

    Statement generation(m_db, u"SELECT file_id, counter FROM generation"_s);
    if (!generation)
        fail(generation.prepareResult());
    if (sqlite3_step(generation.get()) != SQLITE_ROW ||
        sqlite3_column_type(generation.get(), 0) != SQLITE_BLOB ||
        sqlite3_column_bytes(generation.get(), 0) != int(result.fileId.size()) ||
        sqlite3_column_type(generation.get(), 1) != SQLITE_INTEGER)
        return std::nullopt;
    std::memcpy(result.fileId.data(), sqlite3_column_blob(generation.get(), 0),
                result.fileId.size());
    result.generation = sqlite3_column_int64(generation.get(), 1);
    // One row only: a second would leave it open which one the triggers count in.
    if (sqlite3_step(generation.get()) != SQLITE_DONE || !result.takeFileState(m_path))
        return std::nullopt;
    return result;
}

std::size_t TableReader::rowCountBound() const
{
    // The largest row id bounds the number of rows and costs one look at the tree, but
    // row ids can be edited; every row takes at least a few bytes of the file.
    constexpr std::int64_t leastRowBytes = 5;
    const std::int64_t fileRows =
        pragmaValue("PRAGMA page_count") * pragmaValue("PRAGMA page_size") / leastRowBytes;
    Statement last(m_db, u"SELECT max(rowid) FROM data"_s);
    if (!last || sqlite3_step(last.get()) != SQLITE_ROW)
        return 0;
    const std::int64_t rows = std::min<std::int64_t>(sqlite3_column_int64(last.get(), 0), fileRows);
    return rows > 0 ? std::size_t(rows) : 0;
}

namespace {

// Rows read before the pools are sized for the whole file.
constexpr std::size_t sampleRows = 4096;

// Sizes each text pool for the whole file by what the first rows brought into it, so that a
// field with a new text on every row does not grow its pool step by step.
void sizePools(const FieldDefs& fields, std::vector<StringPool>& pools, std::size_t expectedRows)
{
    const double scale = double(expectedRows) / double(sampleRows);
    for (std::size_t f = 0; f < pools.size(); ++f) {
        if (!isText(fields[qsizetype(f)].type))
            continue;
        StringPool& pool = pools[f];
        // A field whose texts repeat (vehicles, drivers) keeps the pool it has.
        if (pool.size() < sampleRows / 16)
            continue;
        const auto texts = std::size_t(double(pool.size()) * scale * 1.125);
        const auto bytes = std::size_t(double(pool.storedBytes()) * scale * 1.125);
        pool.reserve(std::min(texts, expectedRows), bytes);
    }
}

} // namespace

void TableReader::readRows(const FieldDefs& fields, std::vector<StringPool>& pools,
                           const TableFile::RowSink& sink, std::size_t expectedRows) const
{
    QStringList columns;
    for (const FieldDef& def : fields)
        columns << quoted(def.name);
    Statement rows(m_db,
                   u"SELECT rowid, "_s + columns.join(u", "_s) + u" FROM data ORDER BY rowid"_s);
    if (!rows)
        fail(rows.prepareResult());
    // The rows are read once, from start to end: a page cache of more than a few pages would
    // only cost memory to fill, and a fresh process pays for every page it touches.
    const std::int64_t cacheSize = pragmaValue("PRAGMA cache_size");
    exec("PRAGMA cache_size = -256");
    const int count = int(fields.size());
    std::vector<Cell> cells(std::size_t(count), Cell{0.0});
    std::vector<sqlite3_value*> values(static_cast<std::size_t>(count));
    std::vector<StringPool::Lookup> texts(static_cast<std::size_t>(count));
    std::vector<int> textFields;
    for (int f = 0; f < count; ++f) {
        if (isText(fields[f].type))
            textFields.push_back(f);
    }
    sqlite3_stmt* stmt = rows.get();
    const bool sizeLater = expectedRows >= 4 * sampleRows;
    std::size_t read = 0;
    std::int64_t lastId = std::numeric_limits<std::int64_t>::min();
    int code;
    while ((code = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (sizeLater && ++read == sampleRows)
            sizePools(fields, pools, expectedRows);
        for (int f = 0; f < count; ++f)
            values[std::size_t(f)] = sqlite3_column_value(stmt, f + 1);
        // The row's texts are looked up first, so that the pools fetch their places for all
        // of them at once instead of waiting for memory once per text.
        for (int f : textFields) {
            sqlite3_value* value = values[std::size_t(f)];
            if (sqlite3_value_type(value) == SQLITE_NULL)
                continue;
            const auto* text = sqlite3_value_text(value);
            if (!text)
                throw StoreError(damagedText(m_path));
            texts[std::size_t(f)] = pools[std::size_t(f)].lookUp(std::string_view(
                reinterpret_cast<const char*>(text), std::size_t(sqlite3_value_bytes(value))));
        }
        NullMask nulls = 0;
        for (int f = 0; f < count; ++f)
            readCell(values[std::size_t(f)], fields[f], pools[std::size_t(f)],
                     texts[std::size_t(f)], cells[std::size_t(f)], nulls, f);
        // The rows come in the order of their ids; one out of that order is a damaged page,
        // on which a row could be passed over without a word.
        const std::int64_t id = sqlite3_column_int64(stmt, 0);
        if (id <= lastId)
            throw StoreError(damagedText(m_path));
        lastId = id;
        sink(id, cells.data(), nulls);
    }
    if (code != SQLITE_DONE)
        fail(code);
    exec(("PRAGMA cache_size = " + std::to_string(cacheSize)).c_str());
}

std::int64_t TableReader::pragmaValue(const char* pragma) const
{
    Statement statement(m_db, QString::fromLatin1(pragma));
    if (!statement)
        fail(statement.prepareResult());
    const int code = sqlite3_step(statement.get());
    if (code != SQLITE_ROW)
        fail(code);
    return sqlite3_column_int64(statement.get(), 0);
}

void TableReader::readCell(sqlite3_value* value, const FieldDef& def, StringPool& pool,
                           const StringPool::Lookup& text, Cell& cell, NullMask& nulls, int f) const
{
    cell.i = 0;
    if (sqlite3_value_type(value) == SQLITE_NULL) {
        setNullIn(nulls, f, true);
        return;
    }
    if (def.type == FieldType::Float) {
        cell.f = sqlite3_value_double(value);
        return;
    }
    if (def.type == FieldType::Integer || def.type == FieldType::Boolean) {
        cell.i = sqlite3_value_int64(value);
        return;
    }
    if (isText(def.type)) {
        cell.i = pool.intern(text);
        return;
    }
    const auto* bytes = sqlite3_value_text(value);
    if (!bytes)
        throw StoreError(damagedText(m_path));
    const std::string_view utf8(reinterpret_cast<const char*>(bytes),
                                std::size_t(sqlite3_value_bytes(value)));
    const bool ok = def.type == FieldType::Date ? stored::readDate(utf8, cell.i)
                                                : stored::readTime(utf8, cell.i);
    if (!ok)
        throw StoreError(
            u"Soubor %1 je poškozen (neplatná hodnota v poli %2)."_s.arg(native(m_path), def.name));
}

void TableReader::fail(int code) const
{
    m_failure = code;
    if (isBusy(code))
        throw StoreError(lockedText(m_path));
    switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_ERROR:
    case SQLITE_MISMATCH:
    case SQLITE_RANGE:
    case SQLITE_SCHEMA:
    case SQLITE_INTERRUPT:
        throw StoreError(damagedText(m_path));
    default:
        // A file that cannot be read now (rights, the disk, memory, a write left unfinished)
        // is not called damaged: it may be whole.
        if (needsRecovery(code))
            throw StoreError(
                u"Soubor %1 nelze přečíst: čeká na dokončení přerušeného zápisu."_s.arg(
                    native(m_path)));
        throw StoreError(u"Soubor %1 nelze přečíst (%2)."_s.arg(native(m_path), reasonOf(code)));
    }
}

} // namespace trasovnik
