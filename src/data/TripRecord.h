#pragma once

namespace trasovnik {
class DataSet;
}

// The logbook's own reactions to its events, which need no window.
namespace trasovnik::trip {

// Gives a dataset the trip record's fields and index and connects the reactions below.
void configureLogbook(DataSet& tab);

// Before a post: a null Soukrome or Prives becomes false.
void TabBeforePost(DataSet& tab);

// On a change of Prives: keeps PrivesCZ "Ano" or "Ne", only while the record is edited or
// inserted and not while the logbook's controls are disabled.
void TabPrivesChange(DataSet& tab);

} // namespace trasovnik::trip
