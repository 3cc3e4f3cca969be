#pragma once

#include "data/DataSet.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>

#include <functional>
#include <utility>

namespace trasovnik {

// One column of a DataSetModel: the field it shows, its header and the alignment of its
// cells. Made from a field-name constant or from a text.
struct DataSetColumn
{
    DataSetColumn() = default;
    DataSetColumn(QStringView field, QString title,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
        : fieldName(field.toString()), header(std::move(title)), alignment(align)
    {}

    QString fieldName;
    QString header;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

// A read-only table model over the view of a DataSet: one row per record of the (filtered)
// view in index order, one column per DataSetColumn, the field's display text in each cell.
//
// Rows are read with DataSet::displayTextAt, so the cursor never moves and painting a screen
// of rows reads only those rows. The record being edited shows what is being typed into it.
// The model follows the DataSet: open, close, a new filter or index reset it; a post inserts,
// moves or removes the one row it touched, and a delete removes the deleted row, so that
// selections and persistent indexes stay on their records. Records changed away from the
// cursor (afterRecordsChange) reset it. While the DataSet's controls are disabled the model
// waits, and catches up at the next data change.
//
// The current row is the DataSet's current record: currentRowChanged tells a view where it
// is, setCurrentRow moves the DataSet there (posting or cancelling the record being edited,
// as any move does).
class DataSetModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The background of a row (a QColor or QBrush), or an invalid QVariant for the view's
    // own. Called while painting, with the record's row in the DataSet's view.
    using RowBackground = std::function<QVariant(int row)>;

    DataSetModel(DataSet* dataSet, QList<DataSetColumn> columns, QObject* parent = nullptr);

    DataSet* dataSet() const { return m_dataSet; }
    const QList<DataSetColumn>& columns() const { return m_columns; }
    // The column showing a field (by name, without regard to case); -1 if none.
    int columnOf(QStringView fieldName) const;

    void setRowBackground(RowBackground background);

    // The row of the DataSet's current record; -1 when closed, empty or inserting.
    int currentRow() const;

    // A field's value in a row as the grid shows it: the record being edited with what is
    // being typed into it, every other row as stored. Null outside the view.
    QVariant fieldValue(int row, int field) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

public slots:
    // Makes the record of a row current. If the record being edited moves when it is posted,
    // the row is taken as the user saw it, so the record clicked on becomes current.
    void setCurrentRow(int row);

signals:
    // The DataSet's current record is now at this row (-1: none).
    void currentRowChanged(int row);
    // A move asked through setCurrentRow failed (the record being edited could not be
    // posted); the Czech text of the store, for the owner to show.
    void storeError(const QString& text);

private:
    struct ViewKey
    {
        bool active = false;
        bool filtered = false;
        QString filter;
        QString index;
        bool operator==(const ViewKey&) const = default;
    };

    // A change of one row, while the views are being told that it is about to happen: they
    // still count the rows as before it, the DataSet already has them as after it.
    struct Change
    {
        enum class Kind { None, Insert, Remove, Move };
        Kind kind = Kind::None;
        int at = -1; // the row inserted, removed or moved (as the views count it)
        int to = -1; // where a moved row goes (as the DataSet counts it)
    };

    // The DataSet's row that a row of the views shows; -1 for the row that went.
    int storeRow(int row) const;
    bool isEditedRow(int row) const;
    ViewKey viewKey() const;
    bool waiting();
    void reset();
    void resolveFields();
    void rowsChanged(int first, int last);
    void announceCurrentRow(bool always);
    void remapMoveTarget(int removedAt, int insertedAt);

    void onDataChanged(int field);
    void onBeforePost();
    void onAfterPost();
    void onAfterDelete();
    void onOpenOrClose();
    void onRecordsChange();

    QPointer<DataSet> m_dataSet;
    QList<DataSetColumn> m_columns;
    QList<int> m_fields; // field index per column, -1 for a field the DataSet lacks
    RowBackground m_background;

    int m_rowCount = 0;    // what the views have been told
    int m_currentRow = -1; // the current row the views have been told
    ViewKey m_viewKey;     // what the rows were counted under
    bool m_stale = false;  // changes seen while the controls were disabled
    int m_postFrom = -1;   // the row of the record being posted, -1 for a new one
    bool m_postInserts = false;
    int m_moveTarget = -1; // the row setCurrentRow goes to, kept up through a post
    Change m_change;       // set only while a begin... call tells the views
};

} // namespace trasovnik
