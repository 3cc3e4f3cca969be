#pragma once

#include <QObject>

class QCoreApplication;

namespace trasovnik {

// Enter on a focused push button (or a navigator's tool button) presses it, in every window
// of the application, as Space does. Qt leaves Enter to a dialog's default button instead, which
// would make a user who tabbed to "Zapsat" press Space; forms that give Enter a meaning of their
// own (moving to the next box) watch their boxes, never their buttons, so they keep it.
class EnterPressesButton : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Installs the filter on the application once.
    static void install(QCoreApplication& app);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace trasovnik
