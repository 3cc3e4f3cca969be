#pragma once

// A small world for the compensation rules: a logbook and the four reference tables in a
// temporary directory, options and editors that tests set and read, and the rules on top.

#include "calc/AmountControls.h"
#include "calc/Compensation.h"
#include "calc/ReferenceEditors.h"
#include "data/DataModule.h"
#include "data/DataSet.h"
#include "data/TripRecord.h"
#include "platform/Options.h"
#include "platform/ScriptedPrompts.h"
#include "support/TableRows.h"

#include <QDate>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <utility>

namespace calctest {

using namespace Qt::StringLiterals;
using namespace trasovnik;

// Records which editors were asked for, in order: "vehicle", "fuel", "basic", "meal"; and,
// when a test asks, what it sees as the editor opens.
struct Editors : ReferenceEditors
{
    QStringList opened;
    QStringList fields;
    std::function<void(const QString& editor)> onOpen;

    void openVehicleEditor(const QString& field) override { open(u"vehicle"_s, field); }
    void openFuelPriceEditor(const QString& field) override { open(u"fuel"_s, field); }
    void openBasicRateEditor(const QString& field) override { open(u"basic"_s, field); }
    void openMealRateEditor(const QString& field) override { open(u"meal"_s, field); }

private:
    void open(const QString& editor, const QString& field)
    {
        opened << editor;
        fields << field;
        if (onOpen)
            onOpen(editor);
    }
};

struct Controls : AmountControls
{
    bool enabled = true;
    int switched = 0;

    void setAmountEntry(AmountEntry entry) override
    {
        enabled = entry == AmountEntry::Open;
        ++switched;
    }
};

using testsupport::addRow;
using testsupport::Values;

inline void removeAllRows(DataSet& table)
{
    table.first();
    while (!table.isEmpty())
        table.remove();
}

// The reference rows every test starts with:
//   Ceny        1.1.2000  Natural 95 20.00, Nafta 19.00 (Special and Jine empty)
//               1.6.2000  Natural 95 24.90, Jine 22.00 (Special empty)
//               2.6.2000  Natural 95 30.00, Jine 26.00
//   Zakladni    1.2.2000  Osobní 4.00 (the other categories empty)
//               1.6.2000  Motocykl 1.10, Osobní 4.20, Nakladni 5.00, Zvlastni 6.00
//   StravneTAB  1.1.2000  60 / 90 / 140
//               1.6.2000  70 / 105 / (18- empty)
// Cars starts empty; the logbook has no trip.
class Fixture
{
public:
    Fixture()
    {
        trip::configureLogbook(Tab);
        create(Tab, u"kniha.trs"_s);
        for (DataSet* table : {&Cars, &Ceny, &Zakladni, &StravneTAB})
            configureReferenceTable(*table);
        create(Cars, u"tr_cars.db"_s);
        create(Ceny, u"cenyPHM.db"_s);
        create(Zakladni, u"zakladni.db"_s);
        create(StravneTAB, u"stravne.db"_s);

        {
            const testsupport::BulkPosts bulk{&Ceny, &Zakladni, &StravneTAB};
            addRow(Ceny, {{u"Od", QDate(2000, 1, 1)}, {u"Natural 95", 20.00}, {u"Nafta", 19.00}});
            addRow(Ceny, {{u"Od", QDate(2000, 6, 1)}, {u"Natural 95", 24.90}, {u"Jine", 22.00}});
            addRow(Ceny, {{u"Od", QDate(2000, 6, 2)}, {u"Natural 95", 30.00}, {u"Jine", 26.00}});
            addRow(Zakladni, {{u"Od", QDate(2000, 2, 1)}, {u"Osobní", 4.00}});
            addRow(Zakladni, {{u"Od", QDate(2000, 6, 1)},
                              {u"Motocykl", 1.10},
                              {u"Osobní", 4.20},
                              {u"Nakladni", 5.00},
                              {u"Zvlastni", 6.00}});
            addRow(
                StravneTAB,
                {{u"Od", QDate(2000, 1, 1)}, {u"5-12", 60.0}, {u"12-18", 90.0}, {u"18-", 140.0}});
            addRow(StravneTAB, {{u"Od", QDate(2000, 6, 1)}, {u"5-12", 70.0}, {u"12-18", 105.0}});
        }

        rules.setAmountControls(&controls);
    }

    void addCar(const QString& spz, const QVariant& consumption, const QString& fuel,
                const QString& category, const QString& ownership = u"Soukromé"_s)
    {
        addRow(Cars, {{u"SPZ", spz},
                      {u"Spotreba", consumption},
                      {u"Palivo", fuel},
                      {u"Kategorie", category},
                      {u"Vlastnictvi", ownership}});
    }

    // Appends a trip and leaves it being inserted, as the trip form has it.
    void newTrip(const QString& vehicle, QDate date, bool trailer = false)
    {
        Tab.append();
        Tab.field(u"Vozidlo").setAsString(vehicle);
        if (date.isValid())
            Tab.field(u"Datum").setAsDate(date);
        Tab.field(u"Prives").setAsBoolean(trailer);
    }

    void setTrip(Values values) { testsupport::setValues(Tab, values); }

    QStringList messages() const { return prompts.texts(ScriptedPrompts::Kind::Message); }

    QTemporaryDir dir;
    DataSet Tab{u"Tab"_s};
    DataSet Cars{u"Cars"_s};
    DataSet Ceny{u"Ceny"_s};
    DataSet Zakladni{u"Zakladni"_s};
    DataSet StravneTAB{u"StravneTAB"_s};
    ScriptedPrompts prompts;
    Options options;
    Editors editors;
    Controls controls;
    Compensation rules{CompensationTables{Tab, Cars, Ceny, Zakladni, StravneTAB}, prompts, options,
                       editors};

private:
    void create(DataSet& table, const QString& fileName)
    {
        table.setFileName(dir.filePath(fileName));
        table.createEmpty();
    }
};

} // namespace calctest
