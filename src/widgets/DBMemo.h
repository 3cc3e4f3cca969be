#pragma once

#include "widgets/FieldLink.h"

#include <QPlainTextEdit>

namespace trasovnik {

// A multi-line text edit bound to a memo or text field of a DataSet. Typing is limited to
// the size of a text field; the text is written when the focus leaves the memo for another
// control or when flush() is called, as DBEdit does.
class DBMemo : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit DBMemo(QWidget* parent = nullptr);

    void bind(DataSet* dataSet, QStringView fieldName);
    DataSet* dataSet() const { return m_link.dataSet(); }
    const QString& fieldName() const { return m_link.fieldName(); }

    // Writes what the user typed and has not been written yet; false when the store refused
    // it (reported through storeError).
    bool flush();

signals:
    void storeError(const QString& text);

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void onChanged(FieldLink::Change change);
    void refresh();
    void limitLength();
    bool isTyped() const;

    FieldLink m_link;
    bool m_refreshing = false;
};

} // namespace trasovnik
