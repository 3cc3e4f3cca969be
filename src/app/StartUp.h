#pragma once

#include <QList>

#include <functional>

namespace trasovnik {

class TForm1;

// The start-up after the application object and the splash window: the main window's
// creation steps, then the dialogs made once for the run, in their order, with the splash
// window's progress advancing between the groups.
class StartUp
{
public:
    using Progress = std::function<void(int percent)>;

    // False when the application is to end without showing the main window (a screen
    // narrower than TForm1::MinimumScreenWidth, after its message).
    static bool run(TForm1& form, int screenWidth, const Progress& progress);

    // The progress given while the dialogs are made, in order.
    static QList<int> dialogSteps();
};

} // namespace trasovnik
