#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace trasovnik {

// The application's message box: the text centred and word-wrapped, one "OK" button, the
// caption "Trasovník". Made for one message and destroyed after it.
class TShowMSG : public QDialog
{
    Q_OBJECT

public:
    explicit TShowMSG(const QString& text, QWidget* parent = nullptr);

    QString text() const;

    // Shows the message modally and returns when the user has closed it.
    static void showMessage(QWidget* parent, const QString& text);

private:
    QLabel* m_text;
    QPushButton* m_ok;
};

} // namespace trasovnik
