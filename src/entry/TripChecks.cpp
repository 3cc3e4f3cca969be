#include "entry/TripChecks.h"

using namespace Qt::StringLiterals;

namespace trasovnik {

std::optional<SaveProblem> firstSaveProblem(const TripSaveValues& trip)
{
    // The order matters: the user is sent to the first control that is missing a value.
    if (!trip.Datum.isValid())
        return SaveProblem{u"Datum nebylo zadáno!"_s, SaveFocus::Datum};
    if (trip.Misto.isEmpty())
        return SaveProblem{u"Trasa nebyla zadána!"_s, SaveFocus::Misto};
    if (trip.Ucel.isEmpty())
        return SaveProblem{u"Účel nebyl zadán!"_s, SaveFocus::Ucel};
    if (trip.Vozidlo.isEmpty())
        return SaveProblem{u"Vozidlo nebylo zadáno!"_s, SaveFocus::Vozidlo};
    return std::nullopt;
}

} // namespace trasovnik
