#pragma once

#include "widgets/FieldLink.h"

#include <QComboBox>

namespace trasovnik {

// An editable drop-down bound to a text field of a DataSet: the user types the value or
// picks one of the items, which the owner supplies (frequent routes, purposes). Like DBEdit,
// it writes what was typed or picked when the focus leaves it for another control, on
// flush() and when the DataSet is about to post or leave the record; a half-typed text
// survives the DataSet going into edit state for another control's value.
class DBComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit DBComboBox(QWidget* parent = nullptr);

    void bind(DataSet* dataSet, QStringView fieldName);
    DataSet* dataSet() const { return m_link.dataSet(); }
    const QString& fieldName() const { return m_link.fieldName(); }

    // Whether the text differs from the field because the user typed or picked it.
    bool isTyped() const { return m_typed; }
    // Whether the text is being changed to show the field (another record came), not typed.
    bool isRefreshing() const { return m_refreshing; }
    // Writes the typed text; false when the store refused it (reported through storeError).
    bool flush();
    // Shows the field's value again, dropping what was typed.
    void refresh();
    // Puts a text into the box as if the user had typed it (written by the next flush).
    void setTypedText(const QString& text);
    // Replaces the drop-down items; the value shown (typed or from the field) stays.
    void setItems(const QStringList& items);
    QStringList items() const;

signals:
    void storeError(const QString& text);

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void onChanged(FieldLink::Change change);

    FieldLink m_link;
    bool m_typed = false;
    bool m_refreshing = false;
};

} // namespace trasovnik
