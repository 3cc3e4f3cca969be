#pragma once

// The trip form on a small world of its own: a logbook and reference tables in a temporary
// directory, a settings file of the test, scripted prompts and a main window stand-in that
// records what the form asks of it.

#include "calc/NoReferenceEditors.h"
#include "data/DataModule.h"
#include "entry/TDefaultF.h"
#include "entry/TPridat.h"
#include "entry/TripFormHost.h"
#include "platform/Clock.h"
#include "platform/Options.h"
#include "platform/QuestionCheck.h"
#include "platform/Registry.h"
#include "platform/ScriptedPrompts.h"
#include "support/FindChild.h"
#include "support/TableRows.h"
#include "tables/TDatum.h"
#include "tables/TVzdalenost.h"

#include <QDate>
#include <QTemporaryDir>
#include <QVariant>

#include <initializer_list>
#include <memory>
#include <utility>

namespace tripformtest {

using namespace Qt::StringLiterals;
using namespace trasovnik;

struct Host : TripFormHost
{
    explicit Host(Prompts& prompts) : questions(prompts) {}

    QDate PrictiDatum() const override
    {
        return lastSaved.isValid() ? lastSaved.addDays(1) : Clock::today();
    }
    void setLastSavedDate(QDate date) override { lastSaved = date; }
    bool QuestCheck(const QString& text, int kind) override
    {
        return questions.QuestCheck(text, kind);
    }
    void repaintGrid() override { ++repaints; }
    void focusGrid() override { ++gridFocused; }

    QuestionCheck questions;
    QDate lastSaved;
    int repaints = 0;
    int gridFocused = 0;
};

using testsupport::addRow;
using testsupport::Values;

// The reference rows:
//   Cars        1A2 3456: Škoda Octavia, own car, Natural 95, 7.5 l/100 km, Osobní
//   Ridici      Jan Novák
//   Ceny        1.1.2024  Natural 95 38.00
//   Zakladni    1.1.2024  Osobní 5.60
//   StravneTAB  1.1.2024  140 / 212 / 333
//   Used        "Praha - Brno" 205 km
//   Mesta       Beroun, Brno, Bruntál, Praha
class Fixture
{
public:
    Fixture() : clock(QDate(2024, 3, 4))
    {
        for (const DataModule::Reference& table : data.referenceTables()) {
            if (table.dataSet->isReadOnly())
                continue;
            table.dataSet->setFileName(dir.filePath(table.fileName));
            table.dataSet->createEmpty();
        }
        data.Tab.setFileName(dir.filePath(u"kniha.trs"_s));
        data.Tab.createEmpty();

        {
            const testsupport::BulkPosts bulk{&data.Cars,     &data.Ridici,     &data.Ceny,
                                              &data.Zakladni, &data.StravneTAB, &data.Used,
                                              &data.Mesta};
            addRow(data.Cars, {{u"SPZ", u"1A2 3456"_s},
                               {u"Typ", u"Škoda Octavia"_s},
                               {u"Vlastnictvi", u"Soukromé"_s},
                               {u"Palivo", u"Natural 95"_s},
                               {u"Kategorie", u"Osobní"_s},
                               {u"Spotreba", 7.5}});
            addRow(data.Ridici, {{u"JmenoPrijmeni", u"Jan Novák"_s}});
            addRow(data.Ceny, {{u"Od", QDate(2024, 1, 1)}, {u"Natural 95", 38.0}});
            addRow(data.Zakladni, {{u"Od", QDate(2024, 1, 1)}, {u"Osobní", 5.6}});
            addRow(
                data.StravneTAB,
                {{u"Od", QDate(2024, 1, 1)}, {u"5-12", 140.0}, {u"12-18", 212.0}, {u"18-", 333.0}});
            addRow(data.Used, {{u"Misto", u"Praha - Brno"_s}, {u"km", 205}});
            for (const char16_t* town : {u"Praha", u"Brno", u"Bruntál", u"Beroun"})
                addRow(data.Mesta, {{u"Mesto", QString::fromUtf16(town)}});
        }

        registry = std::make_unique<Registry>(dir.filePath(u"trasovnik.ini"_s));
        options = Options::load(*registry);
        defaults = std::make_unique<TDefaultF>(*registry, data.Cars, data.Ridici);
        host = std::make_unique<Host>(prompts);
        form = std::make_unique<TPridat>(TripFormContext{data, *host, prompts, *registry, options,
                                                         *defaults, editors, datePicker,
                                                         distanceDialog});
    }

    ~Fixture()
    {
        form.reset();
        data.closeAll();
    }

    // A new trip being inserted, as the main window's command leaves it.
    void newTrip(Values values = {})
    {
        data.Tab.append();
        testsupport::setValues(data.Tab, values);
    }

    void addTrip(Values values)
    {
        newTrip(values);
        data.Tab.post();
    }

    Field trip(const char16_t* name) { return data.Tab.field(name); }

    // A control of the form by its object name.
    template <typename T> T* ui(QStringView name) const
    {
        return testsupport::child<T>(*form, name.toString());
    }

    QStringList messages() const { return prompts.texts(ScriptedPrompts::Kind::Message); }

    Clock::Fixed clock;
    QTemporaryDir dir;
    DataModule data;
    ScriptedPrompts prompts;
    std::unique_ptr<Registry> registry;
    Options options;
    std::unique_ptr<TDefaultF> defaults;
    std::unique_ptr<Host> host;
    NoReferenceEditors editors;
    TDatum datePicker;
    TVzdalenost distanceDialog;
    std::unique_ptr<TPridat> form;
};

} // namespace tripformtest
