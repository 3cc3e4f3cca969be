#pragma once

#include "data/Cell.h"
#include "data/FieldDef.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace trasovnik {

// How a stored record lays out its values: each in the width its type needs (8 bytes for a
// float or a whole number, 4 for a date, a time or a text id, 1 for a boolean), the wide
// ones first, so that a logbook's trip takes 96 bytes instead of 152. A large table's open
// pays for every byte it touches for the first time, and its records are most of them.
//
// Values go in and come out as cells; a boolean is kept as 0 or 1. A date (years 1-9999), a
// time and a text id always fit their four bytes.
class RecordLayout
{
public:
    RecordLayout() = default;
    explicit RecordLayout(const FieldDefs& defs);

    // Bytes per record, a multiple of 8.
    std::size_t stride() const { return m_stride; }

    Cell get(const std::byte* record, int field) const
    {
        const Place place = m_places[std::size_t(field)];
        const std::byte* at = record + place.offset;
        Cell cell{};
        switch (place.kind) {
        case Kind::Wide:
            std::memcpy(&cell, at, sizeof cell);
            break;
        case Kind::Signed32: {
            std::int32_t value;
            std::memcpy(&value, at, sizeof value);
            cell.i = value;
            break;
        }
        case Kind::Unsigned32: {
            std::uint32_t value;
            std::memcpy(&value, at, sizeof value);
            cell.i = value;
            break;
        }
        case Kind::Flag:
            cell.i = std::int64_t(*at != std::byte{0});
            break;
        }
        return cell;
    }

    void pack(const Cell* cells, std::byte* record) const;
    void unpack(const std::byte* record, Cell* cells) const;

private:
    enum class Kind : std::uint8_t { Wide, Signed32, Unsigned32, Flag };
    struct Place
    {
        std::uint32_t offset;
        Kind kind;
    };
    std::vector<Place> m_places; // by field
    // The fields of each width with their places, for packing a whole record.
    struct Move
    {
        std::uint32_t field;
        std::uint32_t offset;
    };
    std::vector<Move> m_wide, m_narrow, m_flags;
    std::size_t m_used = 0; // bytes before the padding
    std::size_t m_stride = 0;
};

// One record's values to read, wherever they are: a stored record or a row of cells (the
// record being edited).
class RecordView
{
public:
    RecordView(const Cell* cells) : m_cells(cells) {}
    RecordView(const std::byte* record, const RecordLayout& layout)
        : m_record(record), m_layout(&layout)
    {}

    Cell operator[](int field) const
    {
        return m_layout ? m_layout->get(m_record, field) : m_cells[field];
    }

private:
    const Cell* m_cells = nullptr;
    const std::byte* m_record = nullptr;
    const RecordLayout* m_layout = nullptr;
};

} // namespace trasovnik
