// The logbook document without a window: the file commands of the logbook and the side logs
// with their signals, messages and last files, the trip commands, and errors that stop at the
// command. It links against the core library alone, so it runs without widgets.

#include "data/FieldNames.h"
#include "data/Schemas.h"
#include "data/StoreError.h"
#include "data/TripRecord.h"
#include "document/CommandGuard.h"
#include "document/LogbookDocument.h"
#include "entry/TripFormHost.h"
#include "platform/Registry.h"
#include "platform/ScriptedProgress.h"
#include "platform/ScriptedPrompts.h"
#include "platform/Settings.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace trasovnik;
using Kind = ScriptedPrompts::Kind;
using SideLog = LogbookDocument::SideLog;

Q_DECLARE_METATYPE(trasovnik::LogbookDocument::SideLog)

namespace {

const QString noLogbook = u"Není otevřen žádný soubor !"_s;

// The window's part of a new trip: the proposed date only.
class Host : public TripFormHost
{
public:
    QDate PrictiDatum() const override { return QDate(1999, 5, 3); }
    void setLastSavedDate(QDate) override {}
    bool QuestCheck(const QString&, int) override { return true; }
    void repaintGrid() override {}
    void focusGrid() override {}
};

// A document in a temporary start-up directory with its own settings file.
struct Fixture
{
    QTemporaryDir dir;
    Registry registry{dir.filePath(u"trasovnik.ini"_s)};
    ScriptedPrompts prompts;
    LogbookDocument document{prompts, registry, dir.path()};
    QSignalSpy opened{&document, &LogbookDocument::logbookOpened};
    QSignalSpy closed{&document, &LogbookDocument::logbookClosed};
    QSignalSpy sideOpened{&document, &LogbookDocument::sideLogOpened};
    QSignalSpy sideClosed{&document, &LogbookDocument::sideLogClosed};

    QString file(const QString& name) const { return dir.filePath(name); }

    void newLogbook(const QString& name)
    {
        prompts.answer(file(name));
        document.newLogbook();
    }
    void newSideLog(SideLog log, const QString& name)
    {
        prompts.answer(file(name));
        document.newSideLog(log);
    }
    void addTrip(const QDate& date, const QString& route)
    {
        DataSet& tab = document.data().Tab;
        tab.append();
        tab.field(u"Datum").setAsDate(date);
        tab.field(u"Misto").setAsString(route);
        tab.post();
    }
};

QString extensionOf(SideLog log)
{
    return log == SideLog::Fuel ? u"phm"_s : u"opr"_s;
}

Setting lastOf(SideLog log)
{
    return log == SideLog::Fuel ? Setting::LastPHM : Setting::LastOpravy;
}

using Step = ScriptedProgress::Kind;

// Enough trips for the store to tell an open's progress several times on the way.
constexpr int largeTrips = 40000;

// A logbook of largeTrips trips written in one transaction, as quickly as the store allows.
bool writeLargeLogbook(const QString& path)
{
    DataSet tab(u"Tab"_s);
    trip::configureLogbook(tab);
    tab.setFileName(path);
    tab.createEmpty();
    const QDate first(1999, 1, 1);
    tab.beginBulk();
    for (int i = 0; i < largeTrips; ++i) {
        tab.append();
        tab.field(trip::Datum).setAsDate(first.addDays(i / 20));
        tab.field(trip::Misto).setAsString(u"Praha - Brno %1"_s.arg(i % 50));
        tab.field(trip::UjetoKm).setAsFloat(205);
        tab.post();
    }
    tab.endBulk();
    tab.close();
    return QFileInfo(path).size() > 0;
}

// Every file in a folder but the settings with its size and contents, so that a test can
// tell that nothing in it was written, added or left behind.
QStringList folderState(const QString& dir)
{
    QStringList state;
    QDirIterator files(dir, QDir::Files | QDir::Hidden);
    while (files.hasNext()) {
        const QString path = files.next();
        if (QFileInfo(path).fileName().startsWith(u"trasovnik.ini"_s))
            continue;
        state << u"%1 %2 %3"_s.arg(QFileInfo(path).fileName())
                     .arg(QFileInfo(path).size())
                     .arg(QString::fromLatin1(testsupport::fileHash(path).toHex()));
    }
    state.sort();
    return state;
}

// How a test starts the open of a file: by its path, through the command line's file, or as
// the last logbook again.
enum class OpenBy { Path, File, Last };

void openBy(Fixture& f, OpenBy by, const QString& path)
{
    if (by == OpenBy::Path) {
        f.document.openLogbook(path);
    } else if (by == OpenBy::File) {
        f.document.openFile(path);
    } else {
        settings::write(f.registry, Setting::LastTR, path);
        f.document.openLastLogbook();
    }
}

} // namespace

Q_DECLARE_METATYPE(OpenBy)

class TestLogbookDocument : public QObject
{
    Q_OBJECT

    // The large logbook, written once for the whole run; each test opens a copy of its own.
    QTemporaryDir m_large;
    QString largeLogbook() const { return m_large.filePath(u"velka.trs"_s); }
    bool copyLargeLogbook(const Fixture& f, const QString& name) const
    {
        return QFile::copy(largeLogbook(), f.file(name));
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<SideLog>();
        QVERIFY(m_large.isValid());
        // A closed large logbook keeps its image in the cache folder: the test's own.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_large.filePath(u"cache"_s)));
        QVERIFY(writeLargeLogbook(largeLogbook()));
    }

    void newOpenAndCloseTheLogbook()
    {
        Fixture f;
        f.newLogbook(u"kniha.trs"_s);
        QCOMPARE(f.prompts.shown().value(0).file.title, u"Trasovník / Uložení - Nová"_s);
        QCOMPARE(f.prompts.shown().value(0).file.directory, f.dir.path());
        QVERIFY(f.document.isOpen());
        QCOMPARE(f.opened.size(), 1);
        QCOMPARE(f.opened.at(0).at(0).toString(), f.file(u"kniha.trs"_s));
        QCOMPARE(settings::readString(f.registry, Setting::LastTR), f.file(u"kniha.trs"_s));
        QCOMPARE(f.document.lastLogbook(), f.file(u"kniha.trs"_s));
        f.addTrip(QDate(1999, 5, 3), u"Praha - Brno"_s);
        f.addTrip(QDate(1999, 5, 4), u"Kolín"_s);

        // A filter belongs to its logbook: closing takes it away.
        DataSet& tab = f.document.data().Tab;
        tab.setFilter(u"Misto='Praha*'"_s);
        tab.setFiltered(true);
        QVERIFY(f.document.isFiltered());
        f.document.closeLogbook();
        QVERIFY(!f.document.isOpen());
        QCOMPARE(f.closed.size(), 1);
        QVERIFY(!f.document.isFiltered());
        QVERIFY(!tab.isFiltered());
        QCOMPARE(tab.filter(), QString());

        // The last logbook again, whole.
        f.document.openLastLogbook();
        QVERIFY(f.document.isOpen());
        QCOMPARE(f.opened.size(), 2);
        QCOMPARE(tab.recordCount(), 2);

        // A file dialog cancelled changes nothing.
        f.prompts.answer(QVariant());
        f.document.openLogbook();
        f.prompts.answer(QVariant());
        f.document.newLogbook();
        QVERIFY(f.document.isOpen());
        QCOMPARE(f.opened.size(), 2);
        QCOMPARE(f.prompts.texts(Kind::Message), QStringList());
    }

    void refusalsAreTold()
    {
        Fixture f;
        f.newLogbook(u"kniha.trs"_s);
        f.addTrip(QDate(1999, 5, 3), u"Praha - Brno"_s);
        // "Ne" to writing over an existing file: the open logbook stays.
        const QString other = f.file(u"jiny.trs"_s);
        QVERIFY(testsupport::writeFile(other, "cokoli"));
        f.prompts.clear();
        f.prompts.answer(other);
        f.prompts.answer(false);
        f.document.newLogbook();
        QCOMPARE(f.prompts.texts(Kind::Question),
                 QStringList(u"Chcete přepsat soubor jiny.trs?"_s));
        QCOMPARE(f.document.data().Tab.recordCount(), 1);
        QCOMPARE(f.opened.size(), 1);

        // A file that is no logbook: the message, and no logbook open.
        f.document.openLogbook(other);
        const QStringList shown = f.prompts.texts(Kind::Message);
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].startsWith(u"Chyba : načítání souboru ("_s), qPrintable(shown[0]));
        QVERIFY(!f.document.isOpen());
        QCOMPARE(f.opened.size(), 1);
        QCOMPARE(f.closed.size(), 1);
        QCOMPARE(f.document.lastLogbook(), f.file(u"kniha.trs"_s));

        // The last logbook gone: passed over without a word.
        QVERIFY(QFile::remove(f.file(u"kniha.trs"_s)));
        f.prompts.clear();
        f.document.openLastLogbook();
        QVERIFY(f.prompts.shown().isEmpty());
        QVERIFY(!f.document.isOpen());
    }

    void sideLogs_data()
    {
        QTest::addColumn<SideLog>("log");
        QTest::addColumn<QString>("newTitle");
        QTest::addColumn<QString>("openTitle");
        QTest::newRow("fuel") << SideLog::Fuel << u"Nákupy PHM / Nový soubor"_s
                              << u"Nákup PHM / Otevření"_s;
        QTest::newRow("repairs") << SideLog::Repairs << u"Opravy vozidel / Nový soubor"_s
                                 << u"Opravy vozidel / Otevření"_s;
    }
    void sideLogs()
    {
        QFETCH(SideLog, log);
        QFETCH(QString, newTitle);
        QFETCH(QString, openTitle);
        Fixture f;
        const QString path = f.file(u"log."_s + extensionOf(log));
        f.newSideLog(log, u"log."_s + extensionOf(log));
        QCOMPARE(f.prompts.shown().value(0).file.title, newTitle);
        QCOMPARE(f.prompts.shown().value(0).file.defaultSuffix, extensionOf(log));
        QVERIFY(f.document.isSideLogOpen(log));
        QCOMPARE(f.sideOpened.size(), 1);
        QCOMPARE(f.sideOpened.at(0).at(0).value<SideLog>(), log);
        QCOMPARE(f.sideOpened.at(0).at(1).toString(), path);
        QCOMPARE(settings::readString(f.registry, lastOf(log)), path);
        QCOMPARE(f.document.lastSideLog(log), path);
        // The logbook and the other side log are left alone.
        QVERIFY(!f.document.isOpen());
        const SideLog other = log == SideLog::Fuel ? SideLog::Repairs : SideLog::Fuel;
        QVERIFY(!f.document.isSideLogOpen(other));

        f.document.closeSideLog(log);
        QVERIFY(!f.document.isSideLogOpen(log));
        QCOMPARE(f.sideClosed.size(), 1);
        QCOMPARE(f.sideClosed.at(0).at(0).value<SideLog>(), log);

        QVERIFY(f.document.openLastSideLog(log));
        QVERIFY(f.document.isSideLogOpen(log));
        QCOMPARE(f.sideOpened.size(), 2);

        f.prompts.clear();
        f.prompts.answer(path);
        f.document.openSideLog(log);
        QCOMPARE(f.prompts.shown().value(0).file.title, openTitle);
        QCOMPARE(f.sideOpened.size(), 3);

        // A logbook is no side log: told, and the log closed.
        f.newLogbook(u"kniha.trs"_s);
        f.prompts.clear();
        f.document.openSideLog(log, f.file(u"kniha.trs"_s));
        QCOMPARE(f.prompts.texts(Kind::Message).size(), 1);
        QVERIFY(!f.document.isSideLogOpen(log));
        QCOMPARE(f.document.lastSideLog(log), path);

        // Gone: nothing to try, nothing said.
        QVERIFY(QFile::remove(path));
        f.prompts.clear();
        QVERIFY(!f.document.openLastSideLog(log));
        QVERIFY(f.prompts.shown().isEmpty());
    }

    void openFileByItsExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("table");
        QTest::newRow("fuel") << u"nakupy.PHM"_s << u"Nakup"_s;
        QTest::newRow("repairs") << u"opravy.opr"_s << u"OpravyTab"_s;
        QTest::newRow("logbook") << u"kniha.trs"_s << u"Tab"_s;
        QTest::newRow("other") << u"kniha.txt"_s << u"Tab"_s;
    }
    void openFileByItsExtension()
    {
        QFETCH(QString, name);
        QFETCH(QString, table);
        Fixture f;
        DataSet& target = table == u"Nakup"_s       ? f.document.data().Nakup
                          : table == u"OpravyTab"_s ? f.document.data().OpravyTab
                                                    : f.document.data().Tab;
        {
            DataSet made;
            made.setFieldDefs(target.fieldDefs());
            made.setFileName(f.file(name));
            made.createEmpty();
            made.close();
        }
        f.document.openFile(f.file(name));
        QCOMPARE(f.prompts.texts(), QStringList());
        QVERIFY(target.isActive());
        QCOMPARE(target.fileName(), f.file(name));
        QCOMPARE(f.opened.size() + f.sideOpened.size(), 1);
    }

    void tripCommands()
    {
        Fixture f;
        Host host;
        QVERIFY(!f.document.requireLogbook());
        QVERIFY(!f.document.hasCurrentTrip());
        QCOMPARE(f.prompts.texts(), QStringList(noLogbook));

        f.newLogbook(u"kniha.trs"_s);
        DataSet& tab = f.document.data().Tab;
        QVERIFY(f.document.requireLogbook());
        QVERIFY(!f.document.hasCurrentTrip());
        // A new trip takes the proposed date and counts as current while it is written.
        QVERIFY(f.document.startNewTrip(host));
        QCOMPARE(tab.state(), DataSet::State::Insert);
        QCOMPARE(tab.field(u"Datum").asDate(), QDate(1999, 5, 3));
        QVERIFY(f.document.hasCurrentTrip());
        tab.field(u"Misto").setAsString(u"Praha"_s);
        tab.post();
        f.addTrip(QDate(1999, 5, 4), u"Brno"_s);

        tab.first();
        f.document.deleteCurrentTrip();
        QCOMPARE(tab.recordCount(), 1);
        QCOMPARE(tab.field(u"Misto").asString(), u"Brno"_s);

        tab.setFilter(u"Misto='Praha*'"_s);
        tab.setFiltered(true);
        QCOMPARE(tab.recordCount(), 0);
        f.document.removeFilter();
        QVERIFY(!tab.isFiltered());
        QCOMPARE(tab.recordCount(), 1);
        QCOMPARE(f.prompts.texts(Kind::Message), QStringList(noLogbook));
    }

    // A command that the store refuses tells the store's text and returns; nothing leaves it.
    void errorsStopAtTheCommand()
    {
        Fixture f;
        Host host;
        f.document.deleteCurrentTrip(); // no logbook open
        f.document.removeFilter();      // closed: nothing to refuse
        QVERIFY(!f.document.startNewTrip(host));
        const QStringList shown = f.prompts.texts(Kind::Message);
        QCOMPARE(shown.size(), 2);
        QVERIFY(!shown[0].isEmpty());
        QVERIFY(!shown[1].isEmpty());

        f.prompts.clear();
        QVERIFY(!runCommand(f.prompts, [] { throw StoreError(u"Pole Datum: chybné datum."_s); }));
        QVERIFY(!runCommand(f.prompts, [] { throw std::runtime_error("disk full"); }));
        QVERIFY(!runCommand(f.prompts, [] { throw 42; }));
        QVERIFY(!runCommand(f.prompts, [] { throw StoreError(QString()); }));
        QVERIFY(runCommand(f.prompts, [] {}));
        QCOMPARE(f.prompts.texts(Kind::Message),
                 (QStringList{u"Pole Datum: chybné datum."_s, u"disk full"_s, unknownErrorText(),
                              unknownErrorText()}));
    }

    // An open tells where it is: what it opens first, then the rows read as they grow, and
    // that it is over; the opened logbook is announced as without a reporter.
    void openTellsItsProgress_data()
    {
        QTest::addColumn<OpenBy>("by");
        QTest::newRow("path") << OpenBy::Path;
        QTest::newRow("file") << OpenBy::File;
        QTest::newRow("last") << OpenBy::Last;
    }
    void openTellsItsProgress()
    {
        QFETCH(OpenBy, by);
        Fixture f;
        ScriptedProgress progress;
        f.document.setProgressReporter(&progress);
        const QString path = f.file(u"velka.trs"_s);
        QVERIFY(copyLargeLogbook(f, u"velka.trs"_s));
        bool openingSeen = false;
        progress.onAdvance([&f, &openingSeen] { openingSeen = f.document.isOpening(); });

        openBy(f, by, path);
        QVERIFY(f.document.isOpen());
        QVERIFY(!f.document.isOpening());
        QVERIFY(openingSeen);
        QCOMPARE(f.document.data().Tab.recordCount(), largeTrips);
        QCOMPARE(f.opened.size(), 1);
        QCOMPARE(f.opened.at(0).at(0).toString(), path);
        QCOMPARE(f.prompts.texts(), QStringList());

        const QList<ScriptedProgress::Call>& calls = progress.calls();
        QVERIFY(calls.size() >= 5);
        QCOMPARE(calls.first().kind, Step::Begin);
        QCOMPARE(calls.first().text,
                 u"Otevírá se kniha jízd %1…"_s.arg(QDir::toNativeSeparators(path)));
        QCOMPARE(calls.last().kind, Step::End);
        QCOMPARE(progress.calls(Step::Begin).size(), 1);
        QCOMPARE(progress.calls(Step::End).size(), 1);
        const QList<ScriptedProgress::Call> advances = progress.calls(Step::Advance);
        QCOMPARE(advances.size(), calls.size() - 2);
        QVERIFY2(advances.size() >= 3, qPrintable(QString::number(advances.size())));
        QCOMPARE(advances.first().done, std::size_t(0));
        for (qsizetype i = 1; i < advances.size(); ++i) {
            QVERIFY(advances[i].done > advances[i - 1].done);
            QVERIFY(advances[i].done <= advances[i].total);
        }
        QCOMPARE(advances.last().done, std::size_t(largeTrips));
        QCOMPARE(advances.last().total, std::size_t(largeTrips));

        // Once over, the dataset tells nobody: a later open without the document's command
        // reaches no reporter.
        progress.clear();
        f.document.data().Tab.close();
        f.document.data().Tab.open();
        QVERIFY(progress.calls().isEmpty());
    }

    // Cancelled on the way, an open leaves no logbook, says nothing and changes nothing:
    // neither the last logbook of the settings nor the file; the same file opens later.
    void cancelledOpenLeavesNothingOpen_data() { openTellsItsProgress_data(); }
    void cancelledOpenLeavesNothingOpen()
    {
        QFETCH(OpenBy, by);
        Fixture f;
        ScriptedProgress progress;
        f.document.setProgressReporter(&progress);
        const QString path = f.file(u"velka.trs"_s);
        QVERIFY(copyLargeLogbook(f, u"velka.trs"_s));
        // A logbook open before is closed by the open that is then cancelled.
        if (by != OpenBy::Last) {
            f.newLogbook(u"mala.trs"_s);
            QVERIFY(f.document.isOpen());
        }
        const QString lastBefore = by == OpenBy::Last ? path : f.file(u"mala.trs"_s);
        f.opened.clear();
        f.closed.clear();
        f.prompts.clear();
        progress.clear();
        const QStringList filesBefore = folderState(f.dir.path());

        progress.cancelAt(2);
        openBy(f, by, path);
        QVERIFY(!f.document.isOpen());
        QVERIFY(!f.document.isOpening());
        QVERIFY(!f.document.data().Tab.isActive());
        QCOMPARE(f.prompts.texts(), QStringList());
        QCOMPARE(f.opened.size(), 0);
        QCOMPARE(f.closed.size(), by == OpenBy::Last ? 0 : 1);
        QCOMPARE(settings::readString(f.registry, Setting::LastTR), lastBefore);
        QCOMPARE(progress.calls(Step::Advance).size(), 2);
        QCOMPARE(progress.calls().last().kind, Step::End);
        QCOMPARE(folderState(f.dir.path()), filesBefore);

        progress.clear();
        progress.cancelAt(0);
        f.document.openLogbook(path);
        QVERIFY(f.document.isOpen());
        QCOMPARE(f.document.data().Tab.recordCount(), largeTrips);
        QCOMPARE(f.opened.size(), 1);
        QCOMPARE(settings::readString(f.registry, Setting::LastTR), path);
        QCOMPARE(f.prompts.texts(), QStringList());
    }

    // While an open runs, the reporter may let events through; every command that comes then
    // is refused, so none meets a half-read table or closes it under the open.
    void commandsWaitForTheOpen()
    {
        Fixture f;
        ScriptedProgress progress;
        f.document.setProgressReporter(&progress);
        QVERIFY(copyLargeLogbook(f, u"velka.trs"_s));
        f.newLogbook(u"mala.trs"_s);
        f.document.closeLogbook();
        f.opened.clear();
        f.prompts.clear();
        Host host;
        int tries = 0;
        progress.onAdvance([&] {
            if (tries++ > 0)
                return;
            f.document.openLogbook(f.file(u"mala.trs"_s));
            f.document.openLastLogbook();
            f.document.closeLogbook();
            f.document.openSideLog(SideLog::Fuel, f.file(u"mala.trs"_s));
            f.document.startNewTrip(host);
            f.prompts.answer(f.file(u"nova.trs"_s));
            f.document.newLogbook();
        });
        f.document.openLogbook(f.file(u"velka.trs"_s));
        QVERIFY(tries > 1);
        QVERIFY(f.document.isOpen());
        QCOMPARE(f.document.data().Tab.fileName(), f.file(u"velka.trs"_s));
        QCOMPARE(f.document.data().Tab.recordCount(), largeTrips);
        QCOMPARE(f.document.data().Tab.state(), DataSet::State::Browse);
        QCOMPARE(f.opened.size(), 1);
        QCOMPARE(progress.calls(Step::Begin).size(), 1);
        QCOMPARE(f.prompts.shown().size(), 0);
        QCOMPARE(f.prompts.unusedAnswers(), 1);
        QVERIFY(!QFile::exists(f.file(u"nova.trs"_s)));
    }

    // The side logs tell their opens in the same way, and a cancelled one leaves the log
    // closed without a word.
    void sideLogOpenTellsItsProgress_data()
    {
        QTest::addColumn<SideLog>("log");
        QTest::addColumn<QString>("text");
        QTest::newRow("fuel") << SideLog::Fuel << u"Otevírá se soubor nákupů PHM %1…"_s;
        QTest::newRow("repairs") << SideLog::Repairs << u"Otevírá se soubor oprav vozidel %1…"_s;
    }
    void sideLogOpenTellsItsProgress()
    {
        QFETCH(SideLog, log);
        QFETCH(QString, text);
        Fixture f;
        ScriptedProgress progress;
        f.document.setProgressReporter(&progress);
        const QString path = f.file(u"log."_s + extensionOf(log));
        f.newSideLog(log, u"log."_s + extensionOf(log));
        f.document.closeSideLog(log);
        f.prompts.clear();
        f.sideOpened.clear();

        f.document.openSideLog(log, path);
        QVERIFY(f.document.isSideLogOpen(log));
        QCOMPARE(f.sideOpened.size(), 1);
        QCOMPARE(progress.calls().first().text, text.arg(QDir::toNativeSeparators(path)));
        QVERIFY(progress.calls(Step::Advance).size() >= 1);
        QCOMPARE(progress.calls().last().kind, Step::End);

        f.document.closeSideLog(log);
        progress.clear();
        progress.cancelAt(1);
        QVERIFY(f.document.openLastSideLog(log));
        QVERIFY(!f.document.isSideLogOpen(log));
        QCOMPARE(f.sideOpened.size(), 1);
        QCOMPARE(f.prompts.texts(), QStringList());
        QCOMPARE(progress.calls().last().kind, Step::End);
        QCOMPARE(f.document.lastSideLog(log), path);
    }

    // Going, the document closes its datasets without telling anybody.
    void goesQuietly()
    {
        auto f = std::make_unique<Fixture>();
        f->newLogbook(u"kniha.trs"_s);
        f->newSideLog(SideLog::Fuel, u"nakupy.phm"_s);
        int heard = 0;
        QObject listener;
        for (DataSet* dataSet : {&f->document.data().Tab, &f->document.data().Nakup})
            QObject::connect(dataSet, &DataSet::afterClose, &listener, [&heard] { ++heard; });
        f->document.closeAll();
        QCOMPARE(heard, 2);
        f->newLogbook(u"druha.trs"_s);
        f.reset();
        QCOMPARE(heard, 2);
    }
};

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    TestLogbookDocument test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_logbookdocument.moc"
