#pragma once

#include "data/DataSet.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace trasovnik {

struct FieldDef;

// Tables written as CSV the way Czech spreadsheet programs open them without an import
// dialog: UTF-8 with a byte-order mark, semicolons between cells, CRLF after each row, numbers
// with a decimal comma and no grouping, dates as d.m.yyyy.
namespace csv {

struct Column
{
    QString field;   // the dataset's field name
    QString caption; // the header cell
};

// The text of one value: numbers with the decimals of the field's display format (a general
// number when it has none), dates d.m.yyyy, times h:mm, booleans with their display words
// (else "Ano"/"Ne"); a null value is an empty cell.
QString cellText(const FieldDef& def, const QVariant& value);

// The cell as written: in double quotes, inner quotes doubled, when it holds a semicolon, a
// quote, a line break or blanks at either end; as it is otherwise.
QString quoted(const QString& text);

// Rows joined into the file's bytes, the byte-order mark first.
QByteArray encode(const QList<QStringList>& rows);

// The header of the columns and then every record of the dataset's current view (its filter
// and its order), read without moving the cursor. An unknown field gives empty cells.
QList<QStringList> viewRows(const DataSet& dataSet, const QList<Column>& columns);

// The header of the columns and then every record that a query of the dataset found, in the
// index order, whatever the dataset's filter and cursor. An unknown field gives empty cells.
QList<QStringList> foundRows(const DataSet& dataSet, const DataSet::Rows& found,
                             const QList<Column>& columns);

// Writes the bytes through a temporary file that replaces path only when complete, so a
// failure never leaves half a file in place of an old one. Returns the Czech message of a
// failure, or an empty string.
QString writeFile(const QString& path, const QByteArray& bytes);

// The file of viewRows or foundRows, byte for byte what encode makes of them, written row by
// row through a small buffer, so that the memory an export takes does not grow with the
// table; texts go from the store to the file without a copy in between. Written as writeFile
// writes, with its messages. The rows of after (a few, such as sums) follow the records as
// they are.
QString writeView(const QString& path, const DataSet& dataSet, const QList<Column>& columns,
                  const QList<QStringList>& after = {});
QString writeFound(const QString& path, const DataSet& dataSet, const DataSet::Rows& found,
                   const QList<Column>& columns, const QList<QStringList>& after = {});

} // namespace csv

} // namespace trasovnik
