#pragma once

#include "widgets/FieldLink.h"

#include <QCheckBox>

namespace trasovnik {

// A check box bound to a boolean field of a DataSet: ticked for true, clear for false and
// null. A click by the user writes the field at once (the DataSet is put into edit state
// when browsing), so the field's reactions run as the box changes. While the field cannot
// be written (closed or read-only table) a click changes nothing.
class DBCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit DBCheckBox(QWidget* parent = nullptr);
    explicit DBCheckBox(const QString& text, QWidget* parent = nullptr);

    void bind(DataSet* dataSet, QStringView fieldName);
    DataSet* dataSet() const { return m_link.dataSet(); }
    const QString& fieldName() const { return m_link.fieldName(); }

signals:
    void storeError(const QString& text);

protected:
    void nextCheckState() override;

private:
    void refresh();
    void write(bool checked);

    FieldLink m_link;
};

} // namespace trasovnik
