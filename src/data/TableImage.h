#pragma once

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace trasovnik {

// What says whether a table file is still the one an image was made of. A file that counts
// its changes holds a random id and a generation that its own triggers bump on every insert,
// update and delete of a row, whoever makes it (this program or any other SQLite client);
// beside them the hash of its schema and its fields, and what the file system says of it.
struct TableStamp
{
    std::array<std::uint8_t, 16> fileId{};
    std::int64_t generation = 0;
    std::uint64_t schema = 0;
    // The file on disk: its identity, size and time of the last change (nanoseconds).
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modified = 0;

    // Fills in what the file system says of path now; false when it cannot be asked.
    bool takeFileState(const QString& path);
    bool sameFile(const TableStamp& other) const;
    bool sameContent(const TableStamp& other) const;
};

namespace image {

// An image file starts with this header and ends with the checksum of everything before it.
struct Header
{
    char magic[8];
    std::uint32_t format;
    std::uint8_t collation[8]; // ICU's version and its collation's, which the ranks are of
    std::uint32_t stride;      // bytes per record
    std::uint8_t fileId[16];
    std::int64_t generation;
    std::uint64_t schema;
    std::uint64_t device;
    std::uint64_t inode;
    std::uint64_t size;
    std::int64_t modified;
    std::uint64_t shape; // the caller's fields and index, as the records are laid out
    std::uint64_t records;
    std::uint64_t fields;
};
static_assert(sizeof(Header) == 112);

// The header of an image of a table with this stamp, made by this build.
Header headerFor(const TableStamp& stamp);

// Where the image of the table file at path is kept: a file in the user's cache folder
// named after the file's canonical path. Empty when there is no cache folder or no file.
QString pathFor(const QString& tableFile);

// A checksum of a stream of bytes, fed in pieces of any size: cheap enough to run over every
// byte of an image at the speed of memory.
class Checksum
{
public:
    void add(const void* data, std::size_t bytes);
    std::uint64_t value() const;

private:
    void mix(std::uint64_t word);
    std::uint64_t m_state = 0x6a09e667f3bcc908ull;
    std::uint64_t m_bytes = 0;
    std::array<std::uint8_t, 8> m_tail{};
    std::size_t m_tailSize = 0;
};

// Writes an image through a buffer into a file that replaces the old one only when complete;
// a failure anywhere leaves no image.
class Writer
{
public:
    explicit Writer(const QString& path);
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    bool isOpen() const { return m_ok; }
    // While *stop is true, every put fails and the image is given up; a writer on a thread
    // of its own is stopped this way between pieces of a megabyte. Null: never.
    void stopWhen(const std::atomic<bool>* stop) { m_stop = stop; }
    // Whether everything put so far was taken.
    bool isWhole() const { return m_ok; }
    void put(const void* data, std::size_t bytes);
    template <typename T> void putValue(const T& value) { put(&value, sizeof value); }
    // Zero bytes up to the next multiple of eight.
    void align();
    // Appends the checksum and moves the file into place.
    bool commit();

private:
    void flush();
    QSaveFile m_file;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_used = 0;
    std::uint64_t m_written = 0;
    Checksum m_sum;
    bool m_ok = false;
    const std::atomic<bool>* m_stop = nullptr;
};

// Reads an image written by Writer, checking as it goes that nothing is asked beyond its end.
class Reader
{
public:
    explicit Reader(const QString& path);
    bool isOpen() const { return m_ok; }
    // Bytes not read yet, the checksum excluded.
    std::uint64_t left() const { return m_ok ? m_size - m_read : 0; }
    bool get(void* data, std::size_t bytes);
    template <typename T> bool getValue(T& value) { return get(&value, sizeof value); }
    bool align();
    // Whether everything was read and the checksum holds.
    bool finish();

private:
    QFile m_file;
    std::uint64_t m_size = 0; // without the checksum
    std::uint64_t m_read = 0;
    Checksum m_sum;
    bool m_ok = false;
};

} // namespace image
} // namespace trasovnik
