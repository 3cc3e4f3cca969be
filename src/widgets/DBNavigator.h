#pragma once

#include "data/DataSet.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QToolButton;

namespace trasovnik {

// A row of buttons that move through a DataSet: first, prior, next, last, and optionally
// insert (append) and delete. First and prior are enabled unless the DataSet is at its
// start (bof), next and last unless at its end (eof); insert and delete need a writable
// table, delete a record. The buttons take the focus when clicked, so that a bound edit
// writes what was typed into it before the DataSet moves.
class DBNavigator : public QWidget
{
    Q_OBJECT

public:
    enum Button { First = 0x1, Prior = 0x2, Next = 0x4, Last = 0x8, Insert = 0x10, Delete = 0x20 };
    Q_DECLARE_FLAGS(Buttons, Button)

    explicit DBNavigator(QWidget* parent = nullptr);

    void setDataSet(DataSet* dataSet);
    DataSet* dataSet() const { return m_dataSet; }

    // Which buttons are shown; First | Prior | Next | Last by default.
    void setVisibleButtons(Buttons buttons);
    Buttons visibleButtons() const { return m_visible; }
    QToolButton* button(Button which) const;

    // Asked before a delete; the record is deleted only when it answers true. Without it
    // the delete button deletes at once.
    void setConfirmDelete(std::function<bool()> confirm) { m_confirmDelete = std::move(confirm); }

    // Does what the button does (also for buttons that are hidden or disabled, so commands
    // and tests can use it); store errors go out through storeError.
    void trigger(Button which);

signals:
    void storeError(const QString& text);

private:
    void updateButtons();

    QPointer<DataSet> m_dataSet;
    QMetaObject::Connection m_connection;
    Buttons m_visible = Buttons(First | Prior | Next | Last);
    std::function<bool()> m_confirmDelete;
    QList<QToolButton*> m_buttons; // in the order of Button
};

Q_DECLARE_OPERATORS_FOR_FLAGS(DBNavigator::Buttons)

} // namespace trasovnik
