#include "data/RecordLayout.h"

namespace trasovnik {

RecordLayout::RecordLayout(const FieldDefs& defs)
{
    const auto kindOf = [](FieldType type) {
        switch (type) {
        case FieldType::Float:
        case FieldType::Integer:
            return Kind::Wide;
        case FieldType::Date:
        case FieldType::Time:
            return Kind::Signed32;
        case FieldType::Text:
        case FieldType::Memo:
            return Kind::Unsigned32;
        case FieldType::Boolean:
            return Kind::Flag;
        }
        return Kind::Wide;
    };
    const auto widthOf = [](Kind kind) {
        return kind == Kind::Wide ? std::size_t(8) : kind == Kind::Flag ? std::size_t(1) : 4;
    };
    m_places.resize(std::size_t(defs.size()));
    // The widest first, so that every value lies on a multiple of its own width.
    std::size_t offset = 0;
    for (const std::size_t width : {8, 4, 1}) {
        for (qsizetype f = 0; f < defs.size(); ++f) {
            const Kind kind = kindOf(defs[f].type);
            if (widthOf(kind) != width)
                continue;
            m_places[std::size_t(f)] = Place{std::uint32_t(offset), kind};
            const Move move{std::uint32_t(f), std::uint32_t(offset)};
            (width == 8 ? m_wide : width == 4 ? m_narrow : m_flags).push_back(move);
            offset += width;
        }
    }
    m_used = offset;
    m_stride = (offset + 7) / 8 * 8;
}

void RecordLayout::pack(const Cell* cells, std::byte* record) const
{
    // A kind at a time, so that each loop copies without asking what each value is.
    for (const Move& move : m_wide)
        std::memcpy(record + move.offset, &cells[move.field], sizeof(Cell));
    for (const Move& move : m_narrow) {
        const auto value = std::uint32_t(cells[move.field].i);
        std::memcpy(record + move.offset, &value, sizeof value);
    }
    for (const Move& move : m_flags)
        record[move.offset] = std::byte(cells[move.field].i != 0);
    // The padding too, so that no byte of a record is left uninitialised.
    std::memset(record + m_used, 0, m_stride - m_used);
}

void RecordLayout::unpack(const std::byte* record, Cell* cells) const
{
    for (std::size_t f = 0; f < m_places.size(); ++f)
        cells[f] = get(record, int(f));
}

} // namespace trasovnik
