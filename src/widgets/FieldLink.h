#pragma once

#include "data/DataSet.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace trasovnik {

// The tie between one bound widget and one field of a DataSet: finds the field, tells the
// widget when to show it again, and writes the widget's value with the DataSet put into
// edit state when it was browsing. Errors of the store are reported, never thrown, because
// writes happen in event handlers (focus leaving a control).
class FieldLink : public QObject
{
    Q_OBJECT

public:
    enum class Change {
        Record,         // another record, or the same one after post or cancel: show it again
        EditingStarted, // the same record went into edit or insert: a half-typed value stays
        Field,          // the bound field itself changed
    };

    explicit FieldLink(QObject* parent = nullptr);

    // Binds to a field by name (looked up without regard to case each time, so the DataSet
    // may be closed and opened again). A null DataSet unbinds.
    void bind(DataSet* dataSet, QStringView fieldName);
    DataSet* dataSet() const { return m_dataSet; }
    const QString& fieldName() const { return m_fieldName; }

    // The field of the current record while the DataSet is open and has it.
    std::optional<Field> field() const;
    const FieldDef* fieldDef() const;
    // Open, writable and with the field.
    bool canModify() const;

    // Runs write on the field, after edit() when the DataSet was browsing. On a StoreError
    // its text goes out through storeError, a DataSet that this call put into edit state
    // (and that nothing changed) is cancelled back, and the result is false.
    bool write(const std::function<void(Field&)>& write);

signals:
    // Emitted on the DataSet's data changes that concern the field, never while its
    // controls are disabled.
    void changed(FieldLink::Change change);
    // A store error with its Czech text, for the owner to show.
    void storeError(const QString& text);
    // The DataSet is about to post or leave the record being edited: the widget writes what
    // is typed in it now.
    void updateRequested();

private:
    void onDataChanged(int field);
    void remember();

    QPointer<DataSet> m_dataSet;
    QString m_fieldName;
    QMetaObject::Connection m_connection;
    QMetaObject::Connection m_updateConnection;
    DataSet::State m_lastState = DataSet::State::Inactive;
    int m_lastRecNo = 0;
};

} // namespace trasovnik
