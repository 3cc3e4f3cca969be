#pragma once

#include "platform/ProgressReporter.h"

#include <QList>
#include <QString>

#include <cstddef>
#include <functional>

namespace trasovnik {

// A progress reporter for tests: it records every call in order and answers "cancelled" at
// the advance chosen with cancelAt (1 for the first advance of a command; 0: never). Header
// only, so that a test uses it without another library.
class ScriptedProgress : public ProgressReporter
{
public:
    enum class Kind { Begin, Advance, End };

    struct Call
    {
        Kind kind;
        QString text;         // of begin
        std::size_t done = 0; // of advance
        std::size_t total = 0;
    };

    void cancelAt(int advance) { m_cancelAt = advance; }
    // Runs on every advance before it answers, as events a real reporter lets through would.
    void onAdvance(std::function<void()> hook) { m_onAdvance = std::move(hook); }
    const QList<Call>& calls() const { return m_calls; }
    QList<Call> calls(Kind kind) const
    {
        QList<Call> found;
        for (const Call& call : m_calls) {
            if (call.kind == kind)
                found.append(call);
        }
        return found;
    }
    void clear()
    {
        m_calls.clear();
        m_advances = 0;
    }

    void begin(const QString& text) override
    {
        m_calls.append({Kind::Begin, text, 0, 0});
        m_advances = 0;
    }
    bool advance(std::size_t done, std::size_t total) override
    {
        m_calls.append({Kind::Advance, {}, done, total});
        if (m_onAdvance)
            m_onAdvance();
        return ++m_advances != m_cancelAt;
    }
    void end() override { m_calls.append({Kind::End, {}, 0, 0}); }

private:
    QList<Call> m_calls;
    std::function<void()> m_onAdvance;
    int m_cancelAt = 0;
    int m_advances = 0;
};

} // namespace trasovnik
