// The logbook tools without windows: the odometer run, the search conditions, the range
// delete, the go-to and the yearly statistics. The tools find their trips by queries, so the
// user's filter and current trip stay as they were.

#include "data/DataSet.h"
#include "data/FieldNames.h"
#include "data/LogbookFile.h"
#include "data/OdometerRun.h"
#include "data/RangeDelete.h"
#include "data/Schemas.h"
#include "data/SearchFilter.h"
#include "data/StoreError.h"
#include "data/TripRecord.h"
#include "data/YearStatistics.h"
#include "platform/QuestionCheck.h"
#include "platform/ScriptedPrompts.h"
#include "support/TableRows.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/resource.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace trasovnik;
using testsupport::addRow;
using Kind = ScriptedPrompts::Kind;

namespace {

struct Trip
{
    QDate date;
    QString route;
    QVariant km;
    QString vehicle = u"1A1 1111"_s;
};

// The tools of the test of the user's view.
enum Tool { Statistics, Forward, ForwardFromADate, Backward, Delete };

// The id of the current trip in the logbook's file, or -1 when there is none.
std::int64_t currentId(const DataSet& tab)
{
    const DataSet::Rows all = tab.all();
    const std::optional<int> at = tab.currentAmong(all);
    return at ? all.id(*at) : -1;
}

} // namespace

class TestTools : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<DataSet> m_tab;
    ScriptedPrompts m_prompts;
    int m_file = 0;

    // A new logbook with the trips, seeded in one transaction.
    DataSet& logbook(const QList<Trip>& trips)
    {
        // Replacing m_tab destroys the previous logbook, so a DataSet& obtained from an earlier
        // call must not be used after this line.
        m_tab = std::make_unique<DataSet>(u"Tab"_s);
        trip::configureLogbook(*m_tab);
        // The callback answers true to whatever create() passes to it; any outcome other than Done
        // ends the whole test run through qFatal.
        const auto outcome = logbook::create(*m_tab, m_dir.filePath(u"t%1.trs"_s.arg(++m_file)),
                                             [](const QString&) { return true; });
        if (outcome.kind != LogbookOutcome::Kind::Done)
            qFatal("the logbook could not be created");
        const testsupport::BulkPosts bulk(*m_tab);
        // Every seed row gets an odometer reading of 1.0, so readingsInFile() shows 1.0 for each
        // trip a tool did not write.
        for (const Trip& t : trips)
            addRow(*m_tab, {{u"Datum", t.date},
                            {u"Misto", t.route},
                            {u"UjetoKm", t.km},
                            {u"Vozidlo", t.vehicle},
                            {u"Tachometr", 1.0}});
        return *m_tab;
    }

    // Many trips of one vehicle, one a day, 1 km each.
    DataSet& longLogbook(int count)
    {
        QList<Trip> trips;
        for (int i = 0; i < count; ++i)
            trips.append({QDate(2000, 1, 1).addDays(i), u"Trasa"_s, 1.0});
        return logbook(trips);
    }

    // The readings of the whole logbook in index order, read from a fresh open of its file.
    QList<double> readingsInFile()
    {
        // Closes the logbook and reads a new DataSet opened on the same path, so only what reached
        // the file is seen and no filter of the old one applies. The old m_tab and every reference
        // to it are gone afterwards, so this comes after a test's other checks on tab.
        const QString path = m_tab->fileName();
        m_tab->close();
        m_tab = std::make_unique<DataSet>(u"Tab"_s);
        trip::configureLogbook(*m_tab);
        m_tab->setFileName(path);
        m_tab->open();
        QList<double> readings;
        const int f = m_tab->fieldIndex(u"Tachometr");
        for (int r = 0; r < m_tab->recordCount(); ++r)
            readings.append(m_tab->numberAt(r, f).value_or(-1.0));
        return readings;
    }

    // Three trips of the default vehicle on consecutive days; the middle one, with 0 km, is the
    // item 2 the odometer asks about.
    QList<Trip> threeTrips() const
    {
        return {{QDate(2000, 3, 1), u"A"_s, 12.5},
                {QDate(2000, 3, 2), u"B"_s, 0.0},
                {QDate(2000, 3, 3), u"C"_s, 30.0}};
    }

    void runOdometer(DataSet& tab, const OdometerRun::Request& request, QuestionCheck& ask)
    {
        // Plain messages go to m_prompts directly, while questions go through ask with the
        // odometer kind. Passing the same ask to several runs carries a ticked check over, as
        // notAgainAnswersLaterQuestionsYes shows.
        OdometerRun run(tab, m_prompts, [&](const QString& text) {
            return ask.QuestCheck(text, QuestionCheck::OdometerKind);
        });
        run.run(request);
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    // Each test starts with no scripted answers and no recorded texts.
    void init() { m_prompts.clear(); }
    void cleanup()
    {
        // A scripted answer left over means the tool asked fewer questions than the test expected.
        QCOMPARE(m_prompts.unusedAnswers(), 0);
        m_tab.reset();
    }

    // ---- odometer ----------------------------------------------------------------------

    void forwardOverZeroDistance()
    {
        // Index order goes by date, then by route, so X (the other vehicle, 3/2) is third: A, B,
        // X, C.
        DataSet& tab =
            logbook(threeTrips() + QList<Trip>{{QDate(2000, 3, 2), u"X"_s, 5.0, u"2B2 2222"_s}});
        QuestionCheck ask(m_prompts);
        // One question, answered yes, with the check left clear.
        m_prompts.answerWithCheck(true, false);
        // Makes X current; the checks after the run expect record 3 and route X again.
        tab.setRecNo(3);
        QSignalSpy posts(&tab, &DataSet::afterPost);
        QSignalSpy told(&tab, &DataSet::afterRecordsChange);
        // Forward from 10000: A gives 10012.5, B adds 0 after its question is answered yes, and C
        // adds 30 for 10042.5, the end reading in the message.
        runOdometer(tab, {u"1A1 1111"_s, OdometerRun::Direction::Forward, 10000.0, {}}, ask);
        QCOMPARE(m_prompts.texts(),
                 QStringList({u"Položka č. 2 nemá vyplněnou délku trasy (Ujeto km). \r\nChcete "
                              u"pokračovat ?"_s,
                              u"Přepočet tachometru dokončen.\r\nStav tachometru na konci: "
                              u"10\u00a0042,5 km."_s}));
        // The readings post nothing: the views hear of them once, at the end.
        QCOMPARE(posts.count(), 0);
        QCOMPARE(told.count(), 1);
        // The logbook's view is as it was, on the same trip.
        QVERIFY(!tab.isFiltered());
        QCOMPARE(tab.recordCount(), 4);
        QCOMPARE(tab.recNo(), 3);
        QCOMPARE(tab.field(trip::Misto).asString(), u"X"_s);
        // The other vehicle's trip (third in index order) keeps its reading.
        QCOMPARE(readingsInFile(), QList<double>({10012.5, 10012.5, 1.0, 10042.5}));
    }

    void backwardWritesTheSameReadings()
    {
        DataSet& tab = logbook(threeTrips());
        QuestionCheck ask(m_prompts);
        m_prompts.answerWithCheck(true, false);
        // Backward starts at the last trip: C gets 10042.5, B gets 10042.5 - 30 = 10012.5, and A
        // gets 10012.5 - 0 = 10012.5. The start is 10012.5 - 12.5 = 10000.0, so the readings match
        // the forward run from 10000.
        runOdometer(tab, {u"1A1 1111"_s, OdometerRun::Direction::Backward, 10042.5, {}}, ask);
        QCOMPARE(m_prompts.texts(Kind::PlainMessage),
                 QStringList(u"Přepočet tachometru dokončen.\r\nPočáteční stav tachometru : "
                             u"10\u00a0000,0 km."_s));
        QCOMPARE(readingsInFile(), QList<double>({10012.5, 10012.5, 10042.5}));
    }

    void noToTheQuestionEndsTheRun()
    {
        DataSet& tab = logbook(threeTrips());
        QuestionCheck ask(m_prompts);
        // No at B's question: A already has 100 + 12.5 = 112.5, while B and C keep their seeded
        // 1.0. The message still reports the run as finished, with 112,5.
        m_prompts.answerWithCheck(false, false);
        runOdometer(tab, {u"1A1 1111"_s, OdometerRun::Direction::Forward, 100.0, {}}, ask);
        QCOMPARE(m_prompts.texts(Kind::PlainMessage).value(0),
                 u"Přepočet tachometru dokončen.\r\nStav tachometru na konci: 112,5 km."_s);
        QCOMPARE(readingsInFile(), QList<double>({112.5, 1.0, 1.0}));
    }

    void notAgainAnswersLaterQuestionsYes()
    {
        // D has no distance at all, not a distance of 0.
        DataSet& tab = logbook(threeTrips() + QList<Trip>{{QDate(2000, 3, 4), u"D"_s, QVariant()}});
        QuestionCheck ask(m_prompts);
        // Ticked with "Ne": this run stops, and every later question is answered "Ano".
        m_prompts.answerWithCheck(false, true);
        // The first run writes A as 12.5 and stops at B. The second run writes again from the
        // start through D: 12.5, 12.5, 42.5, 42.5.
        runOdometer(tab, {u"1A1 1111"_s, OdometerRun::Direction::Forward, 0.0, {}}, ask);
        QCOMPARE(m_prompts.texts(Kind::QuestionWithCheck).size(), 1);
        m_prompts.clear();
        // The same ask object is passed again; with no answers scripted, the count of 0 questions
        // shows the tick was kept.
        runOdometer(tab, {u"1A1 1111"_s, OdometerRun::Direction::Forward, 0.0, {}}, ask);
        QCOMPARE(m_prompts.texts(Kind::QuestionWithCheck).size(), 0);
        // The empty distance reads as 0 too.
        QCOMPARE(readingsInFile(), QList<double>({12.5, 12.5, 42.5, 42.5}));
    }

    void forwardFromADate()
    {
        DataSet& tab = logbook(threeTrips());
        QuestionCheck ask(m_prompts);
        // From 3/3 only C is written: 500 + 30 = 530. A and B come before the date and keep 1.0.
        runOdometer(tab, {u"1A1 1111"_s, OdometerRun::Direction::Forward, 500.0, QDate(2000, 3, 3)},
                    ask);
        QCOMPARE(
            m_prompts.texts(Kind::PlainMessage),
            QStringList(u"Přepočet tachometru dokončen.\r\nStav tachometru na konci: 530,0 km."_s));
        // The start date narrows the run without leaving a filter on the view.
        QVERIFY(!tab.isFiltered());
        QCOMPARE(tab.filter(), QString());
        QCOMPARE(readingsInFile(), QList<double>({1.0, 1.0, 530.0}));
    }

    void tripsOfOneDayGoInRouteOrder()
    {
        DataSet& tab =
            logbook({{QDate(2000, 3, 1), u"Zlín"_s, 10.0}, {QDate(2000, 3, 1), u"Brno"_s, 1.0}});
        QuestionCheck ask(m_prompts);
        runOdometer(tab, {u"1A1 1111"_s, OdometerRun::Direction::Forward, 0.0, {}}, ask);
        tab.first();
        QCOMPARE(tab.field(u"Misto").asString(), u"Brno"_s);
        QCOMPARE(readingsInFile(), QList<double>({1.0, 11.0}));
    }

    void backwardBelowZero()
    {
        DataSet& tab = logbook(threeTrips());
        QuestionCheck ask(m_prompts);
        m_prompts.answerWithCheck(true, false);
        // Backward from 35: C gets 35, B gets 35 - 30 = 5, and A gets 5 - 0 = 5. The start would
        // be 5 - 12.5 = -7.5, below 0, so the error naming trip 1 replaces the completion message.
        runOdometer(tab, {u"1A1 1111"_s, OdometerRun::Direction::Backward, 35.0, {}}, ask);
        QCOMPARE(m_prompts.texts(Kind::PlainMessage),
                 QStringList(u"Chyba : Stav tachometru je před jízdou č. 1 menší než 0. "
                             u"Zkontrolujte počet ujetých kilometrů v celém trasovníku."_s));
        // The named trip and the later ones have their new readings.
        QCOMPARE(readingsInFile(), QList<double>({5.0, 5.0, 35.0}));
    }

    // The rows bracket the run's limit: a forward run fails from 5001 trips, a backward run only
    // from 5002. The fails column says whether the one message shown is the error.
    void stepLimit_data()
    {
        QTest::addColumn<int>("trips");
        QTest::addColumn<bool>("forwardRun");
        QTest::addColumn<bool>("fails");
        QTest::newRow("forward 5000") << 5000 << true << false;
        QTest::newRow("forward 5001") << 5001 << true << true;
        QTest::newRow("backward 5001") << 5001 << false << false;
        QTest::newRow("backward 5002") << 5002 << false << true;
    }
    void stepLimit()
    {
        QFETCH(int, trips);
        QFETCH(bool, forwardRun);
        QFETCH(bool, fails);
        DataSet& tab = longLogbook(trips);
        QuestionCheck ask(m_prompts);
        // A backward run starts high enough that 5002 steps of 1 km stay above 0, so the
        // below-zero error cannot occur.
        const double start = forwardRun ? 0.0 : 100000.0;
        runOdometer(
            tab,
            {u"1A1 1111"_s,
             forwardRun ? OdometerRun::Direction::Forward : OdometerRun::Direction::Backward,
             start,
             {}},
            ask);
        const QStringList shown = m_prompts.texts(Kind::PlainMessage);
        QCOMPARE(shown.size(), 1);
        // Exactly one message either way; when fails is false it must be some text other than the
        // error.
        QCOMPARE(shown.first() == u"Chyba : Výpočet"_s, fails);
        const QList<double> readings = readingsInFile();
        // Every trip was written, and all of it reached the file.
        for (int i = 0; i < trips; ++i) {
            // Forward, trip i reads i + 1. Backward, the last trip gets start and each earlier one
            // 1 km less; with 5001 trips, i = 0 gives 100000 - 5000 = 95000.
            const double expected = forwardRun ? i + 1.0 : start - (trips - 1 - i);
            QCOMPARE(readings.at(i), expected);
        }
    }

    // The process dies part-way through a run (at the question about the third trip, after
    // two readings were posted): the file holds none of the run.
    void crashDuringOdometerRun()
    {
        // D adds a second zero-distance trip after B, so a forward run calls the question callback
        // twice.
        DataSet& tab = logbook(threeTrips() + QList<Trip>{{QDate(2000, 3, 4), u"D"_s, 0.0}});
        const QString path = tab.fileName();
        // The parent closes its copy, so only the child has the file open while the run writes;
        // the parent reopens it after the child is gone.
        tab.close();
        const int code = testsupport::runInChild([&] {
            DataSet child(u"Tab"_s);
            trip::configureLogbook(child);
            child.setFileName(path);
            child.open();
            int asked = 0;
            // The run's question callback counts its calls. B's call returns true and the run goes
            // on; D's call ends the process with code 7 through _exit, which skips destructors and
            // atexit handlers.
            OdometerRun run(child, m_prompts, [&](const QString&) {
                if (++asked == 2)
                    _exit(7); // the second zero-distance trip is the fourth
                return true;
            });
            run.run({u"1A1 1111"_s, OdometerRun::Direction::Forward, 100.0, {}});
            return 0;
        });
        // Code 7 shows the child got as far as D's question; any other code means the run ended
        // before it.
        QCOMPARE(code, 7);
        tab.setFileName(path);
        tab.open();
        // Had A's reading been kept, it would read 100 + 12.5 = 112.5.
        QCOMPARE(readingsInFile(), QList<double>({1.0, 1.0, 1.0, 1.0}));
    }

    // A range delete whose process is killed part-way through writing the delete: the
    // kernel ends it at its first write past the size its files may have, two pages after
    // where the file's log stood. The file holds none of the delete, and what was stored
    // before stays.
    void crashDuringRangeDelete()
    {
        // Long routes, so that the trips fill many pages of the file.
        const int count = 300;
        QList<Trip> trips;
        for (int i = 0; i < count; ++i)
            trips.append({QDate(2000, 1, 1).addDays(i), u"R"_s + QString(100, u'x'), 1.0});
        DataSet& tab = logbook(trips);
        const QString path = tab.fileName();
        tab.close();
        // The child reports a failed setup by returning 3 (no -wal file after the first reading)
        // or 4 (setrlimit refused); either fails the check for -1.
        const int code = testsupport::runInChild([&] {
            DataSet child(u"Tab"_s);
            trip::configureLogbook(child);
            child.setFileName(path);
            child.open();
            // A reading stored first starts the file's write-ahead log.
            const DataSet::Rows all = child.all();
            // Row 0 is the 2000-01-01 trip, which the delete range leaves out, so its 5.0 is the
            // one change expected to stay.
            child.setNumberOf(all, 0, child.fieldIndex(trip::Tachometr), 5.0);
            const qint64 logSize = QFileInfo(path + u"-wal"_s).size();
            if (logSize <= 0)
                return 3;
            // Room for two pages of the log (each with its frame header); SIGXFSZ, left as it
            // is, ends the process at the first write past them.
            const auto room = rlim_t(logSize + 2 * (24 + 4096));
            const rlimit limit{room, room};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return 4;
            // Without the kill, this would delete 299 of the 300 trips.
            deleteTripsBetween(child, QDate(2000, 1, 2), QDate(2001, 1, 1));
            return 0;
        });
        QCOMPARE(code, -1); // killed, not ended
        tab.setFileName(path);
        tab.open();
        // All 300 trips, each at the seeded 1.0 except the first, which has the 5.0 stored before
        // the limit was set.
        QList<double> expected(count, 1.0);
        expected[0] = 5.0;
        QCOMPARE(readingsInFile(), expected);
    }

    void vehicleAndModeRequired()
    {
        DataSet& tab = logbook(threeTrips());
        QuestionCheck ask(m_prompts);
        // Three refusals: no vehicle shows the first message, Direction::None shows none, and a
        // vehicle with no trips shows the second. None of them writes.
        runOdometer(tab, {QString(), OdometerRun::Direction::Forward, 0.0, {}}, ask);
        runOdometer(tab, {u"1A1 1111"_s, OdometerRun::Direction::None, 0.0, {}}, ask);
        runOdometer(tab, {u"9Z9 9999"_s, OdometerRun::Direction::Backward, 0.0, {}}, ask);
        QCOMPARE(m_prompts.texts(Kind::PlainMessage),
                 QStringList({u"Nejprve vyberte vozidlo !"_s,
                              u"Vozidlo 9Z9 9999 nemá v trasovníku žádné jízdy k přepočtu."_s}));
        QCOMPARE(tab.recordCount(), 3); // the view as it was, nothing added
        QVERIFY(!tab.isFiltered());
        QCOMPARE(readingsInFile(), QList<double>({1.0, 1.0, 1.0}));
    }

    // A registration number with an apostrophe selects its trips like any other: no filter
    // text is built from it.
    void vehicleWithAnApostrophe_data()
    {
        QTest::addColumn<bool>("forwardRun");
        QTest::addColumn<double>("reading");
        QTest::addColumn<QString>("message");
        QTest::newRow("forward")
            << true << 100.0
            << u"Přepočet tachometru dokončen.\r\nStav tachometru na konci: 107,5 km."_s;
        QTest::newRow("backward")
            << false << 107.5
            << u"Přepočet tachometru dokončen.\r\nPočáteční stav tachometru : 100,0 km."_s;
    }
    void vehicleWithAnApostrophe()
    {
        QFETCH(bool, forwardRun);
        QFETCH(double, reading);
        QFETCH(QString, message);
        const QString car = u"1A'3456"_s;
        DataSet& tab = logbook(threeTrips() + QList<Trip>{{QDate(2000, 3, 4), u"D"_s, 5.0, car},
                                                          {QDate(2000, 3, 5), u"E"_s, 2.5, car}});
        QuestionCheck ask(m_prompts);
        // Forward from 100 gives D 105 and E 107.5. Backward from 107.5 gives E 107.5, D 107.5 -
        // 2.5 = 105, and a start of 105 - 5 = 100. Both rows leave the same readings.
        runOdometer(
            tab,
            {car,
             forwardRun ? OdometerRun::Direction::Forward : OdometerRun::Direction::Backward,
             reading,
             {}},
            ask);
        // The closing message is the only text shown: no question comes for D or E.
        QCOMPARE(m_prompts.texts(), QStringList(message));
        QVERIFY(!tab.isFiltered());
        QCOMPARE(readingsInFile(), QList<double>({1.0, 1.0, 1.0, 105.0, 107.5}));
    }

    // A start date is a date whatever its year: a year before 1000 is not read as 19xx or 20xx.
    void startDateOfAnEarlyYear()
    {
        // Year 26 sorts first. The start date 0026-06-01 leaves A (0026-05-01) out and takes B, so
        // B reads 0 + 3 = 3. Read as 2026-06-01, the start would leave B out as well.
        DataSet& tab = logbook({{QDate(26, 5, 1), u"A"_s, 2.0}, {QDate(2026, 5, 1), u"B"_s, 3.0}});
        QuestionCheck ask(m_prompts);
        runOdometer(tab, {u"1A1 1111"_s, OdometerRun::Direction::Forward, 0.0, QDate(26, 6, 1)},
                    ask);
        QCOMPARE(readingsInFile(), QList<double>({1.0, 3.0}));
    }

    // The closing message comes when the logbook's controls work again and the views have
    // heard of the new readings, so that the grid beside the message shows them.
    void messageAfterTheGridCatchesUp()
    {
        struct Watching : ScriptedPrompts
        {
            std::function<void()> atMessage;
            // Runs the checks at the moment the message is shown, then records the text as usual.
            void plainMessage(const QString& text) override
            {
                atMessage();
                ScriptedPrompts::plainMessage(text);
            }
        } prompts;
        DataSet& tab = logbook(threeTrips());
        QSignalSpy told(&tab, &DataSet::afterRecordsChange);
        int messages = 0;
        // A failing check inside the lambda returns only from the lambda, but the failure is still
        // recorded for the test; the count in messages shows the lambda ran once.
        prompts.atMessage = [&] {
            ++messages;
            QVERIFY(!tab.controlsDisabled());
            QCOMPARE(told.count(), 1);
            QCOMPARE(tab.state(), DataSet::State::Browse);
        };
        // A local prompts object is used, not m_prompts. The callback answers yes to B's question,
        // and the run writes 112.5, 112.5 and 142.5.
        OdometerRun run(tab, prompts, [](const QString&) { return true; });
        run.run({u"1A1 1111"_s, OdometerRun::Direction::Forward, 100.0, {}});
        QCOMPARE(messages, 1);
        // Row 2 of the open view is C: 100 + 12.5 + 0 + 30 = 142.5, read without reopening the
        // file.
        QCOMPARE(tab.numberAt(2, tab.fieldIndex(u"Tachometr")).value_or(-1), 142.5);
    }

    // ---- search conditions -------------------------------------------------------------

    void searchConditions_data()
    {
        // Each row gives a condition built by the search helpers, the text it must equal, and how
        // many of the four trips below it selects.
        QTest::addColumn<QString>("built");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("matches");
        // A prefix match that keeps case: "Praha" and "Praha - Brno" match, while "Kolín - Praha"
        // and the lower-case "praha" do not, giving 2.
        QTest::newRow("route") << search::textCondition(u"Misto"_s, u"Praha"_s)
                               << u"Misto='Praha*'"_s << 2;
        // The date is written day.month.year; >= 2000-03-02 keeps the trips of 3/2, 3/3 and 3/4.
        QTest::newRow("date") << search::dateCondition(u">="_s, QDate(2000, 3, 2))
                              << u"Datum>='02.03.2000'"_s << 3;
        // The year is written with four digits, 0099, and no trip is that early.
        QTest::newRow("date of an early year")
            << search::dateCondition(u"<"_s, QDate(99, 1, 1)) << u"Datum<'01.01.0099'"_s << 0;
        // 3.5 is written with a decimal comma, and only the 3.0 km trip is below it. A whole 3.0
        // is written as 3, and 200, 60 and 4 are above it.
        QTest::newRow("number with comma")
            << search::numberCondition(u"UjetoKm"_s, u"<"_s, 3.5) << u"UjetoKm<3,5"_s << 1;
        QTest::newRow("whole number")
            << search::numberCondition(u"UjetoKm"_s, u">"_s, 3.0) << u"UjetoKm>3"_s << 3;
        // No trip sets Prives, so the flag condition matches none.
        QTest::newRow("flag") << search::flagCondition(u"Prives"_s) << u"Prives=true"_s << 0;
    }
    void searchConditions()
    {
        QFETCH(QString, built);
        QFETCH(QString, expected);
        QFETCH(int, matches);
        QCOMPARE(built, expected);
        DataSet& tab = logbook({{QDate(2000, 3, 1), u"Praha"_s, 3.0},
                                {QDate(2000, 3, 2), u"Praha - Brno"_s, 200.0},
                                {QDate(2000, 3, 3), u"Kolín - Praha"_s, 60.0},
                                {QDate(2000, 3, 4), u"praha"_s, 4.0}});
        tab.setFilter(built);
        tab.setFiltered(true);
        QCOMPARE(tab.recordCount(), matches);
    }

    // ---- range delete and go-to --------------------------------------------------------

    void rangeDelete_data()
    {
        // Both ends are included: 3/2 to 3/6 removes five of the seven trips from 3/1 to 3/7, a
        // single day removes one, and a range with no trips removes none.
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<int>("left");
        QTest::newRow("five trips") << QDate(2000, 3, 2) << QDate(2000, 3, 6) << 2;
        QTest::newRow("empty range") << QDate(2000, 4, 10) << QDate(2000, 4, 20) << 7;
        QTest::newRow("one day") << QDate(2000, 3, 4) << QDate(2000, 3, 4) << 6;
    }
    void rangeDelete()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(int, left);
        QList<Trip> trips;
        for (int day = 1; day <= 7; ++day)
            trips.append({QDate(2000, 3, day), u"R"_s, 1.0});
        DataSet& tab = logbook(trips);
        // 'R*' matches all seven routes, so the view's count equals the number of trips left in
        // the file.
        tab.setFilter(u"Misto='R*'"_s); // a search filter stays
        tab.setFiltered(true);
        // The return value is the number of trips deleted.
        QCOMPARE(deleteTripsBetween(tab, from, to), 7 - left);
        QVERIFY(tab.isFiltered());
        QCOMPARE(tab.filter(), u"Misto='R*'"_s);
        QCOMPARE(tab.recordCount(), left);
        QCOMPARE(readingsInFile().size(), left);
    }

    void rangeDeleteWithABadDate_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        // An invalid QDate at either end deletes nothing and returns 0.
        QTest::newRow("no start") << QDate() << QDate(2001, 1, 1);
        QTest::newRow("no end") << QDate(2000, 1, 1) << QDate();
    }
    void rangeDeleteWithABadDate()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        DataSet& tab = logbook(threeTrips());
        tab.setFilter(u"Misto='A*'"_s);
        tab.setFiltered(true);
        QCOMPARE(deleteTripsBetween(tab, from, to), 0);
        // Nothing deleted, and the search filter is still on.
        QVERIFY(tab.isFiltered());
        QCOMPARE(tab.filter(), u"Misto='A*'"_s);
        QCOMPARE(readingsInFile().size(), 3);
    }

    void goTo()
    {
        QList<Trip> trips;
        for (int day = 1; day <= 12; ++day)
            trips.append({QDate(2000, 3, day), u"R"_s, 1.0});
        DataSet& tab = logbook(trips);
        // Trip numbers count from 1, like recNo.
        QCOMPARE(goToTrip(tab, 5), 5);
        QCOMPARE(tab.recNo(), 5);
        // A number past the end moves to the last trip, 12 here, and returns it.
        QCOMPARE(goToTrip(tab, 50), 12);
        QCOMPARE(tab.recNo(), 12);
        // This replaces m_tab, so tab must not be used from here on.
        DataSet& empty = logbook({});
        // On an empty logbook, goToTrip returns 1 while recNo stays 0.
        QCOMPARE(goToTrip(empty, 3), 1);
        QCOMPARE(empty.recNo(), 0);
    }

    // ---- statistics --------------------------------------------------------------------

    // A trip counts in the month of its date, on the first and on the last day too, and in
    // no other year.
    void monthBoundaries_data()
    {
        QTest::addColumn<int>("year");
        QTest::newRow("a leap year") << 2000;
        QTest::newRow("a common year") << 1999;
        QTest::newRow("a century not leap") << 2100;
    }
    void monthBoundaries()
    {
        QFETCH(int, year);
        // February has 29 days in 2000 and 28 in 1999 and 2100, so D falls on the last day in
        // every row.
        const QDate endOfFebruary(year, 2, QDate(year, 2, 1).daysInMonth());
        // The distances double, so each sum shows which trips counted. February's 12 is C's 4 plus
        // D's 8, and the year's 30 is 2 + 4 + 8 + 16. A, in the year before, and F, in the year
        // after, add nothing.
        DataSet& tab = logbook({{QDate(year - 1, 12, 31), u"A"_s, 1.0},
                                {QDate(year, 1, 31), u"B"_s, 2.0},
                                {QDate(year, 2, 1), u"C"_s, 4.0},
                                {endOfFebruary, u"D"_s, 8.0},
                                {QDate(year, 3, 1), u"E"_s, 16.0},
                                {QDate(year + 1, 1, 1), u"F"_s, 32.0}});
        VehicleChoice vehicles;
        vehicles.add(u"1A1 1111"_s, true);
        // nullptr: no purchase log is given.
        const YearStatistics statistics = computeYearStatistics(tab, nullptr, year, vehicles);
        QCOMPARE(statistics.months[0].trips, 1);
        QCOMPARE(statistics.months[0].km, 2.0);
        QCOMPARE(statistics.months[1].trips, 2);
        QCOMPARE(statistics.months[1].km, 12.0);
        QCOMPARE(statistics.months[2].trips, 1);
        QCOMPARE(statistics.months[2].km, 16.0);
        QCOMPARE(statistics.months[11].trips, 0);
        QCOMPARE(statistics.year().trips, 4);
        QCOMPARE(statistics.year().km, 30.0);
    }

    void statisticsOfAYear()
    {
        DataSet& tab = logbook({});
        {
            const testsupport::BulkPosts bulk(tab);
            // Each trip's CelkemKC is its fare plus the 1.0 of Ostatni.
            const auto trip = [&](QDate date, QVariant km, const QString& vehicle, bool personal,
                                  bool trailer, double fare) {
                addRow(tab, {{u"Datum", date},
                             {u"Misto", u"R"_s},
                             {u"UjetoKm", km},
                             {u"Vozidlo", vehicle},
                             {u"Soukrome", personal},
                             {u"Prives", trailer},
                             {u"Jizdne", fare},
                             {u"Ostatni", 1.0},
                             {u"CelkemKC", fare + 1.0}});
            };
            // Outside 2000, so the year's statistics ignore it.
            trip(QDate(1999, 12, 31), 1000.0, u"1A1 1111"_s, false, false, 5.0);
            trip(QDate(2000, 1, 1), 10.0, u"1A1 1111"_s, false, true, 50.0);
            // This trip has no distance and its vehicle in lower case. It still counts in January
            // as a private trip of 0 km, while the filter set below leaves it out: 5 trips match,
            // not 6.
            trip(QDate(2000, 1, 31), QVariant(), u"1a1 1111"_s, true, false, 0.0);
            trip(QDate(2000, 2, 29), 1234.5, u"1A1 1111"_s, false, false, 1000.0);
            // A trip of 2B2 2222, which the choice below leaves unticked, so its 7 km and its fare
            // of 70 appear nowhere.
            trip(QDate(2000, 2, 15), 7.0, u"2B2 2222"_s, false, false, 70.0);
            trip(QDate(2000, 12, 31), 2.5, u"1A1 1111"_s, true, true, 25.0);
            trip(QDate(2001, 1, 1), 3000.0, u"1A1 1111"_s, false, false, 5.0);
        }
        // The purchase log, open with purchases of both vehicles.
        DataSet purchases(u"Nakup"_s);
        purchases.setFieldDefs(schema::fuelPurchase());
        purchases.setIndexFieldNames(QString::fromUtf16(schema::fuelPurchaseIndex));
        // The purchase log gets its own file, with the next counter value.
        purchases.setFileName(m_dir.filePath(u"n%1.phm"_s.arg(++m_file)));
        purchases.createEmpty();
        {
            const testsupport::BulkPosts bulk(purchases);
            // Only this purchase counts, because 2B2 is not ticked and the third purchase is in
            // 2001. It is the 1 in the last column of February and of the year.
            addRow(purchases, {{u"Datum", QDate(2000, 2, 1)}, {u"Vozidlo", u"1A1 1111"_s}});
            addRow(purchases, {{u"Datum", QDate(2000, 2, 2)}, {u"Vozidlo", u"2B2 2222"_s}});
            addRow(purchases, {{u"Datum", QDate(2001, 2, 2)}, {u"Vozidlo", u"1A1 1111"_s}});
        }
        // A search filter on: the current trip is the third of the vehicle's.
        tab.setFilter(u"Vozidlo='1A1 1111'"_s);
        tab.setFiltered(true);
        // The filtered order is 1999-12-31, 2000-01-01, 2000-02-29 and so on, so record 3 is the
        // February trip.
        tab.setRecNo(3);
        QCOMPARE(tab.field(u"Datum").asDate(), QDate(2000, 2, 29));

        VehicleChoice vehicles;
        vehicles.add(u"1A1 1111"_s, true);
        vehicles.add(u"2B2 2222"_s, false);
        const YearStatistics statistics = computeYearStatistics(tab, &purchases, 2000, vehicles);

        // January holds the trips of 1/1 and 1/31, one business and one private. Km are 10 + 0,
        // fares 50 + 0, Ostatni 1 + 1 and totals 51 + 1 = 52. The tenth text, 1, follows the 1/1
        // trip's trailer flag, and there are no purchases.
        QCOMPARE(YearStatistics::monthTexts(statistics.months[0]),
                 QStringList({u"2"_s, u"1"_s, u"1"_s, u"10,0"_s, u"0,0"_s, u"10,0"_s, u"50,00"_s,
                              u"2,00"_s, u"52,00"_s, u"1"_s, u"0"_s}));
        // February holds only the 2000-02-29 trip, with a fare of 1000 and a total of 1001, plus
        // the 2000-02-01 purchase of the ticked vehicle.
        QCOMPARE(
            YearStatistics::monthTexts(statistics.months[1]),
            QStringList({u"1"_s, u"1"_s, u"0"_s, u"1\u00a0234,5"_s, u"0,0"_s, u"1\u00a0234,5"_s,
                         u"1\u00a0000,00"_s, u"1,00"_s, u"1\u00a0001,00"_s, u"0"_s, u"1"_s}));
        // June has no trips and shows zeros in the same format.
        QCOMPARE(YearStatistics::monthTexts(statistics.months[5]),
                 QStringList({u"0"_s, u"0"_s, u"0"_s, u"0,0"_s, u"0,0"_s, u"0,0"_s, u"0,00"_s,
                              u"0,00"_s, u"0,00"_s, u"0"_s, u"0"_s}));
        // The year holds 4 trips of the ticked vehicle dated 2000. Business km are 10 + 1234.5 and
        // private km 2.5. Fares are 50 + 0 + 1000 + 25 = 1075, Ostatni is 4 and the total 1079.
        // The trailer flags of the January and December trips give 2.
        QCOMPARE(
            YearStatistics::yearTexts(statistics.year()),
            QStringList({u"4"_s, u"2"_s, u"2"_s, u"1\u00a0244,5"_s, u"2,5"_s, u"1\u00a0247,0"_s,
                         u"1\u00a0075,00"_s, u"4,00"_s, u"1\u00a0079,00"_s, u"2"_s, u"1"_s}));
        // Afterwards the search filter is still on, the purchase log still unfiltered, and the
        // same trip is current.
        QVERIFY(tab.isFiltered());
        QCOMPARE(tab.filter(), u"Vozidlo='1A1 1111'"_s);
        QVERIFY(!purchases.isFiltered());
        // The filter still shows 5 trips, including the two outside 2000.
        QCOMPARE(tab.recordCount(), 5);
        QCOMPARE(tab.recNo(), 3);
        QCOMPARE(tab.field(u"Datum").asDate(), QDate(2000, 2, 29));
        QVERIFY(!tab.controlsDisabled());
        tab.setFiltered(false);

        // Unfiltered before: the same number again; with no purchase log, no purchases.
        tab.setRecNo(6);
        const YearStatistics again = computeYearStatistics(tab, nullptr, 2000, vehicles);
        QCOMPARE(tab.recNo(), 6);
        // With nullptr for the purchase log, the purchases column is 0.
        QCOMPARE(again.year().purchases, 0);
        QCOMPARE(again.year().trips, 4);
    }

    // Business and private trips in two months: the kilometres driven each way, and how many
    // trips, in their own columns.
    void businessAndPrivateKilometres()
    {
        DataSet& tab = logbook({});
        {
            const testsupport::BulkPosts bulk(tab);
            const auto trip = [&](QDate date, QVariant km, bool personal) {
                addRow(tab, {{u"Datum", date},
                             {u"Misto", u"R"_s},
                             {u"UjetoKm", km},
                             {u"Vozidlo", u"1A1 1111"_s},
                             {u"Soukrome", personal}});
            };
            trip(QDate(2000, 1, 3), 100.0, false);
            trip(QDate(2000, 1, 10), 20.0, true);
            trip(QDate(2000, 1, 20), 5.5, true);
            trip(QDate(2000, 3, 1), 7.5, false);
            trip(QDate(2000, 3, 2), 1000.0, false);
            trip(QDate(2000, 3, 3), QVariant(), true);
        }
        VehicleChoice vehicles;
        vehicles.add(u"1A1 1111"_s, true);
        // January has 1 business trip of 100 km and 2 private ones of 20 + 5.5 = 25.5 km. March
        // has business km of 7.5 + 1000 = 1007.5, and its private trip, with no distance, counts
        // as a trip of 0 km.
        const YearStatistics statistics = computeYearStatistics(tab, nullptr, 2000, vehicles);
        // Trips, business, private; km business, private, all.
        QCOMPARE(YearStatistics::monthTexts(statistics.months[0]).mid(0, 6),
                 QStringList({u"3"_s, u"1"_s, u"2"_s, u"100,0"_s, u"25,5"_s, u"125,5"_s}));
        QCOMPARE(
            YearStatistics::monthTexts(statistics.months[2]).mid(0, 6),
            QStringList({u"3"_s, u"2"_s, u"1"_s, u"1\u00a0007,5"_s, u"0,0"_s, u"1\u00a0007,5"_s}));
        // Both months added: 3 + 3 trips, 100 + 1007.5 = 1107.5 business km, and 1107.5 + 25.5 =
        // 1133.0 km in all.
        QCOMPARE(
            YearStatistics::yearTexts(statistics.year()).mid(0, 6),
            QStringList({u"6"_s, u"3"_s, u"3"_s, u"1\u00a0107,5"_s, u"25,5"_s, u"1\u00a0133,0"_s}));
    }

    // ---- the user's view --------------------------------------------------------------

    // With a search filter on and a trip current, each tool does its work on the trips it
    // selects itself, and the user finds the filter and the trip as they left them.
    void toolsKeepTheUserView_data()
    {
        // The tool is stored as an int and cast back to Tool in the test.
        QTest::addColumn<int>("tool");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QList<double>>("readings"); // in the file afterwards, in index order
        QTest::addColumn<int>("shown");              // trips in the user's view afterwards
        // Every seeded reading, for the tools that write none.
        const QList<double> untouched = {1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
        QTest::newRow("statistics") << int(Statistics) << QString() << untouched << 4;
        // Forward from 0 over the 1A1 trips, numbers 1, 2, 4 and 5, gives 10, 30, 37 and 40; trips
        // 3 and 6 belong to 2B2. The Praha trips lie outside the filter and are written all the
        // same.
        QTest::newRow("odometer forward")
            << int(Forward)
            << u"Přepočet tachometru dokončen.\r\nStav tachometru na konci: 40,0 km."_s
            << QList<double>{10.0, 30.0, 1.0, 37.0, 40.0, 1.0} << 4;
        // From 3/2 with 100: trip 1 keeps 1.0, then 120, 127 and 130.
        QTest::newRow("odometer forward from a date")
            << int(ForwardFromADate)
            << u"Přepočet tachometru dokončen.\r\nStav tachometru na konci: 130,0 km."_s
            << QList<double>{1.0, 120.0, 1.0, 127.0, 130.0, 1.0} << 4;
        // Backward from 40 gives the same readings as forward from 0, with a start of 0.
        QTest::newRow("odometer backward")
            << int(Backward)
            << u"Přepočet tachometru dokončen.\r\nPočáteční stav tachometru : 0,0 km."_s
            << QList<double>{10.0, 30.0, 1.0, 37.0, 40.0, 1.0} << 4;
        // Deletes the trips of 4/10 and 4/11. One of them matches the filter, so the view drops
        // from 4 trips to 3 and the file from 6 to 4.
        QTest::newRow("range delete after the current trip")
            << int(Delete) << QString() << QList<double>{1.0, 1.0, 1.0, 1.0} << 3;
    }
    void toolsKeepTheUserView()
    {
        QFETCH(int, tool);
        QFETCH(QString, message);
        QFETCH(QList<double>, readings);
        QFETCH(int, shown);
        const QString other = u"2B2 2222"_s;
        DataSet& tab = logbook({{QDate(2000, 3, 1), u"Brno"_s, 10.0},
                                {QDate(2000, 3, 2), u"Praha"_s, 20.0},
                                {QDate(2000, 3, 3), u"Brno - Zlín"_s, 5.0, other},
                                {QDate(2000, 3, 4), u"Brno"_s, 7.0},
                                {QDate(2000, 4, 10), u"Praha"_s, 3.0},
                                {QDate(2000, 4, 11), u"Brno"_s, 1.0, other}});
        const QString filter = u"Misto='Brno*'"_s;
        tab.setFilter(filter);
        tab.setFiltered(true);
        // The routes starting with Brno are those of trips 1, 3, 4 and 6.
        QCOMPARE(tab.recordCount(), 4);
        // Record 3 of the filtered view is the 3/4 trip, the fourth in the file.
        tab.setRecNo(3);
        QCOMPARE(tab.field(trip::Datum).asDate(), QDate(2000, 3, 4));
        const std::int64_t current = currentId(tab);
        QVERIFY(current > 0);

        QuestionCheck ask(m_prompts);
        const QString car = u"1A1 1111"_s;
        switch (Tool(tool)) {
        case Statistics: {
            VehicleChoice vehicles;
            vehicles.add(car, true);
            vehicles.add(other, true);
            const YearStatistics statistics = computeYearStatistics(tab, nullptr, 2000, vehicles);
            // Both vehicles are ticked. March has four trips, 10 + 20 + 5 + 7 = 42 km, and April
            // two, 3 + 1 = 4 km: six in the year, not the four of the view.
            QCOMPARE(statistics.months[2].trips, 4);
            QCOMPARE(statistics.months[2].km, 42.0);
            QCOMPARE(statistics.months[3].trips, 2);
            QCOMPARE(statistics.months[3].km, 4.0);
            QCOMPARE(statistics.year().trips, 6);
            break;
        }
        case Forward:
            runOdometer(tab, {car, OdometerRun::Direction::Forward, 0.0, {}}, ask);
            break;
        case ForwardFromADate:
            runOdometer(tab, {car, OdometerRun::Direction::Forward, 100.0, QDate(2000, 3, 2)}, ask);
            break;
        case Backward:
            runOdometer(tab, {car, OdometerRun::Direction::Backward, 40.0, {}}, ask);
            break;
        case Delete:
            // 3/5 to 4/30 covers only the two April trips.
            QCOMPARE(deleteTripsBetween(tab, QDate(2000, 3, 5), QDate(2000, 4, 30)), 2);
            break;
        }
        QCOMPARE(m_prompts.texts(), message.isEmpty() ? QStringList() : QStringList(message));
        QCOMPARE(tab.filter(), filter);
        QVERIFY(tab.isFiltered());
        // The id check catches a different trip landing at record 3.
        QCOMPARE(currentId(tab), current);
        QCOMPARE(tab.recNo(), 3);
        QCOMPARE(tab.field(trip::Datum).asDate(), QDate(2000, 3, 4));
        QCOMPARE(tab.state(), DataSet::State::Browse);
        QVERIFY(!tab.controlsDisabled());
        QCOMPARE(tab.recordCount(), shown);
        QCOMPARE(readingsInFile(), readings);
    }

    // A trip still being typed is stored before a tool changes trips beside it, and stays
    // current.
    void anEditIsStoredFirst_data()
    {
        QTest::addColumn<bool>("odometer");
        QTest::addColumn<int>("left");
        QTest::newRow("odometer") << true << 3;
        QTest::newRow("range delete") << false << 2;
    }
    void anEditIsStoredFirst()
    {
        QFETCH(bool, odometer);
        QFETCH(int, left);
        DataSet& tab = logbook(threeTrips());
        // Record 1 is A; its note is typed but not yet posted when the tool starts.
        tab.setRecNo(1);
        tab.edit();
        tab.field(trip::Poznamka).setAsString(u"psáno"_s);
        QuestionCheck ask(m_prompts);
        if (odometer) {
            m_prompts.answerWithCheck(true, false);
            // Forward from 0, with B's question answered yes; A gets 12.5.
            runOdometer(tab, {u"1A1 1111"_s, OdometerRun::Direction::Forward, 0.0, {}}, ask);
        } else {
            // Deletes C, the 3/3 trip, not the one being edited.
            QCOMPARE(deleteTripsBetween(tab, QDate(2000, 3, 3), QDate(2000, 3, 3)), 1);
        }
        QCOMPARE(tab.state(), DataSet::State::Browse);
        QCOMPARE(tab.recNo(), 1);
        QCOMPARE(tab.field(trip::Poznamka).asString(), u"psáno"_s);
        const QString path = tab.fileName();
        // Closing and reopening the same DataSet reads the file anew, so the count and the note
        // show what the tool stored.
        tab.close();
        tab.setFileName(path);
        tab.open();
        // 3 after the odometer, 2 after C's delete.
        QCOMPARE(tab.recordCount(), left);
        QCOMPARE(tab.field(trip::Poznamka).asString(), u"psáno"_s);
        if (odometer)
            QCOMPARE(tab.field(trip::Tachometr).asFloat(), 12.5);
    }

    // A logbook that is only read refuses the tools' writes: StoreError, no message of the
    // run's own, and the file as it was.
    void aReadOnlyLogbookChangesNothing_data()
    {
        QTest::addColumn<bool>("odometer");
        QTest::newRow("odometer") << true;
        QTest::newRow("range delete") << false;
    }
    void aReadOnlyLogbookChangesNothing()
    {
        QFETCH(bool, odometer);
        // Only the path is kept; m_tab is then reopened read-only in place.
        const QString path = logbook(threeTrips()).fileName();
        m_tab->close();
        m_tab->setReadOnly(true);
        m_tab->open();
        DataSet& tab = *m_tab;
        tab.setRecNo(2);
        QuestionCheck ask(m_prompts);
        // Set only when a StoreError with a non-empty text comes out of the tool.
        bool refused = false;
        try {
            // Backward from 50 would write all three trips; the delete covers A and B.
            if (odometer)
                runOdometer(tab, {u"1A1 1111"_s, OdometerRun::Direction::Backward, 50.0, {}}, ask);
            else
                deleteTripsBetween(tab, QDate(2000, 3, 1), QDate(2000, 3, 2));
        } catch (const StoreError& error) {
            refused = !error.text().isEmpty();
        }
        QVERIFY(refused);
        QCOMPARE(m_prompts.texts(Kind::PlainMessage), QStringList());
        // The controls are enabled again although the tool ended with the exception.
        QVERIFY(!tab.controlsDisabled());
        QCOMPARE(tab.recordCount(), 3);
        m_tab->close();
        m_tab->setReadOnly(false);
        // Reopened writable at the same path; the readings still show the seeded 1.0 for every
        // trip.
        m_tab->setFileName(path);
        m_tab->open();
        QCOMPARE(readingsInFile(), QList<double>({1.0, 1.0, 1.0}));
    }
};

// Runs the private slots under a QCoreApplication, with no GUI application object.
QTEST_GUILESS_MAIN(TestTools)
#include "tst_tools.moc"
