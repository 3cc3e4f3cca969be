#pragma once

#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QLabel;
class QPushButton;

namespace trasovnik {

// The date dialog "Datum": a calendar for the trip's date. It writes nothing itself; the trip
// form hands in the trip's date, runs the dialog and writes tripDate() back into Datum, both
// after "Vyber" and after "Zpět", as pick() does. The calendar keeps its day between showings.
class TDatum : public QDialog
{
    Q_OBJECT

public:
    explicit TDatum(QWidget* parent = nullptr);

    // The trip form's whole use: presets the calendar to today when the trip has no date,
    // runs the dialog and returns what the trip's Datum should hold (invalid: empty).
    QDate pick(QDate current);

    // The trip's Datum as it is when the dialog opens (invalid for none); remembered so that
    // "Zpět" can give it back.
    void setTripDate(QDate date);
    // What the trip's Datum holds after the dialog closed.
    QDate tripDate() const { return m_result; }

    void setSelectedDate(QDate date);
    QDate selectedDate() const;

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void Button1Click();
    void dbCalDblClick();
    void Button2Click();
    void Label2Click();
    void showSelectedDate();

    QCalendarWidget* dbCal;
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* Button1;
    QPushButton* Button2;
    QDate m_remembered;
    QDate m_result;
};

} // namespace trasovnik
