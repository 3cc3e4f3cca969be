#pragma once

#include <QHeaderView>
#include <QList>

namespace trasovnik {

// A horizontal grid header in which some columns stand under a shared caption: their own
// captions take the lower half of the header and the shared one spans them in the upper half.
// Columns that are moved apart each show the shared caption above themselves.
class GridHeader : public QHeaderView
{
    Q_OBJECT

public:
    explicit GridHeader(QWidget* parent = nullptr);

    // The shared caption and the logical columns under it.
    void setGroup(const QString& caption, const QList<int>& logicalColumns);
    // The shared caption above a logical column; empty for a column outside the group.
    QString groupCaption(int logical) const;

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override;

private:
    bool inGroup(int logical) const { return m_columns.contains(logical); }
    // The run of neighbouring grouped columns that logical belongs to, in viewport pixels.
    QRect groupSpan(const QRect& sectionRect, int logical) const;

    QString m_caption;
    QList<int> m_columns;
};

} // namespace trasovnik
