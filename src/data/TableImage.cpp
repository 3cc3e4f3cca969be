/*
 * Stamps a table file, and writes and reads its cached image. TableStamp pairs the file system's
 * view of the file (device, inode, size, modification time in nanoseconds) with the content's
 * count (file id, generation, schema), and the two halves are compared separately. An image lives
 * in the user's cache under a hash of the file's canonical path and begins with the Header that
 * headerFor builds. Writer and Reader pass every byte through a running Checksum, and its 8-byte
 * value closes the file; Reader::finish compares that value.
 */
#include "data/TableImage.h"

#include "data/CzechCollation.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <bit>
#include <cstring>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

// Changes whenever what an image holds or how it lays it out changes.
constexpr std::uint32_t imageFormat = 1;
constexpr char imageMagic[8] = {'T', 'R', 'S', 'V', 'I', 'M', 'G', '\n'};
// The buffer between the image and its file.
constexpr std::size_t bufferSize = std::size_t(1) << 20;

} // namespace

bool TableStamp::takeFileState(const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat info;
    // If stat fails, false is returned with no field changed.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    device = std::uint64_t(info.st_dev);
    inode = std::uint64_t(info.st_ino);
    size = std::uint64_t(info.st_size);
    // Nanoseconds since the epoch: 2 s and 5 ns give 2000000005.
    modified = std::int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    return true;
#else
    // Off Unix, device and inode stay 0 and the time has only millisecond precision, so sameFile
    // compares on size and time alone.
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    device = 0;
    inode = 0;
    size = std::uint64_t(info.size());
    modified = info.lastModified().toMSecsSinceEpoch() * 1'000'000;
    return true;
#endif
}

bool TableStamp::sameFile(const TableStamp& other) const
{
    return device == other.device && inode == other.inode && size == other.size &&
           modified == other.modified;
}

bool TableStamp::sameContent(const TableStamp& other) const
{
    return fileId == other.fileId && generation == other.generation && schema == other.schema;
}

namespace image {

Header headerFor(const TableStamp& stamp)
{
    // Header{} starts every field at zero before the copies below.
    Header header{};
    std::memcpy(header.magic, imageMagic, sizeof header.magic);
    header.format = imageFormat;
    const std::array<std::uint8_t, 8> collation = collationVersion();
    std::copy(collation.begin(), collation.end(), header.collation);
    std::copy(stamp.fileId.begin(), stamp.fileId.end(), header.fileId);
    header.generation = stamp.generation;
    header.schema = stamp.schema;
    header.device = stamp.device;
    header.inode = stamp.inode;
    header.size = stamp.size;
    header.modified = stamp.modified;
    return header;
}

QString pathFor(const QString& tableFile)
{
    // canonicalFilePath is empty for a file that does not exist, and then no image path is given.
    const QString canonical = QFileInfo(tableFile).canonicalFilePath();
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (canonical.isEmpty() || cache.isEmpty())
        return {};
    // The key is the first 32 hex digits of the SHA-256 of the canonical path, so one file reached
    // through different links maps to one image.
    const QByteArray key =
        QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    return cache + u"/trasovnik/"_s + QString::fromLatin1(key) + u".img"_s;
}

// ---- checksum ----------------------------------------------------------------------------

void Checksum::mix(std::uint64_t word)
{
    m_state = std::rotl(m_state ^ (word * 0x9e3779b97f4a7c15ull), 29) * 0xbf58476d1ce4e5b9ull;
}

void Checksum::add(const void* data, std::size_t bytes)
{
    // Zero bytes leave both the state and the byte count unchanged.
    if (bytes == 0)
        return;
    const auto* at = static_cast<const std::uint8_t*>(data);
    m_bytes += bytes;
    // A partial word left by the previous call is completed first, so words follow the whole
    // stream and not each call. For example, with 3 bytes pending, a call with 10 bytes takes 5 to
    // complete and mix a word, and the last 5 wait in the tail.
    while (m_tailSize > 0 && m_tailSize < 8 && bytes > 0) {
        m_tail[m_tailSize++] = *at++;
        --bytes;
    }
    if (m_tailSize == 8) {
        std::uint64_t word;
        std::memcpy(&word, m_tail.data(), 8);
        mix(word);
        m_tailSize = 0;
    }
    for (; bytes >= 8; bytes -= 8, at += 8) {
        std::uint64_t word;
        std::memcpy(&word, at, 8);
        mix(word);
    }
    // Fewer than 8 bytes remain here; they wait in the tail for the next call or for value().
    std::memcpy(m_tail.data() + m_tailSize, at, bytes);
    m_tailSize += bytes;
}

std::uint64_t Checksum::value() const
{
    // value works on a copy, so adding can go on after it is read. The tail is padded with zeros,
    // and the byte count is mixed in last, so "ab" and "ab\0" give different values.
    Checksum last = *this;
    std::uint64_t word = 0;
    std::memcpy(&word, m_tail.data(), m_tailSize);
    last.mix(word);
    last.mix(m_bytes);
    return last.m_state ^ (last.m_state >> 31);
}

// ---- writing -----------------------------------------------------------------------------

Writer::Writer(const QString& path) : m_file(path), m_buffer(new char[bufferSize])
{
    // A failed folder creation or open leaves m_ok false, which makes every put do nothing and
    // commit return false.
    m_ok = QDir().mkpath(QFileInfo(path).absolutePath()) && m_file.open(QIODevice::WriteOnly);
    // The image says what the user's logbook holds: only the user reads it.
    if (m_ok)
        m_file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

Writer::~Writer()
{
    // An image that was never committed is discarded instead of being left half written.
    if (m_file.isOpen())
        m_file.cancelWriting();
}

void Writer::put(const void* data, std::size_t bytes)
{
    const char* from = static_cast<const char*>(data);
    while (bytes > 0 && m_ok) {
        // A stop marks the writer as failed, so commit returns false and no image is kept.
        if (m_stop && m_stop->load(std::memory_order_relaxed)) {
            m_ok = false;
            return;
        }
        // A piece at a time, so that a stop is heard soon and the checksum runs over bytes
        // still in the cache.
        const std::size_t piece = std::min(bytes, bufferSize);
        m_sum.add(from, piece);
        m_written += piece;
        // A full piece with an empty buffer goes straight to the file, with no copy.
        if (m_used == 0 && piece == bufferSize) {
            m_ok = m_file.write(from, qint64(piece)) == qint64(piece);
        } else {
            // Otherwise the buffer is filled and flushed when full, and the rest starts a new
            // buffer. With 100 bytes free and a 300-byte piece, 100 bytes are copied, the buffer
            // is flushed, and 200 bytes begin the next buffer.
            const std::size_t part = std::min(piece, bufferSize - m_used);
            std::memcpy(m_buffer.get() + m_used, from, part);
            m_used += part;
            if (m_used == bufferSize)
                flush();
            if (part < piece) {
                std::memcpy(m_buffer.get(), from + part, piece - part);
                m_used = piece - part;
            }
        }
        from += piece;
        bytes -= piece;
    }
}

void Writer::align()
{
    static constexpr char zeros[8] = {};
    // Pads with zero bytes, which are checksummed too: at 13 written bytes it adds 3, at 16 it
    // adds none.
    put(zeros, (8 - m_written % 8) % 8);
}

void Writer::flush()
{
    if (m_ok && m_used > 0)
        m_ok = m_file.write(m_buffer.get(), qint64(m_used)) == qint64(m_used);
    // The buffer is emptied even when the write failed, so the buffer can never overrun.
    m_used = 0;
}

bool Writer::commit()
{
    // The checksum covers every byte put so far, but not itself; it is stored in the machine's
    // native byte order.
    const std::uint64_t sum = m_sum.value();
    const char* bytes = reinterpret_cast<const char*>(&sum);
    if (m_ok && m_used + sizeof sum <= bufferSize) {
        std::memcpy(m_buffer.get() + m_used, bytes, sizeof sum);
        m_used += sizeof sum;
    } else {
        flush();
        m_ok = m_ok && m_file.write(bytes, sizeof sum) == qint64(sizeof sum);
    }
    flush();
    if (!m_ok)
        return false;
    m_ok = m_file.commit();
    return m_ok;
}

// ---- reading -----------------------------------------------------------------------------

Reader::Reader(const QString& path) : m_file(path)
{
    // Read straight into the table's memory, without a second copy through Qt's buffer.
    m_ok = m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) &&
           m_file.size() >= qint64(sizeof(Header) + sizeof(std::uint64_t));
    // m_size leaves out the trailing checksum, so get can never read into it.
    if (m_ok)
        m_size = std::uint64_t(m_file.size()) - sizeof(std::uint64_t);
}

bool Reader::get(void* data, std::size_t bytes)
{
    // A read past m_size marks the reader as failed, and every later get also fails.
    if (!m_ok || bytes > m_size - m_read) {
        m_ok = false;
        return false;
    }
    char* to = static_cast<char*>(data);
    for (std::size_t done = 0; done < bytes;) {
        // An unbuffered read may return fewer bytes than asked for, so the loop continues until
        // all have come.
        const qint64 got = m_file.read(to + done, qint64(bytes - done));
        if (got <= 0) {
            m_ok = false;
            return false;
        }
        done += std::size_t(got);
    }
    m_sum.add(data, bytes);
    m_read += bytes;
    return true;
}

bool Reader::align()
{
    char zeros[8];
    // The reader mirrors Writer::align: the padding bytes are read and checksummed too.
    return get(zeros, (8 - m_read % 8) % 8);
}

bool Reader::finish()
{
    // Every byte of the payload must have been read; bytes left over mean the layout differs, and
    // the result is false.
    if (!m_ok || m_read != m_size)
        return false;
    std::uint64_t stored = 0;
    if (m_file.read(reinterpret_cast<char*>(&stored), sizeof stored) != qint64(sizeof stored))
        return false;
    return stored == m_sum.value();
}

} // namespace image
} // namespace trasovnik
