#pragma once

#include <QDialog>
#include <QList>

class QGridLayout;
class QPushButton;

namespace trasovnik {

class DBEdit;
class DBLookupCombo;
class DataModule;
class DataSet;
class DBDateBox;
class Prompts;

// The entry dialog of a side log, working on the current record of its dataset in place:
// the date is focused when it opens, Enter in a box moves to the next one, "Zap&sat" posts
// what was changed and closes, "Zpět" (also Esc and the window's close box) cancels what was
// changed and closes. What the two dialogs share; each builds its own boxes.
class SideLogEntry : public QDialog
{
    Q_OBJECT

public:
    SideLogEntry(DataSet& log, Prompts& prompts, QWidget* parent = nullptr);

    void Button1Click(); // "Zapsat"
    void Button2Click(); // "Zpět"
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Building blocks: a date box, an edit and a vehicle list bound to fields of the log, a
    // row of the form, and the two buttons at the bottom (call last).
    DBDateBox* dateBox(QStringView field);
    DBEdit* edit(const QString& name, QStringView field);
    // The list of the vehicles (cars) for the log's vehicle field.
    DBLookupCombo* vehicleList(const QString& name, QStringView field, DataSet& cars);
    void addRow(const QString& label, QWidget* box, const QString& unit = {});
    void finishLayout();
    // The controls in the order Enter walks through them.
    void setEnterOrder(QList<QWidget*> order);

    // What must hold before the record is posted; false keeps the dialog open.
    virtual bool readyToSave() { return true; }
    void showError(const QString& text);
    bool flushAll();
    DataSet& log() const { return m_log; }
    Prompts& prompts() const { return m_prompts; }
    DBDateBox* date() const { return m_date; }

private:
    DataSet& m_log;
    Prompts& m_prompts;
    QGridLayout* m_form;
    DBDateBox* m_date = nullptr;
    QString m_dateField; // the field of m_date, dated today when left empty on saving
    QList<QWidget*> m_enterOrder;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
};

} // namespace trasovnik
