#pragma once

// Making a window the active one before keys are sent to it.

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace testsupport {

// Keys go to the focused control of the active window. The platform may hand the activation
// back to the window below a moment later, so ask until it stays.
inline void activate(QWidget* window)
{
    const auto isActive = [window] {
        if (QApplication::activeWindow() != window)
            window->activateWindow();
        return QApplication::activeWindow() == window;
    };
    QTRY_VERIFY(isActive());
    QVERIFY(QTest::qWaitForWindowActive(window));
}

} // namespace testsupport
