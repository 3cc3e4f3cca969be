#include "data/SearchFilter.h"

#include "platform/CzFormat.h"

using namespace Qt::StringLiterals;

namespace trasovnik::search {

QString textCondition(const QString& field, const QString& text)
{
    return field + u"='"_s + text + u"*'"_s;
}

QString dateCondition(const QString& op, const QString& dateText)
{
    return u"Datum"_s + op + u'\'' + dateText + u'\'';
}

QString numberCondition(const QString& field, const QString& op, double value)
{
    return field + op + fmt::floatToText(value);
}

QString flagCondition(const QString& field)
{
    return field + u"=true"_s;
}

} // namespace trasovnik::search
