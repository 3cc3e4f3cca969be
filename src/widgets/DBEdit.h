#pragma once

#include "widgets/EditMask.h"
#include "widgets/FieldLink.h"

#include <QLineEdit>

namespace trasovnik {

// A line edit bound to one field of a DataSet.
//
// It shows the field's display text ("1 234,50") while it has no focus and the edit text
// ("1234,50") while the user edits; a field with an edit mask always shows the edit text in
// the mask ("05.02.00", "08:05"). Text fields limit the length to the field's size. What the
// user typed is written to the field (DataSet put into edit state first when browsing) when
// the focus leaves the edit for another control, or when flush() is called. A text the store
// refuses (a bad date) is reported through storeError and stays in the edit to be corrected;
// the record stays in its state.
class DBEdit : public QLineEdit
{
    Q_OBJECT

public:
    // Character filters for typed keys (not for pasted text).
    enum CharFilter {
        NoCharFilter = 0,
        DecimalComma = 0x1, // '.' and ',' both type the Czech decimal comma
        NoMinus = 0x2,      // '-' is ignored
        DigitsOnly = 0x4,   // only digits and the mask's separators; ',' types a '.' separator
    };
    Q_DECLARE_FLAGS(CharFilters, CharFilter)

    explicit DBEdit(QWidget* parent = nullptr);

    void bind(DataSet* dataSet, QStringView fieldName);
    DataSet* dataSet() const { return m_link.dataSet(); }
    const QString& fieldName() const { return m_link.fieldName(); }

    void setCharFilters(CharFilters filters) { m_filters = filters; }
    // Shows the edit text ("15534,0") with or without the focus, as a box beside it that the
    // user compares it with does; the text then never changes on focus alone.
    void setAlwaysEditText(bool always);
    CharFilters charFilters() const { return m_filters; }

    // Writes what the user typed and has not been written yet. False when the store refused
    // it (the error went out through storeError); true otherwise, also with nothing to write.
    bool flush();

signals:
    void storeError(const QString& text);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void onChanged(FieldLink::Change change);
    void refresh();
    void applyFieldDef(const FieldDef* def);
    QString typedText() const;

    FieldLink m_link;
    CharFilters m_filters = NoCharFilter;
    bool m_alwaysEditText = false;
    QString m_appliedMask;
    EditMask m_mask;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(DBEdit::CharFilters)

} // namespace trasovnik
