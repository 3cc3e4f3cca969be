// Fuzz target: opening a table file made of arbitrary bytes. Whatever the bytes, open either
// succeeds or throws StoreError (never anything else, never a crash); a file that is only
// refused stays byte for byte as it was, and one that is opened and closed changes at most
// in the header's bookkeeping; a file that opens as a logbook takes a new trip and shows it
// after opening again.

#include "data/DataSet.h"
#include "data/Schemas.h"
#include "data/StoreError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;
using namespace trasovnik;

namespace {

QTemporaryDir* scratch = nullptr;

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fail("cannot write the input file");
}

// Reads every value the way a grid and the report do.
QStringList readAll(DataSet& ds)
{
    QStringList values;
    for (int row = 0; row < ds.recordCount(); ++row)
        for (int f = 0; f < ds.fieldCount(); ++f)
            values << ds.displayTextAt(row, f);
    return values;
}

// Opens, reads and closes; true when the file opened.
bool openAndRead(DataSet& ds, QStringList* values = nullptr)
{
    try {
        ds.open();
    } catch (const StoreError&) {
        return false;
    }
    const QStringList read = readAll(ds);
    if (values)
        *values = read;
    ds.close();
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    scratch = new QTemporaryDir;
    return scratch->isValid() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = scratch->filePath(u"kniha.trs"_s);
    write(path, bytes);

    // With the file's own fields, as the catalogue is read; then as a logbook, writable.
    DataSet own(u"Tabulka"_s);
    own.setReadOnly(true);
    own.setFileName(path);
    QStringList seen;
    const bool ownOpened = openAndRead(own, &seen);
    if (contents(path) != bytes)
        fail("a read-only open changed the file");

    DataSet tab(u"Tab"_s);
    tab.setFieldDefs(schema::trip());
    tab.setFileName(path);
    const bool opened = openAndRead(tab);
    // A refused file stays as it was. One that opened for writing may have had the header's
    // bookkeeping put right, as SQLite does when a write lock finds it out of date (a file
    // of an old SQLite): the change counter, the page count and the version that set them.
    const auto bookkeeping = [](QByteArray file) {
        for (const auto& [at, size] : {std::pair{24, 8}, std::pair{92, 8}}) {
            if (file.size() >= at + size)
                file.replace(at, size, QByteArray(size, '\0'));
        }
        return file;
    };
    if (!opened && contents(path) != bytes)
        fail("a refused open changed the file");
    if (opened && bookkeeping(contents(path)) != bookkeeping(bytes)) {
        // The one write an open may make: a file that did not count the changes of its rows
        // starts to, once, and its records stay as they were.
        const QByteArray counting = contents(path);
        DataSet again(u"Tab"_s);
        again.setFieldDefs(schema::trip());
        again.setFileName(path);
        openAndRead(again);
        if (bookkeeping(contents(path)) != bookkeeping(counting))
            fail("an open without a write changed the file");
        QStringList after;
        DataSet reread(u"Tabulka"_s);
        reread.setReadOnly(true);
        reread.setFileName(path);
        if (ownOpened && (!openAndRead(reread, &after) || after != seen))
            fail("starting to count changes changed the records");
    }

    if (opened) {
        try {
            tab.open();
            const int before = tab.recordCount();
            tab.append();
            tab.field(u"Misto"_s).setAsString(u"Zkouška"_s);
            tab.post();
            tab.close();
            tab.open();
            if (tab.recordCount() != before + 1)
                fail("a posted trip is not in the file");
            tab.close();
        } catch (const StoreError&) {
            // A file can refuse a write (a trigger or a constraint of its own): that is told.
        }
    }

    for (const QString& name : QDir(scratch->path()).entryList(QDir::Files | QDir::Hidden))
        QFile::remove(scratch->filePath(name));
    return 0;
}
