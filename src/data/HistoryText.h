#pragma once

#include "data/FieldDef.h"
#include "data/History.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace trasovnik::history {

// One row of the history as a person reads it.
struct Line
{
    std::int64_t seq = 0;
    std::int64_t record = 0;
    Kind kind = Kind::Start;
    QString when; // local time, "14.12.2026 9:05"
    QString who;
    QString what;        // "nová jízda", "změna", "smazání", "začátek historie"
    QString trip;        // "záznam 12: 1.3.2026, Praha - Brno"; empty for the start row
    QStringList changes; // "Ujeto km: 120,0 → 125,5", one per field
    // The changes in one text: a change's fields one per line; a new or deleted trip, which
    // lists its whole record, as one paragraph joined by "; ".
    QString changesText() const;
};

// Turns the rows of a table's history into Czech texts, reading each stored value by the
// type of its field: a date as 1.3.2026, a number with a decimal comma (in the field's display
// pattern when that shows it exactly), a boolean as Ano or Ne, a time as 08:05, a text on one
// line, and an absent or empty value as "–".
class HistoryText
{
public:
    // captions: what a field is called in the interface; a field without one shows its name.
    explicit HistoryText(FieldDefs fields, QHash<QString, QString> captions = {});
    // The logbook's: its fields, called as the columns of its export call them.
    static HistoryText ofLogbook(const FieldDefs& fields);

    QString caption(const QString& field) const;
    // A stored value of the field as shown.
    QString value(const QString& field, const std::optional<QString>& stored) const;
    // "Pole: staré → nové" for a change; a new trip has no old value and a deleted one no new,
    // so they show the one side alone ("Pole: hodnota").
    QString change(Kind kind, const FieldChange& change) const;
    // The lines of entries read oldest first, newest first: what was done last is what a
    // person looks for, and the start row ends the list. A trip is named by its date and
    // route from the entry's own values, or, where the entry holds neither (a change of the
    // distance alone), from the latest earlier entry of the same record among entries.
    std::vector<Line> lines(const std::vector<Entry>& entries) const;

private:
    const FieldDef* def(const QString& field) const;

    FieldDefs m_fields;
    QHash<QString, QString> m_captions;
};

// The words of a row's kind for a trip.
QString whatText(Kind kind);
// A row's UTC time as the user's local time, "14.12.2026 9:05".
QString whenText(const QDateTime& time);
// The users of the entries, each once, in Czech order.
QStringList users(const std::vector<Entry>& entries);
// The filter of the history dialog's choices: one record or all, a period typed into two date
// boxes (as DateBox::text gives it: an empty box is no bound) and a user (empty: every user).
// Nothing while a box holds a date not yet whole or not in the calendar, so that a list
// stays as it was while a date is typed.
std::optional<Filter> filterOf(std::optional<std::int64_t> record, const QString& from,
                               const QString& to, const QString& user);
// The seq of the row that began the trip now holding a record's id, among the record's
// entries: its latest "new" row, since a file may give the id of its last record, once deleted,
// to the next one stored, and the rows before are of a trip that is gone. 0 without one.
std::int64_t presentTripStart(const std::vector<Entry>& ofRecord);
// The entries from the row seq on: a present trip's, from its presentTripStart.
std::vector<Entry> since(std::vector<Entry> entries, std::int64_t seq);
// "upraveno 14.12.2026 uživatelem novak" after the latest change of the present trip among a
// record's entries (the date local); empty for a trip never changed after it was first saved.
QString lastChangeText(const std::vector<Entry>& ofRecord);

} // namespace trasovnik::history
