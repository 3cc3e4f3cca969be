#include "widgets/DBGrid.h"

#include "widgets/DataSetModel.h"

#include <QPalette>

namespace trasovnik {

DBGrid::DBGrid(QWidget* parent) : QTableView(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    // The selection stays as visible as with the focus, as the current record always is.
    QPalette colours = palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    setPalette(colours);
}

void DBGrid::setDataSetModel(DataSetModel* model)
{
    disconnect(m_connection);
    m_model = model;
    setModel(model);
    if (!model)
        return;
    m_connection = connect(model, &DataSetModel::currentRowChanged, this, &DBGrid::followDataSet);
    followDataSet(model->currentRow());
}

void DBGrid::followDataSet(int row)
{
    if (!m_model || !selectionModel())
        return;
    m_following = true;
    if (row < 0 || row >= m_model->rowCount()) {
        selectionModel()->clear();
    } else {
        const QModelIndex index = m_model->index(row, std::max(currentIndex().column(), 0));
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                     QItemSelectionModel::Rows);
        scrollTo(index);
    }
    m_following = false;
}

void DBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (m_following || !m_model || !current.isValid() || current.row() == previous.row())
        return;
    m_model->setCurrentRow(current.row());
}

void DBGrid::mousePressEvent(QMouseEvent* event)
{
    QTableView::mousePressEvent(event);
    // When the click posted a record that moved, the press selected the row under the
    // mouse while the model made another row current; the current record wins.
    if (m_model)
        followDataSet(m_model->currentRow());
}

} // namespace trasovnik
