/*
 * Parses a UTF-8 tab-separated file into a DataSet inside one bulk operation. The header line maps
 * each column to a field index. Each non-empty later line becomes an appended and posted record,
 * with every cell converted by its field's type. A StoreError on any row cancels the bulk and is
 * rethrown naming the path and line, while endBulk commits once every row has been posted.
 */
#include "TsvImport.h"

#include "data/DataSet.h"
#include "data/StoreError.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

// Sets ok to false when the cell is not in the field type's canonical form; Boolean accepts only
// "0" or "1".
QVariant canonicalValue(FieldType type, const QString& cell, bool& ok)
{
    ok = true;
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo:
        return cell;
    case FieldType::Date: {
        const QDate date = QDate::fromString(cell, Qt::ISODate);
        ok = date.isValid();
        return date;
    }
    case FieldType::Time: {
        const QTime time = QTime::fromString(cell, u"HH:mm");
        ok = time.isValid();
        return time;
    }
    case FieldType::Float:
        return cell.toDouble(&ok);
    case FieldType::Integer:
        return cell.toLongLong(&ok);
    case FieldType::Boolean:
        ok = cell == u"0" || cell == u"1";
        return cell == u"1";
    }
    // Reached only for a type value outside the cases listed above.
    ok = false;
    return {};
}

} // namespace

void importTsv(DataSet& dataSet, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw StoreError(u"Soubor %1 nelze číst."_s.arg(QDir::toNativeSeparators(path)));
    // A trailing newline leaves an empty last element, which the row loop skips.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    if (lines.isEmpty() || lines.first().isEmpty())
        throw StoreError(u"Soubor %1 nemá záhlaví."_s.arg(QDir::toNativeSeparators(path)));

    // fieldOf[c] is the field index for column c, negative for a column the dataset lacks.
    QList<int> fieldOf;
    for (const QString& column : lines.first().split(u'\t'))
        fieldOf << dataSet.fieldIndex(column);

    // Either every row is stored or none: a failure gives up the whole bulk.
    dataSet.beginBulk();
    int n = 1;
    try {
        for (; n < lines.size(); ++n) {
            if (lines[n].isEmpty())
                continue;
            const QStringList cells = lines[n].split(u'\t');
            if (cells.size() != fieldOf.size())
                throw StoreError(u"počet sloupců nesouhlasí se záhlavím."_s);
            dataSet.append();
            for (int c = 0; c < cells.size(); ++c) {
                // Skipping an empty cell leaves that field null.
                if (fieldOf[c] < 0 || cells[c].isEmpty())
                    continue;
                bool ok = false;
                const QVariant value =
                    canonicalValue(dataSet.fieldDef(fieldOf[c]).type, cells[c], ok);
                if (!ok)
                    throw StoreError(u"neplatná hodnota \u201E%1\u201C."_s.arg(cells[c]));
                dataSet.setValue(fieldOf[c], value);
            }
            dataSet.post();
        }
    } catch (const StoreError& error) {
        // The message names the line, whatever failed on it.
        const QString text =
            u"%1, řádek %2: %3"_s.arg(QDir::toNativeSeparators(path)).arg(n + 1).arg(error.text());
        // If cancelling also fails, both messages are joined so neither is lost.
        try {
            dataSet.cancelBulk();
        } catch (const StoreError& cancelError) {
            throw StoreError(text + u'\n' + cancelError.text());
        }
        throw StoreError(text);
    }
    try {
        dataSet.endBulk();
    } catch (const StoreError& error) {
        throw StoreError(u"%1: %2"_s.arg(QDir::toNativeSeparators(path), error.text()));
    }
}

} // namespace trasovnik
