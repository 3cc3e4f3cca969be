#pragma once

#include <QLineEdit>

namespace trasovnik {

// A number field of the compensation calculator. It holds its value as a double and shows it
// with a fixed pattern ("0.00"); what the user types replaces the value when the field is left
// (an empty or unreadable text reads 0), so an untouched field keeps its value unrounded.
// "," and "." both type the decimal comma, "-" and letters are refused, and Enter moves to the
// next control.
class CalculatorEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit CalculatorEdit(QString pattern, QWidget* parent = nullptr);

    double value() const { return m_value; }
    void setValue(double value);
    // Takes over typed text not yet taken over; returns whether there was any.
    bool commit();

signals:
    // The user moved the focus away from the field; typed text has been taken over.
    void left();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showValue();

    QString m_pattern;
    double m_value = 0.0;
    bool m_typed = false;
};

} // namespace trasovnik
