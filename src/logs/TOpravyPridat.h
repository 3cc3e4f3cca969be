#pragma once

#include "logs/SideLogEntry.h"

namespace trasovnik {

// " Oprava vozidla": the entry dialog of a repair, on the current record of OpravyTab. No
// field is required.
class TOpravyPridat : public SideLogEntry
{
    Q_OBJECT

public:
    TOpravyPridat(DataModule& data, Prompts& prompts, QWidget* parent = nullptr);

private:
    DBLookupCombo* DBLookupComboBox1 = nullptr;
    DBEdit* DBEdit1 = nullptr; // Popis
};

} // namespace trasovnik
