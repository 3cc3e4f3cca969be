/*
 * Maps field types to the names a table file stores and back, and finds a field's position by its
 * name.
 */
#include "data/FieldDef.h"

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {
struct TypeName
{
    FieldType type;
    QStringView name;
};
// One table serves both directions. fieldTypeFromName compares names exactly, so "Text" is not
// found and gives nullopt.
constexpr TypeName typeNames[] = {
    {FieldType::Text, u"text"},       {FieldType::Memo, u"memo"},
    {FieldType::Date, u"date"},       {FieldType::Time, u"time"},
    {FieldType::Float, u"float"},     {FieldType::Integer, u"integer"},
    {FieldType::Boolean, u"boolean"},
};
} // namespace

QString fieldTypeName(FieldType type)
{
    for (const auto& entry : typeNames) {
        if (entry.type == type)
            return entry.name.toString();
    }
    return {};
}

std::optional<FieldType> fieldTypeFromName(QStringView name)
{
    for (const auto& entry : typeNames) {
        if (entry.name == name)
            return entry.type;
    }
    return std::nullopt;
}

int findField(const FieldDefs& defs, QStringView name)
{
    // The name is trimmed and compared without case, and the first match wins: " datum" finds a
    // field "Datum".
    const QStringView wanted = name.trimmed();
    for (int i = 0; i < defs.size(); ++i) {
        if (defs[i].name.compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace trasovnik
