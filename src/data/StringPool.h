#pragma once

#include "data/CzechCollation.h"
#include "platform/LargeBlocks.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace trasovnik {

namespace image {
class Reader;
class Writer;
} // namespace image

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
    static constexpr Id none = ~Id(0);

    StringPool() = default;
    StringPool(StringPool&&) noexcept = default;
    StringPool& operator=(StringPool&&) noexcept = default;
    StringPool(const StringPool&) = delete;
    StringPool& operator=(const StringPool&) = delete;

    Id intern(const QString& text);
    Id internUtf8(std::string_view utf8) { return intern(lookUp(utf8)); }

    // A text on its way in: its hash is known and the place it goes to is being fetched, so
    // that a caller with several texts in hand looks them all up before it waits for any.
    struct Lookup
    {
        std::string_view utf8;
        std::uint32_t hash;
        Id known; // the text's id when the look-up already found it, else none
    };
    Lookup lookUp(std::string_view utf8) const;
    Id intern(const Lookup& text);

    // The reference stays valid as long as the pool, whatever is interned in between.
    const QString& text(Id id) const;
    // Valid as long as the pool, like the text.
    std::string_view utf8(Id id) const { return {m_spans[id].data, m_spans[id].size}; }
    std::size_t size() const { return m_spans.size(); }
    // The bytes of UTF-8 kept for all texts.
    std::size_t storedBytes() const { return m_storedBytes; }

    // Makes room for this many texts of this many bytes in all, so that filling a large
    // table neither rehashes nor copies its texts again and again.
    void reserve(std::size_t texts, std::size_t bytes);

    // Czech collation order of two interned texts.
    int compare(Id a, Id b) const;
    // Numbers the texts known now in collation order, so that comparing two of them is a
    // comparison of two numbers; texts interned later are compared by collation.
    void rankTexts();
    // Ranks the texts on a second thread while the pool is being filled, once it holds
    // enough of them to pay for the thread, so that the rankTexts that follows a large read
    // has little left to do.
    void rankWhileFilling();
    // The filling is over: the thread, if any, finishes the ranking on its own.
    void doneFilling();

    // The rank of a text numbered by rankTexts.
    std::uint32_t rank(Id id) const { return m_ranks[id]; }

    // Czech collation order of an interned text against any text.
    int compare(Id a, const QString& b) const;

    // The pool as a table's image keeps it: the texts with their hashes, the ranks known and
    // the look-up table, so that reading it back interns nothing and ranks nothing. The ids
    // stay as they are. readImage fills an empty pool; false when what it reads cannot be a
    // pool's, and the pool is left empty.
    void writeImage(image::Writer& out) const;
    bool readImage(image::Reader& in);
    // Changes when the hash that places texts in the look-up table does (another standard
    // library), which makes a kept look-up table useless.
    static std::uint32_t hashFingerprint();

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
    using Block = std::unique_ptr<char, LargeBlockDeleter>;
    const char* store(std::string_view utf8);
    std::size_t nextBlockSize();
    void rehash(std::size_t slots);
    void startRanking();

    std::vector<Span, LargeBlockAllocator<Span>> m_spans; // by id
    std::vector<Block> m_blocks;                          // the bytes of the texts
    std::size_t m_blockSize = 0;     // the size of the last block, the one being filled
    std::size_t m_blockFree = 0;     // bytes left in it
    std::size_t m_storedBytes = 0;   // in all blocks
    std::size_t m_reservedBytes = 0; // the size asked for the next block, if any
    std::vector<Slot, LargeBlockAllocator<Slot>> m_slots; // a power of two, at most half full
    // The UTF-16 copies, made on first read, in chunks that are allocated when a text of
    // theirs is first read and never move.
    static constexpr int chunkBits = 12;
    mutable std::vector<std::unique_ptr<QString[]>> m_texts;
    std::vector<std::uint32_t> m_ranks; // by id, for the ids below its size
    Id m_last = none;                   // the id found last
    bool m_rankWhileFilling = false;
    // Declared last, so that its thread ends before the blocks it reads are freed.
    std::unique_ptr<BackgroundRanking> m_background;
};

} // namespace trasovnik
