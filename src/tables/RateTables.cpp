// The three rate tables' dialogs: their columns, questions and where "Přidat" puts a row.

#include "tables/TCenyPHmot.h"
#include "tables/TStravne.h"
#include "tables/TZakladniNahrady.h"

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

const QString money = u",0.00"_s;

GridColumn from()
{
    return {u"Od"_s, u"Platí od..."_s, {}};
}

const QString smazat = u"Opravdu chcete smazat tento řádek ?"_s;

} // namespace

TCenyPHmot::TCenyPHmot(DataSet& ceny, Prompts& prompts, QWidget* parent)
    : TRateTable(ceny, prompts,
                 {u"TCenyPHmot"_s,
                  u"Ceny pohonných hmot"_s,
                  {from(),
                   {u"Natural 95"_s, u"Natural 95"_s, money},
                   {u"Natural 98"_s, u"Natural 98"_s, money},
                   {u"Special"_s, u"Special"_s, money},
                   {u"Super"_s, u"Super"_s, money},
                   {u"Super+"_s, u"Super+"_s, money},
                   {u"Nafta"_s, u"Nafta"_s, money},
                   {u"Nafta diesel+"_s, u"Nafta diesel+"_s, money},
                   {u"Jine"_s, u"Jiné"_s, money}},
                  smazat,
                  true},
                 parent)
{}

TZakladniNahrady::TZakladniNahrady(DataSet& zakladni, Prompts& prompts, QWidget* parent)
    : TRateTable(zakladni, prompts,
                 {u"TZakladniNahrady"_s,
                  u"Základní náhrady"_s,
                  {from(),
                   {u"Motocykl"_s, u"Motocykl"_s, money},
                   {u"Osobní"_s, u"Osobní vozidlo"_s, money},
                   {u"Nakladni"_s, u"Nákladní vozidlo"_s, money},
                   {u"Zvlastni"_s, u"Zvláštní"_s, money}},
                  u"Opravdu chcete vymazat tento řádek ?"_s,
                  true},
                 parent)
{}

TStravne::TStravne(DataSet& stravne, Prompts& prompts, QWidget* parent)
    : TRateTable(stravne, prompts,
                 {u"TStravne"_s,
                  u"Sazby stravného"_s,
                  {from(),
                   {u"5-12"_s, u"5 - 12 hodin"_s, money},
                   {u"12-18"_s, u"12 - 18 hodin"_s, money},
                   {u"18-"_s, u"Více než 18 hodin"_s, money}},
                  smazat,
                  false},
                 parent)
{}

} // namespace trasovnik
