#pragma once

#include <QPointer>
#include <QTableView>

namespace trasovnik {

class DataSetModel;

// A read-only grid over a DataSetModel: whole rows, one selected, the selection kept visible
// when the grid has no focus. The selected row is the DataSet's current record both ways:
// moving the DataSet moves the selection (and scrolls to it), clicking or arrowing to a row
// moves the DataSet. A move the store refuses comes out of the model's storeError.
class DBGrid : public QTableView
{
    Q_OBJECT

public:
    explicit DBGrid(QWidget* parent = nullptr);

    void setDataSetModel(DataSetModel* model);
    DataSetModel* dataSetModel() const { return m_model; }

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void followDataSet(int row);

    QPointer<DataSetModel> m_model;
    QMetaObject::Connection m_connection;
    bool m_following = false;
};

} // namespace trasovnik
