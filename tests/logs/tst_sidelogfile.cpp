// The fuel-purchase and repair files: create, open and reopen with their messages, what a
// failure leaves, the month filter on the purchases, the link from a purchase to its trip,
// and a file held by another instance.

#include "data/DataSet.h"
#include "data/Schemas.h"
#include "data/StoreError.h"
#include "logs/SideLogFile.h"
#include "logs/TripLink.h"
#include "support/TableRows.h"
#include "support/TestSupport.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>

#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace trasovnik;
using testsupport::addRow;
using testsupport::fileHash;
using Kind = LogbookOutcome::Kind;

namespace {

// Gives the data set the fuel-purchase or repair fields and index. Every test does this before any
// sidelog call or before opening a reader.
void configure(DataSet& log, bool fuel)
{
    log.setFieldDefs(fuel ? schema::fuelPurchase() : schema::repair());
    log.setIndexFieldNames(
        QString::fromUtf16(fuel ? schema::fuelPurchaseIndex : schema::repairIndex));
}

// Stands in for the overwrite confirmation: it records each question text and returns the preset
// answer, which is false unless a test sets it.
struct Question
{
    bool answer = false;
    QStringList asked;
    // The callback captures this, so the Question must outlive every sidelog call that is handed
    // the callback.
    std::function<bool(const QString&)> ask()
    {
        return [this](const QString& text) {
            asked << text;
            return answer;
        };
    }
};

// Adds and posts one purchase with date, vehicle and amount paid; the other fields stay empty.
void addPurchase(DataSet& nakup, QDate date, const QString& vehicle, double paid = 0.0)
{
    addRow(nakup, {{u"Datum", date}, {u"Vozidlo", vehicle}, {u"Placeno", paid}});
}

} // namespace

class TestSideLogFile : public QObject
{
    Q_OBJECT

private slots:
    void createAndReopenAfterRestart_data();
    void createAndReopenAfterRestart();
    void overwriteAnsweredNo();
    void overwriteAnsweredYes();
    void logbookOpenedAsFuelFile();
    void reopenDeletedFile();
    void reopenDamagedFile();
    void createWhereNothingCanBeWritten();
    void repairWithEmptyFields();
    void monthFilter();
    void linkToTrip();
    void heldByAnotherInstance();

private:
    QTemporaryDir m_dir;
    QString file(const QString& name) const { return m_dir.filePath(name); }
};

void TestSideLogFile::createAndReopenAfterRestart_data()
{
    QTest::addColumn<bool>("fuel");
    QTest::newRow("fuel purchases") << true;
    QTest::newRow("repairs") << false;
}

// Creates the file and posts two rows without closing it. A second read-only set then reads them,
// and the file is reopened after the first set is gone, as after a restart.
void TestSideLogFile::createAndReopenAfterRestart()
{
    QFETCH(bool, fuel);
    const QString path = file(fuel ? u"restart.phm"_s : u"restart.opr"_s);
    {
        DataSet log;
        configure(log, fuel);
        Question question;
        // Creating a file that does not exist yet must not ask the overwrite question, and it
        // leaves the set active under the given path.
        const LogbookOutcome created = sidelog::create(log, path, question.ask());
        QCOMPARE(created.kind, Kind::Done);
        QVERIFY(created.message.isEmpty());
        QVERIFY(question.asked.isEmpty());
        QVERIFY(log.isActive());
        QCOMPARE(log.fileName(), path);
        addRow(log, {{u"Datum", QDate(1999, 5, 3)}, {u"Vozidlo", u"1A2 3456"_s}});
        addRow(log, {{u"Datum", QDate(1999, 5, 1)}, {u"Vozidlo", u"2B3 4567"_s}});
        // No close: what was posted is in the file already, as after a crash.
        DataSet reader;
        configure(reader, fuel);
        reader.setFileName(path);
        reader.setReadOnly(true);
        // A report or an export reads beside the open log what it has posted.
        reader.open();
        QCOMPARE(reader.recordCount(), 2);
    }
    DataSet log;
    configure(log, fuel);
    const LogbookOutcome reopened = sidelog::reopen(log, path);
    QCOMPARE(reopened.kind, Kind::Done);
    QCOMPARE(log.recordCount(), 2);
    // Record 1 holds the 1 May row even though it was added second, so reopen orders rows by the
    // configured index and lands on the first.
    QCOMPARE(log.recNo(), 1);
    QCOMPARE(log.field(u"Datum").asDate(), QDate(1999, 5, 1));
    QCOMPARE(log.field(u"Vozidlo").asString(), u"2B3 4567"_s);
    // Calling open on a set already open on the same path also succeeds and keeps both rows.
    const LogbookOutcome opened = sidelog::open(log, path);
    QCOMPARE(opened.kind, Kind::Done);
    QCOMPARE(log.recordCount(), 2);
}

// Refusing the overwrite must leave the old file's content as it was and keep the log already open
// on another file.
void TestSideLogFile::overwriteAnsweredNo()
{
    const QString old = file(u"stary.phm"_s);
    {
        DataSet log;
        configure(log, true);
        QCOMPARE(sidelog::create(log, old, {}).kind, Kind::Done);
        addPurchase(log, QDate(1999, 4, 1), u"1A2 3456"_s, 650.0);
    }
    const QByteArray before = fileHash(old);
    DataSet log;
    configure(log, true);
    QCOMPARE(sidelog::create(log, file(u"jiny.phm"_s), {}).kind, Kind::Done);
    Question question;
    const LogbookOutcome outcome = sidelog::create(log, old, question.ask());
    QCOMPARE(outcome.kind, Kind::Cancelled);
    // The question names only the file name, not the full path.
    QCOMPARE(question.asked, QStringList{u"Chcete přepsat soubor stary.phm?"_s});
    QCOMPARE(fileHash(old), before);
    // The open log stays open and unchanged.
    QVERIFY(log.isActive());
    QCOMPARE(log.fileName(), file(u"jiny.phm"_s));
    // An empty path is skipped without asking, and the open log stays active.
    QCOMPARE(sidelog::create(log, QString(), question.ask()).kind, Kind::Skipped);
    QVERIFY(log.isActive());
}

void TestSideLogFile::overwriteAnsweredYes()
{
    const QString old = file(u"prepsat.opr"_s);
    // Junk bytes sit at the path first; answering yes must replace them with a new, empty repair
    // file.
    QVERIFY(testsupport::writeFile(old, "stará data"));
    DataSet log;
    configure(log, false);
    Question question;
    question.answer = true;
    const LogbookOutcome outcome = sidelog::create(log, old, question.ask());
    QCOMPARE(outcome.kind, Kind::Done);
    QCOMPARE(question.asked, QStringList{u"Chcete přepsat soubor prepsat.opr?"_s});
    QCOMPARE(log.recordCount(), 0);
    QVERIFY(fileHash(old) != QCryptographicHash::hash("stará data", QCryptographicHash::Sha256));
}

// A trip logbook has other fields, so opening it as a fuel-purchase file must fail without
// changing its bytes.
void TestSideLogFile::logbookOpenedAsFuelFile()
{
    const QString logbook = file(u"kniha.trs"_s);
    {
        DataSet tab;
        tab.setFieldDefs(schema::trip());
        tab.setFileName(logbook);
        tab.createEmpty();
        addRow(tab, {{u"Datum", QDate(1999, 5, 3)}, {u"Misto", u"Praha-Brno"_s}});
        tab.close();
    }
    const QByteArray before = fileHash(logbook);
    DataSet nakup;
    configure(nakup, true);
    const LogbookOutcome opened = sidelog::open(nakup, logbook);
    QCOMPARE(opened.kind, Kind::Failed);
    // Open's message puts a detail in parentheses. It must start with the fixed prefix and end in
    // a bare ")" and not ".)", and the detail must be longer than ten characters.
    QVERIFY2(opened.message.startsWith(u"Chyba : načítání souboru ("_s),
             qPrintable(opened.message));
    QVERIFY(opened.message.endsWith(u")"_s));
    QVERIFY(!opened.message.endsWith(u".)"_s));
    QVERIFY(opened.message.size() > u"Chyba : načítání souboru ()"_s.size() + 10);
    QVERIFY(!nakup.isActive());
    // After the failure the set is inactive but still carries the requested file name.
    QCOMPARE(nakup.fileName(), logbook);
    QCOMPARE(fileHash(logbook), before);

    // Reopening it says less.
    const LogbookOutcome reopened = sidelog::reopen(nakup, logbook);
    QCOMPARE(reopened.kind, Kind::Failed);
    QCOMPARE(reopened.message, u"Chyba: načítání souboru."_s);
    QVERIFY(!nakup.isActive());
    QCOMPARE(fileHash(logbook), before);
}

void TestSideLogFile::reopenDeletedFile()
{
    DataSet log;
    configure(log, true);
    const QString path = file(u"smazany.phm"_s);
    QCOMPARE(sidelog::create(log, path, {}).kind, Kind::Done);
    log.close();
    QVERIFY(QFile::remove(path));
    // If the file was deleted since the last session, reopen skips it silently: no message,
    // nothing opened and no empty file created in its place.
    const LogbookOutcome outcome = sidelog::reopen(log, path);
    QCOMPARE(outcome.kind, Kind::Skipped);
    QVERIFY(outcome.message.isEmpty());
    QVERIFY(!log.isActive());
    QVERIFY(!QFile::exists(path));
    // The literal "(Není)" passed as a path is skipped as well.
    QCOMPARE(sidelog::reopen(log, u"(Není)"_s).kind, Kind::Skipped);
}

void TestSideLogFile::reopenDamagedFile()
{
    const QString path = file(u"poskozeny.opr"_s);
    // 4096 bytes of 'x' are not a readable file, so reopen fails. The hash and size checks show
    // the damaged file is left in place at full length.
    QVERIFY(testsupport::writeFile(path, QByteArray(4096, 'x')));
    DataSet log;
    configure(log, false);
    const LogbookOutcome outcome = sidelog::reopen(log, path);
    QCOMPARE(outcome.kind, Kind::Failed);
    QCOMPARE(outcome.message, u"Chyba: načítání souboru."_s);
    QVERIFY(!log.isActive());
    QCOMPARE(fileHash(path).size(), 32);
    QCOMPARE(QFileInfo(path).size(), 4096);
}

void TestSideLogFile::createWhereNothingCanBeWritten()
{
    DataSet log;
    configure(log, true);
    // The parent folders do not exist, so creation fails with the fixed prefix followed by a
    // detail in parentheses.
    const QString path = file(u"neni/slozka/novy.phm"_s);
    const LogbookOutcome outcome = sidelog::create(log, path, {});
    QCOMPARE(outcome.kind, Kind::Failed);
    QVERIFY2(outcome.message.startsWith(u"Chyba ve vytváření souboru ("_s),
             qPrintable(outcome.message));
    QVERIFY(outcome.message.endsWith(u")"_s));
    QVERIFY(!log.isActive());
    QCOMPARE(log.fileName(), path);
}

// Only the date is set before posting; after reopening, the unset text fields must read as empty
// strings.
void TestSideLogFile::repairWithEmptyFields()
{
    const QString path = file(u"prazdna.opr"_s);
    {
        DataSet log;
        configure(log, false);
        QCOMPARE(sidelog::create(log, path, {}).kind, Kind::Done);
        log.append();
        log.field(u"Datum").setAsDate(QDate(1999, 6, 1));
        log.post();
    }
    DataSet log;
    configure(log, false);
    QCOMPARE(sidelog::open(log, path).kind, Kind::Done);
    QCOMPARE(log.recordCount(), 1);
    QCOMPARE(log.field(u"Datum").asDate(), QDate(1999, 6, 1));
    QVERIFY(log.field(u"Vozidlo").asString().isEmpty());
    QVERIFY(log.field(u"Popis").asString().isEmpty());
}

void TestSideLogFile::monthFilter()
{
    DataSet nakup;
    configure(nakup, true);
    QCOMPARE(sidelog::create(nakup, file(u"mesic.phm"_s), {}).kind, Kind::Done);
    {
        const testsupport::BulkPosts bulk(nakup);
        addPurchase(nakup, QDate(1999, 4, 30), u"1A2 3456"_s, 100.0);
        addPurchase(nakup, QDate(1999, 5, 1), u"1A2 3456"_s, 200.0);
        addPurchase(nakup, QDate(1999, 5, 15), u"2B3 4567"_s, 300.0);
        addPurchase(nakup, QDate(1999, 5, 31), u"1A2 3456"_s, 400.0);
        addPurchase(nakup, QDate(1999, 6, 1), u"1A2 3456"_s, 500.0);
        addPurchase(nakup, QDate(2000, 5, 10), u"1A2 3456"_s, 600.0);
    }
    // The bounds are inclusive and written day.month.year. 30 April, 1 June and the 2000 row fall
    // outside, leaving three rows paying 200 + 300 + 400 = 900.
    nakup.setFilter(u"Datum>=1.5.1999 AND Datum<=31.5.1999"_s);
    nakup.setFiltered(true);
    QCOMPARE(nakup.recordCount(), 3);
    double paid = 0.0;
    for (nakup.first(); !nakup.eof(); nakup.next())
        paid += nakup.field(u"Placeno").asFloat();
    QCOMPARE(paid, 900.0);
    // February of a leap year, the statistics' way of writing the days.
    nakup.setFilter(u"Datum>=1.2.2000 AND Datum<=29.2.2000"_s);
    QCOMPARE(nakup.recordCount(), 0);
    // Turning filtering off brings back all six rows, so a filter only hides rows and never
    // removes them.
    nakup.setFiltered(false);
    QCOMPARE(nakup.recordCount(), 6);
}

void TestSideLogFile::linkToTrip()
{
    // There are two trips on 3 May: B for vehicle X comes first and C for Y second. This tells
    // matching by date alone apart from matching by date and vehicle.
    DataSet tab;
    tab.setFieldDefs(schema::trip());
    tab.setIndexFieldNames(QString::fromUtf16(schema::tripIndex));
    tab.setFileName(file(u"spoj.trs"_s));
    tab.createEmpty();
    {
        const testsupport::BulkPosts bulk(tab);
        addRow(tab, {{u"Datum", QDate(1999, 5, 2)}, {u"Misto", u"A"_s}, {u"Vozidlo", u"X"_s}});
        addRow(tab, {{u"Datum", QDate(1999, 5, 3)}, {u"Misto", u"B"_s}, {u"Vozidlo", u"X"_s}});
        addRow(tab, {{u"Datum", QDate(1999, 5, 3)}, {u"Misto", u"C"_s}, {u"Vozidlo", u"Y"_s}});
        addRow(tab, {{u"Datum", QDate(1999, 5, 4)}, {u"Misto", u"D"_s}, {u"Vozidlo", u"Y"_s}});
    }
    DataSet nakup;
    configure(nakup, true);
    QCOMPARE(sidelog::create(nakup, file(u"spoj.phm"_s), {}).kind, Kind::Done);
    // Same date and vehicle: that trip, though another trip of the date comes first.
    addPurchase(nakup, QDate(1999, 5, 3), u"Y"_s);
    // Each case starts on the last trip, so a correct result shows linkTripOf moved the cursor and
    // did not just keep an earlier position.
    tab.last();
    QVERIFY(linkTripOf(tab, nakup));
    QCOMPARE(tab.field(u"Misto").asString(), u"C"_s);
    // Another vehicle: the first trip of the date.
    nakup.edit();
    nakup.field(u"Vozidlo").setAsString(u"Z"_s);
    nakup.post();
    tab.last();
    QVERIFY(linkTripOf(tab, nakup));
    QCOMPARE(tab.field(u"Misto").asString(), u"B"_s);
    // No trip of the date: the current trip stays.
    nakup.edit();
    nakup.field(u"Datum").setAsDate(QDate(1999, 5, 20));
    nakup.post();
    tab.last();
    // A date with no trip returns false and leaves the cursor on D, the last row.
    QVERIFY(!linkTripOf(tab, nakup));
    QCOMPARE(tab.field(u"Misto").asString(), u"D"_s);
    // Without a date nothing moves either.
    nakup.edit();
    nakup.field(u"Datum").clear();
    nakup.post();
    // There is no tab.last() here: the cursor is still on D from the case above and must stay
    // there.
    QVERIFY(!linkTripOf(tab, nakup));
    QCOMPARE(tab.field(u"Misto").asString(), u"D"_s);
}

// A child process opens the file and keeps it open. While it does, open and create here must fail
// and leave the file untouched; after the child exits, open succeeds again.
void TestSideLogFile::heldByAnotherInstance()
{
    const QString path = file(u"drzeny.phm"_s);
    {
        DataSet log;
        configure(log, true);
        QCOMPARE(sidelog::create(log, path, {}).kind, Kind::Done);
        addPurchase(log, QDate(1999, 5, 3), u"1A2 3456"_s, 650.0);
    }
    // toParent carries the child's open result and toChild the signal to let go; both are one-byte
    // blocking reads.
    int toChild[2], toParent[2];
    QVERIFY(pipe(toChild) == 0 && pipe(toParent) == 0);
    const pid_t pid = fork();
    // The child sends 'o' on a successful open and 'x' otherwise, then blocks on its read so the
    // file stays held. _exit ends it without running the copied test's exit handlers.
    if (pid == 0) {
        DataSet log;
        configure(log, true);
        char c = sidelog::open(log, path).kind == Kind::Done ? 'o' : 'x';
        (void)!write(toParent[1], &c, 1);
        (void)!read(toChild[0], &c, 1); // hold the file until told
        _exit(0);
    }
    char c = 0;
    // Blocks until the child reports, so the checks below run only while the file is held.
    QCOMPARE(read(toParent[0], &c, 1), ssize_t(1));
    QCOMPARE(c, 'o');
    const QByteArray before = fileHash(path);

    DataSet log;
    configure(log, true);
    // Create gets a yes answer, so it passes the overwrite question and then meets the held file.
    for (const LogbookOutcome& outcome :
         {sidelog::open(log, path),
          sidelog::create(log, path, [](const QString&) { return true; })}) {
        QCOMPARE(outcome.kind, Kind::Failed);
        QVERIFY2(outcome.message.contains(u"je otevřen v jiném programu"_s),
                 qPrintable(outcome.message));
        QVERIFY(!log.isActive());
    }
    // Reopening a held file gives only the short load message.
    QCOMPARE(sidelog::reopen(log, path).message, u"Chyba: načítání souboru."_s);
    QCOMPARE(fileHash(path), before);

    (void)!write(toChild[1], &c, 1);
    int status = 0;
    waitpid(pid, &status, 0);
    QCOMPARE(sidelog::open(log, path).kind, Kind::Done);
    QCOMPARE(log.recordCount(), 1);
}

QTEST_GUILESS_MAIN(TestSideLogFile)
#include "tst_sidelogfile.moc"
