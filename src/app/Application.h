#pragma once

#include <QApplication>

namespace trasovnik {

class Prompts;

// The application object. It is the top-level handler for errors that no command catches:
// an exception thrown while an event is handled (a table-store error while posting, a bad
// value typed into a bound control) is shown with its own text in the application's message
// box, and the event loop goes on, so the window stays usable.
class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    // Where the errors are shown; it must outlive the event processing or be cleared with
    // nullptr. Without one, a message box opens over the active window.
    void setErrorPrompts(Prompts* prompts) { m_prompts = prompts; }

    bool notify(QObject* receiver, QEvent* event) override;

    // The text shown for an exception that carries none.
    static QString unknownErrorText();

private:
    void showError(const QString& text);

    Prompts* m_prompts = nullptr;
};

} // namespace trasovnik
