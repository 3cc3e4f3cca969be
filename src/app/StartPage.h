#pragma once

#include <QWidget>

class QAction;
class QLabel;
class QPushButton;

namespace trasovnik {

// What the main window shows in the grid's place while no logbook is open: how to start, with
// the commands to create or open a logbook and the last one opened, as buttons that the
// keyboard reaches too.
class StartPage : public QWidget
{
    Q_OBJECT

public:
    StartPage(QAction& create, QAction& open, QAction& openLast, QWidget* parent = nullptr);

    // The last logbook, offered when it still exists; an empty path offers none.
    void setLastLogbook(const QString& path);

private:
    QLabel* m_hint;
    QPushButton* m_create;
    QPushButton* m_open;
    QPushButton* m_openLast;
};

} // namespace trasovnik
