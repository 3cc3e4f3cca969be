#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace trasovnik {

// The values of the trip that saving needs before it posts anything.
struct TripSaveValues
{
    QDate Datum; // invalid when empty
    QString Misto;
    QString Ucel;
    QString Vozidlo;
};

// The control that gets the focus when a value is missing.
enum class SaveFocus { Datum, Misto, Ucel, Vozidlo };

struct SaveProblem
{
    QString message;
    SaveFocus focus = SaveFocus::Datum;
};

// The first missing value of date, route, purpose and vehicle, in this order, with its
// message; nothing when the trip may be saved.
std::optional<SaveProblem> firstSaveProblem(const TripSaveValues& trip);

} // namespace trasovnik
