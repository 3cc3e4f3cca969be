#pragma once

// Reading back a CSV file the export wrote.

#include <QFile>
#include <QString>
#include <QStringList>

namespace desktoptest {

// The rows of the file, each without its CRLF; a file without the byte-order mark gives one
// row that says so, a missing file none.
inline QStringList csvRows(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return {QStringLiteral("(no byte-order mark)")};
    QStringList rows = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    if (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    return rows;
}

} // namespace desktoptest
