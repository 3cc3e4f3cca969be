#pragma once

#include <QDialog>

class QPushButton;

namespace trasovnik {

class DataSet;
class DateBox;
class Prompts;

// " Vymazat položky": deletes every trip from one date to another, both included, after the
// question, in one transaction of the logbook's file. Made once and kept for the run.
class TDelFromTo : public QDialog
{
    Q_OBJECT

public:
    TDelFromTo(DataSet& tab, Prompts& prompts, QWidget* parent = nullptr);

    // "Vymazat".
    void Button1Click();

private:
    DataSet& m_tab;
    Prompts& m_prompts;
    DateBox* DateEdit1;
    DateBox* DateEdit2;
    QPushButton* Button1;
    QPushButton* Button2;
};

} // namespace trasovnik
