#include "data/CzechCollation.h"

#include <QStringDecoder>

#include <unicode/ucol.h>
#include <unicode/uversion.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>

namespace trasovnik {

namespace {

struct CollatorCloser
{
    void operator()(UCollator* collator) const { ucol_close(collator); }
};

// One collator per thread: ICU's collators are not to be shared between threads, and keys
// are made on a second one. Set as QCollator sets a Czech collator, so that both agree.
// Null when ICU cannot give one; texts are then compared by their UTF-16 code units.
UCollator* czechCollator()
{
    thread_local const std::unique_ptr<UCollator, CollatorCloser> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator* opened = ucol_open("cs_CZ", &status);
        if (U_FAILURE(status))
            return std::unique_ptr<UCollator, CollatorCloser>();
        ucol_setAttribute(opened, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
        return std::unique_ptr<UCollator, CollatorCloser>(opened);
    }();
    return collator.get();
}

} // namespace

std::array<std::uint8_t, 8> collationVersion()
{
    std::array<std::uint8_t, 8> version{};
    u_getVersion(version.data());
    if (UCollator* collator = czechCollator())
        ucol_getVersion(collator, version.data() + 4);
    return version;
}

namespace {

// Texts longer than this are refused rather than overflow ICU's 32-bit lengths.
constexpr std::size_t longestText = std::numeric_limits<std::int32_t>::max() / 4;

// The first eight bytes of a key as one number that orders as the bytes do.
std::uint64_t leadingBytes(const char* key)
{
    std::uint64_t lead = 0;
    for (int i = 0; i < 8; ++i) {
        const auto byte = static_cast<unsigned char>(key[i]);
        lead |= std::uint64_t(byte) << (56 - 8 * i);
        if (byte == 0)
            break;
    }
    return lead;
}

// Handed to the thread in batches of this many texts, so that the lock is rarely taken and
// little is left for the thread when the last one comes.
constexpr std::size_t batchSize = 256;

} // namespace

int compareCzech(const QString& a, const QString& b)
{
    if (UCollator* collator = czechCollator()) {
        const UCollationResult c =
            ucol_strcoll(collator, reinterpret_cast<const UChar*>(a.utf16()), int32_t(a.size()),
                         reinterpret_cast<const UChar*>(b.utf16()), int32_t(b.size()));
        return c == UCOL_LESS ? -1 : (c == UCOL_GREATER ? 1 : 0);
    }
    const int c = QString::compare(a, b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void CollationKeys::add(std::string_view utf8)
{
    if (utf8.size() > longestText)
        throw std::length_error("text too long to collate");
    // Decoded as the pool decodes a text for display, so a damaged byte sorts as it shows.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QByteArrayView bytes(utf8.data(), qsizetype(utf8.size()));
    m_utf16.resize(std::size_t(decoder.requiredSpace(bytes.size())));
    const QChar* end = decoder.appendToBuffer(reinterpret_cast<QChar*>(m_utf16.data()), bytes);
    const auto length = int32_t(end - reinterpret_cast<const QChar*>(m_utf16.data()));

    const std::size_t start = m_bytes.size();
    UCollator* collator = czechCollator();
    if (!collator) {
        // Without a collator, each code unit as three non-zero bytes keeps the code units'
        // order, the order compareCzech falls back to.
        m_bytes.reserve(start + std::size_t(length) * 3 + 1);
        for (int32_t i = 0; i < length; ++i) {
            const char16_t unit = m_utf16[std::size_t(i)];
            m_bytes.push_back(char(1 + (unit >> 12)));
            m_bytes.push_back(char(1 + ((unit >> 6) & 0x3f)));
            m_bytes.push_back(char(1 + (unit & 0x3f)));
        }
        m_bytes.push_back(0);
    } else {
        makeKey(collator, m_utf16.data(), length);
    }
    m_starts.push_back(start);
    m_order.push_back(Entry{leadingBytes(&m_bytes[start]), std::uint32_t(m_order.size())});
}

void CollationKeys::makeKey(UCollator* collator, const char16_t* text, std::int32_t length)
{
    const std::size_t start = m_bytes.size();
    // Most keys fit in a few bytes per character; a longer one is made again in full.
    std::size_t room = std::size_t(length) * 4 + 32;
    for (;;) {
        m_bytes.resize(start + room);
        const int32_t needed = ucol_getSortKey(collator, reinterpret_cast<const UChar*>(text),
                                               length, reinterpret_cast<uint8_t*>(&m_bytes[start]),
                                               int32_t(std::min(room, longestText)));
        if (needed <= 0)
            throw std::runtime_error("collation key");
        if (std::size_t(needed) <= room) {
            // The length includes the key's terminating zero.
            m_bytes.resize(start + std::size_t(needed));
            break;
        }
        room = std::size_t(needed);
    }
}

bool CollationKeys::less(const Entry& a, const Entry& b) const
{
    // Most keys differ in their first eight bytes, which are compared as one number.
    if (a.lead != b.lead)
        return a.lead < b.lead;
    return std::strcmp(&m_bytes[m_starts[a.index]], &m_bytes[m_starts[b.index]]) < 0;
}

void CollationKeys::sortSome()
{
    // Merging a new part into the sorted one costs as much as both; waiting until the new
    // part is an eighth of the rest keeps the work in all within a few sorts, and leaves
    // little for ranks().
    if ((m_order.size() - m_sorted) * 8 >= m_sorted)
        sortAll();
}

void CollationKeys::sortAll()
{
    const auto byKey = [this](const Entry& a, const Entry& b) {
        return less(a, b);
    };
    const auto middle = m_order.begin() + std::ptrdiff_t(m_sorted);
    std::sort(middle, m_order.end(), byKey);
    m_merged.resize(m_order.size());
    std::merge(m_order.begin(), middle, middle, m_order.end(), m_merged.begin(), byKey);
    m_order.swap(m_merged);
    m_sorted = m_order.size();
}

std::vector<std::uint32_t> CollationKeys::ranks()
{
    sortAll();
    std::vector<std::uint32_t> ranks(m_order.size());
    std::uint32_t rank = 0;
    for (std::size_t i = 0; i < m_order.size(); ++i) {
        if (i > 0 && less(m_order[i - 1], m_order[i]))
            ++rank;
        ranks[m_order[i].index] = rank;
    }
    return ranks;
}

BackgroundRanking::BackgroundRanking()
{
    m_batch.reserve(batchSize);
    m_thread = std::thread([this] { run(); });
}

BackgroundRanking::~BackgroundRanking()
{
    if (m_thread.joinable()) {
        {
            const std::lock_guard lock(m_mutex);
            m_handed.clear();
            m_closed = m_abandoned = true;
        }
        m_ready.notify_one();
        m_thread.join();
    }
}

void BackgroundRanking::add(std::string_view utf8)
{
    if (m_handedLast)
        return; // closed: the ranking covers the texts added before
    m_batch.push_back(utf8);
    if (m_batch.size() == batchSize)
        hand(false);
}

void BackgroundRanking::close()
{
    if (!m_handedLast)
        hand(true);
}

void BackgroundRanking::hand(bool last)
{
    {
        const std::lock_guard lock(m_mutex);
        if (!m_batch.empty())
            m_handed.push_back(std::move(m_batch));
        m_closed = last;
    }
    m_ready.notify_one();
    m_handedLast = last;
    m_batch = {};
    m_batch.reserve(batchSize);
}

std::vector<std::uint32_t> BackgroundRanking::ranks()
{
    close();
    if (m_thread.joinable())
        m_thread.join();
    if (m_error)
        std::rethrow_exception(m_error);
    return std::move(m_ranks);
}

void BackgroundRanking::run()
{
    // ICU loads its collation data on the first collator it opens; done here, the thread
    // that waits for the ranks later finds it loaded.
    czechCollator();
    std::vector<std::vector<std::string_view>> work;
    for (;;) {
        bool closed, abandoned;
        {
            std::unique_lock lock(m_mutex);
            m_ready.wait(lock, [this] { return m_closed || !m_handed.empty(); });
            work.swap(m_handed);
            closed = m_closed;
            abandoned = m_abandoned;
        }
        if (abandoned)
            return;
        try {
            for (const auto& batch : work) {
                for (std::string_view text : batch)
                    m_keys.add(text);
            }
            work.clear();
            if (closed) {
                m_ranks = m_keys.ranks();
                return;
            }
            m_keys.sortSome();
        } catch (...) {
            m_error = std::current_exception();
            return;
        }
    }
}

} // namespace trasovnik
