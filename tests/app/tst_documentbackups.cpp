// The document's day's copies: the logbook and the side logs copied before their first change
// of a day into the folder of the settings, a failure told once after the change, and the
// files the program holds open. Core library only, as tst_logbookdocument.

#include "data/Backups.h"
#include "data/History.h"
#include "document/LogbookDocument.h"
#include "platform/Clock.h"
#include "platform/Registry.h"
#include "platform/ScriptedPrompts.h"
#include "platform/Settings.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace trasovnik;
using SideLog = LogbookDocument::SideLog;

namespace {

// Chooses which of the document's three tables and which new-file command the fixture uses.
enum class Log { Logbook, Fuel, Repairs };

// A document in a temporary start-up directory with its own settings file, whose copies go
// to a folder of the test.
struct Fixture
{
    // The constructor body runs after all members, the document included, have been built. The
    // backup folder setting is therefore written once the document already exists.
    Fixture() { settings::write(registry, Setting::ZalohySlozka, backupFolder()); }

    // Declaration order is construction order: dir must come first because registry and document
    // take paths from it, and prompts must come before the document that holds it.
    QTemporaryDir dir;
    Registry registry{dir.filePath(u"trasovnik.ini"_s)};
    ScriptedPrompts prompts;
    LogbookDocument document{prompts, registry, dir.path()};

    QString file(const QString& name) const { return dir.filePath(name); }
    QString backupFolder() const { return dir.filePath(u"zalohy"_s); }

    // Log::Logbook falls to the default branch, the main trip table.
    DataSet& table(Log log)
    {
        switch (log) {
        case Log::Fuel:
            return document.data().Nakup;
        case Log::Repairs:
            return document.data().OpravyTab;
        default:
            return document.data().Tab;
        }
    }

    // A new file of the log through the document's command; its path.
    QString create(Log log)
    {
        const QString name = log == Log::Fuel      ? u"nakupy.phm"_s
                             : log == Log::Repairs ? u"opravy.opr"_s
                                                   : u"kniha.trs"_s;
        // Queues the file path as the answer to the file prompt that the new-file command shows.
        prompts.answer(file(name));
        if (log == Log::Logbook)
            document.newLogbook();
        else
            document.newSideLog(log == Log::Fuel ? SideLog::Fuel : SideLog::Repairs);
        return file(name);
    }

    void add(Log log, QDate day)
    {
        DataSet& ds = table(log);
        // Appends a record with only Datum set and posts it. The post is the change that comes
        // before the day's copy.
        ds.append();
        ds.field(u"Datum").setAsDate(day);
        ds.post();
    }
};

} // namespace

Q_DECLARE_METATYPE(Log)

class TestDocumentBackups : public QObject
{
    Q_OBJECT

private slots:
    void everyLogIsCopiedBeforeItsFirstChangeOfTheDay_data()
    {
        QTest::addColumn<Log>("log");
        QTest::newRow("logbook") << Log::Logbook;
        QTest::newRow("fuel purchases") << Log::Fuel;
        QTest::newRow("repairs") << Log::Repairs;
    }

    void everyLogIsCopiedBeforeItsFirstChangeOfTheDay()
    {
        QFETCH(Log, log);
        Fixture f;
        // Pins the clock's day for this scope; the copy's name is built from it.
        Clock::Fixed clock(QDate(2026, 12, 14));
        const QString path = f.create(log);
        QVERIFY(f.table(log).isActive());
        // Two changes on the same day must still give a single copy.
        f.add(log, QDate(2026, 12, 1));
        f.add(log, QDate(2026, 12, 2));
        const std::vector<backups::Copy> copies = backups::list(f.backupFolder());
        QCOMPARE(int(copies.size()), 1);
        QCOMPARE(copies.front().source, QFileInfo(path).fileName());
        QCOMPARE(QFileInfo(copies.front().path).fileName(),
                 backups::copyName(path, QDate(2026, 12, 14)));
        QCOMPARE(copies.front().isLogbook(), log == Log::Logbook);
        // As the file was before the day's first change: new and empty.
        QCOMPARE(history::summarize(copies.front().path).records, 0);
        // Lets any deferred message be delivered before checking that none was shown.
        QCoreApplication::processEvents();
        QCOMPARE(f.prompts.texts(ScriptedPrompts::Kind::Message), QStringList());
        QCOMPARE(f.table(log).recordCount(), 2);
    }

    void theSettingsOfTheMomentApply()
    {
        Fixture f;
        // The lambda limits the fixed clock to day one, before day two's clock is created.
        const QString path = [&] {
            Clock::Fixed clock(QDate(2026, 3, 1));
            const QString created = f.create(Log::Logbook);
            f.add(Log::Logbook, QDate(2026, 3, 1));
            return created;
        }();
        {
            Clock::Fixed clock(QDate(2026, 3, 2));
            f.add(Log::Logbook, QDate(2026, 3, 2));
        }
        // One change on each of two days gives one copy per day.
        QCOMPARE(int(backups::list(f.backupFolder()).size()), 2);
        // Chosen in the options while the logbook is open: the next day follows them.
        const QString other = f.file(u"jinde"_s);
        settings::write(f.registry, Setting::ZalohySlozka, other);
        settings::write(f.registry, Setting::ZalohyDny, 1);
        {
            Clock::Fixed clock(QDate(2026, 3, 3));
            f.add(Log::Logbook, QDate(2026, 3, 3));
        }
        const std::vector<backups::Copy> moved = backups::list(other);
        QCOMPARE(int(moved.size()), 1);
        QCOMPARE(moved.front().day, QDate(2026, 3, 3));
        // The day-three copy is taken before that day's change, so it holds the two records from
        // the earlier days.
        QCOMPARE(history::summarize(moved.front().path).records, 2);
        // The earlier folder keeps its two copies; only new copies follow the changed setting.
        QCOMPARE(int(backups::list(f.backupFolder()).size()), 2);
        QVERIFY(QFileInfo::exists(path));
    }

    void withoutASettingTheCopiesGoToTheDataFolder()
    {
        Fixture f;
        settings::remove(f.registry, Setting::ZalohySlozka);
        // XDG_DATA_HOME is saved and restored so that later tests see the environment unchanged.
        const QByteArray saved = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(f.file(u"data"_s)));
        Clock::Fixed clock(QDate(2026, 3, 1));
        f.create(Log::Logbook);
        f.add(Log::Logbook, QDate(2026, 3, 1));
        qputenv("XDG_DATA_HOME", saved);
        // With no folder set, copies go under trasovnik/zalohy inside the data location that
        // XDG_DATA_HOME points to.
        QCOMPARE(int(backups::list(f.file(u"data/trasovnik/zalohy"_s)).size()), 1);
    }

    void aFailureIsToldOnceAfterTheChange()
    {
        Fixture f;
        // A file stands where the folder should be made.
        const QString blocker = f.file(u"soubor"_s);
        QVERIFY(testsupport::writeFile(blocker, "x"));
        // A folder cannot be made under a regular file, so every copy this test asks for fails.
        settings::write(f.registry, Setting::ZalohySlozka, blocker + u"/zalohy"_s);
        Clock::Fixed clock(QDate(2026, 3, 1));
        const QString path = f.create(Log::Logbook);
        f.add(Log::Logbook, QDate(2026, 3, 1));
        // Nothing is shown while the trip is being written.
        QCOMPARE(f.prompts.texts(ScriptedPrompts::Kind::Message), QStringList());
        // Two more changes on the same fixed day, an add and a delete, must not repeat the
        // message.
        f.add(Log::Logbook, QDate(2026, 3, 2));
        f.document.deleteCurrentTrip();
        QCoreApplication::processEvents();
        const QStringList texts = f.prompts.texts(ScriptedPrompts::Kind::Message);
        QCOMPARE(texts.size(), 1);
        const QString prefix =
            u"Zálohu souboru %1 se nepodařilo uložit: "_s.arg(QDir::toNativeSeparators(path));
        QVERIFY2(texts.front().startsWith(prefix), qPrintable(texts.front()));
        QVERIFY(texts.front().size() > prefix.size());
        // The data changes went through although the copy failed: two added, one deleted.
        QCOMPARE(f.table(Log::Logbook).recordCount(), 1);
        f.document.closeLogbook();
        // After closing, the file on disk still holds the one remaining record, so saving did not
        // depend on the copy.
        QCOMPARE(history::summarize(path).records, 1);
    }

    void theOpenFilesAreNamed()
    {
        Fixture f;
        const QString logbook = f.create(Log::Logbook);
        const QString fuel = f.create(Log::Fuel);
        // openFiles lists the full paths of the files the document holds open; closing the logbook
        // drops only its entry.
        QStringList open = f.document.openFiles();
        QVERIFY(open.contains(logbook));
        QVERIFY(open.contains(fuel));
        QCOMPARE(open.size(), 2);
        f.document.closeLogbook();
        open = f.document.openFiles();
        QCOMPARE(open, QStringList{fuel});
    }
};

// A main without a GUI, because these tests use only the core library and scripted prompts.
QTEST_GUILESS_MAIN(TestDocumentBackups)
#include "tst_documentbackups.moc"
