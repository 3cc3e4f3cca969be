#include "app/TextColumnsFit.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableView>

#include <algorithm>
#include <numeric>

namespace trasovnik {

namespace columnsfit {

QList<int> shareByLack(const QList<int>& lacks, int gain)
{
    QList<int> shares(lacks.size(), 0);
    QList<qsizetype> order;
    for (qsizetype i = 0; i < lacks.size(); ++i) {
        if (lacks[i] > 0)
            order << i;
    }
    std::stable_sort(order.begin(), order.end(),
                     [&lacks](qsizetype a, qsizetype b) { return lacks[a] < lacks[b]; });
    int left = std::max(gain, 0);
    for (qsizetype k = 0; k < order.size(); ++k) {
        const int remaining = int(order.size() - k);
        const int even = left / remaining;
        if (lacks[order[k]] <= even) {
            shares[order[k]] = lacks[order[k]];
            left -= lacks[order[k]];
            continue;
        }
        // This column and every later one lack more than an even share: each gets the share,
        // and what the division leaves goes a pixel each to the first of them.
        for (qsizetype j = k; j < order.size(); ++j)
            shares[order[j]] = even + (j - k < left - even * remaining ? 1 : 0);
        break;
    }
    return shares;
}

QList<int> shareByWeight(const QList<int>& weights, int gain)
{
    QList<int> shares(weights.size(), 0);
    const int total = std::accumulate(weights.cbegin(), weights.cend(), 0);
    if (total == 0)
        return shares;
    for (qsizetype i = 0; i < weights.size(); ++i)
        shares[i] = gain * weights[i] / total;
    return shares;
}

} // namespace columnsfit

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

int TextColumnsFit::visibleNeed(int logicalIndex) const
{
    const QAbstractItemModel* model = m_view.model();
    if (!model || model->rowCount() == 0)
        return 0;
    // Only the rows in sight are measured: a resize must stay cheap with many trips.
    const int top = std::max(0, m_view.rowAt(0));
    int bottom = m_view.rowAt(m_view.viewport()->height() - 1);
    if (bottom < 0)
        bottom = model->rowCount() - 1;
    int need = 0;
    for (int row = top; row <= bottom; ++row) {
        if (m_view.isRowHidden(row))
            continue;
        need = std::max(need, m_view.sizeHintForIndex(model->index(row, logicalIndex)).width());
    }
    // The grid line takes a pixel of the section.
    return need > 0 && m_view.showGrid() ? need + 1 : need;
}

int TextColumnsFit::widenCutColumns(int spare)
{
    QHeaderView& header = *m_view.horizontalHeader();
    QList<int> lacks(header.count(), 0);
    for (int column = 0; column < header.count(); ++column) {
        if (!header.isSectionHidden(column))
            lacks[column] = visibleNeed(column) - header.sectionSize(column);
    }
    const QList<int> gains = columnsfit::shareByLack(lacks, spare);
    for (int column = 0; column < header.count(); ++column) {
        if (gains[column] > 0) {
            header.resizeSection(column, header.sectionSize(column) + gains[column]);
            spare -= gains[column];
        }
    }
    return spare;
}

void TextColumnsFit::fit()
{
    QHeaderView& header = *m_view.horizontalHeader();
    int spare = m_view.viewport()->width() - header.length();
    if (spare == 0)
        return;
    if (spare > 0)
        spare = widenCutColumns(spare);
    QList<Column> shown;
    QList<int> weights;
    for (const Column& column : std::as_const(m_columns)) {
        if (!header.isSectionHidden(column.logicalIndex)) {
            shown << column;
            weights << column.weight;
        }
    }
    if (spare == 0 || shown.isEmpty())
        return;
    const QList<int> shares = columnsfit::shareByWeight(weights, spare);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const int logical = shown[i].logicalIndex;
        const int now = header.sectionSize(logical);
        const int next = std::max(floorOf(logical), now + shares[i]);
        header.resizeSection(logical, next);
        spare -= next - now;
    }
    // What rounding or a floor left over: a gain to the first column, a loss from the
    // columns in order as far as their floors allow.
    for (const Column& column : std::as_const(shown)) {
        if (spare == 0)
            break;
        const int now = header.sectionSize(column.logicalIndex);
        const int next = std::max(floorOf(column.logicalIndex), now + spare);
        header.resizeSection(column.logicalIndex, next);
        spare -= next - now;
    }
}

} // namespace trasovnik
