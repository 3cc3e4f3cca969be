#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace trasovnik {

// The one source of "today" and "now" (the proposed trip date, the status bar, the calendars,
// the year of a report). It reads the system clock unless a test has fixed it; a fixed clock
// stands still. Static, because the moment is the same for every window and nothing else
// varies; meant for the user-interface thread only.
class Clock
{
public:
    static QDate today();
    static QDateTime now();
    static QTime currentTime();

    // Fixes the clock at a moment (a date alone means midnight of that day) until
    // resetToSystem() or until a Fixed guard that set it goes out of scope.
    static void setFixed(const QDateTime& moment);
    static void setFixed(QDate day);
    static void resetToSystem();
    static bool isFixed();

    // Fixes the clock for a scope and restores what was there before, for tests.
    class Fixed
    {
    public:
        explicit Fixed(const QDateTime& moment);
        explicit Fixed(QDate day);
        ~Fixed();
        Fixed(const Fixed&) = delete;
        Fixed& operator=(const Fixed&) = delete;

    private:
        bool m_wasFixed;
        QDateTime m_previous;
    };
};

} // namespace trasovnik
