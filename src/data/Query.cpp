/*
 * Builds Query's list of terms. Each builder fills one Term with the field name as a QString, a
 * kind and one value slot, appends it and returns the query, so calls chain.
 */
#include "data/Query.h"

namespace trasovnik {

Query& Query::add(Term term)
{
    m_terms.push_back(std::move(term));
    return *this;
}

Query& Query::equals(QStringView field, const QString& text)
{
    Term term;
    term.field = field.toString();
    term.kind = Term::Kind::Text;
    term.text = text;
    return add(std::move(term));
}

Query& Query::equals(QStringView field, double number)
{
    // A number equality is a compare with Op::Equal, stored as a Number term.
    return compare(field, Op::Equal, number);
}

Query& Query::compare(QStringView field, Op op, double number)
{
    Term term;
    term.field = field.toString();
    term.op = op;
    term.kind = Term::Kind::Number;
    term.number = number;
    return add(std::move(term));
}

Query& Query::compare(QStringView field, Op op, QDate date)
{
    Term term;
    term.field = field.toString();
    term.op = op;
    term.kind = Term::Kind::Date;
    // The date is held as its Julian day in whole, so dates are compared as integers.
    term.whole = date.toJulianDay();
    return add(std::move(term));
}

Query& Query::within(QStringView field, QDate first, QDate last)
{
    // An invalid end adds no term, so two invalid dates leave the query unchanged.
    if (first.isValid())
        compare(field, Op::GreaterOrEqual, first);
    if (last.isValid())
        compare(field, Op::LessOrEqual, last);
    return *this;
}

Query& Query::flag(QStringView field, bool set)
{
    Term term;
    term.field = field.toString();
    term.kind = Term::Kind::Flag;
    // A flag is held as 1 or 0 in whole, with op left at Equal.
    term.whole = set ? 1 : 0;
    return add(std::move(term));
}

Query& Query::isTrue(QStringView field)
{
    return flag(field, true);
}

Query& Query::isFalse(QStringView field)
{
    return flag(field, false);
}

Query& Query::operator&=(const Query& other)
{
    // Other's terms are appended after these, and other is not changed.
    m_terms.insert(m_terms.end(), other.m_terms.begin(), other.m_terms.end());
    return *this;
}

QDate firstOfMonth(int year, int month)
{
    return QDate(year, month, 1);
}

QDate lastOfMonth(int year, int month)
{
    const QDate first(year, month, 1);
    // An impossible month such as 13 makes first invalid, so a null date comes back; for 2024 and
    // 2, daysInMonth gives 29 February.
    return first.isValid() ? QDate(year, month, first.daysInMonth()) : QDate();
}

} // namespace trasovnik
