/*
 * Implements the document's commands, each of which wraps its work in run(), which refuses while
 * an open is under way and otherwise shows anything thrown through the prompts. Opens of the
 * logbook and the side logs go through openTold, which sets m_opening and hooks the dataset's
 * progress callback to the reporter, then undoes both by a scope guard whether the open returns or
 * throws. The outcomes of create, open and reopen are handled alike: Failed shows its message,
 * Done emits the opened signal, and any other kind says nothing. Done also records the path in the
 * settings, except after a reopen, whose path came from there. The constructor ties the backup
 * policy to the three logs and turns their afterClose signals into the document's own.
 */
#include "document/LogbookDocument.h"

#include "data/LogbookFile.h"
#include "document/CommandGuard.h"
#include "entry/TripSession.h"
#include "logs/SideLogFile.h"
#include "logs/TripLink.h"
#include "platform/ProgressReporter.h"
#include "platform/Prompts.h"
#include "platform/Registry.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

// The dialog request for a logbook: the title, the .trs filter text, the "trs" extension and the
// starting directory.
FileRequest logbookFile(const QString& title, const QString& directory)
{
    return {title, u"Trasovník (*.trs)"_s, u"trs"_s, directory};
}

// Any log other than Fuel gets the repairs (.opr) request.
FileRequest sideLogFile(LogbookDocument::SideLog log, const QString& title,
                        const QString& directory)
{
    if (log == LogbookDocument::SideLog::Fuel)
        return {title, u"Nákup PHM (*.phm)"_s, u"phm"_s, directory};
    return {title, u"Opravy vozidel (*.opr)"_s, u"opr"_s, directory};
}

// The settings key under which each side log's last path is written here and read back by
// lastSideLog.
Setting lastSetting(LogbookDocument::SideLog log)
{
    return log == LogbookDocument::SideLog::Fuel ? Setting::LastPHM : Setting::LastOpravy;
}

// What the progress of an open says it is opening.
QString openingLogbook(const QString& path)
{
    // toNativeSeparators shows the path with the platform's separators, so on Windows "C:/a/b.trs"
    // appears as "C:\a\b.trs".
    return u"Otevírá se kniha jízd %1…"_s.arg(QDir::toNativeSeparators(path));
}

QString openingSideLog(LogbookDocument::SideLog log, const QString& path)
{
    return (log == LogbookDocument::SideLog::Fuel ? u"Otevírá se soubor nákupů PHM %1…"_s
                                                  : u"Otevírá se soubor oprav vozidel %1…"_s)
        .arg(QDir::toNativeSeparators(path));
}

} // namespace

// The start-up directory is made absolute here, so later file dialogs and reference-table loads do
// not depend on the current directory. The backup policy gets its configuration from the registry
// through a callback rather than from a value fixed at construction.
LogbookDocument::LogbookDocument(Prompts& prompts, Registry& registry,
                                 const QString& startUpDirectory, QObject* parent)
    : QObject(parent), m_prompts(prompts), m_registry(registry),
      m_startUpDirectory(QDir(startUpDirectory).absolutePath()),
      m_backups(
          [this] { return backups::configFrom(m_registry); },
          [this](const QString& source, const QString& reason) { backupFailed(source, reason); })
{
    for (DataSet* log : {&m_data.Tab, &m_data.Nakup, &m_data.OpravyTab})
        m_backups.watch(*log);
    connect(&m_data.Tab, &DataSet::afterClose, this, [this] {
        // A filter found in one logbook means nothing in the next one opened. The table is
        // closed, so neither call refuses.
        m_data.Tab.setFiltered(false);
        m_data.Tab.setFilter(QString());
        emit logbookClosed();
    });
    // Each side log's close is forwarded with the log it came from, so that one slot can serve
    // both.
    connect(&m_data.Nakup, &DataSet::afterClose, this,
            [this] { emit sideLogClosed(SideLog::Fuel); });
    connect(&m_data.OpravyTab, &DataSet::afterClose, this,
            [this] { emit sideLogClosed(SideLog::Repairs); });
}

LogbookDocument::~LogbookDocument()
{
    // The datasets close as the data module goes; their last signals would reach windows and
    // models that are half gone, or this object after its own destructor.
    QList<DataSet*> all = {&m_data.Tab, &m_data.Nakup, &m_data.OpravyTab};
    // The reference tables are disconnected as well; only the three logs were watched, so only
    // those are unwatched below.
    for (const DataModule::Reference& table : m_data.referenceTables())
        all.append(table.dataSet);
    // Passing nullptr for signal, receiver and method cuts every connection from that dataset,
    // including those made outside this class.
    for (DataSet* dataSet : std::as_const(all))
        QObject::disconnect(dataSet, nullptr, nullptr, nullptr);
    // The policy goes before the datasets, whose closing may still write.
    for (DataSet* log : {&m_data.Tab, &m_data.Nakup, &m_data.OpravyTab})
        backups::Policy::unwatch(*log);
}

void LogbookDocument::backupFailed(const QString& source, const QString& reason)
{
    // Told after the write: a dialog inside a post would run events while the record is
    // half written.
    const QString text = u"Zálohu souboru %1 se nepodařilo uložit: %2"_s.arg(
        QDir::toNativeSeparators(source), reason);
    // The text is built now and captured by value. With this object as the context, the queued
    // call is dropped if the document is destroyed before the event loop reaches it.
    QMetaObject::invokeMethod(
        this, [this, text] { m_prompts.message(text); }, Qt::QueuedConnection);
}

// False comes back both when the command is refused and when it threw, so a caller cannot tell the
// two apart.
bool LogbookDocument::run(const std::function<void()>& command)
{
    // The reporter lets events through while an open runs: a command they start now would
    // meet a half-read table, or close it under the open.
    if (m_opening)
        return false;
    return runCommand(m_prompts, command);
}

LogbookOutcome LogbookDocument::openTold(DataSet& dataSet, const QString& text,
                                         const std::function<LogbookOutcome()>& open)
{
    // The reporter is copied into a local, so the guard ends the same reporter it began with even
    // if setProgressReporter is called during the open.
    ProgressReporter* const reporter = m_progress;
    // The flag is set before begin, so any event the reporter lets through already finds run()
    // refusing.
    m_opening = true;
    if (reporter) {
        reporter->begin(text);
        // On each step of the open, the dataset receives whatever advance returns.
        dataSet.setOpenProgress([reporter](std::size_t done, std::size_t expected) {
            return reporter->advance(done, expected);
        });
    }
    // The dataset must not call a reporter that may be gone by its next open, also when the
    // open throws.
    const auto over = qScopeGuard([this, &dataSet, reporter] {
        dataSet.setOpenProgress({});
        m_opening = false;
        if (reporter)
            reporter->end();
    });
    // A cancelled open comes back as Cancelled, which tells the user nothing.
    return open();
}

// Handed to create as its question callback; the prompts' answer is returned unchanged.
bool LogbookDocument::askOverwrite(const QString& question)
{
    return m_prompts.question(question);
}

DataSet& LogbookDocument::sideLog(SideLog log)
{
    // Any value other than Fuel selects the repairs dataset.
    return log == SideLog::Fuel ? m_data.Nakup : m_data.OpravyTab;
}

bool LogbookDocument::isSideLogOpen(SideLog log) const
{
    return (log == SideLog::Fuel ? m_data.Nakup : m_data.OpravyTab).isActive();
}

bool LogbookDocument::isFiltered() const
{
    // A closed logbook is never reported as filtered, whatever its flag holds.
    return m_data.Tab.isActive() && m_data.Tab.isFiltered();
}

bool LogbookDocument::isEditing() const
{
    return m_data.Tab.isEditing() || m_data.Nakup.isEditing() || m_data.OpravyTab.isEditing();
}

QStringList LogbookDocument::openFiles()
{
    // The order is the logbook, then fuel, then repairs, then the reference tables; closed tables
    // are left out.
    QList<DataSet*> tables = {&m_data.Tab, &m_data.Nakup, &m_data.OpravyTab};
    for (const DataModule::Reference& table : m_data.referenceTables())
        tables.append(table.dataSet);
    QStringList files;
    for (const DataSet* table : std::as_const(tables)) {
        if (table->isActive())
            files << table->fileName();
    }
    return files;
}

QString LogbookDocument::lastLogbook() const
{
    return settings::readString(m_registry, Setting::LastTR);
}

QString LogbookDocument::lastSideLog(SideLog log) const
{
    return settings::readString(m_registry, lastSetting(log));
}

void LogbookDocument::loadReferenceTables()
{
    run([this] {
        // A table that fails is told through the callback. Anything thrown out of the call ends
        // the load and is shown by run.
        m_data.loadReferenceTables(m_startUpDirectory,
                                   [this](const QString& text) { m_prompts.message(text); });
    });
}

// ---- the logbook ---------------------------------------------------------------------------

void LogbookDocument::newLogbook()
{
    run([this] {
        const QString path = m_prompts.saveFileName(
            logbookFile(u"Trasovník / Uložení - Nová"_s, m_startUpDirectory));
        // Outcomes other than Failed and Done, a Cancelled one for example, change neither the
        // settings nor the signals.
        const LogbookOutcome outcome =
            logbook::create(m_data.Tab, path, [this](const QString& q) { return askOverwrite(q); });
        if (outcome.kind == LogbookOutcome::Kind::Failed) {
            m_prompts.message(outcome.message);
        } else if (outcome.kind == LogbookOutcome::Kind::Done) {
            settings::write(m_registry, Setting::LastTR, path);
            emit logbookOpened(path);
        }
    });
}

void LogbookDocument::openLogbook()
{
    run([this] {
        // The inner openLogbook(path) calls run again. m_opening is still false at that point, so
        // it is not refused, and an error there is shown by the inner run and never reaches this
        // one.
        openLogbook(m_prompts.openFileName(
            logbookFile(u"Trasovník / Název souboru"_s, m_startUpDirectory)));
    });
}

void LogbookDocument::openLogbook(const QString& path)
{
    // The path is captured by reference, which holds only because run calls the command at once.
    // An empty path, such as that of a dismissed dialog, returns without touching the logbook.
    run([this, &path] {
        if (path.isEmpty())
            return;
        const LogbookOutcome outcome = openTold(m_data.Tab, openingLogbook(path), [this, &path] {
            return logbook::open(m_data.Tab, path);
        });
        if (outcome.kind == LogbookOutcome::Kind::Failed) {
            m_prompts.message(outcome.message);
        } else if (outcome.kind == LogbookOutcome::Kind::Done) {
            settings::write(m_registry, Setting::LastTR, path);
            emit logbookOpened(path);
        }
    });
}

void LogbookDocument::openLastLogbook()
{
    run([this] {
        const QString path = lastLogbook();
        // The path is not checked for emptiness here and is not written back; reopen decides what
        // a missing file means.
        const LogbookOutcome outcome = openTold(m_data.Tab, openingLogbook(path), [this, &path] {
            return logbook::reopen(m_data.Tab, path);
        });
        if (outcome.kind == LogbookOutcome::Kind::Failed)
            m_prompts.message(outcome.message);
        else if (outcome.kind == LogbookOutcome::Kind::Done)
            emit logbookOpened(path);
    });
}

void LogbookDocument::openFile(const QString& path)
{
    // The suffix is compared lower-cased, so "JIZDY.PHM" opens as the fuel log. Any other suffix,
    // or none, goes to openLogbook.
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == u"phm")
        openSideLog(SideLog::Fuel, path);
    else if (extension == u"opr")
        openSideLog(SideLog::Repairs, path);
    else
        openLogbook(path);
}

void LogbookDocument::closeLogbook()
{
    // The afterClose handler connected in the constructor clears the filter and emits
    // logbookClosed.
    run([this] { m_data.Tab.close(); });
}

// ---- the side logs -------------------------------------------------------------------------

void LogbookDocument::newSideLog(SideLog log)
{
    run([this, log] {
        const QString title = log == SideLog::Fuel ? u"Nákupy PHM / Nový soubor"_s
                                                   : u"Opravy vozidel / Nový soubor"_s;
        const QString path = m_prompts.saveFileName(sideLogFile(log, title, m_startUpDirectory));
        const LogbookOutcome outcome = sidelog::create(
            sideLog(log), path, [this](const QString& q) { return askOverwrite(q); });
        if (outcome.kind == LogbookOutcome::Kind::Failed) {
            m_prompts.message(outcome.message);
        } else if (outcome.kind == LogbookOutcome::Kind::Done) {
            settings::write(m_registry, lastSetting(log), path);
            emit sideLogOpened(log, path);
        }
    });
}

void LogbookDocument::openSideLog(SideLog log)
{
    run([this, log] {
        const QString title =
            log == SideLog::Fuel ? u"Nákup PHM / Otevření"_s : u"Opravy vozidel / Otevření"_s;
        openSideLog(log, m_prompts.openFileName(sideLogFile(log, title, m_startUpDirectory)));
    });
}

void LogbookDocument::openSideLog(SideLog log, const QString& path)
{
    run([this, log, &path] {
        if (path.isEmpty())
            return;
        const LogbookOutcome outcome =
            openTold(sideLog(log), openingSideLog(log, path),
                     [this, log, &path] { return sidelog::open(sideLog(log), path); });
        if (outcome.kind == LogbookOutcome::Kind::Failed) {
            m_prompts.message(outcome.message);
        } else if (outcome.kind == LogbookOutcome::Kind::Done) {
            settings::write(m_registry, lastSetting(log), path);
            emit sideLogOpened(log, path);
        }
    });
}

bool LogbookDocument::openLastSideLog(SideLog log)
{
    // tried stays true when run refuses the command or the command throws; only a Skipped outcome
    // sets it false.
    bool tried = true;
    run([this, log, &tried] {
        const QString path = lastSideLog(log);
        const LogbookOutcome outcome =
            openTold(sideLog(log), openingSideLog(log, path),
                     [this, log, &path] { return sidelog::reopen(sideLog(log), path); });
        if (outcome.kind == LogbookOutcome::Kind::Skipped)
            tried = false;
        else if (outcome.kind == LogbookOutcome::Kind::Failed)
            m_prompts.message(outcome.message);
        else if (outcome.kind == LogbookOutcome::Kind::Done)
            emit sideLogOpened(log, path);
    });
    return tried;
}

void LogbookDocument::closeSideLog(SideLog log)
{
    run([this, log] { sideLog(log).close(); });
}

// ---- the trips -----------------------------------------------------------------------------

bool LogbookDocument::requireLogbook()
{
    if (isOpen())
        return true;
    m_prompts.message(u"Není otevřen žádný soubor !"_s);
    return false;
}

bool LogbookDocument::startNewTrip(TripFormHost& host)
{
    // The session lives for this one call. False means the command threw (and was shown) or an
    // open was under way.
    return run([this, &host] { TripSession(m_data, host).appendWithProposedDate(); });
}

bool LogbookDocument::hasCurrentTrip() const
{
    const DataSet& tab = m_data.Tab;
    // An empty table still has a current trip while a record is being inserted.
    return tab.isActive() && (!tab.isEmpty() || tab.state() == DataSet::State::Insert);
}

void LogbookDocument::deleteCurrentTrip()
{
    run([this] { m_data.Tab.remove(); });
}

void LogbookDocument::removeFilter()
{
    run([this] { m_data.Tab.setFiltered(false); });
}

void LogbookDocument::goToTripOf(SideLog log)
{
    run([this, log] {
        // Nothing happens unless both the logbook and the chosen side log are open.
        if (isOpen() && isSideLogOpen(log))
            linkTripOf(m_data.Tab, sideLog(log));
    });
}

void LogbookDocument::closeAll()
{
    // Every table was written through on each post; closing gives the files back.
    QStringList failures;
    // Failures are collected inside run and shown one by one after it. If closeAll itself throws,
    // the list stays empty and run shows that error instead.
    run([this, &failures] { failures = m_data.closeAll(); });
    for (const QString& failure : std::as_const(failures))
        m_prompts.message(failure);
}

} // namespace trasovnik
