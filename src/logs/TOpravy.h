#pragma once

#include "logs/SideLogWindow.h"

namespace trasovnik {

class TOpravyPridat;

// " Opravy vozidel": the list of the repairs in OpravyTab. Made once for the run, shown
// whenever a repair file has been opened.
class TOpravy : public SideLogWindow
{
    Q_OBJECT

public:
    TOpravy(DataSet& opravy, TOpravyPridat& entry, Prompts& prompts, QWidget* parent = nullptr);
};

} // namespace trasovnik
