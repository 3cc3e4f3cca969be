// DataSet: reading and writing the fields of the current record.

#include "data/DataSet.h"

#include "data/DataSetDetail.h"
#include "data/StoreError.h"
#include "data/StoredDateTime.h"
#include "platform/CzFormat.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace trasovnik {

using detail::isText;

// ---- fields --------------------------------------------------------------------------------

int DataSet::fieldIndex(QStringView name) const
{
    // Gives a negative index for an unknown name; field and conditionsOf treat that as missing.
    return findField(m_defs, name);
}

Field DataSet::field(int index)
{
    if (index < 0 || index >= m_defs.size())
        throw StoreError(u"Tabulka %1 nemá pole č. %2."_s.arg(name()).arg(index));
    return Field(this, index);
}

Field DataSet::field(QStringView fieldName)
{
    const int index = fieldIndex(fieldName);
    if (index < 0)
        throw StoreError(u"Tabulka %1 nemá pole %2."_s.arg(name(), fieldName.toString()));
    return Field(this, index);
}

// Nothing is checked here: the caller must know that the cursor lies inside a non-empty view.
DataSet::Slot DataSet::currentSlot() const
{
    return view()[std::size_t(m_cursor)];
}

// The field index is not checked here, so callers pass a valid one. A slot set by readAt or
// readSlot wins even while a record is being edited.
std::optional<Cell> DataSet::currentValue(int field) const
{
    // One look at where the current record is: a stored record read in place, the record
    // being edited, or none.
    requireActive();
    std::optional<Slot> slot = m_peek;
    if (!slot && isEditing())
        return isNullIn(m_buffer.nulls, field) ? std::nullopt
                                               : std::optional(m_buffer.cells[std::size_t(field)]);
    if (!slot && m_cursor >= 0)
        slot = currentSlot();
    if (!slot || isNullIn(m_meta[*slot].nulls, field))
        return std::nullopt;
    // The packed record bytes are unpacked into a Cell by the layout.
    return m_layout.get(recordAt(*slot), field);
}

bool DataSet::isNull(int field) const
{
    return !currentValue(field);
}

// Null gives an invalid QVariant. Each type decodes its cell: texts by pool id, dates by Julian
// day, times by minutes since midnight.
QVariant DataSet::value(int field) const
{
    const std::optional<Cell> value = currentValue(field);
    if (!value)
        return {};
    const Cell& cell = *value;
    switch (m_defs[field].type) {
    case FieldType::Text:
    case FieldType::Memo:
        return m_pools[std::size_t(field)].text(StringPool::Id(cell.i));
    case FieldType::Float:
        return cell.f;
    case FieldType::Integer:
        return QVariant::fromValue<qint64>(cell.i);
    case FieldType::Boolean:
        return cell.i != 0;
    case FieldType::Date:
        return QDate::fromJulianDay(cell.i);
    case FieldType::Time:
        // Example: 605 minutes gives 10:05.
        return QTime(int(cell.i / 60), int(cell.i % 60));
    }
    return {};
}

QString DataSet::text(int field) const
{
    const std::optional<Cell> value = currentValue(field);
    if (!value)
        return {};
    const Cell& cell = *value;
    switch (m_defs[field].type) {
    case FieldType::Text:
    case FieldType::Memo:
        return m_pools[std::size_t(field)].text(StringPool::Id(cell.i));
    case FieldType::Float:
        return fmt::floatToText(cell.f);
    case FieldType::Integer:
        return QString::number(cell.i);
    case FieldType::Boolean:
        // Booleans are spelled true and false, words that parseWhole accepts back.
        return cell.i ? u"true"_s : u"false"_s;
    case FieldType::Date:
        return fmt::formatDateEdit(QDate::fromJulianDay(cell.i));
    case FieldType::Time:
        return fmt::formatTime(QTime(int(cell.i / 60), int(cell.i % 60)));
    }
    return {};
}

// Null gives 0.0, which can't be told from a stored zero without isNull. A Date, Time or Boolean
// gives its raw integer, such as the Julian day.
double DataSet::number(int field) const
{
    const std::optional<Cell> value = currentValue(field);
    if (!value)
        return 0.0;
    return m_defs[field].type == FieldType::Float ? value->f : double(value->i);
}

std::optional<double> DataSet::numberAt(int row, int field) const
{
    if (!isActive() || row < 0 || std::size_t(row) >= view().size())
        return std::nullopt;
    // row is a position in the current view, not a record id.
    return numberOfSlot(view()[std::size_t(row)], field);
}

// Unlike number, Date, Time and text fields give nothing here, while Boolean gives 0 or 1.
std::optional<double> DataSet::numberOfSlot(Slot slot, int field) const
{
    if (field < 0 || field >= m_width || isNullIn(m_meta[slot].nulls, field))
        return std::nullopt;
    const Cell cell = cellsOf(slot)[field];
    switch (m_defs[field].type) {
    case FieldType::Float:
        return cell.f;
    case FieldType::Integer:
    case FieldType::Boolean:
        return double(cell.i);
    default:
        return std::nullopt;
    }
}

double DataSet::numberIn(const RecordBuffer& record, int field) const
{
    if (isNullIn(record.nulls, field) || std::size_t(field) >= record.cells.size())
        return 0.0;
    const Cell& cell = record.cells[std::size_t(field)];
    // The same decoding as number, applied to a record buffer rather than to the current record.
    return m_defs[field].type == FieldType::Float ? cell.f : double(cell.i);
}

std::int64_t DataSet::whole(int field) const
{
    const std::optional<Cell> value = currentValue(field);
    if (!value)
        return 0;
    // A Float is rounded half away from zero: 2.5 gives 3.
    return m_defs[field].type == FieldType::Float ? std::int64_t(std::llround(value->f)) : value->i;
}

QDate DataSet::date(int field) const
{
    const std::optional<Cell> value = currentValue(field);
    if (!value || m_defs[field].type != FieldType::Date)
        return {};
    return QDate::fromJulianDay(value->i);
}

QTime DataSet::time(int field) const
{
    const std::optional<Cell> value = currentValue(field);
    if (!value || m_defs[field].type != FieldType::Time)
        return {};
    const std::int64_t minutes = value->i;
    return QTime(int(minutes / 60), int(minutes % 60));
}

// ---- other records of the view ---------------------------------------------------------

template <typename Read> auto DataSet::readAt(int row, int field, Read read) const
{
    using Result = decltype(read(std::declval<const Field&>()));
    // Reads one field of another row of the view through a Field, with m_peek pointing there for
    // the call; the Restore guard clears it afterwards, as in readSlot.
    if (!isActive() || row < 0 || std::size_t(row) >= view().size() || field < 0 ||
        field >= fieldCount())
        return Result();
    struct Restore
    {
        std::optional<Slot>& peek;
        ~Restore() { peek.reset(); }
    } restore{m_peek};
    m_peek = view()[std::size_t(row)];
    // Field only reads here; it keeps a pointer through which it could also write.
    return read(Field(const_cast<DataSet*>(this), field));
}

QVariant DataSet::valueAt(int row, int field) const
{
    return readAt(row, field, [](const Field& f) { return f.value(); });
}

// A Text or Memo field is read straight from its pool without building a Field.
QString DataSet::textAt(int row, int field) const
{
    // A stored text comes straight from its pool: counts over a view read one on every row.
    if (isActive() && row >= 0 && std::size_t(row) < view().size() && field >= 0 &&
        field < m_width &&
        (m_defs[field].type == FieldType::Text || m_defs[field].type == FieldType::Memo)) {
        const Slot slot = view()[std::size_t(row)];
        if (isNullIn(m_meta[slot].nulls, field))
            return {};
        return m_pools[std::size_t(field)].text(StringPool::Id(cellsOf(slot)[field].i));
    }
    return readAt(row, field, [](const Field& f) { return f.asString(); });
}

std::string_view DataSet::utf8At(int row, int field) const
{
    if (!isActive() || row < 0 || std::size_t(row) >= view().size())
        return {};
    return utf8OfSlot(view()[std::size_t(row)], field);
}

std::string_view DataSet::utf8OfSlot(Slot slot, int field) const
{
    // Only a stored, non-null text field gives a view of its UTF-8 bytes; anything else gives an
    // empty view.
    if (field < 0 || field >= m_width || !isText(m_defs[field].type) ||
        isNullIn(m_meta[slot].nulls, field))
        return {};
    return m_pools[std::size_t(field)].utf8(StringPool::Id(cellsOf(slot)[field].i));
}

QString DataSet::displayTextAt(int row, int field) const
{
    return readAt(row, field, [](const Field& f) { return f.displayText(); });
}

void DataSet::store(int field, const Cell& cell, bool null)
{
    // A null field gets a zero cell, so the buffer keeps no stale value behind the null mask.
    // Callers check editing first, as store itself does not.
    m_buffer.cells[std::size_t(field)] = null ? Cell{0.0} : cell;
    setNullIn(m_buffer.nulls, field, null);
    m_modified = true;
    emit fieldChanged(field);
    notify(field);
}

void DataSet::clearValue(int field)
{
    requireEditing(field);
    store(field, Cell{0.0}, true);
}

// Parses text into the integer a Date, Time, Boolean or Integer cell holds; other types give 0.
// Example: "13:45" gives 825 minutes. Integers are limited to 9e15 in magnitude, below 2^53, so
// every accepted whole is exact in a double.
std::int64_t DataSet::parseWhole(int field, const QString& text) const
{
    const FieldDef& def = m_defs[field];
    switch (def.type) {
    case FieldType::Date: {
        const auto date = fmt::parseDate(text);
        if (!date || !stored::holdsDate(*date))
            throw StoreError(u"\u201E%1\u201C není platné datum (pole %2)."_s.arg(text, def.name));
        return date->toJulianDay();
    }
    case FieldType::Time: {
        const auto time = fmt::parseTime(text);
        if (!time)
            throw StoreError(u"\u201E%1\u201C není platný čas (pole %2)."_s.arg(text, def.name));
        return time->hour() * 60 + time->minute();
    }
    case FieldType::Boolean: {
        // The word is trimmed and lower-cased before it is compared with the accepted words.
        const QString word = text.trimmed().toLower();
        if (word == u"true" || word == u"ano" || word == u"1")
            return 1;
        if (word == u"false" || word == u"ne" || word == u"0")
            return 0;
        throw StoreError(u"\u201E%1\u201C není ano ani ne (pole %2)."_s.arg(text, def.name));
    }
    case FieldType::Integer: {
        const auto number = fmt::parseNumber(text);
        if (!number || *number != std::floor(*number) || std::abs(*number) > 9.0e15)
            throw StoreError(
                u"\u201E%1\u201C není platné celé číslo (pole %2)."_s.arg(text, def.name));
        return std::int64_t(*number);
    }
    default:
        break;
    }
    return 0;
}

// An empty text makes a text field null. A Text field with a size keeps only that many characters:
// size 5 turns "abcdefg" into "abcde". Memo texts are kept whole. For other types a blank text
// also means null.
void DataSet::setText(int field, const QString& text)
{
    requireEditing(field);
    const FieldDef& def = m_defs[field];
    if (isText(def.type)) {
        if (text.isEmpty()) {
            store(field, Cell{0.0}, true);
            return;
        }
        Cell cell;
        // Called before the text is interned into the field's pool.
        beforeRecordsChange();
        cell.i = m_pools[std::size_t(field)].intern(
            def.type == FieldType::Text && def.size > 0 ? text.left(def.size) : text);
        store(field, cell, false);
        return;
    }
    if (text.trimmed().isEmpty()) {
        store(field, Cell{0.0}, true);
        return;
    }
    if (def.type == FieldType::Float) {
        const auto number = fmt::parseNumber(text);
        if (!number)
            throw StoreError(u"\u201E%1\u201C není platné číslo (pole %2)."_s.arg(text, def.name));
        // setValue applies the maxValue bound to the parsed number.
        setValue(field, *number);
        return;
    }
    Cell cell;
    cell.i = parseWhole(field, text);
    if (def.type == FieldType::Integer) {
        // An Integer goes through setValue so that the maxValue bound, which parseWhole doesn't
        // check, applies too.
        setValue(field, QVariant::fromValue<qint64>(cell.i));
        return;
    }
    store(field, cell, false);
}

// An invalid or null variant makes the field null. A number must be finite and not above maxValue,
// and an Integer must also be a whole number of at most 9e15 in magnitude.
void DataSet::setValue(int field, const QVariant& value)
{
    requireEditing(field);
    const FieldDef& def = m_defs[field];
    if (!value.isValid() || value.isNull()) {
        store(field, Cell{0.0}, true);
        return;
    }
    // A string for a non-text field is parsed by setText rather than by QVariant's own conversion.
    // setText calls back here only with a double or a qint64, so the two don't loop.
    if (value.typeId() == QMetaType::QString && !isText(def.type)) {
        setText(field, value.toString());
        return;
    }
    Cell cell{0.0};
    switch (def.type) {
    case FieldType::Text:
    case FieldType::Memo:
        setText(field, value.toString());
        return;
    case FieldType::Float:
    case FieldType::Integer: {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok || !std::isfinite(number))
            throw StoreError(u"Hodnota pole %1 není číslo."_s.arg(def.name));
        if (def.maxValue && number > *def.maxValue)
            throw StoreError(u"Hodnota %1 je v poli %2 větší než povolených %3."_s.arg(
                fmt::floatToText(number), def.name, fmt::floatToText(*def.maxValue)));
        if (def.type == FieldType::Float) {
            cell.f = number;
        } else {
            if (number != std::floor(number) || std::abs(number) > 9.0e15)
                throw StoreError(u"Hodnota %1 pole %2 není celé číslo."_s.arg(
                    fmt::floatToText(number), def.name));
            cell.i = std::int64_t(number);
        }
        break;
    }
    case FieldType::Boolean:
        cell.i = value.toBool() ? 1 : 0;
        break;
    case FieldType::Date: {
        const QDate date = value.toDate();
        if (!stored::holdsDate(date))
            throw StoreError(u"Hodnota pole %1 není platné datum."_s.arg(def.name));
        cell.i = date.toJulianDay();
        break;
    }
    case FieldType::Time: {
        const QTime time = value.toTime();
        if (!time.isValid())
            throw StoreError(u"Hodnota pole %1 není platný čas."_s.arg(def.name));
        // Seconds are dropped: 10:05:30 is stored as 605.
        cell.i = time.hour() * 60 + time.minute();
        break;
    }
    }
    store(field, cell, false);
}

} // namespace trasovnik
