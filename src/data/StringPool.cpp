#include "data/StringPool.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace trasovnik {

namespace {
const QCollator& czechCollator()
{
    static const QCollator collator(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    return collator;
}
} // namespace

int compareCzech(const QString& a, const QString& b)
{
    const int c = czechCollator().compare(a, b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

StringPool::Id StringPool::intern(const QString& text)
{
    // Typing a trip mostly sets the text it had or the one set last: no UTF-8 is made then.
    if (m_last < m_texts.size() && m_texts[m_last] == text)
        return m_last;
    const QByteArray utf8 = text.toUtf8();
    const std::string_view view(utf8.constData(), std::size_t(utf8.size()));
    if (auto it = m_ids.find(view); it != m_ids.end())
        return m_last = it->second;
    const Id id = Id(m_texts.size());
    m_texts.push_back(text);
    m_utf8.emplace_back(view);
    m_keys.emplace_back();
    m_ids.emplace(m_utf8.back(), id);
    return m_last = id;
}

StringPool::Id StringPool::internUtf8(std::string_view utf8)
{
    // Tables often repeat the text of the record before (the same vehicle, driver, "Ne").
    if (m_last < m_utf8.size() && m_utf8[m_last] == utf8)
        return m_last;
    if (auto it = m_ids.find(utf8); it != m_ids.end())
        return m_last = it->second;
    const Id id = Id(m_texts.size());
    m_texts.push_back(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
    m_utf8.emplace_back(utf8);
    m_keys.emplace_back();
    m_ids.emplace(m_utf8.back(), id);
    return m_last = id;
}

const QCollatorSortKey& StringPool::sortKey(Id id) const
{
    auto& key = m_keys[id];
    if (!key)
        key.emplace(czechCollator().sortKey(m_texts[id]));
    return *key;
}

void StringPool::rankTexts()
{
    if (m_ranks.size() == m_texts.size())
        return;
    std::vector<Id> ids(m_texts.size());
    for (Id id = 0; id < Id(ids.size()); ++id)
        ids[id] = id;
    std::sort(ids.begin(), ids.end(),
              [this](Id a, Id b) { return sortKey(a).compare(sortKey(b)) < 0; });
    m_ranks.assign(ids.size(), 0);
    std::uint32_t rank = 0;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // Texts that collate equal share a rank.
        if (i > 0 && sortKey(ids[i - 1]).compare(sortKey(ids[i])) != 0)
            ++rank;
        m_ranks[ids[i]] = rank;
    }
    // Ranked texts compare by their ranks; their keys would only hold memory (a text
    // interned later builds the keys it needs again).
    for (auto& key : m_keys)
        key.reset();
}

int StringPool::compare(Id a, Id b) const
{
    if (a == b)
        return 0;
    if (a < m_ranks.size() && b < m_ranks.size())
        return m_ranks[a] < m_ranks[b] ? -1 : (m_ranks[a] > m_ranks[b] ? 1 : 0);
    const int c = sortKey(a).compare(sortKey(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int StringPool::compare(Id a, const QString& b) const
{
    return compareCzech(m_texts[a], b);
}

void StringPool::clear()
{
    m_texts.clear();
    m_utf8.clear();
    m_ids.clear();
    m_keys.clear();
    m_ranks.clear();
    m_last = ~Id(0);
}

} // namespace trasovnik
