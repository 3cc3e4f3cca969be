/*
 * Builds the filter texts of the search dialog, one condition per kind of field. Each condition is
 * assembled by plain concatenation, so the text or operator passed in goes into the filter as it
 * is.
 */
#include "data/SearchFilter.h"

#include "platform/CzFormat.h"

using namespace Qt::StringLiterals;

namespace trasovnik::search {

QString textCondition(const QString& field, const QString& text)
{
    // The trailing star after the text is what makes this a match on the beginning of the field.
    return field + u"='"_s + text + u"*'"_s;
}

QString dateCondition(const QString& op, QDate date)
{
    return u"Datum"_s + op + u'\'' + dateConstant(date) + u'\'';
}

QString numberCondition(const QString& field, const QString& op, double value)
{
    return field + op + fmt::floatToText(value);
}

QString flagCondition(const QString& field)
{
    return field + u"=true"_s;
}

QString dateConstant(QDate date)
{
    // For example, 5 March 2024 becomes "05.03.2024": day and month are padded to two digits and
    // the year to four.
    return u"%1.%2.%3"_s.arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

} // namespace trasovnik::search
