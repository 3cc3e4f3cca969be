/*
 * Keeps an editable table view and the current record of its EditGridModel's DataSet in step. The
 * model's currentRowChanged moves the view's current cell, and a move in the view calls
 * setCurrentRow. The m_following flag stops each side from echoing the other. The grid also routes
 * Enter and Ctrl+Delete to its owner, makes Tab leave at the grid's ends and drops an untouched
 * new row when the focus goes elsewhere.
 */
#include "tables/EditGrid.h"

#include "data/StoreError.h"
#include "tables/EditGridModel.h"
#include "widgets/CsvExportAction.h"
#include "widgets/FocusLeave.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>

namespace trasovnik {

EditGrid::EditGrid(QWidget* parent) : QTableView(parent)
{
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(true);
    setWordWrap(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
}

void EditGrid::setGridModel(EditGridModel* model)
{
    // Drops the link to a previous model, so that only the model now shown can move the view.
    disconnect(m_connection);
    m_model = model;
    setModel(model);
    if (!model)
        return;
    m_connection =
        connect(model, &EditGridModel::currentRowChanged, this, &EditGrid::followDataSet);
    // Brings the view onto the record that is already current when the model is attached.
    followDataSet(model->currentRow());
}

void EditGrid::setCurrentColumn(int column)
{
    if (!m_model || column < 0)
        return;
    const int row = m_model->currentRow();
    if (row < 0)
        return;
    // The flag keeps currentChanged from moving the DataSet again while only the column changes.
    m_following = true;
    const QModelIndex index = m_model->index(row, column);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
    m_following = false;
}

void EditGrid::followDataSet(int row)
{
    // A call made while the grid is itself moving the selection is ignored; otherwise
    // setCurrentIndex would feed back through currentChanged.
    if (!m_model || !selectionModel() || m_following)
        return;
    m_following = true;
    if (row < 0 || row >= m_model->rowCount()) {
        selectionModel()->clear();
    } else if (currentIndex().row() != row) {
        // The column the user was in is kept, or the first column when there is no current cell.
        const QModelIndex index = m_model->index(row, std::max(currentIndex().column(), 0));
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        scrollTo(index);
    }
    m_following = false;
}

void EditGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // A move within the same row, or one made by followDataSet, leaves the record alone.
    if (m_following || !m_model || !current.isValid() || current.row() == previous.row())
        return;
    m_model->setCurrentRow(current.row());
    // A post may have put another record at the row the view chose.
    followDataSet(m_model->currentRow());
}

void EditGrid::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // While a cell is being edited, Enter goes to the view so that the editor commits.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !isEditingCell()) {
        event->accept();
        emit enterPressed();
        return;
    }
    if (key == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier) {
        event->accept();
        emit deleteRequested();
        return;
    }
    QTableView::keyPressEvent(event);
}

bool EditGrid::focusNextPrevChild(bool next)
{
    // Tab goes from cell to cell; past the last cell (Shift+Tab: before the first) it leaves
    // the grid instead of starting over, so the keyboard reaches the dialog's buttons.
    if (tabKeyNavigation() && !isEditingCell() && model()) {
        const QModelIndex current = currentIndex();
        // With 3 rows and 4 columns, Tab at cell (2,3) or Shift+Tab at (0,0) leaves the grid.
        // Having no current cell leaves it too.
        const bool atEnd = next ? current.row() == model()->rowCount() - 1 &&
                                      current.column() == model()->columnCount() - 1
                                : current.row() <= 0 && current.column() <= 0;
        if (!current.isValid() || atEnd)
            return QWidget::focusNextPrevChild(next);
    }
    return QTableView::focusNextPrevChild(next);
}

void EditGrid::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    // The cell editor is a child of the grid: opening it is not leaving the grid.
    const QWidget* now = QApplication::focusWidget();
    if (!m_model || !leavesControl(*event) || (now && isAncestorOf(now)))
        return;
    DataSet& table = m_model->dataSet();
    // Only an inserted record with no changes is cancelled; anything the user typed stays for a
    // post.
    if (table.state() == DataSet::State::Insert && !table.isModified())
        table.cancel();
}

void EditGrid::mousePressEvent(QMouseEvent* event)
{
    QTableView::mousePressEvent(event);
    // After the view's own handling of the press, the selection is put back onto the record the
    // DataSet actually has current.
    if (m_model)
        followDataSet(m_model->currentRow());
}

QAction* addCsvExportAction(EditGrid& grid, Prompts& prompts)
{
    EditGridModel* model = grid.gridModel();
    Q_ASSERT(model);
    return addCsvExportAction(grid, model->dataSet(), prompts, [model](int column) {
        // A column outside the list yields an empty GridColumn, and so an empty field name.
        return model->columns().value(column).fieldName;
    });
}

} // namespace trasovnik
