#pragma once

#include "data/DataSet.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>

#include <utility>

namespace trasovnik {

// One column of an editable grid: the field, its title, and a number pattern (",0.00") that
// the cell shows in place of the field's own display format; empty for the field's format.
// Made from a field-name constant or from a text.
struct GridColumn
{
    GridColumn() = default;
    GridColumn(QStringView field, QString title, QString numberPattern = {})
        : fieldName(field.toString()), header(std::move(title)), pattern(std::move(numberPattern))
    {}

    QString fieldName;
    QString header;
    QString pattern;
};

// An editable table model over a small DataSet (a reference table): one row per record of
// the view, plus the row of a new record while one is being inserted, shown where it was
// added. A cell edit writes the field of the current record (putting it into edit state);
// a text the field refuses (a bad date or number) comes out of storeError and leaves the
// record as it was. Moving to another row posts a changed record and cancels an unchanged
// one, as any move of the DataSet does; a posted record takes its place by the index and the
// row the user moved to stays the one that becomes current.
//
// The tables it is made for hold tens of rows, so a change of the row count resets the
// model and every other change repaints all rows.
class EditGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    EditGridModel(DataSet& dataSet, QList<GridColumn> columns, QObject* parent = nullptr);

    DataSet& dataSet() const { return *m_dataSet; }
    const QList<GridColumn>& columns() const { return m_columns; }
    // The column of a field (without regard to case); -1 if none.
    int columnOf(QStringView fieldName) const;

    // Starts a new record, shown before the current row (atCurrent) or at the end. A record
    // being edited is posted or cancelled first. Throws StoreError.
    void addRow(bool atCurrent);

    // The row of the current record (the new one while inserting); -1 for none.
    int currentRow() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

public slots:
    // Makes the record of a row current; a refused post comes out of storeError.
    void setCurrentRow(int row);

signals:
    void currentRowChanged(int row);
    void storeError(const QString& text);

private:
    // The DataSet's row of a grid row; -1 for the new record.
    int storeRow(int row) const;
    bool isCurrentRecord(int row) const;
    QVariant cellValue(int row, int field) const;
    void refresh();

    QPointer<DataSet> m_dataSet;
    QList<GridColumn> m_columns;
    int m_rows = 0;
    int m_insertAt = -1; // the grid row of the new record while inserting
};

} // namespace trasovnik
