/*
 * Points the dataset at a logbook file in one of three ways: a new empty file, asking before an
 * existing one is overwritten; a chosen file; or the file last used. Each closes the dataset, sets
 * the file name, then creates or opens it. A StoreCancelled becomes Cancelled, and a StoreError
 * becomes Failed with a Czech message around the error's detail.
 */
#include "data/LogbookFile.h"

#include "data/DataSet.h"
#include "data/StoreError.h"
#include "platform/CzFormat.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace trasovnik::logbook {

namespace {
LogbookOutcome failed(QString message)
{
    return {LogbookOutcome::Kind::Failed, std::move(message)};
}
} // namespace

bool mayReplace(const QString& path, const std::function<bool(const QString&)>& askOverwrite)
{
    const QFileInfo info(path);
    // The || short-circuits, so askOverwrite is called only for an existing file, and the question
    // names only the file, not its folder.
    return !info.exists() || askOverwrite(u"Chcete přepsat soubor "_s + info.fileName() + u"?"_s);
}

bool isSameFile(const QString& a, const QString& b)
{
    const QFileInfo first(a);
    const QFileInfo second(b);
    // canonicalFilePath is empty for a missing file, so links are resolved only when both exist;
    // otherwise absolute paths are compared as written.
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    return first.absoluteFilePath() == second.absoluteFilePath();
}

LogbookOutcome create(DataSet& tab, const QString& path,
                      const std::function<bool(const QString&)>& askOverwrite)
{
    // An empty path gives the default outcome, Skipped, with no message.
    if (path.isEmpty())
        return {};
    if (!mayReplace(path, askOverwrite))
        return {LogbookOutcome::Kind::Cancelled, {}};
    try {
        // The old logbook is closed before the name changes; a StoreError from any of these three
        // steps ends in Failed.
        tab.close();
        tab.setFileName(path);
        tab.createEmpty();
    } catch (const StoreError& error) {
        return failed(u"Chyba ve vytváření souboru ("_s + fmt::asDetail(error.text()) + u")."_s);
    }
    // The cursor is moved to the first record only after the file was made without error.
    tab.first();
    return {LogbookOutcome::Kind::Done, {}};
}

LogbookOutcome open(DataSet& tab, const QString& path)
{
    if (path.isEmpty())
        return {};
    try {
        tab.close();
        tab.setFileName(path);
        tab.open();
    } catch (const StoreCancelled&) {
        return {LogbookOutcome::Kind::Cancelled, {}};
    } catch (const StoreError& error) {
        return failed(u"Chyba : načítání souboru ("_s + fmt::asDetail(error.text()) + u")"_s);
    }
    return {LogbookOutcome::Kind::Done, {}};
}

LogbookOutcome reopen(DataSet& tab, const QString& lastTR)
{
    // A LastTR that is empty or not a regular file is Skipped, so nothing is shown.
    if (lastTR.isEmpty() || !QFileInfo(lastTR).isFile())
        return {};
    try {
        tab.close();
        tab.setFileName(lastTR);
        tab.open();
        tab.first();
    } catch (const StoreCancelled&) {
        return {LogbookOutcome::Kind::Cancelled, {}};
    } catch (const StoreError& error) {
        try {
            // The dataset is closed again after the failed open; an error here is swallowed so
            // that the message reports the first one.
            tab.close();
        } catch (const StoreError&) {
        }
        return failed(u"Chyba: načítání souboru ("_s + fmt::asDetail(error.text()) + u")"_s);
    }
    return {LogbookOutcome::Kind::Done, {}};
}

} // namespace trasovnik::logbook
