#pragma once

#include "data/DataModule.h"

namespace trasovnik {

// The datasets the compensation rules work on: the logbook, whose current record is the trip,
// and the four reference tables. The rules read the reference tables beside their cursors and
// write the trip's amounts; they keep no copy of any record.
struct CompensationTables
{
    DataSet& Tab;
    DataSet& Cars;
    DataSet& Ceny;
    DataSet& Zakladni;
    DataSet& StravneTAB;

    static CompensationTables of(DataModule& data)
    {
        return {data.Tab, data.Cars, data.Ceny, data.Zakladni, data.StravneTAB};
    }
};

} // namespace trasovnik
