#pragma once

#include <QList>
#include <QObject>

class QTableView;

namespace trasovnik {

// Gives the width the grid gains or loses with its window to its text columns (the route,
// the purpose, the note), in shares of their weights, so that a wider window shows longer
// routes rather than a wider last column. A text column never shrinks below what its header
// needs; further loss scrolls. Widths the user sets by dragging are kept until the window
// changes its size again, and then only the text columns move.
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int floorOf(int logicalIndex) const;

    QTableView& m_view;
    QObject* m_viewport;
    QList<Column> m_columns;
};

} // namespace trasovnik
