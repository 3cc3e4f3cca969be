#pragma once

#include <QDialog>

class QPushButton;

namespace trasovnik {

class DBNavigator;
class DataSet;
class EditGrid;
class EditGridModel;
class Prompts;

// "Seznam obcí": the municipalities (Mesta, unique and sorted by name) edited in a grid. A
// name that is already there is refused with the store's text and the list stays as it was.
class TObceFrm : public QDialog
{
    Q_OBJECT

public:
    TObceFrm(DataSet& mesta, Prompts& prompts, QWidget* parent = nullptr);

    // "OK": posts the row being edited and closes; a refused row is dropped after its
    // message and the dialog stays open on the list as it was.
    void Button1Click();
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showError(const QString& text);

    DataSet& m_mesta;
    Prompts& m_prompts;
    EditGridModel* m_model;
    EditGrid* DBGrid1;
    DBNavigator* m_navigator;
    QPushButton* Button1;
};

} // namespace trasovnik
