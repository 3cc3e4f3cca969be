#include "app/TextColumnsFit.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableView>

#include <algorithm>

namespace trasovnik {

TextColumnsFit::TextColumnsFit(QTableView& view, QList<Column> columns, QObject* parent)
    : QObject(parent), m_view(view), m_viewport(view.viewport()), m_columns(std::move(columns))
{
    m_view.horizontalHeader()->setStretchLastSection(false);
    m_viewport->installEventFilter(this);
}

bool TextColumnsFit::eventFilter(QObject* watched, QEvent* event)
{
    // Only the viewport's own resizes count; events while the view is being taken apart are
    // left alone, the view is no longer whole then.
    if (event->type() == QEvent::Resize && watched == m_viewport)
        fit();
    return QObject::eventFilter(watched, event);
}

int TextColumnsFit::floorOf(int logicalIndex) const
{
    const QHeaderView& header = *m_view.horizontalHeader();
    const QString caption =
        m_view.model() ? m_view.model()->headerData(logicalIndex, Qt::Horizontal).toString()
                       : QString();
    return std::max(header.minimumSectionSize(), header.fontMetrics().horizontalAdvance(caption) +
                                                     2 * header.fontMetrics().averageCharWidth());
}

void TextColumnsFit::fit()
{
    QHeaderView& header = *m_view.horizontalHeader();
    int spare = m_view.viewport()->width() - header.length();
    if (spare == 0 || m_columns.isEmpty())
        return;
    int totalWeight = 0;
    for (const Column& column : std::as_const(m_columns))
        totalWeight += header.isSectionHidden(column.logicalIndex) ? 0 : column.weight;
    if (totalWeight == 0)
        return;
    // Shares in proportion to the weights; what rounding leaves goes to the first column.
    const int whole = spare;
    for (const Column& column : std::as_const(m_columns)) {
        if (header.isSectionHidden(column.logicalIndex))
            continue;
        const int share = whole * column.weight / totalWeight;
        const int now = header.sectionSize(column.logicalIndex);
        const int next = std::max(floorOf(column.logicalIndex), now + share);
        header.resizeSection(column.logicalIndex, next);
        spare -= next - now;
    }
    if (spare > 0) {
        const int first = m_columns.first().logicalIndex;
        header.resizeSection(first, header.sectionSize(first) + spare);
    }
}

} // namespace trasovnik
