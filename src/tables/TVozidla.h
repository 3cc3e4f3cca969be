#pragma once

#include "tables/RecordSave.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>

class QPushButton;

namespace trasovnik {

class ChoiceBox;
class DBComboBox;
class DBEdit;
class DBGrid;
class DBLookupCombo;
class DBMemo;
class DataModule;
class Prompts;
class TSeznamRidicu;

// "Vozidla": the vehicles table Cars, its current vehicle in the boxes below the list. Made
// once for the run; it never moves Cars, so an opener that located a vehicle lands on it.
class TVozidla : public QDialog
{
    Q_OBJECT

public:
    TVozidla(DataModule& data, Prompts& prompts, QWidget* parent = nullptr);

    // The drivers dialog that the "..." beside the driver opens.
    void setDriversDialog(TSeznamRidicu* dialog);

    // Shows the dialog modally; a field named here gets the focus (a missing consumption or
    // fuel), otherwise the registration number does.
    void open(QStringView fieldName = {});

    void Button3Click();
    void Button2Click();
    void Button1Click();
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool flushAll();
    void showError(const QString& text);
    // Esc in the note: the changes of the vehicle are dropped and the dialog closes.
    void discardAndClose();

    DataModule& m_data;
    Prompts& m_prompts;
    RecordSave m_save;
    QPointer<TSeznamRidicu> m_drivers;
    QString m_openField;
    QHash<QString, QWidget*> m_byField;
    QList<QWidget*> m_numberBoxes;

    DBGrid* RxDBGrid1 = nullptr;
    DBEdit* DbLblEdit1 = nullptr; // SPZ
    DBEdit* DBEdit1 = nullptr;    // Typ
    QPushButton* Button2 = nullptr;
    DBEdit* DbLblEdit3 = nullptr; // CisloMotoru
    DBComboBox* DbLblComboBox1 = nullptr;
    DBLookupCombo* RxDBLookupCombo2 = nullptr;
    QPushButton* Button1 = nullptr;
    ChoiceBox* Paliv = nullptr;
    DBEdit* DbLblEdit2 = nullptr; // ObsahValcu
    DBComboBox* DbLblComboBox2 = nullptr;
    DBEdit* DBEdit2 = nullptr;    // Tachometr
    DBEdit* DbLblEdit4 = nullptr; // Spotreba
    DBMemo* DbLblMemo1 = nullptr;
    QPushButton* Button3 = nullptr;
};

} // namespace trasovnik
