#include "data/CsvExport.h"

#include "data/DataSet.h"
#include "data/FieldDef.h"
#include "data/OutputFile.h"
#include "platform/CzFormat.h"

#include <QDate>
#include <QDir>
#include <QTime>

#include <cmath>

using namespace Qt::StringLiterals;

namespace trasovnik::csv {

namespace {

// The number pattern without its grouping flag: spreadsheets read "1 300,00" as text.
QString ungrouped(const QString& pattern)
{
    QString plain = pattern;
    plain.remove(u',');
    return plain;
}

QString numberText(const FieldDef& def, double value)
{
    if (!std::isfinite(value))
        return {};
    if (def.displayFormat.isEmpty())
        return fmt::floatToText(value);
    return fmt::formatNumber(value, ungrouped(def.displayFormat));
}

} // namespace

QString cellText(const FieldDef& def, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (def.type) {
    case FieldType::Float:
        return numberText(def, value.toDouble());
    case FieldType::Integer:
        return numberText(def, double(value.toLongLong()));
    case FieldType::Date: {
        const QDate date = value.toDate();
        return date.isValid() ? u"%1.%2.%3"_s.arg(date.day()).arg(date.month()).arg(date.year())
                              : QString();
    }
    case FieldType::Time: {
        const QTime time = value.toTime();
        return time.isValid() ? u"%1:%2"_s.arg(time.hour()).arg(time.minute(), 2, 10, QChar(u'0'))
                              : QString();
    }
    case FieldType::Boolean: {
        const QStringList words = def.displayFormat.split(u';');
        if (words.size() == 2)
            return words.value(value.toBool() ? 0 : 1);
        return value.toBool() ? u"Ano"_s : u"Ne"_s;
    }
    case FieldType::Text:
    case FieldType::Memo:
        break;
    }
    return value.toString();
}

QString quoted(const QString& text)
{
    const bool needsQuotes = text.contains(u';') || text.contains(u'"') || text.contains(u'\n') ||
                             text.contains(u'\r') ||
                             (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!needsQuotes)
        return text;
    QString inner = text;
    inner.replace(u"\""_s, u"\"\""_s);
    return u'"' + inner + u'"';
}

QByteArray encode(const QList<QStringList>& rows)
{
    QString text;
    for (const QStringList& row : rows) {
        QStringList cells;
        cells.reserve(row.size());
        for (const QString& cell : row)
            cells.append(quoted(cell));
        text += cells.join(u';');
        text += u"\r\n"_s;
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

namespace {

// The header and then count records, valueAt(row, field) reading a record's value.
template <typename ValueAt>
QList<QStringList> tableRows(const DataSet& dataSet, const QList<Column>& columns, int count,
                             ValueAt valueAt)
{
    QList<QStringList> rows;
    QStringList header;
    QList<int> fields;
    for (const Column& column : columns) {
        header.append(column.caption);
        fields.append(dataSet.fieldIndex(column.field));
    }
    rows.append(header);
    rows.reserve(count + 1);
    for (int row = 0; row < count; ++row) {
        QStringList cells;
        cells.reserve(fields.size());
        for (const int field : std::as_const(fields)) {
            cells.append(field < 0 ? QString()
                                   : cellText(dataSet.fieldDef(field), valueAt(row, field)));
        }
        rows.append(cells);
    }
    return rows;
}

} // namespace

QList<QStringList> viewRows(const DataSet& dataSet, const QList<Column>& columns)
{
    const int count = dataSet.isActive() ? dataSet.recordCount() : 0;
    return tableRows(dataSet, columns, count,
                     [&](int row, int field) { return dataSet.valueAt(row, field); });
}

QList<QStringList> foundRows(const DataSet& dataSet, const DataSet::Rows& found,
                             const QList<Column>& columns)
{
    return tableRows(dataSet, columns, found.size(),
                     [&](int row, int field) { return found.value(row, field); });
}

QString writeFile(const QString& path, const QByteArray& bytes)
{
    const QString shown = QDir::toNativeSeparators(path);
    output::SafeFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return u"Soubor %1 nelze vytvořit (%2)."_s.arg(shown, file.reason());
    // A failed write is kept by the file and reported by commit(), which then leaves the old
    // file in place.
    file.write(bytes);
    if (!file.commit())
        return u"Soubor %1 nelze uložit (%2)."_s.arg(shown, file.reason());
    return {};
}

} // namespace trasovnik::csv
