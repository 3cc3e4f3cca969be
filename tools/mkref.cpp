// Builds the shipped reference tables (.db) from resources/reference/*.tsv with the
// application's own table store, so that their format is always the one the program reads.

#include "TsvImport.h"

#include "data/DataModule.h"
#include "data/StoreError.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

using namespace Qt::StringLiterals;
using namespace trasovnik;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: trasovnik-mkref SOURCE_DIR OUTPUT_DIR\n");
        return 2;
    }
    const QDir source(args[1]);
    const QDir output(args[2]);
    if (!output.exists() && !QDir().mkpath(output.path())) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(output.path()));
        return 1;
    }

    DataModule tables;
    for (const DataModule::Reference& table : tables.referenceTables()) {
        DataSet& dataSet = *table.dataSet;
        const QString base = table.fileName.chopped(3); // without ".db"
        try {
            // The catalogue is read-only in the program, not while it is being built.
            dataSet.setReadOnly(false);
            dataSet.setFileName(output.filePath(table.fileName));
            dataSet.createEmpty();
            importTsv(dataSet, source.filePath(base + u".tsv"_s));
            std::printf("%s: %d rows\n", qPrintable(table.fileName), dataSet.recordCount());
            dataSet.close();
        } catch (const StoreError& error) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(table.fileName), error.what());
            return 1;
        }
    }
    return 0;
}
