#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;
class QToolButton;

namespace trasovnik {

class MonthCalendar;

// "Kalendář": a calendar for looking dates up, as many whole months as fit the window, with
// or without week numbers. It reads and writes nothing; it opens on the current month the
// first time and keeps its month and its week numbers for the run.
class TKalendar : public QDialog
{
    Q_OBJECT

public:
    explicit TKalendar(QWidget* parent = nullptr);

    MonthCalendar* calendar() const { return Cal; }
    void CheckBox1Click(bool checked);

protected:
    void showEvent(QShowEvent* event) override;

private:
    MonthCalendar* Cal;
    QCheckBox* CheckBox1;
    QToolButton* m_previous;
    QToolButton* m_next;
    QPushButton* Button1;
    bool m_shownOnce = false;
};

} // namespace trasovnik
