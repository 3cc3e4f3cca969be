#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QHeaderView;

namespace trasovnik {

class Registry;

// The column layout of the logbook grid in the registry section "TForm1Grid": one value per
// column, "Grid." + its field name, holding "position,width,sortmarker".
//
// A hand-edited or damaged value never hurts: a missing value leaves its column as it is,
// and so does each part that is not a number (or is out of range) for what it stands for.
class GridLayout
{
public:
    struct Column
    {
        std::optional<int> position;
        std::optional<int> width;
        std::optional<int> sortMarker;
    };

    // The value's parts; a part that is missing or not a whole number is empty.
    static Column parse(const QString& text);
    static QString format(int position, int width, int sortMarker);
    static QString valueName(const QString& fieldName);

    // Writes every column of the header, the section erased first. fieldNames gives the
    // field of each logical column.
    static void store(Registry& registry, const QHeaderView& header, const QStringList& fieldNames);
    // Applies the stored positions and widths to the header.
    static void restore(const Registry& registry, QHeaderView& header,
                        const QStringList& fieldNames);
};

} // namespace trasovnik
