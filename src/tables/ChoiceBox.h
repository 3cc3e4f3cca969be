#pragma once

#include "widgets/FieldLink.h"

#include <QComboBox>

namespace trasovnik {

// A drop-down list bound to a text field that takes no typing: the field gets one of the
// items, written as soon as it is chosen. A stored value that is not an item shows as no
// choice.
class ChoiceBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ChoiceBox(const QStringList& items, QWidget* parent = nullptr);

    void bind(DataSet* dataSet, QStringView fieldName);

signals:
    void storeError(const QString& text);

private:
    void refresh();
    void write(int index);

    FieldLink m_link;
    bool m_refreshing = false;
};

} // namespace trasovnik
