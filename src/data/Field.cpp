/*
 * Reads and writes one field of a dataset's current record by handing its position to the DataSet,
 * and turns values into display and edit texts. displayText and editText both go through
 * formatted, which picks a formatter by the field's type and falls back to the plain text.
 */
#include "data/Field.h"

#include "data/DataSet.h"
#include "platform/CzFormat.h"

namespace trasovnik {

const FieldDef& Field::def() const
{
    return m_dataSet->fieldDef(m_index);
}

bool Field::isNull() const
{
    return m_dataSet->isNull(m_index);
}

QVariant Field::value() const
{
    return m_dataSet->value(m_index);
}

QString Field::asString() const
{
    return m_dataSet->text(m_index);
}

QString Field::formatted(const QString& format) const
{
    // With no format, or with a null value, the plain text is used, so a null field shows as ""
    // whatever its format.
    if (format.isEmpty() || isNull())
        return asString();
    switch (type()) {
    case FieldType::Float:
        return fmt::formatNumber(asFloat(), format);
    case FieldType::Integer:
        return fmt::formatNumber(double(asInteger()), format);
    case FieldType::Date:
        return fmt::formatDate(asDate(), format);
    case FieldType::Time:
        return asTime().toString(format);
    // A boolean format holds two words split at ';': "Ano;Ne" gives "Ano" for true and "Ne" for
    // false. A format without ';' gives an empty text for false.
    case FieldType::Boolean: {
        const auto words = format.split(u';');
        return words.value(asBoolean() ? 0 : 1);
    }
    case FieldType::Text:
    case FieldType::Memo:
        break;
    }
    return asString();
}

QString Field::displayText() const
{
    return formatted(def().displayFormat);
}

QString Field::editText() const
{
    return formatted(def().editFormat);
}

double Field::asFloat() const
{
    return m_dataSet->number(m_index);
}

std::int64_t Field::asInteger() const
{
    return m_dataSet->whole(m_index);
}

bool Field::asBoolean() const
{
    return m_dataSet->whole(m_index) != 0;
}

QDate Field::asDate() const
{
    return m_dataSet->date(m_index);
}

QTime Field::asTime() const
{
    return m_dataSet->time(m_index);
}

void Field::setAsString(const QString& text)
{
    m_dataSet->setText(m_index, text);
}

void Field::setValue(const QVariant& value)
{
    m_dataSet->setValue(m_index, value);
}

void Field::clear()
{
    m_dataSet->clearValue(m_index);
}

} // namespace trasovnik
