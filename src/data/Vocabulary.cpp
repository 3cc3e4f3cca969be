/*
 * Holds the domain's fixed word lists as constant arrays of terms and hands them out as spans;
 * fuelColumn and categoryColumn map a shown word to its rate-table column by a linear search over
 * the matching list.
 */
#include "data/Vocabulary.h"

#include <array>

namespace trasovnik::vocabulary {

namespace {

constexpr std::array<Term, 8> fuels{{
    {u"Natural 95", u"Natural 95", u"Natural 95"},
    {u"Natural 98", u"Natural 98", u"Natural 98"},
    {u"Special", u"Special", u"Special"},
    {u"Super", u"Super", u"Super"},
    {u"Super+", u"Super+", u"Super+"},
    {u"Nafta", u"Nafta", u"Nafta"},
    {u"Nafta diesel+", u"Nafta diesel+", u"Nafta diesel+"},
    {u"Jiné", u"Jine", u"Jiné"},
}};

constexpr std::array<Term, 4> categories{{
    {u"Motocykl", u"Motocykl", u"Motocykl"},
    {u"Osobní", u"Osobní", u"Osobní vozidlo"},
    {u"Nákladní", u"Nakladni", u"Nákladní vozidlo"},
    {u"Zvláštní", u"Zvlastni", u"Zvláštní"},
}};

constexpr std::array<Term, 3> bands{{
    {u"5-12", u"5-12", u"5 - 12 hodin"},
    {u"12-18", u"12-18", u"12 - 18 hodin"},
    {u"18-", u"18-", u"Více než 18 hodin"},
}};

// Compares with shown exactly, case included, and the first match wins; a word no term shows comes
// back unchanged, so "Jiné" gives "Jine" and "LPG" gives "LPG".
QString columnOf(std::span<const Term> terms, const QString& word)
{
    for (const Term& term : terms) {
        if (term.shown == word)
            return term.column.toString();
    }
    return word;
}

} // namespace

std::span<const Term> fuelGrades()
{
    return fuels;
}

std::span<const Term> vehicleCategories()
{
    return categories;
}

std::span<const Term> mealBands()
{
    return bands;
}

QString fuelColumn(const QString& fuel)
{
    return columnOf(fuels, fuel);
}

QString categoryColumn(const QString& category)
{
    return columnOf(categories, category);
}

} // namespace trasovnik::vocabulary
