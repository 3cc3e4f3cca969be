// The image of a table in the user's cache: what an open builds from the rows, kept when the
// table closes, so that the next open of the unchanged file reads it instead of the rows.

#include "data/DataSet.h"

#include "data/DataSetDetail.h"
#include "data/ImageKeeper.h"

#include <QCryptographicHash>
#include <QFile>

#include <algorithm>
#include <cstring>
#include <limits>
#include <system_error>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace trasovnik {

using detail::isText;

namespace {

static_assert(sizeof(std::uint32_t) == sizeof(StringPool::Id));

} // namespace

// Besides the fields and the index, what lays the records and texts out in memory: the
// records' width and the hash of the texts' look-up table.
std::uint64_t DataSet::shapeOf(const FieldDefs& defs, const std::vector<int>& index) const
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const FieldDef& def : defs)
        hash.addData(
            (def.name + u'\t' + fieldTypeName(def.type) + u'\t' + QString::number(def.size) + u'\n')
                .toUtf8());
    for (int f : index)
        hash.addData(QByteArray::number(f) + ';');
    hash.addData(QByteArray::number(qulonglong(RecordLayout(defs).stride())));
    hash.addData(QByteArray::number(StringPool::hashFingerprint()));
    std::uint64_t shape = 0;
    std::memcpy(&shape, hash.result().constData(), sizeof shape);
    return shape;
}

bool DataSet::readSnapshot(const TableStamp& stamp, const FieldDefs& defs)
{
    const QString path = image::pathFor(m_fileName);
    if (path.isEmpty())
        return false;
    image::Reader in(path);
    if (!in.isOpen())
        return false;
    const std::vector<int> index = indexFieldsIn(defs);
    useLayout(defs);
    const std::size_t stride = m_layout.stride();
    image::Header expected = image::headerFor(stamp);
    expected.stride = std::uint32_t(stride);
    expected.shape = shapeOf(defs, index);
    expected.fields = std::uint64_t(defs.size());

    const auto drop = [&] {
        m_records = {};
        m_meta = {};
        m_live = {};
        m_order = {};
        m_pools.clear();
        m_pools.resize(std::size_t(defs.size()));
        QFile::remove(path);
        return false;
    };
    image::Header header{};
    if (!in.getValue(header))
        return drop();
    expected.records = header.records;
    if (std::memcmp(&header, &expected, sizeof header) != 0)
        return drop();
    const std::uint64_t n = header.records;
    // Every record takes its meta, its bytes and its place in the order: a count the image
    // cannot hold is damage, found before any memory is taken for it.
    if (n >= std::numeric_limits<Slot>::max() ||
        n > in.left() / (sizeof(SlotMeta) + stride + sizeof(Slot)))
        return drop();
    try {
        reserveRecords(std::size_t(n));
        m_meta.resize(std::size_t(n));
        m_records.resize(std::size_t(n) * stride);
        m_order.resize(std::size_t(n));
        if (!in.get(m_meta.data(), m_meta.size() * sizeof(SlotMeta)) ||
            !in.get(m_records.data(), m_records.size()) ||
            !in.get(m_order.data(), m_order.size() * sizeof(Slot)) || !in.align())
            return drop();
        // The order must name every record once.
        std::vector<bool> seen(std::size_t(n), false);
        for (Slot slot : m_order) {
            if (slot >= n || seen[slot])
                return drop();
            seen[slot] = true;
        }
        for (int f = 0; f < defs.size(); ++f) {
            if (isText(defs[f].type) && !m_pools[std::size_t(f)].readImage(in))
                return drop();
        }
        if (!in.finish())
            return drop();
    } catch (const std::bad_alloc&) {
        return drop();
    } catch (const std::length_error&) {
        return drop();
    }
    m_live.assign(std::size_t(n), true);
    m_nextSeq = n;
    m_fromSnapshot = true;
    m_snapshotStamp = stamp;
    return true;
}

void DataSet::writeSnapshot(TableStamp stamp) noexcept
{
    try {
        if (!stamp.takeFileState(m_fileName))
            return;
        // The image in the cache is of this very file still.
        if (m_snapshotStamp && m_snapshotStamp->sameContent(stamp) &&
            m_snapshotStamp->sameFile(stamp))
            return;
        const QString path = image::pathFor(m_fileName);
        if (path.isEmpty())
            return;
        image::Writer out(path);
        if (out.isOpen() && putImage(out, stamp) && out.commit())
            m_snapshotStamp = stamp;
    } catch (...) {
        // The image is only ever a help: without it the next open reads the rows.
    }
}

bool DataSet::putImage(image::Writer& out, const TableStamp& stamp) const noexcept
{
    try {
        // The records in the order of their ids, as a read of the rows finds them, so that
        // what the image gives is what that read gives.
        std::vector<Slot> live;
        live.reserve(m_order.size());
        for (Slot s = 0; s < Slot(m_meta.size()); ++s) {
            if (m_live[s])
                live.push_back(s);
        }
        const auto byId = [this](Slot a, Slot b) {
            return m_meta[a].id < m_meta[b].id;
        };
        if (!std::is_sorted(live.begin(), live.end(), byId))
            std::sort(live.begin(), live.end(), byId);
        if (live.size() != m_order.size())
            return false;
        const bool inPlace =
            live.size() == m_meta.size() && std::is_sorted(live.begin(), live.end());
        const std::size_t stride = m_layout.stride();

        image::Header header = image::headerFor(stamp);
        header.stride = std::uint32_t(stride);
        header.shape = shapeOf(m_defs, m_indexFields);
        header.records = live.size();
        header.fields = std::uint64_t(m_width);
        out.putValue(header);
        std::vector<Slot> place(inPlace ? 0 : m_meta.size());
        for (std::size_t i = 0; i < live.size() && out.isWhole(); ++i) {
            const SlotMeta& meta = m_meta[live[i]];
            out.putValue(SlotMeta{meta.id, i, meta.nulls});
            if (!inPlace)
                place[live[i]] = Slot(i);
        }
        if (inPlace) {
            out.put(m_records.data(), live.size() * stride);
        } else {
            for (std::size_t i = 0; i < live.size() && out.isWhole(); ++i)
                out.put(recordAt(live[i]), stride);
        }
        // A table without an index is in the order of its ids, as a read gives it.
        for (std::size_t i = 0; i < m_order.size() && out.isWhole(); ++i) {
            const Slot at = m_indexFields.empty() ? Slot(i) : m_order[i];
            out.putValue(inPlace ? at : (m_indexFields.empty() ? at : place[at]));
        }
        out.align();
        for (int f = 0; f < m_width; ++f) {
            if (isText(m_defs[f].type))
                m_pools[std::size_t(f)].writeImage(out);
        }
        return out.isWhole();
    } catch (...) {
        return false;
    }
}

// ---- the image kept in the background ----------------------------------------------------

void DataSet::keepImageInBackground(const std::optional<TableStamp>& opened)
{
    if (m_fromSnapshot || !opened || m_readOnly || m_snapshotRows == 0 ||
        m_order.size() < m_snapshotRows)
        return;
    TableStamp stamp = *opened;
    if (!stamp.takeFileState(m_fileName))
        return;
    QString path = image::pathFor(m_fileName);
    if (path.isEmpty())
        return;
    try {
        m_keeper = std::make_unique<ImageKeeper>(*this, std::move(path), stamp);
    } catch (const std::system_error&) {
        // No thread to be had: the close keeps the image.
    }
}

void DataSet::stopKeeping()
{
    m_keeper->stopReading();
    if (m_keeper->hasEnded())
        waitForImage();
}

void DataSet::waitForImage()
{
    if (!m_keeper)
        return;
    if (std::optional<TableStamp> kept = m_keeper->finish())
        m_snapshotStamp = kept;
    m_keeper.reset();
}

DataSet::ImageKeeper::ImageKeeper(const DataSet& table, QString path, const TableStamp& stamp)
    : m_stamp(stamp), m_thread([this, &table, path = std::move(path)] { run(table, path); })
{}

DataSet::ImageKeeper::~ImageKeeper()
{
    stopReading();
    if (m_thread.joinable())
        m_thread.join();
}

void DataSet::ImageKeeper::run(const DataSet& table, const QString& path)
{
#ifdef Q_OS_LINUX
    // Only a help for the next open: the user's work comes first.
    setpriority(PRIO_PROCESS, id_t(gettid()), 10);
#endif
    bool whole = false;
    std::optional<image::Writer> out;
    try {
        out.emplace(path);
        out->stopWhen(&m_stop);
        whole = out->isOpen() && table.putImage(*out, m_stamp);
    } catch (...) {
        whole = false;
    }
    {
        const std::lock_guard lock(m_mutex);
        m_reading = false;
    }
    m_changed.notify_all();
    // Read whole, the image is of the file as stamped, whatever the table does meanwhile.
    bool kept = false;
    try {
        if (whole) {
            out->stopWhen(nullptr);
            kept = out->commit();
        }
        out.reset();
    } catch (...) {
        kept = false;
    }
    {
        const std::lock_guard lock(m_mutex);
        m_kept = kept;
        m_ended = true;
    }
    m_changed.notify_all();
}

void DataSet::ImageKeeper::stopReading()
{
    m_stop.store(true, std::memory_order_relaxed);
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_reading; });
}

bool DataSet::ImageKeeper::hasEnded()
{
    const std::lock_guard lock(m_mutex);
    return m_ended;
}

std::optional<TableStamp> DataSet::ImageKeeper::finish()
{
    if (m_thread.joinable())
        m_thread.join();
    if (m_kept)
        return m_stamp;
    return std::nullopt;
}

} // namespace trasovnik
