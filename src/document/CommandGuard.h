#pragma once

#include <QString>

#include <exception>
#include <functional>

namespace trasovnik {

class Prompts;

// The text shown for an error nobody expected: a StoreError's own Czech text, another
// exception's message, or a general sentence when it carries none.
QString errorText(const std::exception& error);
QString unknownErrorText();

// Runs one user command to its end or to its first error. The error is shown through prompts
// with its own text and goes no further, so that no exception leaves a slot or an event
// handler: Qt's widget library cannot unwind. Returns whether the command ran to its end.
bool runCommand(Prompts& prompts, const std::function<void()>& command) noexcept;

} // namespace trasovnik
