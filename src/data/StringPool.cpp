#include "data/StringPool.h"

#include <QAnyStringView>
#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>

#include <algorithm>
#include <cstring>
#include <functional>
#include <future>
#include <iterator>

namespace trasovnik {

namespace {

// One collator per thread: a collator is not to be shared between threads, and ranking a
// large pool makes keys on two.
const QCollator& czechCollator()
{
    thread_local const QCollator collator(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    return collator;
}

std::uint32_t hashOf(std::string_view utf8)
{
    const std::size_t h = std::hash<std::string_view>{}(utf8);
    return std::uint32_t(h ^ (std::uint64_t(h) >> 32));
}

// Texts share blocks of this size; a longer one gets a block of its own.
constexpr std::size_t blockSize = 64 * 1024;

// Below this many texts a second thread would cost more than it saves.
constexpr std::size_t parallelRanking = 8192;

} // namespace

int compareCzech(const QString& a, const QString& b)
{
    const int c = czechCollator().compare(a, b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

StringPool::Id StringPool::intern(const QString& text)
{
    // Typing a trip mostly sets the text it had or the one set last: no UTF-8 is made then.
    if (m_last != none && QAnyStringView::equal(QUtf8StringView(utf8(m_last)), text))
        return m_last;
    const QByteArray utf8 = text.toUtf8();
    return internUtf8(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

StringPool::Id StringPool::internUtf8(std::string_view utf8)
{
    // Tables often repeat the text of the record before (the same vehicle, driver, "Ne").
    if (m_last != none && this->utf8(m_last) == utf8)
        return m_last;
    const std::uint32_t hash = hashOf(utf8);
    if (!m_slots.empty()) {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& slot = m_slots[i];
            if (slot.id == none)
                break;
            if (slot.hash == hash && this->utf8(slot.id) == utf8)
                return m_last = slot.id;
        }
    }
    if (utf8.size() > UINT32_MAX || m_spans.size() >= std::size_t(none) - 1)
        throw std::length_error("text too long");
    if ((m_spans.size() + 1) * 2 > m_slots.size())
        grow();
    const Id id = Id(m_spans.size());
    m_spans.push_back(Span{store(utf8), std::uint32_t(utf8.size()), hash});
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = hash & mask;
    while (m_slots[i].id != none)
        i = (i + 1) & mask;
    m_slots[i] = Slot{id, hash};
    return m_last = id;
}

const char* StringPool::store(std::string_view utf8)
{
    if (utf8.empty())
        return "";
    if (utf8.size() > m_blockFree) {
        const std::size_t size = std::max(blockSize, utf8.size());
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(size));
        // A text longer than a block keeps the block it has: the texts that follow go on
        // in the block that was being filled, if any room is left there.
        if (size > blockSize) {
            char* own = m_blocks.back().get();
            std::memcpy(own, utf8.data(), utf8.size());
            if (m_blocks.size() > 1)
                std::swap(m_blocks[m_blocks.size() - 1], m_blocks[m_blocks.size() - 2]);
            else
                m_blockFree = 0;
            return own;
        }
        m_blockFree = size;
    }
    char* at = m_blocks.back().get() + (blockSize - m_blockFree);
    std::memcpy(at, utf8.data(), utf8.size());
    m_blockFree -= utf8.size();
    return at;
}

void StringPool::grow()
{
    const std::size_t size = m_slots.empty() ? 64 : m_slots.size() * 2;
    std::vector<Slot> table(size, Slot{none, 0});
    const std::size_t mask = size - 1;
    for (const Slot& slot : m_slots) {
        if (slot.id == none)
            continue;
        std::size_t i = slot.hash & mask;
        while (table[i].id != none)
            i = (i + 1) & mask;
        table[i] = slot;
    }
    m_slots = std::move(table);
}

const QString& StringPool::text(Id id) const
{
    const std::size_t chunk = id >> chunkBits;
    if (chunk >= m_texts.size())
        m_texts.resize(chunk + 1);
    if (!m_texts[chunk])
        m_texts[chunk] = std::make_unique<QString[]>(std::size_t(1) << chunkBits);
    QString& text = m_texts[chunk][id & ((Id(1) << chunkBits) - 1)];
    if (text.isNull() && m_spans[id].size > 0)
        text = QString::fromUtf8(m_spans[id].data, qsizetype(m_spans[id].size));
    return text;
}

// The collation keys of the texts [from, to), made from passing UTF-16 copies, so that ranking
// leaves no copy behind.
std::vector<QCollatorSortKey> StringPool::sortKeys(const std::vector<Span>& spans, std::size_t from,
                                                   std::size_t to)
{
    std::vector<QCollatorSortKey> keys;
    keys.reserve(to - from);
    const QCollator& collator = czechCollator();
    for (std::size_t i = from; i < to; ++i)
        keys.push_back(
            collator.sortKey(QString::fromUtf8(spans[i].data, qsizetype(spans[i].size))));
    return keys;
}

void StringPool::rankTexts()
{
    if (m_ranks.size() == m_spans.size())
        return;
    // Making the keys is most of the work; a large pool makes the upper half of them on a
    // second thread.
    const std::size_t count = m_spans.size();
    const std::size_t half = count >= parallelRanking ? count / 2 : count;
    std::future<std::vector<QCollatorSortKey>> upper;
    if (half < count)
        upper = std::async(std::launch::async,
                           [this, half, count] { return sortKeys(m_spans, half, count); });
    std::vector<QCollatorSortKey> keys = sortKeys(m_spans, 0, half);
    if (upper.valid()) {
        std::vector<QCollatorSortKey> rest = upper.get();
        keys.insert(keys.end(), std::make_move_iterator(rest.begin()),
                    std::make_move_iterator(rest.end()));
    }
    std::vector<Id> ids(m_spans.size());
    for (Id id = 0; id < Id(ids.size()); ++id)
        ids[id] = id;
    std::sort(ids.begin(), ids.end(), [&keys](Id a, Id b) { return keys[a].compare(keys[b]) < 0; });
    m_ranks.assign(ids.size(), 0);
    std::uint32_t rank = 0;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // Texts that collate equal share a rank.
        if (i > 0 && keys[ids[i - 1]].compare(keys[ids[i]]) != 0)
            ++rank;
        m_ranks[ids[i]] = rank;
    }
}

int StringPool::compare(Id a, Id b) const
{
    if (a == b)
        return 0;
    if (a < m_ranks.size() && b < m_ranks.size())
        return m_ranks[a] < m_ranks[b] ? -1 : (m_ranks[a] > m_ranks[b] ? 1 : 0);
    return compareCzech(text(a), text(b));
}

int StringPool::compare(Id a, const QString& b) const
{
    return compareCzech(text(a), b);
}

} // namespace trasovnik
