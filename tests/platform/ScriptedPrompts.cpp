/*
 * Implements the scripted Prompts. Every call first appends a Shown record (kind, text, file
 * request, check-box state) to m_shown. A call that returns something then takes the front of
 * m_answers through next() and converts that QVariant to its own return type. The queue is
 * strictly first in, first out and next() ignores the kind, so a test must script answers in the
 * exact order the code under test asks. message and plainMessage only record. Where the return is
 * optional, an invalid QVariant becomes std::nullopt.
 */
#include "platform/ScriptedPrompts.h"

#include <QtGlobal>

namespace trasovnik {

void ScriptedPrompts::answerWithCheck(bool yes, bool dontAskAgain)
{
    m_answers.append(QVariant::fromValue(CheckedAnswer{yes, dontAskAgain}));
}

void ScriptedPrompts::answerFile(const QString& path, bool checked)
{
    // Kept as a FileAnswer rather than a QString, so saveFile can tell it apart by its meta type
    // and take the check-box state from it too.
    m_answers.append(QVariant::fromValue(FileAnswer{path, checked}));
}

QStringList ScriptedPrompts::texts() const
{
    QStringList result;
    for (const Shown& s : m_shown)
        result << s.text;
    return result;
}

QStringList ScriptedPrompts::texts(Kind kind) const
{
    QStringList result;
    for (const Shown& s : m_shown) {
        if (s.kind == kind)
            result << s.text;
    }
    return result;
}

void ScriptedPrompts::clear()
{
    m_answers.clear();
    m_shown.clear();
}

QVariant ScriptedPrompts::next(Kind kind, const QString& text)
{
    // qFatal ends the whole test process, so a call past the end of the script never falls back to
    // a default such as false or an empty string.
    if (m_answers.isEmpty())
        qFatal("ScriptedPrompts: no answer scripted for \"%s\"", qPrintable(text));
    // The answer's type is not matched against the kind. Each caller converts whatever is at the
    // front, so a misordered script shows up as wrong values rather than here.
    Q_UNUSED(kind);
    return m_answers.takeFirst();
}

void ScriptedPrompts::message(const QString& text)
{
    m_shown.append({Kind::Message, text, {}, false});
}

bool ScriptedPrompts::question(const QString& text)
{
    m_shown.append({Kind::Question, text, {}, false});
    return next(Kind::Question, text).toBool();
}

CheckedAnswer ScriptedPrompts::questionWithCheck(const QString& text, bool checked)
{
    m_shown.append({Kind::QuestionWithCheck, text, {}, checked});
    return next(Kind::QuestionWithCheck, text).value<CheckedAnswer>();
}

void ScriptedPrompts::plainMessage(const QString& text)
{
    m_shown.append({Kind::PlainMessage, text, {}, false});
}

bool ScriptedPrompts::confirm(const QString& text)
{
    m_shown.append({Kind::Confirm, text, {}, false});
    return next(Kind::Confirm, text).toBool();
}

bool ScriptedPrompts::confirmOkCancel(const QString& text)
{
    m_shown.append({Kind::ConfirmOkCancel, text, {}, false});
    return next(Kind::ConfirmOkCancel, text).toBool();
}

std::optional<QString> ScriptedPrompts::input(const QString& caption, const QString& prompt,
                                              const QString& text)
{
    Q_UNUSED(caption);
    Q_UNUSED(text);
    m_shown.append({Kind::Input, prompt, {}, false});
    const QVariant answer = next(Kind::Input, prompt);
    // Only an invalid QVariant cancels; a valid empty QString is returned as an empty input, not
    // as nullopt.
    if (!answer.isValid())
        return std::nullopt;
    return answer.toString();
}

QString ScriptedPrompts::openFileName(const FileRequest& request)
{
    m_shown.append({Kind::OpenFile, request.title, request, false});
    // openFileName has no separate cancel value: an invalid answer converts to an empty QString.
    return next(Kind::OpenFile, request.title).toString();
}

QString ScriptedPrompts::saveFileName(const FileRequest& request)
{
    m_shown.append({Kind::SaveFile, request.title, request, false});
    return next(Kind::SaveFile, request.title).toString();
}

FileAnswer ScriptedPrompts::saveFile(const FileRequest& request)
{
    m_shown.append({Kind::SaveFile, request.title, request, request.checked});
    const QVariant answer = next(Kind::SaveFile, request.title);
    if (answer.metaType() == QMetaType::fromType<FileAnswer>())
        return answer.value<FileAnswer>();
    // With a plain answer the box keeps the state it was shown with: answer(u"a.txt"_s) against a
    // request with checked true gives {"a.txt", true}.
    return {answer.toString(), request.checked};
}

std::optional<QFont> ScriptedPrompts::chooseFont(const QFont& current)
{
    Q_UNUSED(current);
    m_shown.append({Kind::Font, {}, {}, false});
    const QVariant answer = next(Kind::Font, {});
    if (!answer.isValid())
        return std::nullopt;
    return answer.value<QFont>();
}

std::optional<QColor> ScriptedPrompts::chooseColor(const QColor& current)
{
    Q_UNUSED(current);
    m_shown.append({Kind::Color, {}, {}, false});
    const QVariant answer = next(Kind::Color, {});
    if (!answer.isValid())
        return std::nullopt;
    return answer.value<QColor>();
}

bool ScriptedPrompts::printerSetup()
{
    m_shown.append({Kind::PrinterSetup, {}, {}, false});
    return next(Kind::PrinterSetup, {}).toBool();
}

} // namespace trasovnik
