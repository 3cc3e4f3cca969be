#pragma once

#include "tables/RecordSave.h"

#include <QDialog>
#include <QList>

#include <functional>

class QPushButton;

namespace trasovnik {

class DBEdit;
class DBNavigator;
class DataSet;
class EditGrid;
class EditGridModel;
class Prompts;

// "Seznam řidičů": the drivers table Ridici, its current driver in four boxes, the names
// also editable in the grid. Made once for the run; keeps no state of its own.
class TSeznamRidicu : public QDialog
{
    Q_OBJECT

public:
    TSeznamRidicu(DataSet& ridici, Prompts& prompts, QWidget* parent = nullptr);

    // "&OK": saves the driver (the name is required when something changed) and closes.
    void Button4Click();
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool flushAll();
    void showError(const QString& text);

    DataSet& m_ridici;
    Prompts& m_prompts;
    RecordSave m_save;
    EditGridModel* m_model;
    EditGrid* RxDBGrid1;
    DBNavigator* m_navigator;
    QList<DBEdit*> m_boxes; // name, street, town, note
    QPushButton* Button4;
};

} // namespace trasovnik
