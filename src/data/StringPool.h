#pragma once

#include <QCollatorSortKey>
#include <QString>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace trasovnik {

// Czech collation (Ch after H, Č after C), shared by every comparison of texts in the store.
int compareCzech(const QString& a, const QString& b);

// The distinct texts of one text field. Records hold small ids instead of strings, so a
// logbook of many trips with the same vehicles, drivers and routes keeps each text once.
//
// Each text is kept once, as the UTF-8 the file holds, in large blocks; its QString is made
// when it is first read and kept from then on, so texts that are never shown cost no
// UTF-16 copy. Ids are found by an open-addressing table of ids and hashes.
class StringPool
{
public:
    using Id = std::uint32_t;

    StringPool() = default;
    StringPool(StringPool&&) noexcept = default;
    StringPool& operator=(StringPool&&) noexcept = default;
    StringPool(const StringPool&) = delete;
    StringPool& operator=(const StringPool&) = delete;

    Id intern(const QString& text);
    Id internUtf8(std::string_view utf8);

    // The reference stays valid as long as the pool, whatever is interned in between.
    const QString& text(Id id) const;
    // Valid as long as the pool, like the text.
    std::string_view utf8(Id id) const { return {m_spans[id].data, m_spans[id].size}; }
    std::size_t size() const { return m_spans.size(); }

    // Czech collation order of two interned texts.
    int compare(Id a, Id b) const;
    // Numbers the texts known now in collation order, so that comparing two of them is a
    // comparison of two numbers; texts interned later are compared by collation.
    void rankTexts();

    // The rank of a text numbered by rankTexts.
    std::uint32_t rank(Id id) const { return m_ranks[id]; }

    // Czech collation order of an interned text against any text.
    int compare(Id a, const QString& b) const;

private:
    struct Span
    {
        const char* data;
        std::uint32_t size;
        std::uint32_t hash;
    };
    struct Slot
    {
        Id id;
        std::uint32_t hash;
    };
    static constexpr Id none = ~Id(0);

    static std::vector<QCollatorSortKey> sortKeys(const std::vector<Span>& spans, std::size_t from,
                                                  std::size_t to);
    const char* store(std::string_view utf8);
    void grow();

    std::vector<Span> m_spans;                     // by id
    std::vector<std::unique_ptr<char[]>> m_blocks; // the bytes of the texts
    std::size_t m_blockFree = 0;                   // bytes left in the last block
    std::vector<Slot> m_slots;                     // a power of two, at most half full
    // The UTF-16 copies, made on first read, in chunks that are allocated when a text of
    // theirs is first read and never move.
    static constexpr int chunkBits = 12;
    mutable std::vector<std::unique_ptr<QString[]>> m_texts;
    std::vector<std::uint32_t> m_ranks; // by id, for the ids below its size
    Id m_last = none;                   // the id found last
};

} // namespace trasovnik
