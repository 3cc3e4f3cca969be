#pragma once

#include "data/FieldNames.h"

#include <QDate>
#include <QString>

#include <iterator>

namespace trasovnik {

// The one condition of the search dialog, by the field it selects.
namespace search {

enum class Kind { Text, Date, Number, Flag };

struct FieldChoice
{
    QStringView field; // the trip's field
    Kind kind;
};

// The twelve choices in the order of the dialog's radio buttons RB1 ... RB12.
inline constexpr FieldChoice choices[] = {
    {trip::Misto, Kind::Text},     {trip::Datum, Kind::Date},    {trip::Ucel, Kind::Text},
    {trip::Soukrome, Kind::Flag},  {trip::Sazba, Kind::Number},  {trip::Jizdne, Kind::Number},
    {trip::Ostatni, Kind::Number}, {trip::Poznamka, Kind::Text}, {trip::CelkemKC, Kind::Number},
    {trip::Prives, Kind::Flag},    {trip::Ridic, Kind::Text},    {trip::Vozidlo, Kind::Text},
};
inline constexpr int choiceCount = int(std::size(choices));

// "<field>='<text>*'": the trips whose field begins with the text, inserted as typed.
QString textCondition(const QString& field, const QString& text);
// "Datum<op>'<dd.MM.yyyy>'".
QString dateCondition(const QString& op, QDate date);
// "<field><op><number>", the number in the general form with a decimal comma.
QString numberCondition(const QString& field, const QString& op, double value);
// "<field>=true".
QString flagCondition(const QString& field);

// A valid date as a filter constant: "dd.MM.yyyy", the year always in four digits, since the
// filter reads a two-digit year as one of 1950-2049.
QString dateConstant(QDate date);

} // namespace search

} // namespace trasovnik
