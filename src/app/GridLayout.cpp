#include "app/GridLayout.h"

#include "platform/Registry.h"

#include <QHeaderView>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

constexpr auto section = Registry::Section::TForm1Grid;
// The grid sorts nothing by a click on its header, so every column is stored unsorted.
constexpr int noSortMarker = 0;
// Wider than any screen: a width beyond it is a damaged value, not a wish.
constexpr int maxWidth = 10000;

std::optional<int> wholeNumber(const QStringList& parts, int index)
{
    if (index >= parts.size())
        return std::nullopt;
    bool ok = false;
    const int value = parts[index].trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

GridLayout::Column GridLayout::parse(const QString& text)
{
    const QStringList parts = text.split(u',');
    return {wholeNumber(parts, 0), wholeNumber(parts, 1), wholeNumber(parts, 2)};
}

QString GridLayout::format(int position, int width, int sortMarker)
{
    return u"%1,%2,%3"_s.arg(position).arg(width).arg(sortMarker);
}

QString GridLayout::valueName(const QString& fieldName)
{
    return u"Grid."_s + fieldName;
}

void GridLayout::store(Registry& registry, const QHeaderView& header, const QStringList& fieldNames)
{
    registry.eraseSection(section);
    const int count = std::min(int(fieldNames.size()), header.count());
    for (int logical = 0; logical < count; ++logical) {
        registry.writeString(
            section, valueName(fieldNames[logical]),
            format(header.visualIndex(logical), header.sectionSize(logical), noSortMarker));
    }
}

void GridLayout::restore(const Registry& registry, QHeaderView& header,
                         const QStringList& fieldNames)
{
    const int count = std::min(int(fieldNames.size()), header.count());
    struct Move
    {
        int logical;
        int position;
    };
    std::vector<Move> moves;
    for (int logical = 0; logical < count; ++logical) {
        const QString name = valueName(fieldNames[logical]);
        if (!registry.contains(section, name))
            continue;
        const Column column = parse(registry.readString(section, name, {}));
        // A zero width would hide the column for good; the user could not get it back.
        if (column.width && *column.width > 0 && *column.width <= maxWidth)
            header.resizeSection(logical, *column.width);
        if (column.position && *column.position >= 0 && *column.position < count)
            moves.push_back({logical, *column.position});
    }
    // Placing the columns from the left one by one ends with each at its stored position
    // when the stored positions are a complete order, and close to it otherwise.
    std::stable_sort(moves.begin(), moves.end(),
                     [](const Move& a, const Move& b) { return a.position < b.position; });
    for (const Move& move : moves)
        header.moveSection(header.visualIndex(move.logical), move.position);
}

} // namespace trasovnik
