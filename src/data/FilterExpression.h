#pragma once

#include "data/Cell.h"
#include "data/FieldDef.h"
#include "data/RecordLayout.h"
#include "data/StringPool.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace trasovnik {

// A parsed filter text: conditions "field op constant" joined by AND, for example
// "Vozidlo='1AB 2345'AND Datum>=01.05.1999" or "Misto='Praha*'". Parsing checks every name
// and constant against the dataset's fields, so evaluating never fails.
class FilterExpression
{
public:
    enum class Op { Equal, Less, Greater, GreaterOrEqual, LessOrEqual };

    struct Condition
    {
        int field = -1;
        FieldType type = FieldType::Text;
        Op op = Op::Equal;
        bool prefix = false;     // text ending in '*' with '=': the field begins with the text
        double number = 0.0;     // constant of a float or integer field
        std::int64_t whole = 0;  // constant of a date (Julian day), time (minutes) or boolean
        QString text;            // constant of a text field, without the '*'
        std::string utf8;        // the same, for comparing with stored texts
        bool emptyHolds = false; // an empty field passes too (a flag that is not set)
    };

    FilterExpression() = default;
    explicit FilterExpression(std::vector<Condition> conditions)
        : m_conditions(std::move(conditions))
    {}

    // Throws StoreError with a Czech text for anything outside the language.
    static FilterExpression parse(const QString& text, const FieldDefs& fields);

    bool isEmpty() const { return m_conditions.empty(); }
    const std::vector<Condition>& conditions() const { return m_conditions; }

    // The outcomes of the text conditions for each distinct text met so far, so that a scan of
    // many records decides each text once: per condition, by text id, 0 not known yet, 1 the
    // condition holds, 2 it fails. One per condition, filled as the scan goes.
    using TextOutcomes = std::vector<std::vector<std::uint8_t>>;

    bool matches(RecordView record, NullMask nulls, const std::vector<StringPool>& pools,
                 TextOutcomes* outcomes = nullptr) const;

    // Whether one condition holds for a value that is not null.
    static bool holds(const Condition& c, const Cell& cell, const StringPool& pool);

private:
    std::vector<Condition> m_conditions;
};

} // namespace trasovnik
