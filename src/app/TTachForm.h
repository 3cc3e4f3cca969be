#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace trasovnik {

class CalculatorEdit;
class DataSet;
class DateBox;
class Prompts;

// "Tachometr": rewrites the odometer readings of one vehicle's trips from their distances,
// forward from a reading before the first trip (optionally from a date on) or backward from
// the reading after the last one. The run itself is OdometerRun; the dialog gathers its inputs.
// Made for each use; the logbook's filter and current trip stay as the user left them.
class TTachForm : public QDialog
{
    Q_OBJECT

public:
    struct Services
    {
        // The zero-distance question (QuestCheck of kind 1).
        std::function<bool(const QString&)> ask;
    };

    TTachForm(DataSet& tab, DataSet& cars, Prompts& prompts, Services services,
              QWidget* parent = nullptr);

    void CarSelChange();
    void Label3Click();
    void Label6Click();
    void Button1Click();
    void Button3Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DataSet& m_tab;
    DataSet& m_cars;
    Prompts& m_prompts;
    Services m_services;

    QComboBox* CarSel;
    QRadioButton* odZacatku;
    QLabel* Label3;
    CalculatorEdit* PS;
    QCheckBox* UseDate;
    DateBox* FromDate;
    QRadioButton* odKonce;
    QLabel* Label6;
    CalculatorEdit* KS;
    QPushButton* Button1;
    QPushButton* Button3;
};

} // namespace trasovnik
