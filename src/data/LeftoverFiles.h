#pragma once

#include <QString>

namespace trasovnik {

// A create of a table file builds it as ".<name>.XXXXXX" beside the target (with SQLite's
// journal beside that) and renames it into place; a crash in between leaves these files in
// the folder. This removes the leftovers of the table at tablePath: only those that no
// process holds locked and that are older than a minute, because a create in progress takes
// its lock a moment after making its file. A leftover that cannot be removed is left alone.
void removeLeftovers(const QString& tablePath);

} // namespace trasovnik
