#pragma once

#include <QDate>
#include <QWidget>

namespace trasovnik {

// A calendar of whole months side by side, as many as fit the widget, weeks starting on
// Monday, optionally with week numbers. One day is selected: arrows move it by a day or a
// week, Page Up and Page Down by a month, and the months follow it. Today is not marked.
class MonthCalendar : public QWidget
{
    Q_OBJECT

public:
    explicit MonthCalendar(QWidget* parent = nullptr);

    // The month shown first (any day of it).
    QDate firstMonth() const { return m_first; }
    void setFirstMonth(QDate day);
    // How many months fit now.
    int monthCount() const;
    QDate lastMonth() const { return m_first.addMonths(monthCount() - 1); }

    QDate selectedDate() const { return m_selected; }
    void setSelectedDate(QDate day);

    bool weekNumbersShown() const { return m_weekNumbers; }
    void setWeekNumbersShown(bool shown);

    // Shows the months before or after (negative: before).
    void scrollMonths(int months);

    // The size of one month.
    QSize monthSize() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void selectedDateChanged(QDate day);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int cellWidth() const;
    int cellHeight() const;
    int columns() const;
    // The day under a point; invalid outside the days of a shown month.
    QDate dayAt(QPoint point) const;
    QRect monthRect(int index) const;

    QDate m_first;
    QDate m_selected;
    bool m_weekNumbers = false;
};

} // namespace trasovnik
