#pragma once

#include "data/SearchFilter.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace trasovnik {

class CalculatorEdit;
class DataSet;
class DateBox;
class Prompts;

// " Filtr / Vyhledávání": restricts the logbook to the trips that meet one condition on one
// field, built as the user types and shown after "Filtr:". "OK" applies it, "Zpět" removes
// any filter. Made once and kept for the run, so the condition and the typed values are there
// again at the next opening.
class TSearch : public QDialog
{
    Q_OBJECT

public:
    // The main window's filter indication follows the logbook's filter by itself.
    TSearch(DataSet& tab, Prompts& prompts, QWidget* parent = nullptr);

    // The current search filter; empty until the first change in the dialog.
    const QString& filterText() const { return m_filter; }

    void updateFilterText();
    void applyFilter();
    void dropFilter();

    void reject() override;

private:
    struct Choice
    {
        QRadioButton* button = nullptr;
        QLineEdit* text = nullptr;
        QComboBox* op = nullptr;
        DateBox* date = nullptr;
        CalculatorEdit* number = nullptr;
    };

    QComboBox* operatorList(const QString& name);
    QString expression(int index) const;

    DataSet& m_tab;
    Prompts& m_prompts;
    QString m_filter;
    std::array<Choice, search::choiceCount> m_choices;

    QLabel* Label6;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* m_also;
};

} // namespace trasovnik
