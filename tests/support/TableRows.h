#pragma once

// Filling small tables in tests: field values by name.

#include "data/DataSet.h"

#include <QVariant>

#include <initializer_list>
#include <utility>

namespace testsupport {

using Values = std::initializer_list<std::pair<const char16_t*, QVariant>>;

// Writes the values into the current record, which is being edited or inserted.
inline void setValues(trasovnik::DataSet& table, Values values)
{
    for (const auto& [name, value] : values)
        table.field(name).setValue(value);
}

// Appends and posts a record with the values.
inline void addRow(trasovnik::DataSet& table, Values values)
{
    table.append();
    setValues(table, values);
    table.post();
}

} // namespace testsupport
