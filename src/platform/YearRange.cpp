#include "platform/YearRange.h"

#include "platform/Clock.h"

namespace trasovnik::years {

int last()
{
    return Clock::today().year() + 1;
}

QStringList choices()
{
    QStringList list;
    const int end = last();
    list.reserve(end - first + 1);
    for (int year = first; year <= end; ++year)
        list.append(QString::number(year));
    return list;
}

std::optional<int> parse(const QString& text)
{
    bool ok = false;
    const int year = text.trimmed().toInt(&ok, 10);
    if (!ok || year < first || year > last())
        return std::nullopt;
    return year;
}

QString refusal()
{
    return QStringLiteral("Zadejte rok %1 až %2.").arg(first).arg(last());
}

} // namespace trasovnik::years
