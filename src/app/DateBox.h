#pragma once

#include <QDate>
#include <QWidget>

#include <optional>

class QLineEdit;
class QToolButton;

namespace trasovnik {

class Prompts;

// A date typed as dd.mm.yyyy into a mask that takes only digits, with a drop-down calendar
// that marks Saturdays and Sundays. The tools read it as a date, never as text for a filter.
class DateBox : public QWidget
{
    Q_OBJECT

public:
    explicit DateBox(QWidget* parent = nullptr);

    // What is typed, without the mask's blanks ("1.5.1999", ".." when nothing is).
    QString text() const;
    void setText(const QString& text);
    void setDate(QDate date);
    // The typed date when it is a real one.
    std::optional<QDate> date() const;
    // The typed date; otherwise says so, takes the focus and gives nothing.
    std::optional<QDate> takeDate(Prompts& prompts);
    QLineEdit* edit() const { return m_edit; }

    // The refusal of a date that is empty, half typed or not in the calendar.
    static QString invalidDateText();

signals:
    void textChanged(const QString& text);

private:
    void dropDown();

    QLineEdit* m_edit;
    QToolButton* m_button;
};

} // namespace trasovnik
