#pragma once

#include "data/History.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace trasovnik {

class DataSet;
class Registry;

// The day's copies of the logbook and the side logs: before the first change of each day a
// file is copied to the backup folder, where the copies of the last days are kept, and a copy
// can be restored to a new file.
//
// A copy is named "<stem>_<yyyy-MM-dd>_<hash>.<suffix>" ("kniha_2026-12-14_1a2b3c4d.trs"): the
// source's name and day for the reader, and 8 hex digits of a hash of the source's canonical
// path, so that two files of the same name in different folders keep copies of their own.
namespace backups {

// Where the copies go and how many days of them are kept (the range and default of the
// setting "ZalohyDny").
struct Config
{
    QString folder;
    int days = 0;
};

// The folder used while the settings name none: "trasovnik/zalohy" in the user's data folder
// ($XDG_DATA_HOME, usually ~/.local/share).
QString defaultFolder();
// The settings "Nastavení/ZalohySlozka" (empty: the default folder) and "ZalohyDny".
Config configFrom(const Registry& registry);

// One copy in the backup folder, as its name tells.
struct Copy
{
    QString path;
    QString source; // the source's file name, "kniha.trs"
    QDate day;
    QString key; // the hash of the source's path
    // Whether it is a copy of a logbook: the side logs are told by their suffixes, as the
    // document's open tells them.
    bool isLogbook() const;
};

// The copy's file name for a source file on a day.
QString copyName(const QString& source, QDate day);
// The copies in a folder, newest day first (then by source name); other files are passed over.
std::vector<Copy> list(const QString& folder);

// Makes the day's copies of the tables it watches. The first write of a day to a watched
// table (a post, a delete or the start of a bulk) copies the file as it stands to the backup
// folder, unless a copy of that day is there already (an earlier run made it), and then
// removes the copies of that source beyond the newest Config::days. A failure is told once per
// file and day and never stops the write.
class Policy
{
public:
    using ConfigSource = std::function<Config()>;
    // The source file and why its copy could not be made (a Czech sentence).
    using FailureSink = std::function<void(const QString& source, const QString& reason)>;

    // config is read at the first write of each file and day, so a change of the settings
    // takes effect without a restart.
    Policy(ConfigSource config, FailureSink failed);

    // Sets the table's before-write call to this policy; the policy must outlive that call
    // (or unwatch the table first).
    void watch(DataSet& table);
    static void unwatch(DataSet& table);
    // What the before-write call does; never throws.
    void beforeWrite(const DataSet& table);

private:
    void makeCopy(const DataSet& table, const QString& source, QDate today);

    ConfigSource m_config;
    FailureSink m_failed;
    QHash<QString, QDate> m_done;      // canonical source path -> the day it was last handled
    QHash<QString, QDate> m_doneNames; // the same by the name the table was opened with
};

// Restoring a copy to a file of its own.
struct Restore
{
    QString copy;
    QString target;
    // Every file a table of the program holds open: never written, whatever the user says.
    QStringList openFiles;
    // The user confirmed that an existing target is to be replaced.
    bool overwrite = false;
    // The user chose to restore a copy whose history does not hold.
    bool evenIfBroken = false;
};

// Why the copy must not be restored to the target, in Czech; empty when it may: never over
// the copy itself or a file the program holds open, never into anything but a regular file,
// over an existing file only when confirmed, and never over a file another program holds.
QString refusal(const Restore& request);

// Verifies the copy (history::verifyFile), then writes it to the target under a temporary
// name that replaces the target only once every byte is on the disk, removing a journal left
// beside the old file, so one self-contained file remains. Returns the copy's verdict; throws
// StoreError for a refusal, a copy that is not intact (unless evenIfBroken) and a failed write.
history::Verdict restore(const Restore& request);

} // namespace backups

} // namespace trasovnik
