#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace trasovnik {

// The yes/no question: the text, "&Ano" (focused and the default button) and "&Ne", which
// Escape and the window's close button answer too. Captioned "Trasovník".
class TQuestion : public QDialog
{
    Q_OBJECT

public:
    explicit TQuestion(const QString& text, QWidget* parent = nullptr);

    QString text() const;

    // Asks modally; true for "Ano".
    static bool ask(QWidget* parent, const QString& text);

protected:
    // Where a subclass adds its own widgets, between the text and the buttons.
    QVBoxLayout* extraArea() const { return m_extra; }

private:
    QLabel* m_text;
    QPushButton* m_ano;
    QPushButton* m_ne;
    QVBoxLayout* m_extra;
};

} // namespace trasovnik
