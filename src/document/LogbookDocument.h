#pragma once

#include "data/Backups.h"
#include "data/DataModule.h"
#include "data/LogbookFile.h"

#include <QObject>
#include <QString>

#include <functional>

namespace trasovnik {

class ProgressReporter;
class Prompts;
class Registry;
class TripFormHost;

// The logbook the user works on, apart from any window: it owns every dataset for the run
// (the logbook, the two side logs and the reference tables), runs the file commands of the
// logbook and the side logs and the data commands of the trips menu, and keeps the last files
// in the settings. It asks and tells the user only through the prompts it is given, so it
// runs without widgets; windows observe its signals and the datasets themselves.
//
// Every command catches its own errors and shows them through the prompts: none throws.
//
// Before the first change of each day the logbook and the side logs are copied to the backup
// folder of the settings (backups::Policy); a copy that fails is told once and the change
// goes on.
//
// An open of the logbook or a side log tells its progress to the progress reporter, when there
// is one, and the user may cancel it there: a cancelled open leaves that file closed and says
// nothing, since nothing failed. While an open runs (the reporter may let the window paint
// and take the cancel click) every other command is refused.
class LogbookDocument : public QObject
{
    Q_OBJECT

public:
    enum class SideLog { Fuel, Repairs };

    // startUpDirectory holds the reference tables and is where every file dialog starts.
    LogbookDocument(Prompts& prompts, Registry& registry, const QString& startUpDirectory,
                    QObject* parent = nullptr);
    // The datasets close without telling anybody: whatever showed them may be gone already.
    ~LogbookDocument() override;

    DataModule& data() { return m_data; }
    const DataModule& data() const { return m_data; }
    Prompts& prompts() const { return m_prompts; }
    Registry& registry() const { return m_registry; }
    const QString& startUpDirectory() const { return m_startUpDirectory; }
    // Where the opens tell their progress from now on; none (nullptr) opens without a word.
    // The reporter must outlive the document or be replaced before it goes.
    void setProgressReporter(ProgressReporter* reporter) { m_progress = reporter; }
    ProgressReporter* progressReporter() const { return m_progress; }
    // Whether an open is under way; the commands are refused until it is over.
    bool isOpening() const { return m_opening; }

    bool isOpen() const { return m_data.Tab.isActive(); }
    DataSet& sideLog(SideLog log);
    bool isSideLogOpen(SideLog log) const;
    // Whether the open logbook's filter is switched on (also an empty one applied by the
    // search): what the window's filter indication shows.
    bool isFiltered() const;
    // Whether a trip, a purchase or a repair is being written, so that opening another file
    // now would post what the user has not saved.
    bool isEditing() const;
    // Every file a table holds open now: the logbook, the side logs and the reference
    // tables. Nothing may be written over them (a restored copy, for one).
    QStringList openFiles();

    // The files last opened, from the settings.
    QString lastLogbook() const;
    QString lastSideLog(SideLog log) const;

    // Opens the reference tables from the start-up directory; each one that fails is told.
    void loadReferenceTables();

    // ---- the logbook ----------------------------------------------------------------------
    // Each asks for the file through the prompts, tells a failure there, and announces an
    // opened logbook with logbookOpened.
    void newLogbook();
    void openLogbook();
    void openLogbook(const QString& path);
    // The last logbook again; a file that has gone is passed over without a word.
    void openLastLogbook();
    // A fuel-purchase (.phm) or repair (.opr) file by its extension, otherwise a logbook.
    void openFile(const QString& path);
    void closeLogbook();

    // ---- the side logs --------------------------------------------------------------------
    void newSideLog(SideLog log);
    void openSideLog(SideLog log);
    void openSideLog(SideLog log, const QString& path);
    // The last file of the side log again. False when there was none to try (no file stored,
    // or it has gone); true also when it failed and the failure was told.
    bool openLastSideLog(SideLog log);
    void closeSideLog(SideLog log);

    // ---- the trips ------------------------------------------------------------------------
    // True with a logbook open; otherwise tells "Není otevřen žádný soubor !".
    bool requireLogbook();
    // A new trip appended with the proposed date, ready for the trip form; false when the
    // logbook refused it (told).
    bool startNewTrip(TripFormHost& host);
    // Whether there is a current trip that deleting would remove.
    bool hasCurrentTrip() const;
    void deleteCurrentTrip();
    // "Použít filtr...": the logbook's filter switched off.
    void removeFilter();
    // A side log's selected record: the logbook moves to its trip.
    void goToTripOf(SideLog log);

    // Closes every dataset in the shutdown order; a close that fails is told and the others
    // are closed all the same.
    void closeAll();

signals:
    // A command opened a logbook (also the last one again) and recorded it as the last file.
    void logbookOpened(const QString& path);
    // The logbook closed, by a command or otherwise; its filter went with it.
    void logbookClosed();
    void sideLogOpened(trasovnik::LogbookDocument::SideLog log, const QString& path);
    void sideLogClosed(trasovnik::LogbookDocument::SideLog log);

private:
    // Runs a command and shows what it throws; false when it threw.
    bool run(const std::function<void()>& command);
    bool askOverwrite(const QString& question);
    // Runs open on dataSet with its progress told under text; Cancelled, without a message,
    // when the user gave it up.
    LogbookOutcome openTold(DataSet& dataSet, const QString& text,
                            const std::function<LogbookOutcome()>& open);
    // Tells that the day's copy of a file could not be made, once the write is over.
    void backupFailed(const QString& source, const QString& reason);

    Prompts& m_prompts;
    Registry& m_registry;
    QString m_startUpDirectory;
    DataModule m_data;
    backups::Policy m_backups;
    ProgressReporter* m_progress = nullptr;
    bool m_opening = false;
};

} // namespace trasovnik
