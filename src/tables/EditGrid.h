#pragma once

#include <QPointer>
#include <QTableView>

class QAction;

namespace trasovnik {

class EditGridModel;
class Prompts;

// An editable grid over an EditGridModel: one cell current, editing in place (F2, a double
// click or typing), Tab from cell to cell. The current row is the DataSet's current record
// both ways. Enter while no cell is being edited and Ctrl+Delete are left to the owner
// (enterPressed, deleteRequested). A new row left unchanged is dropped when the focus leaves
// the grid, so it is never stored.
class EditGrid : public QTableView
{
    Q_OBJECT

public:
    explicit EditGrid(QWidget* parent = nullptr);

    void setGridModel(EditGridModel* model);
    EditGridModel* gridModel() const { return m_model; }
    bool isEditingCell() const { return state() == QAbstractItemView::EditingState; }
    // Makes a column of the current row the current cell.
    void setCurrentColumn(int column);

signals:
    void enterPressed();
    void deleteRequested();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void followDataSet(int row);

    QPointer<EditGridModel> m_model;
    QMetaObject::Connection m_connection;
    bool m_following = false;
};

// Gives the grid the context menu entry "Exportovat do CSV...", which writes its table's
// records in the columns the grid shows.
QAction* addCsvExportAction(EditGrid& grid, Prompts& prompts);

} // namespace trasovnik
