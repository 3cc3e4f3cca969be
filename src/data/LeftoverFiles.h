#pragma once

#include <QString>

namespace trasovnik {

// A create of a table file builds it under a temporary name beside the target (with SQLite's
// journal beside that) and renames it into place; a crash in between leaves these files in
// the folder.

// The name a create gives its file while building it: ".<name>.trasovnik-XXXXXX.tmp" in the
// table's folder, the X's for QTemporaryFile to fill in. No person names a file like that.
QString leftoverTemplate(const QString& tablePath);

// Removes the leftovers of the table at tablePath, and only what is surely one: a file with
// the temporary name (or the bare ".<name>.XXXXXX" that earlier versions used) that is an
// SQLite file with this program's mark and without a single row, which is all a create ever
// writes, together with its journal. A user's own file of a similar name, a copy of a logbook
// that holds trips, a file that a process holds locked or that changed in the last minute (a
// create in progress takes its lock a moment after making its file) and a journal whose file
// is not there all stay. A leftover that cannot be removed is left alone.
void removeLeftovers(const QString& tablePath);

// Whether any process holds a lock on the file (SQLite locks a byte range of every database
// it writes), asked without opening it as a database. A file that cannot be looked at, and
// any file where such locks cannot be asked for, counts as held.
bool isLocked(const QString& path);

} // namespace trasovnik
