// Starting trips and going on after a save, without the trip form's widgets.

#include "data/DataModule.h"
#include "entry/TripFormHost.h"
#include "entry/TripSession.h"
#include "support/TableRows.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace trasovnik;
using testsupport::addRow;

namespace {

// The date the host proposes, kept apart from defaultDate so each row of newTripDate shows which
// of the two dates a new trip got.
const QDate proposed(2024, 3, 9);
const QDate defaultDate(2024, 1, 15);

// A host with no widgets behind it. It always proposes the fixed date and passes every question
// check. It ignores the repaint, focus and last-saved-date calls, so TripSession can run against
// the data sets alone.
struct Host : TripFormHost
{
    QDate PrictiDatum() const override { return proposed; }
    void setLastSavedDate(QDate) override {}
    bool QuestCheck(const QString&, int) override { return true; }
    void repaintGrid() override {}
    void focusGrid() override {}
};

// An empty logbook and empty vehicle and driver tables in a temporary directory; every new
// trip gets the default date, as the defaults dialog would give it.
class Fixture
{
public:
    // Cars and Ridici are each created empty under their own table name with a .db suffix. The
    // logbook gets its own file name, so it is created outside the loop.
    Fixture()
    {
        for (DataSet* table : {&data.Cars, &data.Ridici}) {
            table->setFileName(dir.filePath(table->name() + u".db"_s));
            table->createEmpty();
        }
        data.Tab.setFileName(dir.filePath(u"kniha.trs"_s));
        data.Tab.createEmpty();
        // Connected only after createEmpty, so every later insert into Tab first sets Datum to
        // defaultDate. A trip that ends with the proposed date therefore had that default replaced
        // by the session, and one that ends with defaultDate kept it.
        QObject::connect(&data.Tab, &DataSet::afterInsert, &data.Tab,
                         [this] { data.Tab.field(u"Datum").setAsDate(defaultDate); });
    }

    // Closes the tables in the destructor body, which runs before any member is destroyed. dir is
    // declared first, so the directory goes last, after DataModule is gone.
    ~Fixture() { data.closeAll(); }

    // Posted trips on the given days of March 2024, in order.
    void addTrips(std::initializer_list<int> days)
    {
        // The guard object lives through the whole loop, so every row is added inside one
        // BulkPosts scope.
        const testsupport::BulkPosts bulk(data.Tab);
        for (const int day : days)
            addRow(data.Tab, {{u"Datum", QDate(2024, 3, day)}, {u"Misto", u"Praha"_s}});
    }

    // The order of these members matters: session is built last from data and host, which are
    // declared before it. They therefore exist when it is constructed and outlive it.
    QTemporaryDir dir;
    DataModule data;
    Host host;
    TripSession session{data, host};
};

} // namespace

class TestTripSession : public QObject
{
    Q_OBJECT

private slots:
    // Only the form's path reads the default switch. The two main-window rows differ only in a
    // value that path never looks at, so both expect the proposed date.
    void newTripDate_data()
    {
        QTest::addColumn<bool>("fromMainWindow");
        QTest::addColumn<bool>("dateDefaultOn");
        QTest::addColumn<QDate>("expected");
        // The main window's new trip always takes the proposed date; the form's next trip
        // keeps a switched-on default date for a series of trips on one day.
        QTest::newRow("main window, no default") << true << false << proposed;
        QTest::newRow("main window, default on") << true << true << proposed;
        QTest::newRow("next in the form, no default") << false << false << proposed;
        QTest::newRow("next in the form, default on") << false << true << defaultDate;
    }

    void newTripDate()
    {
        QFETCH(bool, fromMainWindow);
        QFETCH(bool, dateDefaultOn);
        QFETCH(QDate, expected);
        Fixture f;
        if (fromMainWindow)
            f.session.appendWithProposedDate();
        else
            f.session.appendNext(dateDefaultOn ? NextTripDate::KeepDefault
                                               : NextTripDate::Proposed);
        // The session opens the new row but does not post it, so Tab is still in insert state when
        // Datum is read.
        QCOMPARE(f.data.Tab.state(), DataSet::State::Insert);
        QCOMPARE(f.data.Tab.field(u"Datum").asDate(), expected);
    }

    void afterSave_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("addNext");
        QTest::addColumn<int>("savedRecNo"); // the trip just saved, 1-based
        QTest::addColumn<bool>("staysOpen");
        QTest::addColumn<int>("state"); // DataSet::State afterwards
        QTest::addColumn<int>("recNo"); // where the cursor is afterwards (0: new trip)

        const int add = int(TripFormMode::Add);
        const int correct = int(TripFormMode::Correct);
        const int purchase = int(TripFormMode::AddWithPurchase);
        const int browse = int(DataSet::State::Browse);
        const int edit = int(DataSet::State::Edit);
        const int insert = int(DataSet::State::Insert);
        // Three trips exist, so record 3 is the last. A plain add with the box on opens a new
        // insert at recNo 0. With a purchase the form closes even with the box on. A correction
        // with the box on moves from 1 to 2 in edit state, and on the last trip it stays on 3 in
        // edit.
        QTest::newRow("add, box off") << add << false << 3 << false << browse << 3;
        QTest::newRow("add, box on") << add << true << 3 << true << insert << 0;
        QTest::newRow("with purchase, box on") << purchase << true << 3 << false << browse << 3;
        QTest::newRow("correct, box off") << correct << false << 1 << false << browse << 1;
        QTest::newRow("correct, box on") << correct << true << 1 << true << edit << 2;
        QTest::newRow("correct the last") << correct << true << 3 << true << edit << 3;
    }

    void afterSave()
    {
        QFETCH(int, mode);
        QFETCH(bool, addNext);
        QFETCH(int, savedRecNo);
        QFETCH(bool, staysOpen);
        QFETCH(int, state);
        QFETCH(int, recNo);
        Fixture f;
        f.addTrips({1, 2, 3});
        // Puts the cursor on the trip taken as just saved; continueAfterSave works from that
        // position.
        f.data.Tab.setRecNo(savedRecNo);
        // The returned bool says whether the form stays open. It is compared together with the
        // data set's state and cursor afterwards.
        QCOMPARE(f.session.continueAfterSave(TripFormMode(mode),
                                             addNext ? AfterSave::NextTrip : AfterSave::Close,
                                             NextTripDate::Proposed),
                 staysOpen);
        QCOMPARE(int(f.data.Tab.state()), state);
        QCOMPARE(f.data.Tab.recNo(), recNo);
    }

    void correctingPastTheLastTripCloses()
    {
        // A move beyond the last trip found nothing more: the form closes there.
        Fixture f;
        f.addTrips({1, 2});
        f.data.Tab.last();
        // next() from the last record sets eof, which is the case where a correction has no
        // following trip to move to.
        f.data.Tab.next();
        QVERIFY(f.data.Tab.eof());
        QVERIFY(!f.session.continueAfterSave(TripFormMode::Correct, AfterSave::NextTrip,
                                             NextTripDate::Proposed));
        QCOMPARE(f.data.Tab.state(), DataSet::State::Browse);
    }

    void singleReferenceRowFillsTheTrip_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("already");
        QTest::addColumn<bool>("filled");
        // A reference row fills the trip only when it is the only one and the trip's field is
        // still empty. Two rows, no row, or an existing value all leave the trip untouched.
        QTest::newRow("one row") << 1 << QString() << true;
        QTest::newRow("two rows") << 2 << QString() << false;
        QTest::newRow("no row") << 0 << QString() << false;
        QTest::newRow("trip has one") << 1 << u"9Z9 9999"_s << false;
    }

    void singleReferenceRowFillsTheTrip()
    {
        QFETCH(int, rows);
        QFETCH(QString, already);
        QFETCH(bool, filled);
        Fixture f;
        // Two values of each kind are kept, and rows decides how many of them go into the tables.
        const QStringList cars{u"1A2 3456"_s, u"5B6 7890"_s};
        const QStringList drivers{u"Jan Novák"_s, u"Eva Malá"_s};
        for (int i = 0; i < rows; ++i) {
            addRow(f.data.Cars, {{u"SPZ", cars[i]}});
            addRow(f.data.Ridici, {{u"JmenoPrijmeni", drivers[i]}});
        }
        f.addTrips({1});
        // Only for the last row: the same text goes into both the vehicle and the driver field,
        // since the test checks only that an existing value is kept.
        if (!already.isEmpty()) {
            f.data.Tab.edit();
            f.data.Tab.field(u"Vozidlo").setAsString(already);
            f.data.Tab.field(u"Ridic").setAsString(already);
            f.data.Tab.post();
        }

        // A successful fill writes the single row's value and leaves Tab in edit without posting.
        // A refused fill changes nothing, so Tab stays in browse.
        QCOMPARE(f.session.fillSingleVehicle(), filled);
        QCOMPARE(f.session.fillSingleDriver(), filled);
        QCOMPARE(f.data.Tab.field(u"Vozidlo").asString(), filled ? cars[0] : already);
        QCOMPARE(f.data.Tab.field(u"Ridic").asString(), filled ? drivers[0] : already);
        QCOMPARE(f.data.Tab.state(), filled ? DataSet::State::Edit : DataSet::State::Browse);
    }
};

QTEST_GUILESS_MAIN(TestTripSession)
#include "tst_tripsession.moc"
