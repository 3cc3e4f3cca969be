#pragma once

#include "platform/Prompts.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QPrinter;

namespace trasovnik {

// Prompts with real dialogs over a parent window (the main window): the application's own
// message and question dialogs, Qt's message boxes for the platform's plain message and
// confirmations, and Qt's input, file, font, colour and print dialogs.
class QtPrompts : public Prompts
{
public:
    // printer is the one the printer set-up configures and the reports print on; without
    // one, QtPrompts makes its own on first use (see printer()).
    explicit QtPrompts(QWidget* parent, QPrinter* printer = nullptr);
    ~QtPrompts() override;

    QtPrompts(const QtPrompts&) = delete;
    QtPrompts& operator=(const QtPrompts&) = delete;

    QPrinter& printer();
    // The window the dialogs are shown over from now on: the splash window while the main
    // window is being made, the main window after that.
    void setParentWindow(QWidget* parent) { m_parent = parent; }

    void message(const QString& text) override;
    bool question(const QString& text) override;
    CheckedAnswer questionWithCheck(const QString& text, bool checked) override;
    void plainMessage(const QString& text) override;
    bool confirm(const QString& text) override;
    bool confirmOkCancel(const QString& text) override;
    std::optional<QString> input(const QString& caption, const QString& prompt,
                                 const QString& text) override;
    QString openFileName(const FileRequest& request) override;
    QString saveFileName(const FileRequest& request) override;
    FileAnswer saveFile(const FileRequest& request) override;
    std::optional<QFont> chooseFont(const QFont& current) override;
    std::optional<QColor> chooseColor(const QColor& current) override;
    bool printerSetup() override;

private:
    FileAnswer fileName(const FileRequest& request, bool save);

    QPointer<QWidget> m_parent;
    QPrinter* m_printer;
    std::unique_ptr<QPrinter> m_ownPrinter;
};

} // namespace trasovnik
