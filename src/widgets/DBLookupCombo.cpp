/*
 * Lets the user pick a key value for a field from another DataSet. Each row of the list becomes an
 * item whose text joins the shown fields and whose data is the key field's text. setListSource
 * hooks the list's signals: open, close, post, delete and record changes rebuild at once, while
 * dataChanged rebuilds only when listSignature differs. rebuild fills the items with signals
 * blocked and then calls refresh, which selects the item whose key equals the field's value.
 * Choosing an item (activated) writes its key through FieldLink.
 */
#include "widgets/DBLookupCombo.h"

#include <QSignalBlocker>

using namespace Qt::StringLiterals;

namespace trasovnik {

DBLookupCombo::DBLookupCombo(QWidget* parent) : QComboBox(parent)
{
    connect(&m_link, &FieldLink::changed, this, &DBLookupCombo::refresh);
    connect(&m_link, &FieldLink::storeError, this, &DBLookupCombo::storeError);
    connect(this, &QComboBox::activated, this, &DBLookupCombo::write);
}

void DBLookupCombo::bind(DataSet* dataSet, QStringView fieldName)
{
    m_link.bind(dataSet, fieldName);
}

void DBLookupCombo::setListSource(DataSet* list, QStringView keyField, QStringView shownField)
{
    setListSource(list, keyField, QStringList{shownField.toString()});
}

void DBLookupCombo::setListSource(DataSet* list, QStringView keyField,
                                  std::initializer_list<QStringView> shownFields)
{
    QStringList names;
    for (const QStringView name : shownFields)
        names.append(name.toString());
    setListSource(list, keyField, names);
}

void DBLookupCombo::setListSource(DataSet* list, QStringView keyField,
                                  const QStringList& shownFields)
{
    // The previous list's connections are dropped, so that list can no longer rebuild this box.
    for (const auto& connection : std::as_const(m_listConnections))
        disconnect(connection);
    m_listConnections.clear();
    m_list = list;
    m_keyField = keyField.toString();
    m_shownFields = shownFields;
    if (list) {
        const auto rebuildNow = [this] {
            // Clearing the recorded signature forces a rebuild even when count, filter and order
            // are unchanged, for example after a post that edits a shown text.
            m_builtFrom.clear();
            onListChanged();
        };
        m_listConnections = {
            connect(list, &DataSet::afterOpen, this, rebuildNow),
            connect(list, &DataSet::afterClose, this, rebuildNow),
            connect(list, &DataSet::afterPost, this, rebuildNow),
            connect(list, &DataSet::afterDelete, this, rebuildNow),
            connect(list, &DataSet::afterRecordsChange, this, rebuildNow),
            connect(list, &DataSet::dataChanged, this, &DBLookupCombo::onListChanged),
        };
    }
    m_builtFrom.clear();
    rebuild();
}

void DBLookupCombo::setEmptyText(const QString& text)
{
    // A non-empty text becomes item 0 with an empty key, which stands for an empty field value.
    m_emptyText = text;
    m_builtFrom.clear();
    rebuild();
}

QString DBLookupCombo::currentKey() const
{
    // With no item selected (index -1) the key is empty.
    return currentIndex() < 0 ? QString() : currentData().toString();
}

void DBLookupCombo::onListChanged()
{
    // A move in the list changes nothing here; a new filter, order or size does.
    const QString from = listSignature();
    // An empty signature (no list or a closed list) always rebuilds.
    if (from != m_builtFrom || from.isEmpty())
        rebuild();
}

QString DBLookupCombo::listSignature() const
{
    if (!m_list || !m_list->isActive())
        return {};
    // Two states with the same record count, filter flag, filter text and index fields give equal
    // signatures, so dataChanged alone does not rebuild between them.
    return u"%1|%2|%3|%4"_s.arg(m_list->recordCount())
        .arg(m_list->isFiltered())
        .arg(m_list->filter(), m_list->indexFieldNames());
}

void DBLookupCombo::rebuild()
{
    {
        // While blocked, clear() and addItem() emit no change signals.
        const QSignalBlocker quiet(this);
        clear();
        if (!m_emptyText.isEmpty())
            addItem(m_emptyText, QString());
        m_builtFrom.clear();
        if (m_list && m_list->isActive()) {
            // A key field or shown fields missing from the list (index -1) leave only the
            // empty-text item, if any.
            const int key = m_list->fieldIndex(m_keyField);
            QList<int> shown;
            for (const QString& name : std::as_const(m_shownFields)) {
                if (const int field = m_list->fieldIndex(name); field >= 0)
                    shown.append(field);
            }
            const int count = m_list->recordCount();
            if (key >= 0 && !shown.isEmpty()) {
                for (int row = 0; row < count; ++row) {
                    QStringList parts;
                    for (const int field : std::as_const(shown)) {
                        // Empty parts are skipped, so the join has no dangling separator: "Praha",
                        // "" and "Brno" give "Praha – Brno".
                        const QString part = m_list->displayTextAt(row, field).trimmed();
                        if (!part.isEmpty())
                            parts.append(part);
                    }
                    addItem(parts.join(u" \u2013 "_s), m_list->textAt(row, key));
                }
            }
            // The signature is recorded only for an active list; otherwise it stays empty and the
            // next onListChanged rebuilds.
            m_builtFrom = listSignature();
        }
    }
    // refresh runs outside the blocker, so selecting the field's item emits the usual signals.
    refresh();
}

void DBLookupCombo::refresh()
{
    const auto field = m_link.field();
    const QString value = field ? field->asString() : QString();
    int found = -1;
    if (value.isEmpty()) {
        // An empty value selects the empty-text item, or no item when there is none.
        found = m_emptyText.isEmpty() ? -1 : 0;
    } else {
        // The search starts after the empty-text item, and with duplicate keys the first match
        // wins.
        for (int i = m_emptyText.isEmpty() ? 0 : 1; i < count() && found < 0; ++i) {
            if (itemData(i).toString() == value)
                found = i;
        }
    }
    // A value absent from the list still shows, as placeholder text with no item selected.
    setPlaceholderText(found < 0 ? value : QString());
    setCurrentIndex(found);
}

void DBLookupCombo::write(int index)
{
    const auto field = m_link.field();
    const QString key = itemData(index).toString();
    // A missing field, a field that cannot be written or an unchanged key only restores the
    // selection to match the field.
    if (!field || !m_link.canModify() || field->asString() == key) {
        refresh();
        return;
    }
    if (!m_link.write([&key](Field& target) { target.setAsString(key); }))
        refresh();
}

} // namespace trasovnik
