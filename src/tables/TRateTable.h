#pragma once

#include "tables/EditGridModel.h"
#include "tables/RateTableEditor.h"

#include <QDialog>

class QPushButton;

namespace trasovnik {

class EditGrid;
class Prompts;

// What tells the three rate tables' dialogs apart.
struct RateTableSetup
{
    QString objectName;
    QString caption;
    QList<GridColumn> columns;
    QString deleteQuestion;
    bool addAtCurrent = true; // "Přidat" puts the new row at the current one, or at the end
};

// A dialog with one editable grid over a dated rate table and "OK", "Přidat", "Vymazat".
// It shows the table at its current row and keeps no state of its own. "OK" is the default
// and the cancel button: Enter in the grid while no cell is edited and Esc press it.
class TRateTable : public QDialog
{
    Q_OBJECT

public:
    TRateTable(DataSet& table, Prompts& prompts, RateTableSetup setup, QWidget* parent = nullptr);

    // Shows the dialog modally; a column named by its field becomes the current cell, so a
    // missing value can be typed at once.
    void open(QStringView fieldName = {});

    void Button1Click();
    void Button2Click();
    void Button3Click();

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showError(const QString& text);

    RateTableSetup m_setup;
    Prompts& m_prompts;
    RateTableEditor m_editor;
    EditGridModel* m_model;
    EditGrid* DBGrid1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QString m_openColumn;
};

} // namespace trasovnik
