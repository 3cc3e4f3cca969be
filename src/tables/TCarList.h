#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace trasovnik {

class DBGrid;
class DataSet;
class DataSetModel;
class Prompts;

// "Databáze automobilů": the read-only car catalogue CarsTab, narrowed to one make on
// request. Opened by the vehicle dialog, which makes "&Vybrat" visible: it gives the current
// vehicle of Cars the picked make and model as its type. Made for each use.
class TCarList : public QDialog
{
    Q_OBJECT

public:
    TCarList(DataSet& carsTab, DataSet& cars, Prompts& prompts, QWidget* parent = nullptr);

    void setPickVisible(bool visible);

    void CheckBox1Click();
    void ComboBox1Change();
    void Button1Click();
    void Button2Click();
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showCurrent();
    void showError(const QString& text);

    DataSet& m_carsTab;
    DataSet& m_cars;
    Prompts& m_prompts;
    bool m_refused = false; // the make box's text was refused for its apostrophe
    QCheckBox* CheckBox1;
    QComboBox* ComboBox1;
    QLabel* m_current;
    DataSetModel* m_model;
    DBGrid* RxDBGrid1;
    QPushButton* Button1;
    QPushButton* Button2;
};

} // namespace trasovnik
