#pragma once

// The reference tables of the editors in a temporary directory: a few vehicles, drivers,
// catalogue rows and rate rows, seeded in one transaction per table.

#include "data/DataModule.h"
#include "platform/ScriptedPrompts.h"
#include "support/TableRows.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace editorstest {

using namespace Qt::StringLiterals;
using namespace trasovnik;
using testsupport::addRow;

// Cars        1A2 3456 "Škoda Felicia" (Osobní, Natural 95, 6,5 l), 2B3 4567 "Avia" (no SPZ
//             check needed), a vehicle without SPZ last
// Ridici      Jan Novák, and a driver with a 24-character name
// CarsTab     Audi A4, Audi A6, Škoda Octavia, O'Neil Roadster, Mercedes-benz with a long model
// Ceny        1.1.2000 and 1.6.2000
// Zakladni    1.2.2000 (Osobní 4,00)
// StravneTAB  1.1.2000 60 / 90 / 140
class Fixture
{
public:
    Fixture()
    {
        const QDir at(dir.path());
        for (const DataModule::Reference& table : data.referenceTables()) {
            table.dataSet->setReadOnly(false);
            table.dataSet->setFileName(at.filePath(table.fileName));
            table.dataSet->createEmpty();
        }
        {
            const testsupport::BulkPosts bulk{&data.Cars, &data.Ridici,   &data.CarsTab,
                                              &data.Ceny, &data.Zakladni, &data.StravneTAB};
            addRow(data.Cars, {{u"SPZ", u"1A2 3456"_s},
                               {u"Typ", u"Škoda Felicia"_s},
                               {u"Kategorie", u"Osobní"_s},
                               {u"Palivo", u"Natural 95"_s},
                               {u"Spotreba", 6.5}});
            addRow(data.Cars, {{u"SPZ", u"2B3 4567"_s}, {u"Typ", u"Avia"_s}});
            addRow(data.Cars, {{u"Typ", u"Bez značky"_s}});
            addRow(data.Ridici, {{u"JmenoPrijmeni", u"Jan Novák"_s}});
            addRow(data.Ridici, {{u"JmenoPrijmeni", longDriver}});
            addRow(data.CarsTab, {{u"ZNACKA", u"Audi"_s}, {u"MODEL", u"A4"_s}});
            addRow(data.CarsTab, {{u"ZNACKA", u"Audi"_s}, {u"MODEL", u"A6"_s}});
            addRow(data.CarsTab, {{u"ZNACKA", u"Škoda"_s}, {u"MODEL", u"Octavia"_s}});
            addRow(data.CarsTab, {{u"ZNACKA", u"O'Neil"_s}, {u"MODEL", u"Roadster"_s}});
            addRow(data.CarsTab,
                   {{u"ZNACKA", u"Mercedes-benz"_s}, {u"MODEL", u"E 320 CDI Avantgarde"_s}});
            addRow(data.Ceny, {{u"Od", QDate(2000, 1, 1)}, {u"Natural 95", 20.0}});
            addRow(data.Ceny, {{u"Od", QDate(2000, 6, 1)}, {u"Natural 95", 24.9}});
            addRow(data.Zakladni, {{u"Od", QDate(2000, 2, 1)}, {u"Osobní", 4.0}});
            addRow(
                data.StravneTAB,
                {{u"Od", QDate(2000, 1, 1)}, {u"5-12", 60.0}, {u"12-18", 90.0}, {u"18-", 140.0}});
        }
        data.CarsTab.close();
        data.CarsTab.setReadOnly(true);
        data.CarsTab.open();
        for (DataSet* table : {&data.Cars, &data.Ridici, &data.CarsTab, &data.Ceny, &data.Zakladni,
                               &data.StravneTAB})
            table->first();
    }

    // Closes a table and opens it again from its file: what an edit left there.
    void reopen(DataSet& table)
    {
        table.close();
        table.open();
        table.first();
    }

    // The values of one field in every row, in the table's order.
    static QStringList column(DataSet& table, const QString& field)
    {
        QStringList values;
        for (int row = 0; row < table.recordCount(); ++row)
            values << table.textAt(row, table.fieldIndex(field));
        return values;
    }

    QStringList messages() const { return prompts.texts(ScriptedPrompts::Kind::Message); }

    inline static const QString longDriver = u"Bohuslava Nováková-Dlouhá"_s;

    QTemporaryDir dir;
    DataModule data;
    ScriptedPrompts prompts;
};

} // namespace editorstest
