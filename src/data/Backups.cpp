#include "data/Backups.h"

#include "data/DataSet.h"
#include "data/OutputFile.h"
#include "data/StoreError.h"
#include "data/TableFile.h"
#include "data/TableFileDetail.h"
#include "platform/Clock.h"
#include "platform/Registry.h"
#include "platform/Settings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>


#include <algorithm>
#include <cerrno>
#include <new>
#include <optional>

using namespace Qt::StringLiterals;

namespace trasovnik::backups {

namespace {

using detail::native;

// The name of a source as the user knows it, for the copies and the messages.
QString canonicalOf(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

QString keyOf(const QString& canonical)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex().left(8));
}

QString nameFor(const QString& canonical, QDate day)
{
    const QFileInfo info(canonical);
    QString name =
        info.completeBaseName() + u'_' + day.toString(u"yyyy-MM-dd"_s) + u'_' + keyOf(canonical);
    if (!info.suffix().isEmpty())
        name += u'.' + info.suffix();
    return name;
}

std::optional<Copy> parse(const QFileInfo& file)
{
    // stem _ day _ key [. suffix]; the stem may hold underscores and dots of its own.
    static const QRegularExpression pattern(
        u"^(.*)_(\\d{4}-\\d{2}-\\d{2})_([0-9a-f]{8})(?:\\.([^.]*))?$"_s);
    const QRegularExpressionMatch match = pattern.match(file.fileName());
    if (!match.hasMatch())
        return std::nullopt;
    const QDate day = QDate::fromString(match.captured(2), u"yyyy-MM-dd"_s);
    if (!day.isValid())
        return std::nullopt;
    Copy copy;
    copy.path = file.filePath();
    copy.source = match.captured(1);
    if (match.hasCaptured(4))
        copy.source += u'.' + match.captured(4);
    copy.day = day;
    copy.key = match.captured(3);
    return copy;
}


const char* const journalSuffixes[] = {"-wal", "-shm", "-journal"};

} // namespace

QString defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           u"/trasovnik/zalohy"_s;
}

Config configFrom(const Registry& registry)
{
    Config config;
    config.folder = settings::readString(registry, Setting::ZalohySlozka).trimmed();
    if (config.folder.isEmpty())
        config.folder = defaultFolder();
    config.days = settings::readInt(registry, Setting::ZalohyDny);
    return config;
}

bool Copy::isLogbook() const
{
    const QString suffix = QFileInfo(source).suffix().toLower();
    return suffix != u"phm" && suffix != u"opr";
}

QString copyName(const QString& source, QDate day)
{
    return nameFor(canonicalOf(source), day);
}

std::vector<Copy> list(const QString& folder)
{
    std::vector<Copy> copies;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files);
    for (const QFileInfo& file : files) {
        if (std::optional<Copy> copy = parse(file))
            copies.push_back(std::move(*copy));
    }
    std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) {
        if (a.day != b.day)
            return a.day > b.day;
        if (a.source != b.source)
            return a.source < b.source;
        return a.path < b.path;
    });
    return copies;
}

// ---- the day's copies ----------------------------------------------------------------------

Policy::Policy(ConfigSource config, FailureSink failed)
    : m_config(std::move(config)), m_failed(std::move(failed))
{}

void Policy::watch(DataSet& table)
{
    table.setBeforeWrite([this, &table] { beforeWrite(table); });
}

void Policy::unwatch(DataSet& table)
{
    table.setBeforeWrite({});
}

void Policy::beforeWrite(const DataSet& table)
{
    const QDate today = Clock::today();
    // Every post comes here: the table's own name answers without asking the file system.
    if (m_doneNames.value(table.fileName()) == today)
        return;
    const QString source = canonicalOf(table.fileName());
    m_doneNames.insert(table.fileName(), today);
    // Once per file and day whatever comes of it: a failure is told once, not at every post.
    if (m_done.value(source) == today)
        return;
    m_done.insert(source, today);
    QString reason;
    try {
        makeCopy(table, source, today);
    } catch (const StoreError& error) {
        reason = error.text();
    } catch (const std::bad_alloc&) {
        reason = u"nedostatek paměti"_s;
    } catch (const std::exception& error) {
        reason = QString::fromLocal8Bit(error.what());
    }
    // The user's change goes on either way: a missing copy is no reason to lose it.
    if (!reason.isEmpty() && m_failed)
        m_failed(table.fileName(), reason);
}

void Policy::makeCopy(const DataSet& table, const QString& source, QDate today)
{
    const Config config = m_config();
    const QString folder = config.folder.isEmpty() ? defaultFolder() : config.folder;
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        throw StoreError(u"Složku záloh %1 nelze vytvořit."_s.arg(native(folder)));
    const QDir dir(folder);
    const QString target = dir.filePath(nameFor(source, today));
    // A copy of today made by an earlier run holds the day's first state; it stays.
    if (!QFileInfo(target).isFile())
        table.backupTo(target);

    // Only the copies of this source, told by their names, are ever removed; the day's own
    // copy stays even when a clock that was wrong once left copies of later days.
    const QString key = keyOf(source);
    const SettingKey& days = settings::key(Setting::ZalohyDny);
    const int keep = std::clamp(config.days, days.min, days.max);
    int kept = 0;
    for (const Copy& copy : list(folder)) {
        if (copy.key != key || QFileInfo(copy.path).fileName() != nameFor(source, copy.day))
            continue;
        if (++kept > keep && copy.day != today)
            QFile::remove(copy.path); // a copy that cannot be removed now goes next time
    }
}

// ---- restoring -----------------------------------------------------------------------------

QString refusal(const Restore& request)
{
    const QString shown = native(request.target);
    if (request.target.isEmpty())
        return u"Není zadán soubor, do kterého se má záloha obnovit."_s;
    if (output::isSameFile(request.copy, request.target))
        return u"Zálohu nelze obnovit do ní samé (%1)."_s.arg(shown);
    for (const QString& open : request.openFiles) {
        if (!open.isEmpty() && output::isSameFile(open, request.target))
            return u"Soubor %1 je v programu otevřen; zálohu do něj lze obnovit, až bude "
                   u"zavřen."_s.arg(shown);
    }
    for (const char* suffix : journalSuffixes) {
        if (QFileInfo::exists(request.copy + QLatin1StringView(suffix)))
            return u"Zálohu %1 nelze obnovit: leží u ní nedokončený zápis (%2)."_s.arg(
                native(request.copy),
                QFileInfo(request.copy).fileName() + QLatin1StringView(suffix));
    }
    const QFileInfo target(request.target);
    if (target.exists()) {
        if (!target.isFile())
            return u"Do %1 nelze zapisovat: není to obyčejný soubor."_s.arg(shown);
        if (!request.overwrite)
            return u"Soubor %1 už existuje."_s.arg(shown);
        try {
            TableFile::checkNotHeldElsewhere(request.target);
        } catch (const StoreError& error) {
            return error.text();
        }
    }
    return {};
}

history::Verdict restore(const Restore& request)
{
    const QString refused = refusal(request);
    if (!refused.isEmpty())
        throw StoreError(refused);
    // A file that is not a table of the program is never restored, broken or not.
    history::summarize(request.copy);
    history::Verdict verdict = history::verifyFile(request.copy);
    if (!verdict.intact && !request.evenIfBroken)
        throw StoreError(
            u"Záloha %1 neprošla ověřením: %2"_s.arg(native(request.copy), verdict.text));

    const QString shown = native(request.target);
    QFile in(request.copy);
    errno = 0;
    if (!in.open(QIODevice::ReadOnly))
        throw StoreError(u"Zálohu %1 nelze přečíst (%2)."_s.arg(native(request.copy),
                                                                output::reasonOf(in, errno)));
    output::SafeFile out(request.target);
    if (!out.open(QIODevice::WriteOnly))
        throw StoreError(u"Zálohu nelze obnovit do %1 (%2)."_s.arg(shown, out.reason()));
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        errno = 0;
        const qint64 read = in.read(buffer.data(), buffer.size());
        if (read < 0)
            throw StoreError(u"Zálohu %1 nelze přečíst (%2)."_s.arg(native(request.copy),
                                                                    output::reasonOf(in, errno)));
        if (read == 0 || out.write(buffer.constData(), read) != read)
            break; // a failed write is kept by the file, and its commit says why
    }
    // A journal beside the old file belongs to it; beside the new one it would be applied to
    // pages it never described.
    if (!out.failed()) {
        for (const char* suffix : journalSuffixes)
            QFile::remove(request.target + QLatin1StringView(suffix));
    }
    if (!out.commit())
        throw StoreError(u"Zálohu nelze obnovit do %1 (%2)."_s.arg(shown, out.reason()));
    return verdict;
}

} // namespace trasovnik::backups
