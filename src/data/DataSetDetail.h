#pragma once

// Small helpers shared by the parts of DataSet.

#include "data/FieldDef.h"

#include <QStringList>

namespace trasovnik::detail {

template <typename T> int order(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

inline bool isText(FieldType type)
{
    return type == FieldType::Text || type == FieldType::Memo;
}

// "Datum; Misto" -> {"Datum", "Misto"}
inline QStringList splitNames(const QString& names)
{
    QStringList result;
    for (const QString& part : names.split(u';')) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            result << name;
    }
    return result;
}

} // namespace trasovnik::detail
