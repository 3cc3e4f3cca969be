#include "widgets/DataSetModel.h"

#include "data/DataSet.h"
#include "data/StoreError.h"

#include <algorithm>

namespace trasovnik {

DataSetModel::DataSetModel(DataSet* dataSet, QList<DataSetColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), m_dataSet(dataSet), m_columns(std::move(columns))
{
    if (dataSet) {
        connect(dataSet, &DataSet::dataChanged, this, &DataSetModel::onDataChanged);
        connect(dataSet, &DataSet::beforePost, this, &DataSetModel::onBeforePost);
        connect(dataSet, &DataSet::afterPost, this, &DataSetModel::onAfterPost);
        connect(dataSet, &DataSet::afterDelete, this, &DataSetModel::onAfterDelete);
        connect(dataSet, &DataSet::afterOpen, this, &DataSetModel::onOpenOrClose);
        connect(dataSet, &DataSet::afterClose, this, &DataSetModel::onOpenOrClose);
        connect(dataSet, &DataSet::afterRecordsChange, this, &DataSetModel::onRecordsChange);
        connect(dataSet, &QObject::destroyed, this, [this] {
            beginResetModel();
            m_rowCount = 0;
            m_fields.fill(-1);
            endResetModel();
        });
        m_rowCount = dataSet->recordCount();
    }
    m_viewKey = viewKey();
    resolveFields();
    m_currentRow = currentRow();
}

int DataSetModel::columnOf(QStringView fieldName) const
{
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        if (QStringView(m_columns[i].fieldName).compare(fieldName, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

void DataSetModel::setRowBackground(RowBackground background)
{
    m_background = std::move(background);
    if (m_rowCount > 0)
        rowsChanged(0, m_rowCount - 1);
}

int DataSetModel::currentRow() const
{
    return m_dataSet && m_dataSet->isActive() ? m_dataSet->recNo() - 1 : -1;
}

int DataSetModel::storeRow(int row) const
{
    const int at = m_change.at;
    switch (m_change.kind) {
    case Change::Kind::None:
        return row;
    case Change::Kind::Insert:
        return row < at ? row : row + 1;
    case Change::Kind::Remove:
        return row < at ? row : row == at ? -1 : row - 1;
    case Change::Kind::Move: {
        const int to = m_change.to;
        if (row == at)
            return to;
        if (at < to && row > at && row <= to)
            return row - 1;
        if (to < at && row >= to && row < at)
            return row + 1;
        return row;
    }
    }
    return row;
}

bool DataSetModel::isEditedRow(int row) const
{
    return m_dataSet->state() == DataSet::State::Edit && row == m_dataSet->recNo() - 1;
}

QVariant DataSetModel::fieldValue(int row, int field) const
{
    if (!m_dataSet || field < 0 || field >= m_dataSet->fieldCount())
        return {};
    if (isEditedRow(row))
        return m_dataSet->field(field).value();
    return m_dataSet->valueAt(row, field);
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    // Rows the views still count while the model waits may be gone from the DataSet.
    if (!m_dataSet || !index.isValid() || index.row() >= m_rowCount)
        return {};
    const int row = storeRow(index.row());
    if (row < 0 || row >= m_dataSet->recordCount())
        return {};
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole: {
        const int field = m_fields.value(column, -1);
        if (field < 0)
            return QString();
        if (isEditedRow(row))
            return m_dataSet->field(field).displayText();
        return m_dataSet->displayTextAt(row, field);
    }
    case Qt::TextAlignmentRole:
        return int(m_columns[column].alignment.toInt());
    case Qt::BackgroundRole:
        if (!m_background)
            return {};
        try {
            return m_background(row);
        } catch (const StoreError&) {
            return {}; // a row that cannot be read keeps the view's colour
        }
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < m_columns.size())
        return m_columns[section].header;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void DataSetModel::setCurrentRow(int row)
{
    if (!m_dataSet || !m_dataSet->isActive() || row < 0)
        return;
    if (m_dataSet->state() != DataSet::State::Insert && row == m_dataSet->recNo() - 1)
        return;
    m_moveTarget = row;
    try {
        // Posting first lets the post's handler say where the row the user saw went.
        m_dataSet->checkBrowseMode();
        const int target = m_moveTarget;
        m_moveTarget = -1;
        if (target >= 0 && target < m_dataSet->recordCount() && target != currentRow())
            m_dataSet->setRecNo(target + 1);
        else
            announceCurrentRow(true);
    } catch (const StoreError& error) {
        m_moveTarget = -1;
        emit storeError(error.text());
        announceCurrentRow(true); // the view goes back to the record that stayed current
    }
}

DataSetModel::ViewKey DataSetModel::viewKey() const
{
    if (!m_dataSet || !m_dataSet->isActive())
        return {};
    return {true, m_dataSet->isFiltered(), m_dataSet->filter(), m_dataSet->indexFieldNames()};
}

bool DataSetModel::waiting()
{
    if (!m_dataSet)
        return true;
    if (m_stale || m_dataSet->controlsDisabled()) {
        m_stale = true;
        return true;
    }
    return false;
}

void DataSetModel::resolveFields()
{
    m_fields.clear();
    for (const DataSetColumn& column : std::as_const(m_columns))
        m_fields.append(m_dataSet ? m_dataSet->fieldIndex(column.fieldName) : -1);
}

void DataSetModel::reset()
{
    beginResetModel();
    m_rowCount = m_dataSet ? m_dataSet->recordCount() : 0;
    m_viewKey = viewKey();
    m_stale = false;
    resolveFields();
    endResetModel();
    announceCurrentRow(true);
}

void DataSetModel::rowsChanged(int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, m_rowCount - 1);
    if (first > last || m_columns.isEmpty())
        return;
    emit dataChanged(index(first, 0), index(last, int(m_columns.size()) - 1));
}

void DataSetModel::announceCurrentRow(bool always)
{
    const int row = currentRow();
    if (!always && row == m_currentRow)
        return;
    m_currentRow = row;
    emit currentRowChanged(row);
}

void DataSetModel::remapMoveTarget(int removedAt, int insertedAt)
{
    int target = m_moveTarget;
    if (target < 0)
        return;
    if (target == removedAt && insertedAt >= 0) {
        m_moveTarget = insertedAt; // the record itself moved
        return;
    }
    if (removedAt >= 0 && target > removedAt)
        --target;
    if (insertedAt >= 0 && target >= insertedAt)
        ++target;
    m_moveTarget = target;
}

void DataSetModel::onDataChanged(int field)
{
    if (!m_dataSet || m_dataSet->controlsDisabled())
        return;
    if (m_stale || viewKey() != m_viewKey || m_dataSet->recordCount() != m_rowCount) {
        reset();
        return;
    }
    const int row = currentRow();
    if (field < 0 && row != m_currentRow)
        rowsChanged(m_currentRow, m_currentRow);
    // The current row shows the record being edited, so a change of it or of its state
    // shows there.
    rowsChanged(row, row);
    announceCurrentRow(false);
}

void DataSetModel::onBeforePost()
{
    m_postInserts = m_dataSet->state() == DataSet::State::Insert;
    m_postFrom = m_postInserts ? -1 : m_dataSet->recNo() - 1;
}

void DataSetModel::onAfterPost()
{
    if (waiting())
        return;
    const int count = m_dataSet->recordCount();
    const int now = m_dataSet->recNo() - 1;
    if (m_postInserts) {
        if (count == m_rowCount + 1 && now >= 0) {
            // The new record takes its place in the order; the rows after it move down.
            m_change = {Change::Kind::Insert, now};
            beginInsertRows({}, now, now);
            m_change = {};
            m_rowCount = count;
            endInsertRows();
            remapMoveTarget(-1, now);
            return;
        }
        if (count == m_rowCount)
            return; // the new record is outside the filter
    } else if (m_postFrom >= 0 && m_postFrom < m_rowCount) {
        if (count == m_rowCount && now >= 0) {
            // A record whose key changed moves in the order, so that selections and
            // persistent indexes go with it and stay on the rows they were on.
            if (now != m_postFrom) {
                // The destination counts the rows as they were before the move.
                const int before = now > m_postFrom ? now + 1 : now;
                m_change = {Change::Kind::Move, m_postFrom, now};
                const bool moves = beginMoveRows({}, m_postFrom, m_postFrom, {}, before);
                m_change = {};
                if (moves)
                    endMoveRows();
            }
            rowsChanged(now, now);
            remapMoveTarget(m_postFrom, now);
            return;
        }
        if (count == m_rowCount - 1) { // the record left the filter
            m_change = {Change::Kind::Remove, m_postFrom};
            beginRemoveRows({}, m_postFrom, m_postFrom);
            m_change = {};
            m_rowCount = count;
            endRemoveRows();
            remapMoveTarget(m_postFrom, -1);
            return;
        }
    }
    reset();
}

void DataSetModel::onAfterDelete()
{
    if (waiting())
        return;
    const int count = m_dataSet->recordCount();
    // The deleted record is the one that was current; the cursor stays at its place, or
    // goes to the new last row when it was the last. Anything else is not a single delete
    // the views can follow row by row.
    const int deleted = m_currentRow;
    if (count == m_rowCount - 1 && deleted >= 0 && deleted < m_rowCount &&
        currentRow() == std::min(deleted, count - 1)) {
        m_change = {Change::Kind::Remove, deleted};
        beginRemoveRows({}, deleted, deleted);
        m_change = {};
        m_rowCount = count;
        endRemoveRows();
        remapMoveTarget(deleted, -1);
        return;
    }
    reset();
}

void DataSetModel::onOpenOrClose()
{
    if (!waiting())
        reset();
}

void DataSetModel::onRecordsChange()
{
    // Any rows may have changed, moved or gone, and the row count with them: only a reset
    // tells the views all of it. A model that already waits resets at the data change that
    // follows this signal.
    if (!waiting())
        reset();
}

} // namespace trasovnik
