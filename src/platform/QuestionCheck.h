#pragma once

#include <QString>

#include <array>

namespace trasovnik {

class Prompts;

// The yes/no question that the user can silence for the rest of the run. Each kind of
// question has its own "do not show again" flag, false at start and never stored, so a
// restart asks again.
class QuestionCheck
{
public:
    // The kinds: the odometer recalculation and the trip form's check of departure against
    // arrival.
    static constexpr int OdometerKind = 1;
    static constexpr int TripTimesKind = 2;
    static constexpr int KindCount = 2;

    explicit QuestionCheck(Prompts& prompts);

    // Asks unless the kind's flag is set, in which case the answer is "Ano" without showing
    // anything. Otherwise the question is shown with the box as the flag says, the box's
    // state when the user answers becomes the flag, and the answer is returned. So once the
    // box is ticked, later questions of that kind are answered "Ano" silently, even when the
    // user chose "Ne" while ticking it. A kind outside 1..2 is asked every time.
    bool QuestCheck(const QString& text, int kind);

    // The kind's flag; false for a kind outside 1..2.
    bool notAgain(int kind) const;

private:
    static bool validKind(int kind) { return kind >= 1 && kind <= KindCount; }

    Prompts& m_prompts;
    std::array<bool, KindCount> m_notAgain{};
};

} // namespace trasovnik
