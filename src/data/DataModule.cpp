#include "data/DataModule.h"

#include "data/FieldNames.h"
#include "data/Schemas.h"
#include "data/StoreError.h"
#include "data/TripRecord.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

struct TableSetup
{
    QStringView name;
    FieldDefs (*fields)();
    QStringView index;
    bool unique;
    bool readOnly;
};

const TableSetup setups[] = {
    {u"Cars", schema::cars, u"", false, false},
    {u"Ridici", schema::drivers, u"", false, false},
    {u"Ceny", schema::fuelPrices, rate::Od, false, false},
    {u"Zakladni", schema::basicRates, rate::Od, false, false},
    {u"StravneTAB", schema::mealRates, rate::Od, false, false},
    {u"Used", schema::routes, u"", false, false},
    {u"Mesta", schema::municipalities, municipality::Mesto, true, false},
    {u"CarsTab", schema::carCatalogue, u"", false, true},
};

} // namespace

void configureReferenceTable(DataSet& dataSet)
{
    for (const TableSetup& setup : setups) {
        if (setup.name == dataSet.name()) {
            dataSet.setFieldDefs(setup.fields());
            dataSet.setIndexFieldNames(setup.index.toString());
            dataSet.setUniqueIndex(setup.unique);
            dataSet.setReadOnly(setup.readOnly);
            return;
        }
    }
}

namespace {
// A table of fewer records reads its rows in a few milliseconds.
constexpr std::size_t snapshotRows = 10000;
} // namespace

DataModule::DataModule()
{
    trip::configureLogbook(Tab);
    Nakup.setFieldDefs(schema::fuelPurchase());
    Nakup.setIndexFieldNames(QString::fromUtf16(schema::fuelPurchaseIndex));
    OpravyTab.setFieldDefs(schema::repair());
    OpravyTab.setIndexFieldNames(QString::fromUtf16(schema::repairIndex));
    for (const Reference& table : referenceTables())
        configureReferenceTable(*table.dataSet);
    // A logbook or side log large enough that reading its rows takes a noticeable moment
    // keeps an image of itself in the cache, and opens from it while the file is unchanged.
    // The logbook and the side logs are evidence: every change of theirs is kept in a chained
    // history in the file.
    for (DataSet* log : {&Tab, &Nakup, &OpravyTab}) {
        log->setSnapshotRows(snapshotRows);
        log->setKeepsHistory(true);
    }
}

QList<DataModule::Reference> DataModule::referenceTables()
{
    return {
        {&Ceny, u"cenyPHM.db"_s},   {&Zakladni, u"zakladni.db"_s}, {&Ridici, u"ridici.db"_s},
        {&Cars, u"tr_cars.db"_s},   {&Used, u"caste.db"_s},        {&StravneTAB, u"stravne.db"_s},
        {&CarsTab, u"dbcars.db"_s}, {&Mesta, u"obce.db"_s},
    };
}

void DataModule::loadReferenceTables(const QString& directory,
                                     const std::function<void(const QString&)>& show)
{
    for (DataSet* table :
         {&Ceny, &Zakladni, &Ridici, &Cars, &Used, &CarsTab, &Mesta, &StravneTAB}) {
        try {
            table->close();
        } catch (const StoreError&) {
            // Closed all the same; the next open reports what is wrong with the file.
        }
    }
    const QDir dir(directory);
    for (const Reference& table : referenceTables()) {
        try {
            table.dataSet->setFileName(dir.filePath(table.fileName));
            table.dataSet->open();
        } catch (const StoreError& error) {
            if (table.dataSet == &Ceny)
                show(u"Nemohu najít nebo otevřít soubor cenyPHM.db . Program nejspíš nebude "
                     u"pracovat správně"_s);
            else
                show(u"Nemohu najít nebo otevřít soubor "_s + table.fileName +
                     u" . Program nejspíš nebude pracovat správně ("_s + error.text() + u")"_s);
        }
    }
}

QStringList DataModule::closeAll()
{
    QStringList failures;
    for (DataSet* table : {&Tab, &Ridici, &Cars, &Ceny, &Zakladni, &OpravyTab, &CarsTab, &Nakup,
                           &Mesta, &Used, &StravneTAB}) {
        try {
            table->close();
        } catch (const StoreError& error) {
            failures << error.text();
        }
    }
    return failures;
}

} // namespace trasovnik
