/*
 * Carries out create, open and reopen on a DataSet and turns each StoreError into a Failed outcome
 * whose text is shown as it stands. Every path that fails after the dataset was touched closes it
 * quietly, so the caller is never left with a half-opened log. An empty path gives the default
 * outcome and touches nothing.
 */
#include "logs/SideLogFile.h"

#include "data/DataSet.h"
#include "data/StoreError.h"
#include "data/TableFile.h"
#include "platform/CzFormat.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace trasovnik::sidelog {

namespace {

LogbookOutcome failed(QString message)
{
    return {LogbookOutcome::Kind::Failed, std::move(message)};
}

QString detail(const StoreError& error)
{
    // The store's text goes in brackets after the message, for example "Chyba : načítání souboru
    // (…)".
    return u" ("_s + fmt::asDetail(error.text()) + u")"_s;
}

// Closes the dataset after a failure; what closing says on top of it is not news.
void closeQuietly(DataSet& log)
{
    try {
        log.close();
    } catch (const StoreError&) {
    }
}

} // namespace

LogbookOutcome create(DataSet& log, const QString& path,
                      const std::function<bool(const QString&)>& askOverwrite)
{
    if (path.isEmpty())
        return {};
    if (!logbook::mayReplace(path, askOverwrite))
        return {LogbookOutcome::Kind::Cancelled, {}};
    try {
        // The old file is closed before the name changes, and the new table is built from the
        // dataset's own field definitions.
        log.close();
        log.setFileName(path);
        TableFile::create(path, log.fieldDefs());
    } catch (const StoreError& error) {
        closeQuietly(log);
        return failed(u"Chyba ve vytváření souboru"_s + detail(error));
    }
    try {
        // Opening is a separate step with its own message, so a file that was made but cannot be
        // loaded is reported apart from a failed creation.
        log.open();
        log.first();
    } catch (const StoreError& error) {
        closeQuietly(log);
        return failed(u"Chyba : načítání nového souboru"_s + detail(error));
    }
    return {LogbookOutcome::Kind::Done, {}};
}

LogbookOutcome open(DataSet& log, const QString& path)
{
    if (path.isEmpty())
        return {};
    try {
        log.close();
        log.setFileName(path);
        log.open();
    } catch (const StoreCancelled&) {
        return {LogbookOutcome::Kind::Cancelled, {}};
    } catch (const StoreError& error) {
        closeQuietly(log);
        return failed(u"Chyba : načítání souboru"_s + detail(error));
    }
    return {LogbookOutcome::Kind::Done, {}};
}

LogbookOutcome reopen(DataSet& log, const QString& last)
{
    // A last file that is gone, or is a folder, gives the default outcome with no message.
    if (last.isEmpty() || !QFileInfo(last).isFile())
        return {};
    try {
        log.close();
        log.setFileName(last);
        log.open();
        log.first();
    } catch (const StoreCancelled&) {
        return {LogbookOutcome::Kind::Cancelled, {}};
    } catch (const StoreError&) {
        closeQuietly(log);
        // Unlike open, this message leaves out the store's text.
        return failed(u"Chyba: načítání souboru."_s);
    }
    return {LogbookOutcome::Kind::Done, {}};
}

} // namespace trasovnik::sidelog
