#pragma once

#include "data/LogbookFile.h"

#include <QString>

#include <functional>

namespace trasovnik {

class DataSet;

// Creating, opening and reopening a fuel-purchase file (Nakup) or a repair file (OpravyTab),
// after the file dialog has given a path. The outcome's message is the exact text to show;
// the caller updates the recent-file entry and the settings on success and shows the list.
//
// The dataset keeps its field definitions: a file that holds other fields (a logbook opened
// as a fuel-purchase file) is refused by the store and stays as it was. A new file is built
// beside the target and moved into place, so answering the overwrite question with "Ano"
// and then failing never destroys the old file.
namespace sidelog {

// Asks askOverwrite with the question text when the file exists; true means "Ano".
LogbookOutcome create(DataSet& log, const QString& path,
                      const std::function<bool(const QString& question)>& askOverwrite);
LogbookOutcome open(DataSet& log, const QString& path);
// Reopens the file named by the stored last file; a missing file is skipped silently, a
// failure closes the dataset.
LogbookOutcome reopen(DataSet& log, const QString& last);

} // namespace sidelog
} // namespace trasovnik
