#pragma once

#include <QWidget>

class QToolButton;

namespace trasovnik {

// A pair of small up and down buttons beside an edit, as a spin box has them, for values
// that the owner steps by its own rule. The buttons never take the focus, so the edit beside
// them keeps it and the owner can tell whether its text was being typed.
class SpinButtons : public QWidget
{
    Q_OBJECT

public:
    explicit SpinButtons(QWidget* parent = nullptr);

    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

signals:
    void up();
    void down();

private:
    QToolButton* m_up;
    QToolButton* m_down;
};

} // namespace trasovnik
