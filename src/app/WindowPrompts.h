#pragma once

#include "app/QtPrompts.h"

#include <memory>

namespace trasovnik {

// The application's prompts, shown over a window that can change: over the splash window
// while the main window is being made (the main window takes its prompts when it is
// created), over the main window after that. Everything else is QtPrompts.
class WindowPrompts : public Prompts
{
public:
    WindowPrompts() : m_target(std::make_unique<QtPrompts>(nullptr)) {}

    // The window the dialogs are shown over from now on. Meant for start-up, before the
    // printer set-up was ever used: the printer is QtPrompts' own and is made again.
    void setWindow(QWidget* window) { m_target = std::make_unique<QtPrompts>(window); }
    QtPrompts& target() { return *m_target; }

    void message(const QString& text) override { m_target->message(text); }
    bool question(const QString& text) override { return m_target->question(text); }
    CheckedAnswer questionWithCheck(const QString& text, bool checked) override
    {
        return m_target->questionWithCheck(text, checked);
    }
    void plainMessage(const QString& text) override { m_target->plainMessage(text); }
    bool confirm(const QString& text) override { return m_target->confirm(text); }
    bool confirmOkCancel(const QString& text) override { return m_target->confirmOkCancel(text); }
    std::optional<QString> input(const QString& caption, const QString& prompt,
                                 const QString& text) override
    {
        return m_target->input(caption, prompt, text);
    }
    QString openFileName(const FileRequest& request) override
    {
        return m_target->openFileName(request);
    }
    QString saveFileName(const FileRequest& request) override
    {
        return m_target->saveFileName(request);
    }
    std::optional<QFont> chooseFont(const QFont& current) override
    {
        return m_target->chooseFont(current);
    }
    std::optional<QColor> chooseColor(const QColor& current) override
    {
        return m_target->chooseColor(current);
    }
    bool printerSetup() override { return m_target->printerSetup(); }

private:
    std::unique_ptr<QtPrompts> m_target;
};

} // namespace trasovnik
