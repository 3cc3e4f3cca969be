/*
 * Keeps a fixed-item combo box and one text field of a DataSet in step through a FieldLink. Link
 * changes repaint the choice and set whether it is enabled; a user's pick is written back through
 * the link.
 */
#include "tables/ChoiceBox.h"

namespace trasovnik {

ChoiceBox::ChoiceBox(const QStringList& items, QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    addItems(items);
    setCurrentIndex(-1);
    // Every change the link reports re-reads the field, so the box follows moves and edits made
    // elsewhere.
    connect(&m_link, &FieldLink::changed, this, [this] { refresh(); });
    connect(&m_link, &FieldLink::storeError, this, &ChoiceBox::storeError);
    connect(this, &QComboBox::activated, this, &ChoiceBox::write);
}

void ChoiceBox::bind(DataSet* dataSet, QStringView fieldName)
{
    m_link.bind(dataSet, fieldName);
    refresh();
}

void ChoiceBox::refresh()
{
    const auto field = m_link.field();
    m_refreshing = true;
    // findText gives -1 for a stored text that is not an item, so such a value shows as no choice.
    setCurrentIndex(field ? findText(field->asString()) : -1);
    m_refreshing = false;
    setEnabled(m_link.canModify());
}

void ChoiceBox::write(int index)
{
    const auto field = m_link.field();
    if (m_refreshing || !field || index < 0 || field->asString() == itemText(index))
        return;
    const QString chosen = itemText(index);
    if (!m_link.write([&chosen](Field& target) { target.setAsString(chosen); }))
        refresh();
}

} // namespace trasovnik
