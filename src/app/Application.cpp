#include "app/Application.h"

#include "app/QtPrompts.h"
#include "document/CommandGuard.h"

#include <exception>

namespace trasovnik {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event)
{
    // The last resort only: Qt's widget library is built without exception support, so an
    // error unwinding through it skips Qt's own clean-ups (a few bytes of the event leak).
    // Commands catch and report their own errors; this keeps the rest from ending the run.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showError(errorText(error));
    } catch (...) {
        showError(trasovnik::unknownErrorText());
    }
    return false;
}

QString Application::unknownErrorText()
{
    // The commands' own guard says the same.
    return trasovnik::unknownErrorText();
}

void Application::showError(const QString& text)
{
    const QString shown = text.isEmpty() ? unknownErrorText() : text;
    // Showing the message must not throw out of notify() in turn: Qt cannot unwind through
    // its event dispatch.
    try {
        if (m_prompts) {
            m_prompts->message(shown);
        } else {
            QtPrompts prompts(activeWindow());
            prompts.message(shown);
        }
    } catch (...) {
        qWarning("Trasovník: an error could not be shown: %s", qUtf8Printable(shown));
    }
}

} // namespace trasovnik
