#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

namespace trasovnik {

// What a file dialog offers: its title, one filter ("Trasovník (*.trs)"), the default
// extension without a dot, and the directory it starts in; a save dialog may also show a
// check box under the file list ("Připojit řádek součtů"), ticked or not.
struct FileRequest
{
    QString title;
    QString filter;
    QString defaultSuffix;
    QString directory;
    QString checkBox = {}; // its text; empty for none
    bool checked = false;
};

// The answer of a save dialog: the file (empty when cancelled) and the check box as the user
// left it.
struct FileAnswer
{
    QString path;
    bool checked = false;
};

// The answer of the question with a "do not show again" box.
struct CheckedAnswer
{
    bool yes = false;
    bool dontAskAgain = false;
};

// Every way the application talks to the user modally. Rules in the core ask through it; the
// application shows real dialogs (QtPrompts), tests answer from a script (ScriptedPrompts)
// and read back every text that was shown.
class Prompts
{
public:
    virtual ~Prompts() = default;

    // The application's message box: the text and "OK", captioned "Trasovník".
    virtual void message(const QString& text) = 0;
    // The yes/no question with "&Ano" (focused) and "&Ne" (also Escape); true for "Ano".
    virtual bool question(const QString& text) = 0;
    // The yes/no question with the box "&Tento dialog příště nezobrazovat", shown with the box
    // ticked or not.
    virtual CheckedAnswer questionWithCheck(const QString& text, bool checked) = 0;
    // The platform's plain message box.
    virtual void plainMessage(const QString& text) = 0;
    // The platform's confirmation box with Yes and No; true for Yes.
    virtual bool confirm(const QString& text) = 0;
    // The platform's confirmation box with OK and Cancel; true for OK.
    virtual bool confirmOkCancel(const QString& text) = 0;
    // The input box; nothing when cancelled.
    virtual std::optional<QString> input(const QString& caption, const QString& prompt,
                                         const QString& text) = 0;
    // File dialogs; an empty path when cancelled.
    virtual QString openFileName(const FileRequest& request) = 0;
    virtual QString saveFileName(const FileRequest& request) = 0;
    // The save dialog with the request's check box. Prompts that cannot show one ask as
    // saveFileName asks and leave the box as the request has it.
    virtual FileAnswer saveFile(const FileRequest& request)
    {
        return {saveFileName(request), request.checked};
    }
    virtual std::optional<QFont> chooseFont(const QFont& current) = 0;
    virtual std::optional<QColor> chooseColor(const QColor& current) = 0;
    // The printer set-up dialog; true when confirmed.
    virtual bool printerSetup() = 0;
};

} // namespace trasovnik
