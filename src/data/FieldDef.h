#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace trasovnik {

enum class FieldType { Text, Memo, Date, Time, Float, Integer, Boolean };

// The name a field type has in a table file.
QString fieldTypeName(FieldType type);
std::optional<FieldType> fieldTypeFromName(QStringView name);

// One field of a dataset: what the file stores (name, type, size, order) and how the program
// shows and fills it (formats, mask, default, maximum).
struct FieldDef
{
    QString name;
    FieldType type = FieldType::Text;
    int size = 0; // maximum length of a text field; longer texts are cut on write

    // Number patterns (",0.00"), Qt date patterns ("dd.MM.yy (ddd)"), "hh:mm" for times, or
    // "Ano;Ne" for a boolean shown as words. Empty: the plain text of the value.
    QString displayFormat;
    QString editFormat;
    QString editMask;

    QVariant defaultValue;          // applied on append when valid
    std::optional<double> maxValue; // a larger number is refused when set

    static FieldDef text(QString name, int size)
    {
        return make(std::move(name), FieldType::Text, size);
    }
    static FieldDef memo(QString name, int size = 0)
    {
        return make(std::move(name), FieldType::Memo, size);
    }
    static FieldDef date(QString name) { return make(std::move(name), FieldType::Date); }
    static FieldDef time(QString name) { return make(std::move(name), FieldType::Time); }
    static FieldDef number(QString name) { return make(std::move(name), FieldType::Float); }
    static FieldDef integer(QString name) { return make(std::move(name), FieldType::Integer); }
    static FieldDef boolean(QString name) { return make(std::move(name), FieldType::Boolean); }

    static FieldDef make(QString name, FieldType type, int size = 0)
    {
        FieldDef def;
        def.name = std::move(name);
        def.type = type;
        def.size = size;
        return def;
    }

    FieldDef& display(QString format)
    {
        displayFormat = std::move(format);
        return *this;
    }
    FieldDef& edit(QString format)
    {
        editFormat = std::move(format);
        return *this;
    }
    FieldDef& mask(QString m)
    {
        editMask = std::move(m);
        return *this;
    }
    FieldDef& byDefault(QVariant value)
    {
        defaultValue = std::move(value);
        return *this;
    }
    FieldDef& maximum(double value)
    {
        maxValue = value;
        return *this;
    }
};

using FieldDefs = QList<FieldDef>;

// Index of the field with that name, letters compared without regard to case; -1 if none.
int findField(const FieldDefs& defs, QStringView name);

} // namespace trasovnik
