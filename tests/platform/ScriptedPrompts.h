#pragma once

#include "platform/Prompts.h"

#include <QList>
#include <QStringList>
#include <QVariant>

namespace trasovnik {

// Prompts for tests: every call takes the next answer from a script and records what was
// shown, so an algorithm with questions in it runs headless and its texts can be compared
// word for word. A call with no scripted answer left fails the test loudly.
class ScriptedPrompts : public Prompts
{
public:
    enum class Kind {
        Message,
        Question,
        QuestionWithCheck,
        PlainMessage,
        Confirm,
        ConfirmOkCancel,
        Input,
        OpenFile,
        SaveFile,
        Font,
        Color,
        PrinterSetup
    };

    struct Shown
    {
        Kind kind;
        QString text; // the message, question or prompt; the title of a file dialog
        FileRequest file;
        bool checked = false; // the box of questionWithCheck or saveFile as it was shown
    };

    // Answers, used in order: bool for questions and confirmations, CheckedAnswer for
    // questionWithCheck, QString for input and file dialogs (an invalid QVariant cancels;
    // a save dialog with a check box answered with a QString leaves the box as it was shown),
    // FileAnswer for a save dialog's file and check box, QFont, QColor. Messages take no
    // answer.
    void answer(const QVariant& value) { m_answers.append(value); }
    void answerWithCheck(bool yes, bool dontAskAgain);
    void answerFile(const QString& path, bool checked);

    const QList<Shown>& shown() const { return m_shown; }
    // The texts shown, in order, of every kind or of one kind.
    QStringList texts() const;
    QStringList texts(Kind kind) const;
    int unusedAnswers() const { return int(m_answers.size()); }
    void clear();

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
    QVariant next(Kind kind, const QString& text);

    QList<QVariant> m_answers;
    QList<Shown> m_shown;
};

} // namespace trasovnik

Q_DECLARE_METATYPE(trasovnik::CheckedAnswer)
Q_DECLARE_METATYPE(trasovnik::FileAnswer)
