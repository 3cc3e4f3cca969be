/*
 * Sets a logbook dataset up and enforces two of its rules: configureLogbook gives it the trip
 * fields and index, then ties beforePost to TabBeforePost and changes of Prives to
 * TabPrivesChange.
 */
#include "data/TripRecord.h"

#include "data/DataSet.h"
#include "data/FieldNames.h"
#include "data/Schemas.h"

using namespace Qt::StringLiterals;

namespace trasovnik::trip {

void configureLogbook(DataSet& tab)
{
    tab.setFieldDefs(schema::trip());
    tab.setIndexFieldNames(QString::fromUtf16(schema::tripIndex));
    // Looked up once, after setFieldDefs has made the field exist, so the fieldChanged handler
    // only compares field numbers.
    const int prives = tab.fieldIndex(Prives);
    QObject::connect(&tab, &DataSet::beforePost, &tab, [&tab] { TabBeforePost(tab); });
    QObject::connect(&tab, &DataSet::fieldChanged, &tab, [&tab, prives](int field) {
        if (field == prives)
            TabPrivesChange(tab);
    });
}

void TabBeforePost(DataSet& tab)
{
    for (const QStringView name : {Soukrome, Prives}) {
        Field field = tab.field(name);
        if (field.isNull())
            field.setAsBoolean(false);
    }
}

void TabPrivesChange(DataSet& tab)
{
    if (tab.controlsDisabled() || !tab.isEditing())
        return;
    tab.field(PrivesCZ).setAsString(tab.field(Prives).asBoolean() ? u"Ano"_s : u"Ne"_s);
}

} // namespace trasovnik::trip
