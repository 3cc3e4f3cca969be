#pragma once

#include "tables/TRateTable.h"

namespace trasovnik {

// "Ceny pohonných hmot": the average fuel prices by period (Ceny).
class TCenyPHmot : public TRateTable
{
public:
    TCenyPHmot(DataSet& ceny, Prompts& prompts, QWidget* parent = nullptr);
};

} // namespace trasovnik
