#pragma once

#include "widgets/FieldLink.h"

#include <QComboBox>
#include <QPointer>

#include <initializer_list>

namespace trasovnik {

// A drop-down list bound to a field of a DataSet whose items come from another DataSet (the
// list): each record of the list's view is one item, showing its shown field and standing
// for its key field. Choosing an item writes the key into the bound field at once (the
// DataSet is put into edit state when browsing). The item whose key equals the field is
// selected; a value that no item has leaves the list without a selection and shows the value
// greyed as the placeholder. The items follow the list's opens, posts, deletes, changes of
// found records and filter.
class DBLookupCombo : public QComboBox
{
    Q_OBJECT

public:
    explicit DBLookupCombo(QWidget* parent = nullptr);

    void bind(DataSet* dataSet, QStringView fieldName);
    DataSet* dataSet() const { return m_link.dataSet(); }
    const QString& fieldName() const { return m_link.fieldName(); }

    // The list and its two fields (the same field may be key and shown text).
    void setListSource(DataSet* list, QStringView keyField, QStringView shownField);
    // The same with an item's text made of several fields, the empty ones left out, joined by
    // an en dash: "2AB 3456 – Škoda Octavia".
    void setListSource(DataSet* list, QStringView keyField, const QStringList& shownFields);
    void setListSource(DataSet* list, QStringView keyField,
                       std::initializer_list<QStringView> shownFields);
    DataSet* listSource() const { return m_list; }

    // A first item with this text stands for an empty field; choosing it clears the field.
    // An empty text (the default) offers no such item.
    void setEmptyText(const QString& text);

    // The key of the selected item; empty for none or for the empty item.
    QString currentKey() const;

signals:
    void storeError(const QString& text);

private:
    void onListChanged();
    QString listSignature() const;
    void rebuild();
    void refresh();
    void write(int index);

    FieldLink m_link;
    QPointer<DataSet> m_list;
    QString m_keyField;
    QStringList m_shownFields;
    QString m_emptyText;
    QList<QMetaObject::Connection> m_listConnections;
    // What the items were built from, to rebuild only when the list's view changed.
    QString m_builtFrom;
};

} // namespace trasovnik
