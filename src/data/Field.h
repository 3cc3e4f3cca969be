#pragma once

#include "data/FieldDef.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>

namespace trasovnik {

class DataSet;

// A field of a dataset's current record, looked up by name or position. A light handle: it
// reads and writes through the dataset and stays valid while the dataset's fields stay.
class Field
{
public:
    Field(DataSet* dataSet, int index) : m_dataSet(dataSet), m_index(index) {}

    int index() const { return m_index; }
    const FieldDef& def() const;
    const QString& name() const { return def().name; }
    FieldType type() const { return def().type; }

    bool isNull() const;
    QVariant value() const;
    // The plain text of the value: dates "05.02.2000", times "08:05", numbers in the general
    // form with a decimal comma, booleans "true"/"false"; null gives "".
    QString asString() const;
    // The text with the field's display format (",0.00", "dd.MM.yy (ddd)", "Ano;Ne").
    QString displayText() const;
    // The text with the field's edit format, or the plain text when it has none.
    QString editText() const;
    double asFloat() const;         // null reads as 0
    std::int64_t asInteger() const; // null reads as 0
    bool asBoolean() const;         // null reads as false
    QDate asDate() const;           // null gives an invalid date
    QTime asTime() const;           // null gives an invalid time

    // Writing needs the record in edit or insert state. Texts are parsed by the field's type
    // (an empty text clears the field); a text longer than the field is cut to its length.
    void setAsString(const QString& text);
    void setValue(const QVariant& value);
    void setAsFloat(double value) { setValue(value); }
    void setAsInteger(std::int64_t value) { setValue(QVariant::fromValue<qint64>(value)); }
    void setAsBoolean(bool value) { setValue(value); }
    void setAsDate(QDate value) { setValue(value); }
    void setAsTime(QTime value) { setValue(value); }
    void clear();

private:
    QString formatted(const QString& format) const;

    DataSet* m_dataSet;
    int m_index;
};

} // namespace trasovnik
