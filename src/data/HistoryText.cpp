/*
 * Turns history entries into Czech lines for display. Each stored field text is formatted by its
 * field's type, with a caption from the logbook export's columns, and each record is named by the
 * date and route gathered from its entries so far. `lines` expects entries oldest first and
 * returns them newest first. The free functions list the users in Czech order, build a `Filter`
 * from the period boxes' texts, and find where a record's present trip began so only its entries
 * are shown.
 */
#include "data/HistoryText.h"

#include "data/CzechCollation.h"
#include "data/FieldNames.h"
#include "data/LogbookExport.h"
#include "platform/CzFormat.h"

#include <QTime>

#include <algorithm>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace trasovnik::history {

namespace {

// Shown for a value that is null or an empty text, so the two read alike.
const QString none = u"–"_s;

// The number of decimals of one of formatNumber's patterns; none for any other pattern.
std::optional<int> patternDecimals(QStringView pattern)
{
    // A leading comma is only the grouping mark, so ",0.00" counts like "0.00"; "0" gives 0
    // decimals and "0.000" gives 5 - 2 = 3.
    if (pattern.startsWith(u','))
        pattern = pattern.mid(1);
    for (const QStringView known : {u"0", u"0.0", u"0.00", u"0.000"})
        if (pattern == known)
            return int(known.size() > 1 ? known.size() - 2 : 0);
    return std::nullopt;
}

QString numberText(double value, const QString& pattern)
{
    // A history shows what was stored: the field's pattern only when it drops no digit.
    const std::optional<int> decimals = patternDecimals(pattern);
    // Example: 12.345 with pattern "0.00" rounds to 12.35, which differs, so `floatToText` shows
    // every stored digit instead; 12.3 rounds to itself and takes the pattern. An unknown pattern
    // always takes `floatToText`.
    if (decimals && fmt::roundDecimal(value, *decimals) == value)
        return fmt::formatNumber(value, pattern);
    return fmt::floatToText(value);
}

// The date and route a trip is known by, as far as the entries so far tell.
struct TripName
{
    QString date;
    QString route;
};

// The value after the change when there is one, else the one before, so a deleted record's fields
// still name its trip.
const std::optional<QString>& sideOf(const FieldChange& change)
{
    return change.after ? change.after : change.before;
}

} // namespace

QString Line::changesText() const
{
    // A change line carries "before → after" per field, so each gets its own row; the other kinds
    // fit on one row joined by "; ".
    return changes.join(kind == Kind::Changed ? u"\n"_s : u"; "_s);
}

HistoryText::HistoryText(FieldDefs fields, QHash<QString, QString> captions)
    : m_fields(std::move(fields)), m_captions(std::move(captions))
{}

HistoryText HistoryText::ofLogbook(const FieldDefs& fields)
{
    QHash<QString, QString> captions;
    // Fields without a caption here show under their stored name, as `caption` falls back to it.
    for (const csv::Column& column : tripcsv::columns())
        captions.insert(column.field, column.caption);
    // The fields the export leaves out.
    captions.insert(trip::Prives.toString(), u"Jízda s přívěsem"_s);
    captions.insert(trip::PrivesCZ.toString(), u"Přívěs (text)"_s);
    captions.insert(trip::StravneActive.toString(), u"Počítat stravné"_s);
    return HistoryText(fields, std::move(captions));
}

const FieldDef* HistoryText::def(const QString& field) const
{
    const int index = findField(m_fields, field);
    return index < 0 ? nullptr : &m_fields[index];
}

QString HistoryText::caption(const QString& field) const
{
    const auto found = m_captions.constFind(field);
    return found != m_captions.cend() ? *found : field;
}

QString HistoryText::value(const QString& field, const std::optional<QString>& stored) const
{
    // Both null and empty show the dash, whatever the field's type.
    if (!stored || stored->isEmpty())
        return none;
    const QString& text = *stored;
    const FieldDef* fieldDef = def(field);
    // A field the table no longer has shows as the file keeps it.
    if (!fieldDef)
        return text;
    // A text that does not parse as its type breaks out of the switch and is shown unchanged by
    // the last return.
    bool ok = false;
    switch (fieldDef->type) {
    case FieldType::Date:
        if (const QDate date = QDate::fromString(text, Qt::ISODate); date.isValid())
            return fmt::formatDate(date, u"d.M.yyyy");
        break;
    case FieldType::Time:
        if (const QTime time = QTime::fromString(text, u"hh:mm"); time.isValid())
            return fmt::formatTime(time);
        break;
    case FieldType::Float:
        if (const double number = text.toDouble(&ok); ok)
            return numberText(number, fieldDef->displayFormat);
        break;
    case FieldType::Integer:
        if (const qlonglong number = text.toLongLong(&ok); ok)
            return QString::number(number);
        break;
    case FieldType::Boolean:
        if (const qlonglong flag = text.toLongLong(&ok); ok)
            return flag != 0 ? u"Ano"_s : u"Ne"_s;
        break;
    case FieldType::Text:
    case FieldType::Memo: {
        // One line in a list: a note's line breaks become blanks.
        QString line = text;
        line.replace(u"\r\n"_s, u" "_s).replace(u'\n', u' ').replace(u'\r', u' ');
        return line;
    }
    }
    return text;
}

QString HistoryText::change(Kind kind, const FieldChange& change) const
{
    const QString name = caption(change.field) + u": "_s;
    switch (kind) {
    case Kind::New:
        return name + value(change.field, change.after);
    case Kind::Deleted:
        return name + value(change.field, change.before);
    case Kind::Start:
    case Kind::Changed:
        break;
    }
    // `Changed`, and `Start` should it carry changes, show both sides.
    return name + value(change.field, change.before) + u" → "_s + value(change.field, change.after);
}

std::vector<Line> HistoryText::lines(const std::vector<Entry>& entries) const
{
    std::vector<Line> lines;
    lines.reserve(entries.size());
    // Kept per record across the loop, so a later change that touches neither date nor route still
    // shows the trip's date and route learned from earlier entries; this relies on the entries
    // coming oldest first.
    std::unordered_map<std::int64_t, TripName> known;
    for (const Entry& entry : entries) {
        Line line;
        line.seq = entry.seq;
        line.record = entry.record;
        line.kind = entry.kind;
        line.when = whenText(entry.time);
        line.who = entry.user;
        line.what = whatText(entry.kind);
        for (const FieldChange& change : entry.changes)
            line.changes << this->change(entry.kind, change);
        // What the history began with: the records it vouches for from then on.
        if (entry.kind == Kind::Start)
            line.changes << u"Záznamů v souboru: %1"_s.arg(entry.recordsAtStart);
        if (entry.kind != Kind::Start) {
            // `operator[]` creates an empty name the first time a record appears.
            TripName& name = known[entry.record];
            for (const FieldChange& change : entry.changes) {
                const std::optional<QString>& stored = sideOf(change);
                if (!stored || stored->isEmpty())
                    continue;
                // Field names compare case-insensitively, so a stored "datum" or "DATUM" also
                // counts.
                if (change.field.compare(trip::Datum, Qt::CaseInsensitive) == 0)
                    name.date = value(change.field, stored);
                else if (change.field.compare(trip::Misto, Qt::CaseInsensitive) == 0)
                    name.route = value(change.field, stored);
            }
            QStringList parts;
            for (const QString& part : {name.date, name.route})
                if (!part.isEmpty())
                    parts << part;
            // The record number always leads; date and route follow only when known, e.g. "záznam
            // 7: 3.5.2024, Praha – Brno".
            line.trip = u"záznam %1"_s.arg(entry.record);
            if (!parts.isEmpty())
                line.trip += u": "_s + parts.join(u", "_s);
        }
        lines.push_back(std::move(line));
    }
    // Reversed only after the names are built, so the newest line comes first yet carries names
    // from the entries before it.
    std::reverse(lines.begin(), lines.end());
    return lines;
}

QString whatText(Kind kind)
{
    switch (kind) {
    case Kind::Start:
        return u"začátek historie"_s;
    case Kind::New:
        return u"nová jízda"_s;
    case Kind::Changed:
        return u"změna"_s;
    case Kind::Deleted:
        return u"smazání"_s;
    }
    return {};
}

QString whenText(const QDateTime& time)
{
    // An invalid time shows as an empty text rather than a formatted placeholder.
    if (!time.isValid())
        return {};
    return fmt::czechLocale().toString(time.toLocalTime(), u"d.M.yyyy H:mm");
}

QStringList users(const std::vector<Entry>& entries)
{
    QStringList names;
    for (const Entry& entry : entries)
        if (!entry.user.isEmpty() && !names.contains(entry.user))
            names << entry.user;
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return compareCzech(a, b) < 0; });
    return names;
}

std::optional<Filter> filterOf(std::optional<std::int64_t> record, const QString& from,
                               const QString& to, const QString& user)
{
    Filter filter;
    filter.record = record;
    filter.user = user;
    // A box with nothing but the mask's dots and blanks sets no bound.
    const auto blank = [](const QString& text) {
        return std::all_of(text.cbegin(), text.cend(),
                           [](QChar c) { return c == u'.' || c.isSpace(); });
    };
    // Each box sets its own bound; a blank box leaves the `QDate` null, which `Filter` takes as no
    // bound.
    for (auto [text, bound] : {std::pair{&from, &filter.from}, std::pair{&to, &filter.to}}) {
        if (blank(*text))
            continue;
        const std::optional<QDate> date = fmt::parseDate(*text);
        // One box that is neither blank nor a date makes the whole filter fail, not just that
        // bound.
        if (!date)
            return std::nullopt;
        *bound = *date;
    }
    return filter;
}

std::int64_t presentTripStart(const std::vector<Entry>& ofRecord)
{
    // The latest `New` entry marks where the present trip began; with none, 0 is returned, and
    // `since(…, 0)` then keeps every entry with a non-negative seq.
    const auto begun = std::find_if(ofRecord.rbegin(), ofRecord.rend(),
                                    [](const Entry& entry) { return entry.kind == Kind::New; });
    return begun == ofRecord.rend() ? 0 : begun->seq;
}

std::vector<Entry> since(std::vector<Entry> entries, std::int64_t seq)
{
    // The entry whose seq equals the bound is kept, so the trip's `New` entry stays in the list.
    std::erase_if(entries, [seq](const Entry& entry) { return entry.seq < seq; });
    return entries;
}

QString lastChangeText(const std::vector<Entry>& ofRecord)
{
    const std::int64_t start = presentTripStart(ofRecord);
    // Only changes strictly after the present trip's start count; a record with just its `New`
    // entry yields an empty text.
    const auto last = std::find_if(ofRecord.rbegin(), ofRecord.rend(), [start](const Entry& entry) {
        return entry.kind == Kind::Changed && entry.seq > start;
    });
    if (last == ofRecord.rend())
        return {};
    return u"upraveno %1 uživatelem %2"_s.arg(fmt::formatDateEdit(last->time.toLocalTime().date()),
                                              last->user);
}

} // namespace trasovnik::history
