#pragma once

// Driving a modal dialog from a test without sleeping: the drive runs as soon as the dialog's
// exec() has started its event loop.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace testsupport {

// Runs drive on the active modal dialog once the event loop of its exec() runs; gives up
// loudly rather than leaving a test waiting on a dialog that never came.
inline void onModal(std::function<void(QWidget*)> drive, int triesLeft = 500)
{
    QTimer::singleShot(0, qApp, [drive = std::move(drive), triesLeft]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            if (triesLeft == 0)
                qFatal("no modal dialog appeared");
            onModal(std::move(drive), triesLeft - 1);
            return;
        }
        drive(modal);
    });
}

} // namespace testsupport
