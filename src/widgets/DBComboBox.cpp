/*
 * Shows a text field in an editable combo box through FieldLink and tracks in m_typed whether the
 * text came from the user. editTextChanged sets m_typed unless m_refreshing marks a change made by
 * the code itself. flush writes a typed text; it runs when the focus leaves the control and on the
 * link's updateRequested. refresh shows the field again and clears m_typed.
 */
#include "widgets/DBComboBox.h"

#include "widgets/FocusLeave.h"

#include <QFocusEvent>
#include <QLineEdit>

namespace trasovnik {

DBComboBox::DBComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    // The items are the owner's list; Enter must not add the typed text to it.
    setInsertPolicy(QComboBox::NoInsert);
    setDuplicatesEnabled(true);
    // A typed text is the value; completing it from the items would change what the user
    // meant (the route box completes place names by its own rule).
    setCompleter(nullptr);
    connect(&m_link, &FieldLink::changed, this, &DBComboBox::onChanged);
    connect(&m_link, &FieldLink::storeError, this, &DBComboBox::storeError);
    connect(&m_link, &FieldLink::updateRequested, this, [this] { flush(); });
    connect(this, &QComboBox::editTextChanged, this, [this] {
        if (!m_refreshing)
            m_typed = true;
    });
}

void DBComboBox::bind(DataSet* dataSet, QStringView fieldName)
{
    m_link.bind(dataSet, fieldName);
}

void DBComboBox::onChanged(FieldLink::Change change)
{
    // A half-typed text survives the DataSet entering edit state; every other change shows the
    // field again.
    if (change == FieldLink::Change::EditingStarted && m_typed)
        return;
    refresh();
}

void DBComboBox::refresh()
{
    const FieldDef* def = m_link.fieldDef();
    const bool sized = def && def->type == FieldType::Text && def->size > 0;
    // Sized text fields cap the length; otherwise the limit is 32767, QLineEdit's default.
    lineEdit()->setMaxLength(sized ? def->size : 32767);
    QString shown;
    if (const auto field = m_link.field())
        shown = field->editText();
    m_refreshing = true;
    setEditText(shown);
    m_refreshing = false;
    m_typed = false;
    if (!hasFocus())
        lineEdit()->setCursorPosition(0);
    lineEdit()->setReadOnly(!m_link.canModify());
}

void DBComboBox::setTypedText(const QString& text)
{
    setEditText(text);
    m_typed = true;
}

void DBComboBox::setItems(const QStringList& items)
{
    const QString shown = currentText();
    // clear() and addItems() change the edit text, so m_refreshing keeps them from marking it
    // typed. The saved flag is then restored, so a typed text stays typed.
    const bool typed = m_typed;
    m_refreshing = true;
    clear();
    addItems(items);
    setEditText(shown);
    m_refreshing = false;
    m_typed = typed;
}

QStringList DBComboBox::items() const
{
    QStringList list;
    list.reserve(count());
    for (int i = 0; i < count(); ++i)
        list.append(itemText(i));
    return list;
}

bool DBComboBox::flush()
{
    if (!m_typed)
        return true;
    // When the field cannot be written, the typed text is dropped and flush still reports success.
    if (!m_link.canModify()) {
        refresh();
        return true;
    }
    const QString typed = currentText();
    // On refusal m_typed stays true, so the text remains for correction and is written again by
    // the next flush.
    if (!m_link.write([&typed](Field& field) { field.setAsString(typed); }))
        return false;
    m_typed = false;
    return true;
}

void DBComboBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    if (!leavesControl(*event))
        return;
    // After a successful write, the box shows the field's value as stored.
    if (flush())
        refresh();
}

} // namespace trasovnik
