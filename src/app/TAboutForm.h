#pragma once

#include <QWidget>

class QProgressBar;

namespace trasovnik {

// The splash window shown while the application starts: a borderless window centred on the
// screen with the product name, a request to wait and the progress bar "PB" (0 to 100).
class TAboutForm : public QWidget
{
    Q_OBJECT

public:
    explicit TAboutForm(QWidget* parent = nullptr);

    // Shows the window and paints it at once.
    void showNow();
    // Moves the progress bar (clamped to 0..100) and paints the window at once.
    //
    // Start-up runs before the event loop, so a paint left for later would come only when
    // everything is loaded. Both pass pending events other than user input, so that the
    // window system can show the window; meant for start-up only.
    void setProgress(int percent);
    int progress() const;

private:
    void centreOnScreen();
    void paintNow();

    QProgressBar* m_bar;
};

} // namespace trasovnik
