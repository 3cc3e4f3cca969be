#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace trasovnik {

// The about box: the product name, the version when the application has one, what the program
// does, and "OK". Modal; Escape closes it as well.
class TAboutBoxIn : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutBoxIn(QWidget* parent = nullptr);

private:
    QPushButton* m_ok;
};

} // namespace trasovnik
