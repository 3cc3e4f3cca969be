#pragma once

#include <QList>
#include <QObject>

class QTableView;

namespace trasovnik {

// How a gain in width is shared out, without a view.
namespace columnsfit {

// What each column gets of a gain by what it lacks to show its text whole. The columns that
// lack least are made whole first, so that a name a few letters short shows whole before a
// long route takes the width; when the gain cannot make the rest whole, they share it evenly.
// No column gets more than it lacks, and the sum never exceeds the gain.
QList<int> shareByLack(const QList<int>& lacks, int gain);

// What each column gets of a gain (or loss, when negative) in proportion to its weight;
// rounding is left over, for the caller to place.
QList<int> shareByWeight(const QList<int>& weights, int gain);

} // namespace columnsfit

// Gives the width the grid gains with its window first to the columns whose text the visible
// rows cut (a driver's name ending in "…"), up to what their widest visible text needs, and
// the rest to the text columns (the route, the purpose, the note) in shares of their weights,
// so that a wider window shows whole names and longer routes rather than a wider last
// column. A loss is taken from the text columns alone, never below what their headers need;
// further loss scrolls. Widths the user sets by dragging are kept until the window changes
// its size again, and then only columns that are cut or weighted move.
class TextColumnsFit : public QObject
{
    Q_OBJECT

public:
    struct Column
    {
        int logicalIndex;
        int weight;
    };

    TextColumnsFit(QTableView& view, QList<Column> columns, QObject* parent = nullptr);

    // Fits the columns to the view's width now.
    void fit();

    // The width a column needs for the widest text of the rows in sight; 0 without rows.
    int visibleNeed(int logicalIndex) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int floorOf(int logicalIndex) const;
    // Widens the cut columns by as much of spare as they lack; returns what is left.
    int widenCutColumns(int spare);

    QTableView& m_view;
    QObject* m_viewport;
    QList<Column> m_columns;
};

} // namespace trasovnik
