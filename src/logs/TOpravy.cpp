/*
 * Sets up the repair list as a SideLogWindow over the repair data set and its entry dialog, with
 * date, vehicle and description columns. The constructor then sizes those columns for their
 * content.
 */
#include "logs/TOpravy.h"

#include "data/FieldNames.h"
#include "logs/TOpravyPridat.h"
#include "widgets/DBGrid.h"

#include <QHeaderView>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace trasovnik {

TOpravy::TOpravy(DataSet& opravy, TOpravyPridat& entry, Prompts& prompts, QWidget* parent)
    : SideLogWindow(opravy, entry, prompts,
                    {u" Opravy vozidel"_s, u"&Přidat opravu vozidla..."_s,
                     u"Změnit &opravu vozidla..."_s, u"Smazat opravu vozidla"_s},
                    {{repair::Datum, u"Datum"_s},
                     {repair::Vozidlo, u"Vozidlo"_s},
                     {repair::Popis, u"Popis"_s}},
                    parent)
{
    setObjectName(u"TOpravy"_s);
    // Enter in the list corrects the marked repair.
    correctButton()->setDefault(true);
    QHeaderView* header = grid()->horizontalHeader();
    // Sections 0 and 1 are the date and vehicle columns, in the order given above. Each gets room
    // for a sample text plus two average characters, or its header's hint if that is wider.
    const int margin = 2 * fontMetrics().averageCharWidth();
    header->resizeSection(0, std::max(header->sectionSizeHint(0),
                                      fontMetrics().horizontalAdvance(u"00.00.0000"_s) + margin));
    header->resizeSection(1, std::max(header->sectionSizeHint(1),
                                      fontMetrics().horizontalAdvance(u"1A2 3456"_s) + margin));
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    // The minimum width keeps about 40 characters for the stretched description column.
    grid()->setMinimumWidth(header->sectionSize(0) + header->sectionSize(1) +
                            fontMetrics().horizontalAdvance(QString(40, u'n')));
}

} // namespace trasovnik
