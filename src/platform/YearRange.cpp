/*
 * Bounds the years the application accepts to first..last(), where last() follows today's clock.
 * The year list, the parsing, the refusal text and the period check each call last() afresh, so
 * the range moves when the year changes.
 */
#include "platform/YearRange.h"

#include "platform/Clock.h"
#include "platform/CzFormat.h"

namespace trasovnik::years {

int last()
{
    // Allows one year beyond the current year.
    return Clock::today().year() + 1;
}

QStringList choices()
{
    QStringList list;
    const int end = last();
    // Counts both ends, so the list holds end - first + 1 entries.
    list.reserve(end - first + 1);
    for (int year = first; year <= end; ++year)
        list.append(QString::number(year));
    return list;
}

std::optional<int> parse(const QString& text)
{
    bool ok = false;
    // Parses in base 10, so a leading zero never switches the text to octal.
    const int year = text.trimmed().toInt(&ok, 10);
    if (!ok || year < first || year > last())
        return std::nullopt;
    return year;
}

QString refusal()
{
    return QStringLiteral("Zadejte rok %1 až %2.").arg(first).arg(last());
}

PeriodCheck checkPeriod(const QString& from, const QString& to)
{
    PeriodCheck check;
    // Keeps only the first problem found, so a bad start date is reported rather than a bad end
    // date. Unparsable text gives an invalid QDate, while a date whose year is out of range is
    // still returned.
    const auto date = [&check](const QString& typed) {
        const std::optional<QDate> parsed = fmt::parseDate(typed.trimmed());
        if (!parsed || !parsed->isValid()) {
            if (check.problem.isEmpty())
                check.problem = QStringLiteral("„%1“ není datum").arg(typed.trimmed());
            return QDate();
        }
        if ((parsed->year() < first || parsed->year() > last()) && check.problem.isEmpty())
            check.problem = QStringLiteral("%1 není v letech %2 až %3")
                                .arg(fmt::formatDateEdit(*parsed))
                                .arg(first)
                                .arg(last());
        return *parsed;
    };
    check.first = date(from);
    check.last = date(to);
    // Compares the two dates only when neither one had a problem.
    if (check.problem.isEmpty() && check.first > check.last)
        check.problem = QStringLiteral("začátek %1 je až po konci %2")
                            .arg(fmt::formatDateEdit(check.first), fmt::formatDateEdit(check.last));
    return check;
}

} // namespace trasovnik::years
