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
    // No narrower than its caption with the style's margins.
    const QHeaderView& header = *m_view.horizontalHeader();
    return std::max(header.minimumSectionSize(), header.sectionSizeHint(logicalIndex));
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
    // What rounding or a floor left over: a gain to the first column, a loss from the
    // columns in order as far as their floors allow.
    for (const Column& column : std::as_const(m_columns)) {
        if (spare == 0)
            break;
        if (header.isSectionHidden(column.logicalIndex))
            continue;
        const int now = header.sectionSize(column.logicalIndex);
        const int next = std::max(floorOf(column.logicalIndex), now + spare);
        header.resizeSection(column.logicalIndex, next);
        spare -= next - now;
    }
}

} // namespace trasovnik
