#pragma once

#include <QWidget>

class QToolButton;

namespace trasovnik {

class DBEdit;
class DataSet;

// A date box of the side logs' entry dialogs: a DBEdit bound to a date field, with a button
// that picks the day in a calendar titled "Vyber datum" (today's date when the box is
// empty). A typed comma becomes the full stop of the date.
class DBDateBox : public QWidget
{
    Q_OBJECT

public:
    explicit DBDateBox(QWidget* parent = nullptr);

    void bind(DataSet* dataSet, QStringView fieldName);
    DBEdit* edit() const { return m_edit; }
    QToolButton* button() const { return m_button; }

    // Whether the typed text fits the mask: empty or whole. A half typed date does not.
    bool fits() const;
    // Runs the calendar and writes the picked day.
    void pick();

signals:
    void storeError(const QString& text);

private:
    DBEdit* m_edit;
    QToolButton* m_button;
};

} // namespace trasovnik
