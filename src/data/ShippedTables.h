#pragma once

#include <QString>
#include <QStringList>

namespace trasovnik {

// The reference tables that come with the program (vehicles, drivers, prices, rates, routes,
// municipalities, the car catalogue) and the user's data folder, which holds the copies the
// user edits. An installed program fills a new data folder itself; it never replaces a table
// that is already there, because that one may hold the user's own entries.
namespace shipped {

// The folder of the shipped tables for a program in programDir: installed, under
// ../share/trasovnik/reference; in a build tree, ../reference. Empty when there is none.
QString directory(const QString& programDir);

// Whether dir holds any of the tables shipped in shippedDir.
bool holdsTables(const QString& shippedDir, const QString& dir);

// The data folder of a start of the window: the folder asked for (--data) when there is one;
// else the current folder when it holds any shipped table, or when no shipped tables are
// found (a folder of tables prepared by hand); else the user's standard folder, so a start from
// the desktop's menu never fills the home folder with tables.
QString dataFolder(const QString& asked, const QString& current, const QString& shippedDir,
                   const QString& standard);

struct Provided
{
    QStringList copied; // file names now in the data folder
    QStringList failed; // "name: reason" of those that could not be copied
};

// Copies each shipped table that dataDir lacks (creating dataDir when needed). A copy is
// written under a temporary name and renamed when complete, so a failure never leaves half a
// table behind, and it is made writable for the user whatever the shipped file's mode.
Provided provide(const QString& shippedDir, const QString& dataDir);

} // namespace shipped

} // namespace trasovnik
