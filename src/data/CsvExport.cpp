/*
 * Turns a dataset's records into CSV for Czech spreadsheets, either as rows of text in memory
 * (cellText, quoted, encode) or streamed straight to a file (CsvFile, streamTable). cellText
 * formats each value by its field's type, and both paths use it for every non-text value. quoted
 * and CsvFile::cell apply one quoting rule, the first to a QString and the second to UTF-8 bytes,
 * which is what makes a streamed file match encode byte for byte. tableRows and streamTable
 * resolve column names to field indices once, write the header, then read each record through a
 * lambda, so the current view and a query's found rows share one path. Files go through
 * output::SafeFile: open, any number of writes, then commit in finish.
 */
#include "data/CsvExport.h"

#include "data/DataSet.h"
#include "data/FieldDef.h"
#include "data/OutputFile.h"
#include "platform/CzFormat.h"

#include <QDate>
#include <QDir>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <string_view>

using namespace Qt::StringLiterals;

namespace trasovnik::csv {

namespace {

// The number pattern without its grouping flag: spreadsheets read "1 300,00" as text.
QString ungrouped(const QString& pattern)
{
    // Every comma is dropped, so the pattern keeps its decimals but no longer groups thousands.
    QString plain = pattern;
    plain.remove(u',');
    return plain;
}

QString numberText(const FieldDef& def, double value)
{
    // NaN and infinities give an empty cell, as a null does.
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
        // Integers take the number path, so a display format with decimals applies to them as
        // well.
        return numberText(def, double(value.toLongLong()));
    case FieldType::Date: {
        const QDate date = value.toDate();
        // Day and month get no leading zero: day 5 of month 3 is written "5.3." followed by the
        // year.
        return date.isValid() ? u"%1.%2.%3"_s.arg(date.day()).arg(date.month()).arg(date.year())
                              : QString();
    }
    case FieldType::Time: {
        const QTime time = value.toTime();
        // Only the minutes are padded: 9 hours 5 minutes gives "9:05".
        return time.isValid() ? u"%1:%2"_s.arg(time.hour()).arg(time.minute(), 2, 10, QChar(u'0'))
                              : QString();
    }
    case FieldType::Boolean: {
        // A format of exactly two words, such as "x;-", gives the first for true and the second
        // for false; any other format falls back to Ano/Ne.
        const QStringList words = def.displayFormat.split(u';');
        if (words.size() == 2)
            return words.value(value.toBool() ? 0 : 1);
        return value.toBool() ? u"Ano"_s : u"Ne"_s;
    }
    case FieldType::Text:
    case FieldType::Memo:
        break;
    }
    // Text, Memo and any other type use QVariant's own string.
    return value.toString();
}

QString quoted(const QString& text)
{
    // Besides the separator, quotes and line breaks, a blank at either end forces quotes, so " a"
    // is written as " a" inside double quotes.
    const bool needsQuotes = text.contains(u';') || text.contains(u'"') || text.contains(u'\n') ||
                             text.contains(u'\r') ||
                             (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!needsQuotes)
        return text;
    QString inner = text;
    // Inner quotes are doubled: a"b becomes "a""b" once wrapped.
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
        // A negative index marks an unknown field; its cells stay empty below.
        fields.append(dataSet.fieldIndex(column.field));
    }
    rows.append(header);
    // One row for the header plus one per record.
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
    // An inactive dataset yields the header alone.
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

namespace {

// Whether a character at the end of a cell makes it quoted: what QChar::isSpace says of the
// first or last character of its UTF-8.
bool blankAtEnds(std::string_view utf8)
{
    if (utf8.empty())
        return false;
    const auto blank = [](std::string_view character) {
        // Most cells begin and end with an ASCII character, which needs no decoding.
        const auto first = static_cast<unsigned char>(character.front());
        // A single ASCII byte is tested without decoding.
        if (first < 0x80)
            return QChar::isSpace(char32_t(first));
        const QList<uint> decoded =
            QString::fromUtf8(character.data(), qsizetype(character.size())).toUcs4();
        return !decoded.isEmpty() && QChar::isSpace(char32_t(decoded.front()));
    };
    std::size_t last = utf8.size() - 1;
    // Steps back over continuation bytes (10xxxxxx) to the lead byte of the last character: for a
    // cell ending in the two bytes C3 A9, last stops at C3.
    while (last > 0 && (static_cast<unsigned char>(utf8[last]) & 0xC0) == 0x80)
        --last;
    // Four bytes are the longest UTF-8 sequence, so the first character is always whole; only the
    // first decoded code point is tested.
    return blank(utf8.substr(0, std::min<std::size_t>(4, utf8.size()))) || blank(utf8.substr(last));
}

// A file written through output::SafeFile from a buffer that is handed over whenever it
// holds more than a block, with the messages of writeFile.
class CsvFile
{
public:
    explicit CsvFile(const QString& path) : m_file(path), m_shown(QDir::toNativeSeparators(path)) {}

    QString open()
    {
        if (!m_file.open(QIODevice::WriteOnly))
            return u"Soubor %1 nelze vytvořit (%2)."_s.arg(m_shown, m_file.reason());
        return {};
    }

    void bytes(const QByteArray& data)
    {
        m_buffer.append(data);
        flushIfFull();
    }

    // One cell of a row, quoted as quoted() quotes.
    void cell(std::string_view utf8)
    {
        separate();
        // A byte search is enough here, because semicolon, quote, CR and LF are ASCII and never
        // occur inside a multibyte sequence.
        const bool needsQuotes =
            utf8.find_first_of(";\"\r\n") != std::string_view::npos || blankAtEnds(utf8);
        if (!needsQuotes) {
            m_buffer.append(utf8.data(), qsizetype(utf8.size()));
            return;
        }
        m_buffer.append('"');
        for (const char c : utf8) {
            // Each quote is written twice, as quoted() doubles it.
            if (c == '"')
                m_buffer.append('"');
            m_buffer.append(c);
        }
        m_buffer.append('"');
    }
    void cell(const QString& text)
    {
        const QByteArray utf8 = text.toUtf8();
        cell(std::string_view(utf8.constData(), std::size_t(utf8.size())));
    }

    void endRow()
    {
        m_buffer.append("\r\n");
        // The next row's first cell must not get a leading separator.
        m_first = true;
        flushIfFull();
    }

    QString finish()
    {
        // A failed write is kept by the file and reported by commit(), which then leaves the
        // old file in place.
        m_file.write(m_buffer);
        m_buffer.clear();
        if (!m_file.commit())
            return u"Soubor %1 nelze uložit (%2)."_s.arg(m_shown, m_file.reason());
        return {};
    }

private:
    // 64 KiB. The buffer is flushed after an append, so it may briefly grow past this by one cell.
    static constexpr qsizetype block = 64 * 1024;

    void separate()
    {
        if (!m_first)
            m_buffer.append(';');
        m_first = false;
    }
    void flushIfFull()
    {
        if (m_buffer.size() < block)
            return;
        m_file.write(m_buffer);
        m_buffer.clear();
    }

    output::SafeFile m_file;
    QString m_shown;
    QByteArray m_buffer;
    bool m_first = true;
};

// The header, count records and the rows of after: utf8At(row, field) reads a stored text,
// valueAt(row, field) any other value.
template <typename Utf8At, typename ValueAt>
QString streamTable(const QString& path, const DataSet& dataSet, const QList<Column>& columns,
                    int count, Utf8At utf8At, ValueAt valueAt, const QList<QStringList>& after)
{
    CsvFile file(path);
    if (QString error = file.open(); !error.isEmpty())
        return error;
    // The byte-order mark comes first, as encode puts it.
    file.bytes(QByteArray("\xEF\xBB\xBF"));
    QList<int> fields;
    QList<bool> texts;
    for (const Column& column : columns) {
        file.cell(column.caption);
        const int field = dataSet.fieldIndex(column.field);
        fields.append(field);
        // Text and Memo cells are copied from the stored UTF-8 without a QString in between; every
        // other type goes through cellText.
        texts.append(field >= 0 && (dataSet.fieldDef(field).type == FieldType::Text ||
                                    dataSet.fieldDef(field).type == FieldType::Memo));
    }
    file.endRow();
    for (int row = 0; row < count; ++row) {
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const int field = fields[i];
            // An unknown field still gets its separator, so the columns stay aligned with the
            // header.
            if (field < 0)
                file.cell(std::string_view());
            else if (texts[i])
                file.cell(utf8At(row, field));
            else
                file.cell(cellText(dataSet.fieldDef(field), valueAt(row, field)));
        }
        file.endRow();
    }
    // The extra rows are quoted like any other cell.
    for (const QStringList& row : after) {
        for (const QString& cell : row)
            file.cell(cell);
        file.endRow();
    }
    // If open failed, the function has already returned and nothing was written; otherwise the
    // commit decides whether the old file is replaced.
    return file.finish();
}

} // namespace

QString writeFile(const QString& path, const QByteArray& bytes)
{
    CsvFile file(path);
    if (QString error = file.open(); !error.isEmpty())
        return error;
    file.bytes(bytes);
    return file.finish();
}

QString writeView(const QString& path, const DataSet& dataSet, const QList<Column>& columns,
                  const QList<QStringList>& after)
{
    // The same count rule as viewRows, so both produce the same records.
    const int count = dataSet.isActive() ? dataSet.recordCount() : 0;
    return streamTable(
        path, dataSet, columns, count,
        [&](int row, int field) { return dataSet.utf8At(row, field); },
        [&](int row, int field) { return dataSet.valueAt(row, field); }, after);
}

QString writeFound(const QString& path, const DataSet& dataSet, const DataSet::Rows& found,
                   const QList<Column>& columns, const QList<QStringList>& after)
{
    return streamTable(
        path, dataSet, columns, found.size(),
        [&](int row, int field) { return found.utf8(row, field); },
        [&](int row, int field) { return found.value(row, field); }, after);
}

} // namespace trasovnik::csv
