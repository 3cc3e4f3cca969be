/*
 * Mirrors a boolean field in a check box through FieldLink. Link changes call refresh, user clicks
 * call write, and the link's storeError is passed on. A null field shows as unticked.
 */
#include "widgets/DBCheckBox.h"

namespace trasovnik {

DBCheckBox::DBCheckBox(QWidget* parent) : DBCheckBox(QString(), parent) {}

DBCheckBox::DBCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent)
{
    connect(&m_link, &FieldLink::changed, this, &DBCheckBox::refresh);
    connect(&m_link, &FieldLink::storeError, this, &DBCheckBox::storeError);
    connect(this, &QCheckBox::clicked, this, &DBCheckBox::write);
    refresh();
}

void DBCheckBox::bind(DataSet* dataSet, QStringView fieldName)
{
    m_link.bind(dataSet, fieldName);
}

void DBCheckBox::refresh()
{
    const auto field = m_link.field();
    setChecked(field && field->asBoolean());
}

void DBCheckBox::nextCheckState()
{
    // Without this check the box would toggle on a click even though write then stores nothing.
    if (m_link.canModify())
        QCheckBox::nextCheckState();
}

void DBCheckBox::write(bool checked)
{
    if (!m_link.canModify())
        return;
    if (!m_link.write([checked](Field& field) { field.setAsBoolean(checked); }))
        refresh(); // the box shows what the field holds
}

} // namespace trasovnik
