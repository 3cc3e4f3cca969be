#pragma once

// Filling small tables in tests: field values by name, and the posts of a fixture grouped
// into one write of the table's file.

#include "data/DataSet.h"
#include "data/StoreError.h"

#include <QTest>
#include <QVariant>

#include <initializer_list>
#include <utility>
#include <vector>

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

// While it lives, the posts and deletes of the table go to its file in one transaction
// instead of one each (each synced to disk): a fixture seeds its rows in a moment. The rows
// are in the file once the guard goes.
//
//     {
//         const testsupport::BulkPosts bulk(table);
//         for (...)
//             addRow(table, {...});
//     }
class BulkPosts
{
public:
    explicit BulkPosts(trasovnik::DataSet& table) : BulkPosts({&table}) {}
    // Several tables at once, each in a transaction of its own.
    explicit BulkPosts(std::initializer_list<trasovnik::DataSet*> tables) : m_tables(tables)
    {
        for (trasovnik::DataSet* table : m_tables)
            table->beginBulk();
    }
    ~BulkPosts()
    {
        for (trasovnik::DataSet* table : m_tables) {
            try {
                table->endBulk();
            } catch (const trasovnik::StoreError& error) {
                QTest::qFail(qPrintable(error.text()), __FILE__, __LINE__);
            }
        }
    }
    BulkPosts(const BulkPosts&) = delete;
    BulkPosts& operator=(const BulkPosts&) = delete;

private:
    std::vector<trasovnik::DataSet*> m_tables;
};

} // namespace testsupport
