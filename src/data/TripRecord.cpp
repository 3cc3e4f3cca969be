#include "data/TripRecord.h"

#include "data/DataSet.h"
#include "data/Schemas.h"

using namespace Qt::StringLiterals;

namespace trasovnik::trip {

void configureLogbook(DataSet& tab)
{
    tab.setFieldDefs(schema::trip());
    tab.setIndexFieldNames(QString::fromUtf16(schema::tripIndex));
    const int prives = tab.fieldIndex(u"Prives");
    QObject::connect(&tab, &DataSet::beforePost, &tab, [&tab] { TabBeforePost(tab); });
    QObject::connect(&tab, &DataSet::fieldChanged, &tab, [&tab, prives](int field) {
        if (field == prives)
            TabPrivesChange(tab);
    });
}

void TabBeforePost(DataSet& tab)
{
    for (const auto name : {u"Soukrome", u"Prives"}) {
        Field field = tab.field(name);
        if (field.isNull())
            field.setAsBoolean(false);
    }
}

void TabPrivesChange(DataSet& tab)
{
    if (tab.controlsDisabled() || !tab.isEditing())
        return;
    tab.field(u"PrivesCZ").setAsString(tab.field(u"Prives").asBoolean() ? u"Ano"_s : u"Ne"_s);
}

} // namespace trasovnik::trip
