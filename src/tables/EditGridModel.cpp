/*
 * Presents a DataSet as a Qt table of the given columns. While a record is inserted, one extra
 * grid row sits at m_insertAt. storeRow maps the other grid rows onto DataSet indexes around it.
 * The row being edited reads the live field buffer and the others read the stored values. DataSet
 * signals call refresh, which resizes or repaints the model and reports the current row.
 * setCurrentRow and setData turn view actions into moves, edits and posts, and report refusals
 * through storeError.
 */
#include "tables/EditGridModel.h"

#include "data/StoreError.h"
#include "platform/CzFormat.h"

namespace trasovnik {

EditGridModel::EditGridModel(DataSet& dataSet, QList<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), m_dataSet(&dataSet), m_columns(std::move(columns))
{
    // Every change in the set of records leads to a recount; dataChanged repaints field edits.
    for (auto signal : {&DataSet::afterOpen, &DataSet::afterClose, &DataSet::afterPost,
                        &DataSet::afterDelete, &DataSet::afterInsert})
        connect(m_dataSet, signal, this, &EditGridModel::refresh);
    connect(m_dataSet, &DataSet::dataChanged, this, &EditGridModel::refresh);
    refresh();
}

int EditGridModel::columnOf(QStringView fieldName) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (QStringView(m_columns[i].fieldName).compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void EditGridModel::addRow(bool atCurrent)
{
    DataSet& table = *m_dataSet;
    table.checkBrowseMode();
    const int current = table.recNo() - 1;
    // The place is fixed before append, because the refresh that append triggers reads it. With 5
    // records and the 3rd current, atCurrent puts the new row at 2, otherwise at 5.
    m_insertAt = atCurrent && current >= 0 ? current : table.recordCount();
    try {
        table.append();
    } catch (const StoreError&) {
        // The append failed, so no row is inserted and the grid goes back to the stored records.
        m_insertAt = -1;
        refresh();
        throw;
    }
    refresh();
}

int EditGridModel::currentRow() const
{
    if (!m_dataSet || !m_dataSet->isActive())
        return -1;
    if (m_dataSet->state() == DataSet::State::Insert)
        return m_insertAt;
    return m_dataSet->recNo() - 1;
}

int EditGridModel::storeRow(int row) const
{
    if (m_insertAt < 0 || row < m_insertAt)
        return row;
    // With the new row at 2, grid row 1 maps to record 1, row 2 to none, and row 3 to record 2.
    return row == m_insertAt ? -1 : row - 1;
}

bool EditGridModel::isCurrentRecord(int row) const
{
    return m_dataSet->isEditing() && row == currentRow();
}

QVariant EditGridModel::cellValue(int row, int field) const
{
    // The record being edited shows its unposted field values, not the stored ones.
    if (isCurrentRecord(row))
        return m_dataSet->field(field).value();
    return m_dataSet->valueAt(storeRow(row), field);
}

int EditGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int EditGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant EditGridModel::data(const QModelIndex& index, int role) const
{
    if (!m_dataSet || !m_dataSet->isActive() || !index.isValid() || index.row() >= m_rows)
        return {};
    const int field = m_dataSet->fieldIndex(m_columns[index.column()].fieldName);
    if (field < 0)
        return {};
    const int row = index.row();
    const bool current = isCurrentRecord(row);
    const FieldType type = m_dataSet->fieldDef(field).type;
    switch (role) {
    case Qt::DisplayRole: {
        const QString& pattern = m_columns[index.column()].pattern;
        // The column's number pattern replaces the field's own format only for float fields. An
        // empty value shows as empty text.
        if (!pattern.isEmpty() && type == FieldType::Float) {
            const QVariant value = cellValue(row, field);
            return value.isNull() ? QString() : fmt::formatNumber(value.toDouble(), pattern);
        }
        return current ? m_dataSet->field(field).displayText()
                       : m_dataSet->displayTextAt(storeRow(row), field);
    }
    case Qt::EditRole:
        // The current row is edited through the field even when the record is not in edit state,
        // so the editor opens with the field's edit text.
        if (current || row == currentRow())
            return m_dataSet->field(field).editText();
        return m_dataSet->textAt(storeRow(row), field);
    case Qt::TextAlignmentRole:
        return int(type == FieldType::Float || type == FieldType::Integer
                       ? Qt::AlignRight | Qt::AlignVCenter
                       : Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant EditGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < m_columns.size())
        return m_columns[section].header;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags EditGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (m_dataSet && !m_dataSet->isReadOnly())
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool EditGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !m_dataSet || !m_dataSet->isActive())
        return false;
    if (index.row() != currentRow())
        setCurrentRow(index.row());
    if (index.row() != currentRow())
        return false;
    const int fieldIndex = m_dataSet->fieldIndex(m_columns[index.column()].fieldName);
    if (fieldIndex < 0)
        return false;
    DataSet& table = *m_dataSet;
    const QString text = value.toString();
    // Opening a cell and leaving it as it was changes nothing, so an untouched new row
    // stays unchanged and is never stored.
    if (table.field(fieldIndex).editText() == text)
        return true;
    // Edit state is entered only when the record is not already being edited or inserted.
    const bool started = !table.isEditing();
    try {
        if (started)
            table.edit();
        table.field(fieldIndex).setAsString(text);
    } catch (const StoreError& error) {
        // A failed first write undoes the edit state only if it had been opened here and nothing
        // had changed yet.
        if (started && table.isEditing() && !table.isModified())
            table.cancel();
        emit storeError(error.text());
        return false;
    }
    return true;
}

void EditGridModel::setCurrentRow(int row)
{
    if (!m_dataSet || !m_dataSet->isActive() || row < 0 || row >= m_rows || row == currentRow())
        return;
    DataSet& table = *m_dataSet;
    const DataSet::State state = table.state();
    // Only a changed record is posted by the move, and a post can re-sort it.
    const bool posts = table.isEditing() && table.isModified();
    // The record the user moved to, counted without the new row; and the row of the
    // record being edited, which a post may move to another place.
    int target = storeRow(row);
    if (target < 0)
        target = row;
    // An inserted record had no stored place before the post, so only an edited one is taken out
    // of the count.
    const int from = state == DataSet::State::Edit ? table.recNo() - 1 : -1;
    try {
        table.checkBrowseMode();
        // The target is counted in the order before the post. For A B C D E, with B (row 1) edited
        // and D (row 3) clicked, B may be posted to index 4. The target then drops to 2 because it
        // lay past B's old place, and 2 stays below 4, so D, now at index 2, becomes current.
        if (posts) {
            const int to = table.recNo() - 1;
            if (from >= 0 && target > from)
                --target;
            if (to >= 0 && target >= to)
                ++target;
        }
        if (target >= 0 && target < table.recordCount())
            table.setRecNo(target + 1);
    } catch (const StoreError& error) {
        emit storeError(error.text());
    }
    // This is sent even after a refused post, so the view returns to the record that stayed
    // current.
    emit currentRowChanged(currentRow());
}

void EditGridModel::refresh()
{
    const bool active = m_dataSet && m_dataSet->isActive();
    const bool inserting = active && m_dataSet->state() == DataSet::State::Insert;
    const int records = active ? m_dataSet->recordCount() : 0;
    if (!inserting)
        m_insertAt = -1;
    else if (m_insertAt < 0 || m_insertAt > records)
        m_insertAt = records;
    const int rows = records + (inserting ? 1 : 0);
    // Only a change in the number of rows needs a reset; otherwise every cell is marked changed.
    if (rows != m_rows) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    } else if (rows > 0 && !m_columns.isEmpty()) {
        emit dataChanged(index(0, 0), index(rows - 1, int(m_columns.size()) - 1));
    }
    emit currentRowChanged(currentRow());
}

} // namespace trasovnik
