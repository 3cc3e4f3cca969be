#pragma once

#include <cstdint>
#include <vector>

namespace trasovnik {

// One stored value of a record, interpreted by its field's type: a float in f; a whole number,
// a boolean (0/1), a date (Julian day), a time of day (minutes since midnight) or a text
// (id in the field's StringPool) in i. Whether the value is null is kept apart in a mask.
union Cell {
    double f;
    std::int64_t i;
};

using NullMask = std::uint64_t;
constexpr int maxFields = 64;

inline bool isNullIn(NullMask mask, int field)
{
    return (mask >> field) & 1u;
}
inline void setNullIn(NullMask& mask, int field, bool isNull)
{
    if (isNull)
        mask |= NullMask(1) << field;
    else
        mask &= ~(NullMask(1) << field);
}

// A record being edited or inserted, apart from the stored ones until it is posted.
struct RecordBuffer
{
    std::vector<Cell> cells;
    NullMask nulls = ~NullMask(0);
};

} // namespace trasovnik
