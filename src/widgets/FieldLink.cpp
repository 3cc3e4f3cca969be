/*
 * Keeps a widget tied to one named DataSet field. bind subscribes to the DataSet, onDataChanged
 * turns its changes into Change kinds, and write puts a browsing DataSet into edit state before
 * the caller writes, turning store errors into a signal. remember keeps the state and record
 * number that tell the start of editing apart from a record change.
 */
#include "widgets/FieldLink.h"

#include "data/StoreError.h"

namespace trasovnik {

FieldLink::FieldLink(QObject* parent) : QObject(parent) {}

void FieldLink::bind(DataSet* dataSet, QStringView fieldName)
{
    // Old connections are dropped first, so a rebound link never answers a previously bound
    // DataSet.
    disconnect(m_connection);
    disconnect(m_updateConnection);
    m_dataSet = dataSet;
    m_fieldName = fieldName.toString();
    if (dataSet) {
        m_connection = connect(dataSet, &DataSet::dataChanged, this, &FieldLink::onDataChanged);
        m_updateConnection =
            connect(dataSet, &DataSet::updateRecord, this, &FieldLink::updateRequested);
    }
    // The state is recorded now, so the first record-wide change compares against the state at
    // binding.
    remember();
    emit changed(Change::Record);
}

std::optional<Field> FieldLink::field() const
{
    if (!m_dataSet || !m_dataSet->isActive())
        return std::nullopt;
    const int index = m_dataSet->fieldIndex(m_fieldName);
    if (index < 0)
        return std::nullopt;
    return Field(m_dataSet, index);
}

const FieldDef* FieldLink::fieldDef() const
{
    if (!m_dataSet)
        return nullptr;
    const int index = m_dataSet->fieldIndex(m_fieldName);
    return index < 0 ? nullptr : &m_dataSet->fieldDef(index);
}

bool FieldLink::canModify() const
{
    // field() having a value implies m_dataSet is non-null by the time isReadOnly is called.
    return field().has_value() && !m_dataSet->isReadOnly();
}

bool FieldLink::write(const std::function<void(Field&)>& write)
{
    if (!canModify())
        return false;
    const bool startedEditing = m_dataSet->state() == DataSet::State::Browse;
    try {
        if (startedEditing)
            m_dataSet->edit();
        Field target = *field();
        write(target);
        return true;
    } catch (const StoreError& error) {
        // Only an edit that this call began, with nothing modified, is cancelled, so changes made
        // before the call are kept.
        if (startedEditing && m_dataSet && m_dataSet->isEditing() && !m_dataSet->isModified())
            m_dataSet->cancel();
        emit storeError(error.text());
        return false;
    }
}

void FieldLink::remember()
{
    m_lastState = m_dataSet ? m_dataSet->state() : DataSet::State::Inactive;
    m_lastRecNo = m_dataSet ? m_dataSet->recNo() : 0;
}

void FieldLink::onDataChanged(int field)
{
    if (!m_dataSet || m_dataSet->controlsDisabled())
        return;
    if (field >= 0) {
        if (field == m_dataSet->fieldIndex(m_fieldName))
            emit changed(Change::Field);
        return;
    }
    const DataSet::State state = m_dataSet->state();
    // Browse at record 5 and then Edit at record 5 gives EditingStarted. Edit at record 6, or
    // Browse after a post, gives Record.
    const bool editingStarted =
        m_lastState == DataSet::State::Browse &&
        (state == DataSet::State::Edit || state == DataSet::State::Insert) &&
        m_dataSet->recNo() == m_lastRecNo;
    remember();
    emit changed(editingStarted ? Change::EditingStarted : Change::Record);
}

} // namespace trasovnik
