#include "entry/RouteEntry.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "data/FieldNames.h"

#include <cmath>
#include <exception>

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

constexpr QChar blank = u' ';

// Replaces each run of blanks by one blank.
QString collapseBlanks(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c == blank && !result.isEmpty() && result.back() == blank)
            continue;
        result.append(c);
    }
    return result;
}

} // namespace

RouteEntry::RouteEntry(DataSet& used, DataSet& mesta) : m_used(used), m_mesta(mesta) {}

QString RouteEntry::routeSeparator(const QString& option)
{
    if (option.trimmed().isEmpty())
        return u"-"_s;
    return option.left(1);
}

QString RouteEntry::withCapitalFirst(QString text)
{
    if (!text.isEmpty() && text[0] >= u'a' && text[0] <= u'z')
        text[0] = text[0].toUpper();
    return text;
}

RouteEnterResult RouteEntry::enter(const QString& text, NewRoutes newRoutes)
{
    RouteEnterResult result;
    if (text.isEmpty()) {
        result.action = RouteEnterAction::OpenRouteBuilder;
        return result;
    }
    result.text = withCapitalFirst(text);
    if (newRoutes == NewRoutes::DoNotRemember) {
        result.action = RouteEnterAction::StayInRoute;
        return result;
    }
    if (const std::optional<std::int64_t> distance = storedDistance(result.text)) {
        result.action = RouteEnterAction::AcceptRoute;
        result.distance = *distance;
    } else {
        result.action = RouteEnterAction::AskDistance;
    }
    return result;
}

void RouteEntry::rememberRoute(const QString& route, double distance)
{
    m_used.append();
    try {
        m_used.field(route::Misto).setAsString(route);
        m_used.field(route::Km).setAsInteger(static_cast<std::int64_t>(std::trunc(distance)));
        m_used.post();
    } catch (...) {
        // A route that cannot be stored must not stay half-inserted in the table.
        m_used.cancel();
        throw;
    }
}

std::optional<std::int64_t> RouteEntry::storedDistance(const QString& route) const
{
    // Read beside the cursor, so the frequent-routes window keeps its place.
    const DataSet::Rows found = m_used.select(Query().equals(route::Misto, route));
    if (found.isEmpty())
        return std::nullopt;
    return std::int64_t(found.number(0, m_used.fieldIndex(route::Km)).value_or(0.0));
}

std::optional<std::int64_t> RouteEntry::knownDistance(const QString& route)
{
    // The distance is only a convenience while typing; a failed lookup must not disturb it.
    try {
        return storedDistance(route);
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

std::optional<int> RouteEntry::caretBeforeSeparator(QChar key, const QString& text) const
{
    if (m_separator.isEmpty() || key != m_separator[0])
        return std::nullopt;
    return int(text.size());
}

bool RouteEntry::isCompletionKey(QChar key)
{
    const char16_t code = key.unicode();
    if (code >= 0x61 && code <= 0x7F)
        return true;
    // Windows-1250 0x80 to 0x8E; the codes 0x81, 0x83 and 0x88 hold no character there.
    static constexpr char16_t upper[] = {
        0x20AC, // 0x80 euro sign
        0x201A, // 0x82 single low quotation mark
        0x201E, // 0x84 double low quotation mark
        0x2026, // 0x85 ellipsis
        0x2020, // 0x86 dagger
        0x2021, // 0x87 double dagger
        0x2030, // 0x89 per mille sign
        0x0160, // 0x8A Š
        0x2039, // 0x8B single left angle quotation mark
        0x015A, // 0x8C Ś
        0x0164, // 0x8D Ť
        0x017D, // 0x8E Ž
    };
    for (const char16_t c : upper) {
        if (c == code)
            return true;
    }
    return false;
}

std::optional<QString> RouteEntry::nearestMunicipality(const QString& fragment)
{
    if (!m_mesta.isActive() || m_mesta.isEmpty())
        return std::nullopt;
    m_mesta.findNearest({fragment});
    return m_mesta.field(municipality::Mesto).asString();
}

RouteChangeResult RouteEntry::change(const RouteChange& input)
{
    RouteChangeResult result;
    result.distance = knownDistance(input.text);
    if (input.cursor != input.text.size())
        return result;

    const QChar sep = m_separator.isEmpty() ? u'-' : m_separator[0];
    QString s = collapseBlanks(input.text);
    // Positions below count from 1; at(i) is the character at position i.
    const auto at = [&s](qsizetype i) {
        return s[i - 1];
    };

    const qsizetype last = s.lastIndexOf(sep);
    const qsizetype p = last < 0 ? 1 : last + 1;
    // A separator in the first position cannot be told from none at all.
    const bool found = p != 1;

    if (found && s.size() > p && at(p + 1) != blank)
        s.insert(p, blank);
    if (p > 3 && at(p - 1) != blank)
        s.insert(p - 1, blank);
    // p stays as found: after a blank was inserted, the fragment starts with that blank
    // and so completes only on the next key.
    if (s.size() > p + 2 && at(p + 2) != blank) {
        const qsizetype i = found ? p + 2 : 1;
        s[i - 1] = at(i).toUpper();
    }
    const qsizetype fragmentStart = found ? p + 1 : 0; // 0-based
    const QString fragment = s.mid(fragmentStart);
    const qsizetype typedEnd = s.size();

    if (isCompletionKey(input.lastKey) && !fragment.isEmpty()) {
        // An empty fragment "occurs" in every name; it must not pull in the first one.
        try {
            const std::optional<QString> name = nearestMunicipality(fragment);
            if (name && name->contains(fragment, Qt::CaseSensitive))
                s = s.left(fragmentStart) + *name;
        } catch (const std::exception&) {
            // Completion is a convenience; a store error leaves the typed text alone.
        }
    }

    result.rewrite = true;
    result.text = s;
    result.selectionStart = int(typedEnd);
    result.selectionLength = int(s.size() - typedEnd);
    return result;
}

} // namespace trasovnik
