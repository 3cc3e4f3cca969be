// The three rate tables' dialogs: their columns, questions and where "Přidat" puts a row.

#include "tables/TCenyPHmot.h"
#include "tables/TStravne.h"
#include "tables/TZakladniNahrady.h"

#include "data/FieldNames.h"
#include "data/Vocabulary.h"

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

const QString money = u",0.00"_s;

// The date column, then one money column per word of the domain, captioned as the word is
// named in the dialog.
QList<GridColumn> columns(std::span<const vocabulary::Term> terms)
{
    QList<GridColumn> result{{rate::Od, u"Platí od..."_s}};
    for (const vocabulary::Term& term : terms)
        result.append({term.column, term.caption.toString(), money});
    return result;
}

const QString smazat = u"Opravdu chcete smazat tento řádek ?"_s;

} // namespace

TCenyPHmot::TCenyPHmot(DataSet& ceny, Prompts& prompts, QWidget* parent)
    : TRateTable(ceny, prompts,
                 {u"TCenyPHmot"_s, u"Ceny pohonných hmot"_s, columns(vocabulary::fuelGrades()),
                  smazat, true},
                 parent)
{}

TZakladniNahrady::TZakladniNahrady(DataSet& zakladni, Prompts& prompts, QWidget* parent)
    : TRateTable(zakladni, prompts,
                 {u"TZakladniNahrady"_s, u"Základní náhrady"_s,
                  columns(vocabulary::vehicleCategories()),
                  u"Opravdu chcete vymazat tento řádek ?"_s, true},
                 parent)
{}

TStravne::TStravne(DataSet& stravne, Prompts& prompts, QWidget* parent)
    : TRateTable(
          stravne, prompts,
          {u"TStravne"_s, u"Sazby stravného"_s, columns(vocabulary::mealBands()), smazat, false},
          parent)
{}

} // namespace trasovnik
