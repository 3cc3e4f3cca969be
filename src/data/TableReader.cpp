#include "data/TableReader.h"

#include "data/StoreError.h"
#include "data/StoredDateTime.h"
#include "data/TableFileDetail.h"

#include <QStringList>

#include <sqlite3.h>

#include <algorithm>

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

void TableReader::readRows(const FieldDefs& fields, std::vector<StringPool>& pools,
                           const TableFile::RowSink& sink) const
{
    QStringList columns;
    for (const FieldDef& def : fields)
        columns << quoted(def.name);
    Statement rows(m_db,
                   u"SELECT rowid, "_s + columns.join(u", "_s) + u" FROM data ORDER BY rowid"_s);
    if (!rows)
        fail(rows.prepareResult());
    const int count = int(fields.size());
    std::vector<Cell> cells(std::size_t(count), Cell{0.0});
    sqlite3_stmt* stmt = rows.get();
    int code;
    while ((code = sqlite3_step(stmt)) == SQLITE_ROW) {
        NullMask nulls = 0;
        for (int f = 0; f < count; ++f)
            readCell(sqlite3_column_value(stmt, f + 1), fields[f], pools[std::size_t(f)],
                     cells[std::size_t(f)], nulls, f);
        sink(sqlite3_column_int64(stmt, 0), cells.data(), nulls);
    }
    if (code != SQLITE_DONE)
        fail(code);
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

void TableReader::readCell(sqlite3_value* value, const FieldDef& def, StringPool& pool, Cell& cell,
                           NullMask& nulls, int f) const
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
    const auto* text = sqlite3_value_text(value);
    const int size = sqlite3_value_bytes(value);
    if (!text)
        throw StoreError(damagedText(m_path));
    const std::string_view utf8(reinterpret_cast<const char*>(text), std::size_t(size));
    if (def.type == FieldType::Text || def.type == FieldType::Memo) {
        cell.i = pool.internUtf8(utf8);
        return;
    }
    const bool ok = def.type == FieldType::Date ? stored::readDate(utf8, cell.i)
                                                : stored::readTime(utf8, cell.i);
    if (!ok)
        throw StoreError(
            u"Soubor %1 je poškozen (neplatná hodnota v poli %2)."_s.arg(native(m_path), def.name));
}

void TableReader::fail(int code) const
{
    if (isBusy(code))
        throw StoreError(lockedText(m_path));
    throw StoreError(damagedText(m_path));
}

} // namespace trasovnik
