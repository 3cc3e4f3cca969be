#pragma once

#include <QCollatorSortKey>
#include <QString>

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace trasovnik {

// Czech collation (Ch after H, Č after C), shared by every comparison of texts in the store.
int compareCzech(const QString& a, const QString& b);

// The distinct texts of one text field. Records hold small ids instead of strings, so a
// logbook of many trips with the same vehicles, drivers and routes keeps each text once, and
// index comparisons use a collation key computed once per distinct text.
class StringPool
{
public:
    using Id = std::uint32_t;

    Id intern(const QString& text);
    Id internUtf8(std::string_view utf8);

    const QString& text(Id id) const { return m_texts[id]; }
    const std::string& utf8(Id id) const { return m_utf8[id]; }

    // Czech collation order of two interned texts.
    int compare(Id a, Id b) const;
    // Numbers the texts known now in collation order, so that comparing two of them is a
    // comparison of two numbers; texts interned later compare by their collation keys.
    void rankTexts();

    // The rank of a text numbered by rankTexts.
    std::uint32_t rank(Id id) const { return m_ranks[id]; }

    // Czech collation order of an interned text against any text.
    int compare(Id a, const QString& b) const;

    void clear();

private:
    const QCollatorSortKey& sortKey(Id id) const;

    std::vector<QString> m_texts;
    std::deque<std::string> m_utf8; // a deque keeps the keys of m_ids where they are
    std::unordered_map<std::string_view, Id> m_ids;
    mutable std::vector<std::optional<QCollatorSortKey>> m_keys;
    std::vector<std::uint32_t> m_ranks; // by id, for the ids below its size
    Id m_last = ~Id(0);                 // the id found last
};

} // namespace trasovnik
