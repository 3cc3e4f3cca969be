#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace trasovnik {

class DataSet;
class Prompts;
struct YearStatistics;

// "Informace": one calendar year of the logbook broken down by month for the ticked
// vehicles, with the fuel purchases of the month when a fuel-purchase log is open. Made for
// each use; the logbook's and the purchase log's filters and current records stay as they are.
class TInfo : public QDialog
{
    Q_OBJECT

public:
    TInfo(DataSet& tab, DataSet& cars, DataSet& purchases, Prompts& prompts,
          QWidget* parent = nullptr);

    // "Přepočítat": validates the year, computes and fills the table.
    void Button1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void fill(const YearStatistics& statistics);
    void fitTable();

    DataSet& m_tab;
    DataSet& m_cars;
    DataSet& m_purchases;
    Prompts& m_prompts;

    QComboBox* Rok;
    QListWidget* Cars;
    QTableWidget* grid;
    QLabel* m_noLogbook;
    QPushButton* Button1;
    QPushButton* m_close;
};

} // namespace trasovnik
