#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace trasovnik {

// The years a user may pick for statistics and reports: from 1990, when such logbooks begin
// to matter, to next year, so that a report can be prepared before New Year.
namespace years {

inline constexpr int first = 1990;

// The last acceptable year: the clock's year + 1.
int last();

// "1990" … last(), in ascending order, for the year lists.
QStringList choices();

// The year typed or picked, if it is a whole number in [first, last()]; surrounding blanks are
// allowed, anything else ("20x5", "2025.5", "") is not.
std::optional<int> parse(const QString& text);

// The message for a year that parse() refuses: "Zadejte rok 1990 až <last()>."
QString refusal();

// A period of two dates typed for a report or an export, as every one of them checks it:
// both dates (blanks around them allowed), the start not after the end, both within the
// years above. problem says why it is none, as a phrase the caller puts in its own sentence
// ("„1.13.2025“ není datum"), so that the dialog and every job give the same reason.
struct PeriodCheck
{
    QDate first;
    QDate last;
    QString problem; // empty when the period is good
    bool isValid() const { return problem.isEmpty(); }
};
PeriodCheck checkPeriod(const QString& from, const QString& to);

} // namespace years

} // namespace trasovnik
