/*
 * Builds the repair entry dialog on OpravyTab: a date box, a vehicle list filled from data.Cars
 * and a description edit, laid out as labelled rows.
 */
#include "logs/TOpravyPridat.h"

#include "data/DataModule.h"
#include "data/FieldNames.h"
#include "logs/DBDateBox.h"
#include "widgets/DBEdit.h"
#include "widgets/DBLookupCombo.h"

using namespace Qt::StringLiterals;

namespace trasovnik {

TOpravyPridat::TOpravyPridat(DataModule& data, Prompts& prompts, QWidget* parent)
    : SideLogEntry(data.OpravyTab, prompts, parent)
{
    setObjectName(u"TOpravyPridat"_s);
    setWindowTitle(u" Oprava vozidla"_s);
    DBDateBox* datum = dateBox(repair::Datum);
    DBLookupComboBox1 = vehicleList(u"DBLookupComboBox1"_s, repair::Vozidlo, data.Cars);
    DBEdit1 = edit(u"DBEdit1"_s, repair::Popis);
    DBEdit1->setMinimumWidth(fontMetrics().horizontalAdvance(QString(40, u'n')));
    addRow(u"&Datum"_s, datum);
    addRow(u"&Vozidlo"_s, DBLookupComboBox1);
    addRow(u"&Popis"_s, DBEdit1);
    finishLayout();
    // Enter moves through the fields in this order, starting at the date box's own edit rather
    // than at the box itself.
    setEnterOrder({datum->edit(), DBLookupComboBox1, DBEdit1});
}

} // namespace trasovnik
