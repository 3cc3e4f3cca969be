#pragma once

#include <QString>

#include <cstddef>

namespace trasovnik {

// How a long command (opening a large logbook) tells the user how far it is and learns that
// the user gave it up. The application shows a progress dialog over its window (QtProgress),
// tests record the calls and cancel where they like. Every begin is followed by one end,
// whatever became of the command.
class ProgressReporter
{
public:
    virtual ~ProgressReporter() = default;

    // The command starts; text says what it does ("Otevírá se kniha jízd ...").
    virtual void begin(const QString& text) = 0;
    // done of total units are behind it (total is an estimate and may grow). False: the user
    // cancelled, and the command is to stop.
    virtual bool advance(std::size_t done, std::size_t total) = 0;
    // The command is over, finished, failed or cancelled.
    virtual void end() = 0;
};

} // namespace trasovnik
