#pragma once

#include "platform/LargeBlocks.h"

#include <QString>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

struct UCollator;

namespace trasovnik {

// Czech collation (Ch after H, Č after C, case after letters), shared by every comparison of
// texts in the store.
int compareCzech(const QString& a, const QString& b);

// ICU's version and the version of its Czech collation: ranks made under one are not to be
// trusted under another.
std::array<std::uint8_t, 8> collationVersion();

// The collation keys of texts, one after another in one buffer. Two keys compare as bytes in
// the order compareCzech gives their texts, so sorting many texts costs one key each instead
// of a collation at every comparison.
class CollationKeys
{
public:
    // The key of the next text, read as QString::fromUtf8 reads it.
    void add(std::string_view utf8);
    std::size_t size() const { return m_starts.size(); }
    // Sorts the keys added so far into the order kept, once there are enough of them that the
    // work pays; a thread that makes keys while they arrive calls it between batches, so that
    // little is left for ranks().
    void sortSome();
    // The rank of every text in the order they were added; texts that collate equal share one.
    std::vector<std::uint32_t> ranks();

private:
    struct Entry
    {
        std::uint64_t lead; // the key's first eight bytes as one number
        std::uint32_t index;
    };
    bool less(const Entry& a, const Entry& b) const;
    void makeKey(UCollator* collator, const char16_t* text, std::int32_t length);
    void sortAll();

    template <typename T> using Vector = std::vector<T, LargeBlockAllocator<T>>;
    Vector<char> m_bytes;         // the keys, each ending in a zero byte
    Vector<std::size_t> m_starts; // where each key starts in m_bytes
    Vector<Entry> m_order;        // sorted up to m_sorted, in order of addition after it
    std::size_t m_sorted = 0;
    Vector<Entry> m_merged;        // kept for the next merge, so that merging takes no new memory
    std::vector<char16_t> m_utf16; // the text being keyed
};

// Ranks texts on a thread of its own while the caller goes on reading them, so that ranking
// a large table's texts costs little beyond reading them.
class BackgroundRanking
{
public:
    BackgroundRanking();
    // Gives up: what is left to do is dropped.
    ~BackgroundRanking();
    BackgroundRanking(const BackgroundRanking&) = delete;
    BackgroundRanking& operator=(const BackgroundRanking&) = delete;

    // The bytes must stay where they are until ranks() has returned.
    void add(std::string_view utf8);
    // No more texts come (any added later are left out): the thread finishes the ranking on
    // its own.
    void close();
    // Waits for the ranks of every text added, as CollationKeys::ranks gives them; what
    // stopped the thread is thrown here.
    std::vector<std::uint32_t> ranks();

private:
    void hand(bool last);
    void run();

    std::vector<std::string_view> m_batch; // gathered by the caller, handed over in batches
    bool m_handedLast = false;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::vector<std::vector<std::string_view>> m_handed; // under m_mutex
    bool m_closed = false;                               // under m_mutex
    bool m_abandoned = false;                            // under m_mutex
    // The thread's until it ends.
    CollationKeys m_keys;
    std::vector<std::uint32_t> m_ranks;
    std::exception_ptr m_error;
    std::thread m_thread;
};

} // namespace trasovnik
