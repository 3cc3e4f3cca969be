#pragma once

#include "tables/TRateTable.h"

namespace trasovnik {

// "Základní náhrady": the basic rates per km by vehicle category and period (Zakladni).
class TZakladniNahrady : public TRateTable
{
public:
    TZakladniNahrady(DataSet& zakladni, Prompts& prompts, QWidget* parent = nullptr);
};

} // namespace trasovnik
