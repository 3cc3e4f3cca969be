/*
 * Keeps an optional fixed moment in a function-local static. now() returns that moment when it is
 * set, and today() and currentTime() are taken from now(), so fixing the clock fixes all three.
 */
#include "platform/Clock.h"

#include <optional>

namespace trasovnik {

namespace {

std::optional<QDateTime>& fixedMoment()
{
    static std::optional<QDateTime> moment;
    return moment;
}

} // namespace

QDate Clock::today()
{
    return now().date();
}

QDateTime Clock::now()
{
    const std::optional<QDateTime>& fixed = fixedMoment();
    return fixed ? *fixed : QDateTime::currentDateTime();
}

QTime Clock::currentTime()
{
    return now().time();
}

void Clock::setFixed(const QDateTime& moment)
{
    fixedMoment() = moment;
}

void Clock::setFixed(QDate day)
{
    setFixed(QDateTime(day, QTime(0, 0)));
}

void Clock::resetToSystem()
{
    fixedMoment().reset();
}

bool Clock::isFixed()
{
    return fixedMoment().has_value();
}

// The guard records whether a moment was already fixed, and which one, so nested guards restore
// the outer moment instead of the system clock.
Clock::Fixed::Fixed(const QDateTime& moment) : m_wasFixed(isFixed()), m_previous(now())
{
    setFixed(moment);
}

Clock::Fixed::Fixed(QDate day) : Fixed(QDateTime(day, QTime(0, 0))) {}

Clock::Fixed::~Fixed()
{
    if (m_wasFixed)
        setFixed(m_previous);
    else
        resetToSystem();
}

} // namespace trasovnik
