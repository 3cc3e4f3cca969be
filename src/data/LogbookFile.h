#pragma once

#include <QString>

#include <functional>

namespace trasovnik {

class DataSet;

// What became of a logbook command; message is the exact text to show when not empty.
struct LogbookOutcome
{
    enum class Kind {
        Done,      // the logbook is open
        Cancelled, // the user said no; the open logbook is unchanged
        Skipped,   // nothing to do, nothing to say
        Failed,    // message tells why; no logbook is open
    };
    Kind kind = Kind::Skipped;
    QString message;
};

// Creating, opening and reopening a logbook in the dataset Tab, after the file dialog has
// given a path. The caller shows the message, updates the recent-file entry and LastTR on
// success and gives the grid the focus.
namespace logbook {

// Whether a new file may be written at path: yes where there is none, else what askOverwrite
// answers to "Chcete přepsat soubor NAME?" (true means "Ano").
bool mayReplace(const QString& path,
                const std::function<bool(const QString& question)>& askOverwrite);

// Whether two paths name one file (through links when both exist), so that a job never writes
// over a file it reads.
bool isSameFile(const QString& a, const QString& b);

// Asks askOverwrite with the question text when the file exists; true means "Ano".
LogbookOutcome create(DataSet& tab, const QString& path,
                      const std::function<bool(const QString& question)>& askOverwrite);
LogbookOutcome open(DataSet& tab, const QString& path);
// Reopens the file named by LastTR; a missing file is skipped silently.
LogbookOutcome reopen(DataSet& tab, const QString& lastTR);

} // namespace logbook
} // namespace trasovnik
