#include "data/StringPool.h"

#include "data/TableImage.h"

#include <QAnyStringView>

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <utility>

namespace trasovnik {

namespace {

std::uint32_t hashOf(std::string_view utf8)
{
    const std::size_t h = std::hash<std::string_view>{}(utf8);
    return std::uint32_t(h ^ (std::uint64_t(h) >> 32));
}

// Texts share blocks of this size; a longer one gets a block of its own.
constexpr std::size_t blockSize = 64 * 1024;
// A pool asked to rank while it is filled starts its thread at this many texts: fewer are
// ranked at once when asked.
constexpr std::size_t backgroundStart = 256;
// The blocks of a pool that holds more text than this: a huge page each.
constexpr std::size_t largeBlock = std::size_t(2) << 20;

} // namespace

StringPool::Id StringPool::intern(const QString& text)
{
    // Typing a trip mostly sets the text it had or the one set last: no UTF-8 is made then.
    if (m_last != none && QAnyStringView::equal(QUtf8StringView(utf8(m_last)), text))
        return m_last;
    const QByteArray utf8 = text.toUtf8();
    return internUtf8(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

StringPool::Lookup StringPool::lookUp(std::string_view utf8) const
{
    // Tables often repeat the text of the record before (the same vehicle, driver, "Ne").
    if (m_last != none && this->utf8(m_last) == utf8)
        return Lookup{utf8, 0, m_last};
    const std::uint32_t hash = hashOf(utf8);
    if (!m_slots.empty())
        __builtin_prefetch(&m_slots[hash & (m_slots.size() - 1)]);
    return Lookup{utf8, hash, none};
}

StringPool::Id StringPool::intern(const Lookup& text)
{
    if (text.known != none)
        return text.known;
    const std::string_view utf8 = text.utf8;
    const std::uint32_t hash = text.hash;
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
        rehash(m_slots.empty() ? 64 : m_slots.size() * 2);
    const Id id = Id(m_spans.size());
    const char* stored = store(utf8);
    m_spans.push_back(Span{stored, std::uint32_t(utf8.size()), hash});
    if (m_rankWhileFilling) {
        if (m_background)
            m_background->add(std::string_view(stored, utf8.size()));
        else if (m_spans.size() == backgroundStart)
            startRanking();
    }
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
    m_storedBytes += utf8.size();
    if (utf8.size() > m_blockFree) {
        const std::size_t size = nextBlockSize();
        if (utf8.size() > size) {
            // A text longer than a block gets a block of its own; the texts that follow go
            // on in the block that was being filled, which stays the last one.
            m_blocks.push_back(Block(static_cast<char*>(largeblocks::allocate(utf8.size())),
                                     LargeBlockDeleter{utf8.size()}));
            char* own = m_blocks.back().get();
            std::memcpy(own, utf8.data(), utf8.size());
            if (m_blocks.size() > 1)
                std::swap(m_blocks[m_blocks.size() - 1], m_blocks[m_blocks.size() - 2]);
            else
                m_blockSize = m_blockFree = 0;
            return own;
        }
        m_blocks.push_back(
            Block(static_cast<char*>(largeblocks::allocate(size)), LargeBlockDeleter{size}));
        m_blockSize = m_blockFree = size;
    }
    char* at = m_blocks.back().get() + (m_blockSize - m_blockFree);
    std::memcpy(at, utf8.data(), utf8.size());
    m_blockFree -= utf8.size();
    return at;
}

std::size_t StringPool::nextBlockSize()
{
    if (m_reservedBytes > 0)
        return std::exchange(m_reservedBytes, 0);
    // A pool that already holds a lot of text takes large blocks, which the system can back
    // with huge pages; a small one stays in small blocks and wastes little.
    return m_storedBytes > largeBlock ? largeBlock : blockSize;
}

void StringPool::reserve(std::size_t texts, std::size_t bytes)
{
    m_spans.reserve(texts);
    if (texts * 2 > m_slots.size())
        rehash(std::bit_ceil(texts * 2));
    if (bytes > m_blockFree + blockSize)
        m_reservedBytes = bytes - m_blockFree;
}

void StringPool::rehash(std::size_t size)
{
    std::vector<Slot, LargeBlockAllocator<Slot>> table(size, Slot{none, 0});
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

void StringPool::rankWhileFilling()
{
    m_rankWhileFilling = true;
    if (m_spans.size() >= backgroundStart)
        startRanking();
}

void StringPool::startRanking()
{
    if (m_background)
        return;
    m_background = std::make_unique<BackgroundRanking>();
    for (const Span& span : m_spans)
        m_background->add(std::string_view(span.data, span.size));
}

void StringPool::doneFilling()
{
    m_rankWhileFilling = false;
    if (m_background)
        m_background->close();
}

void StringPool::rankTexts()
{
    m_rankWhileFilling = false;
    if (m_background) {
        // Covers the texts interned until doneFilling, or all of them.
        m_ranks = std::unique_ptr<BackgroundRanking>(std::move(m_background))->ranks();
        return;
    }
    if (m_ranks.size() == m_spans.size())
        return;
    CollationKeys keys;
    for (const Span& span : m_spans)
        keys.add(std::string_view(span.data, span.size));
    m_ranks = keys.ranks();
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

// ---- image ----------------------------------------------------------------------------

std::uint32_t StringPool::hashFingerprint()
{
    return hashOf("Žluťoučký kůň úpěl ďábelské ódy") ^ hashOf("");
}

void StringPool::writeImage(image::Writer& out) const
{
    const std::uint64_t counts[4] = {m_spans.size(), m_storedBytes, m_ranks.size(), m_slots.size()};
    out.put(counts, sizeof counts);
    for (const Span& span : m_spans) {
        const std::uint32_t sizeAndHash[2] = {span.size, span.hash};
        out.put(sizeAndHash, sizeof sizeAndHash);
    }
    for (const Span& span : m_spans)
        out.put(span.data, span.size);
    out.align();
    out.put(m_ranks.data(), m_ranks.size() * sizeof(std::uint32_t));
    out.align();
    out.put(m_slots.data(), m_slots.size() * sizeof(Slot));
}

bool StringPool::readImage(image::Reader& in)
{
    *this = StringPool();
    std::uint64_t counts[4];
    if (!in.getValue(counts))
        return false;
    const std::uint64_t texts = counts[0], bytes = counts[1], ranks = counts[2], places = counts[3];
    // Every count is checked against what the image still holds before anything is taken
    // for it, so a damaged image never asks for more memory than its own size.
    const std::uint64_t left = in.left();
    if (texts >= std::uint64_t(none) || texts > left / 8 || bytes > left || ranks > texts ||
        places > left / sizeof(Slot) || (places != 0 && !std::has_single_bit(places)) ||
        texts * 2 > places)
        return false;
    std::vector<std::uint32_t> sizes(std::size_t(texts) * 2);
    if (!in.get(sizes.data(), sizes.size() * sizeof(std::uint32_t)))
        return false;
    if (bytes > 0) {
        m_blocks.push_back(Block(static_cast<char*>(largeblocks::allocate(std::size_t(bytes))),
                                 LargeBlockDeleter{std::size_t(bytes)}));
        if (!in.get(m_blocks.back().get(), std::size_t(bytes)))
            return (*this = StringPool(), false);
    }
    m_spans.resize(std::size_t(texts));
    std::uint64_t at = 0;
    for (std::size_t id = 0; id < texts; ++id) {
        const std::uint32_t size = sizes[2 * id];
        if (size > bytes - at)
            return (*this = StringPool(), false);
        m_spans[id] = Span{size == 0 ? "" : m_blocks.back().get() + at, size, sizes[2 * id + 1]};
        at += size;
    }
    m_storedBytes = std::size_t(bytes);
    m_ranks.resize(std::size_t(ranks));
    m_slots.resize(std::size_t(places));
    if (at != bytes || !in.align() ||
        !in.get(m_ranks.data(), m_ranks.size() * sizeof(std::uint32_t)) || !in.align() ||
        !in.get(m_slots.data(), m_slots.size() * sizeof(Slot)))
        return (*this = StringPool(), false);
    // Each text in the table once, so that a look-up always ends at a free place.
    std::uint64_t used = 0;
    for (const Slot& slot : m_slots) {
        if (slot.id != none && slot.id >= texts)
            return (*this = StringPool(), false);
        used += slot.id != none;
    }
    if (used != texts)
        return (*this = StringPool(), false);
    // The texts that come later start a block of their own.
    m_blockSize = m_blockFree = 0;
    return true;
}

} // namespace trasovnik
