#pragma once

#include "logs/SideLogWindow.h"

#include <QDate>

namespace trasovnik {

class TNakupPridat;

// " Nákup pohonných hmot": the list of the fuel purchases in Nakup. Made once for the run,
// shown whenever a fuel-purchase file has been opened and by the trip form's "Přidat nákup
// PHM...".
class TNakupPHM : public SideLogWindow
{
    Q_OBJECT

public:
    TNakupPHM(DataSet& nakup, TNakupPridat& entry, Prompts& prompts, QWidget* parent = nullptr);

    // Adds a purchase for a vehicle (its registration number as text) and a date: shows the
    // list, appends a purchase with them and opens the entry dialog on it.
    void PridejNakup(const QString& vehicle, QDate date);
};

} // namespace trasovnik
