#pragma once

#include "tables/TRateTable.h"

namespace trasovnik {

// "Sazby stravného": the meal-allowance rates by trip length and period (StravneTAB).
class TStravne : public TRateTable
{
public:
    TStravne(DataSet& stravne, Prompts& prompts, QWidget* parent = nullptr);
};

} // namespace trasovnik
