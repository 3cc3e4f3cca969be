#pragma once

#include <QDialog>

class QPushButton;
class QSpinBox;

namespace trasovnik {

class DataSet;

// " Položka ": a small tool window that moves the logbook to the trip whose number is typed,
// while the user goes on working in the main window. Made once and kept for the run.
class TGotoRecNo : public QDialog
{
    Q_OBJECT

public:
    explicit TGotoRecNo(DataSet& tab, QWidget* parent = nullptr);

    void SpinChange();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DataSet& m_tab;
    QSpinBox* Spin;
    QPushButton* m_close;
};

} // namespace trasovnik
