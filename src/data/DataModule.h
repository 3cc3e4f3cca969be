#pragma once

#include "data/DataSet.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace trasovnik {

// Every dataset of the application, owned for the whole run: the logbook, the two side logs
// and the eight reference tables with fixed file names in the start-up directory.
class DataModule
{
public:
    DataModule();

    DataSet Tab{QStringLiteral("Tab")};
    DataSet Nakup{QStringLiteral("Nakup")};
    DataSet OpravyTab{QStringLiteral("OpravyTab")};

    DataSet Cars{QStringLiteral("Cars")};
    DataSet Ridici{QStringLiteral("Ridici")};
    DataSet Ceny{QStringLiteral("Ceny")};
    DataSet Zakladni{QStringLiteral("Zakladni")};
    DataSet StravneTAB{QStringLiteral("StravneTAB")};
    DataSet Used{QStringLiteral("Used")};
    DataSet Mesta{QStringLiteral("Mesta")};
    DataSet CarsTab{QStringLiteral("CarsTab")};

    struct Reference
    {
        DataSet* dataSet;
        QString fileName;
    };
    // The reference tables in the order they are opened at start-up.
    QList<Reference> referenceTables();

    // Closes the eight reference tables and opens each from directory; every table that
    // fails is reported through show and stays closed, and loading goes on.
    void loadReferenceTables(const QString& directory,
                             const std::function<void(const QString& message)>& show);

    // Closes every open dataset in the shutdown order; returns the texts of closes that
    // failed (what was posted is in the files already).
    QStringList closeAll();

private:
    DataModule(const DataModule&) = delete;
    DataModule& operator=(const DataModule&) = delete;
};

// Sets up a reference dataset's fields, index and read-only flag by its name.
void configureReferenceTable(DataSet& dataSet);

} // namespace trasovnik
