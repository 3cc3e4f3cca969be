/*
 * A horizontal header that can put one shared caption above a set of logical columns. setGroup()
 * stores the caption and the columns, then asks for new geometry, because sizeHint() doubles the
 * height once any column is grouped. For a grouped column, paintSection() splits the section into
 * halves. The base class paints the column's own caption in the lower half. The upper half gets
 * the slice of a band that groupSpan() stretches over the visually adjacent grouped columns.
 */
#include "app/GridHeader.h"

#include <QPainter>
#include <QStyleOption>

namespace trasovnik {

GridHeader::GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setObjectName(QStringLiteral("GridHeader"));
    setDefaultAlignment(Qt::AlignCenter);
}

void GridHeader::setGroup(const QString& caption, const QList<int>& logicalColumns)
{
    m_caption = caption;
    m_columns = logicalColumns;
    updateGeometry();
    viewport()->update();
}

QString GridHeader::groupCaption(int logical) const
{
    return inGroup(logical) ? m_caption : QString();
}

QSize GridHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    // Doubled only when a group exists, so the lower half keeps the normal header height.
    if (!m_columns.isEmpty())
        size.setHeight(size.height() * 2);
    return size;
}

// Walks the visual neighbours outwards and stops at the first column outside the group. Hidden
// columns are passed over without adding width. For example, with grouped widths 50, 60 and 70 and
// the middle one at x 100 to 159, the band runs from 50 to 229, 180 pixels wide.
QRect GridHeader::groupSpan(const QRect& sectionRect, int logical) const
{
    int left = sectionRect.left();
    int right = sectionRect.right();
    for (int visual = visualIndex(logical) - 1; visual >= 0; --visual) {
        const int neighbour = logicalIndex(visual);
        if (!inGroup(neighbour))
            break;
        if (!isSectionHidden(neighbour))
            left -= sectionSize(neighbour);
    }
    for (int visual = visualIndex(logical) + 1; visual < count(); ++visual) {
        const int neighbour = logicalIndex(visual);
        if (!inGroup(neighbour))
            break;
        if (!isSectionHidden(neighbour))
            right += sectionSize(neighbour);
    }
    return QRect(QPoint(left, sectionRect.top()), QPoint(right, sectionRect.bottom()));
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logical) const
{
    if (!rect.isValid())
        return;
    if (!inGroup(logical)) {
        QHeaderView::paintSection(painter, rect, logical);
        return;
    }
    // An odd height gives the extra pixel to the lower half: 41 splits into 20 above and 21 below.
    const int upperHeight = rect.height() / 2;
    const QRect upper(rect.left(), rect.top(), rect.width(), upperHeight);
    const QRect lower(rect.left(), rect.top() + upperHeight, rect.width(),
                      rect.height() - upperHeight);

    // Every column of the run paints its own slice of the one shared band, so the band looks
    // the same whichever columns are repainted.
    const QRect band = groupSpan(upper, logical);
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = band;
    option.section = logical;
    option.text = m_caption;
    option.textAlignment = Qt::AlignCenter;
    // Middle draws the band as one section without end edges, since it is the same band for every
    // column under it.
    option.position = QStyleOptionHeader::Middle;
    option.state |= isEnabled() ? QStyle::State_Enabled : QStyle::State_None;
    painter->save();
    // The clip confines the style's drawing of the whole band to this column's upper half.
    painter->setClipRect(upper, Qt::IntersectClip);
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
    painter->restore();

    QHeaderView::paintSection(painter, lower, logical);
}

} // namespace trasovnik
