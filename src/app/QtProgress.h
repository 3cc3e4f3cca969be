#pragma once

#include "platform/ProgressReporter.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>

namespace trasovnik {

// The progress of a long command over a window. While it runs, the window's status bar says
// what it does; once it has taken showDelayMs, a progress dialog modal to the window comes up
// with the same text, the bar and "Zrušit", so that a quick command never flashes a dialog.
// The dialog lets the window paint on each step and takes the cancel click, while the window
// itself takes no input. Before the dialog is up the window is only repainted now and then,
// with user input held back.
class QtProgress : public ProgressReporter
{
public:
    static constexpr int showDelayMs = 250;

    explicit QtProgress(QWidget* window);
    ~QtProgress() override;

    QtProgress(const QtProgress&) = delete;
    QtProgress& operator=(const QtProgress&) = delete;

    void begin(const QString& text) override;
    bool advance(std::size_t done, std::size_t total) override;
    void end() override;

    // The dialog while a command runs, shown or not yet; null otherwise.
    QProgressDialog* dialog() const { return m_dialog; }

private:
    QPointer<QWidget> m_window;
    QPointer<QProgressDialog> m_dialog;
    QElapsedTimer m_running;
    // When the window last painted before the dialog came up.
    qint64 m_paintedAt = 0;
};

} // namespace trasovnik
