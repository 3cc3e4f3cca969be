#pragma once

#include <QDate>
#include <QString>

#include <cstdint>
#include <vector>

namespace trasovnik {

// Conditions on the records of a table, all of which must hold, built from typed values and
// never from filter text, so a value a user typed (a registration number with an apostrophe)
// selects exactly what it says. DataSet::select answers it without touching the cursor, the
// filter or the record being edited.
//
//     Query().equals(trip::Vozidlo, car).within(trip::Datum, first, last).isFalse(trip::Soukrome)
//
// Fields are named; a name the table lacks, or a value of the wrong kind for its field, makes
// select throw StoreError, as it is a mistake of the program and not of the user.
class Query
{
public:
    enum class Op { Equal, Less, Greater, GreaterOrEqual, LessOrEqual };

    struct Term
    {
        QString field;
        Op op = Op::Equal;
        enum class Kind { Text, Number, Date, Flag } kind = Kind::Text;
        QString text;
        double number = 0.0;
        std::int64_t whole = 0; // Julian day of a date, 1 or 0 of a flag
    };

    // A text field holds exactly this text (an empty text: the field is empty).
    Query& equals(QStringView field, const QString& text);
    // A number field (float or whole) holds this number.
    Query& equals(QStringView field, double number);
    // A number field compared with a number.
    Query& compare(QStringView field, Op op, double number);
    // A date field compared with a date.
    Query& compare(QStringView field, Op op, QDate date);
    // A date field between two dates, both included; an invalid date leaves its end open.
    Query& within(QStringView field, QDate first, QDate last);
    // A boolean field is set, or is not (an empty field is not set).
    Query& isTrue(QStringView field);
    Query& isFalse(QStringView field);

    // The same conditions and those of other.
    Query& operator&=(const Query& other);

    const std::vector<Term>& terms() const { return m_terms; }
    bool isEmpty() const { return m_terms.empty(); }

private:
    Query& add(Term term);
    Query& flag(QStringView field, bool set);

    std::vector<Term> m_terms;
};

// The first and last day of a month, for a condition on a month.
QDate firstOfMonth(int year, int month);
QDate lastOfMonth(int year, int month);

} // namespace trasovnik
