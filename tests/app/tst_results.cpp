// The totals window: its boxes, when it sums and when it leaves the boxes alone, and its
// position in the settings.

#include "app/TResults.h"
#include "app/ToolWindowPlacement.h"
#include "data/DataSet.h"
#include "data/LogbookTotals.h"
#include "data/StoreError.h"
#include "data/TripRecord.h"
#include "platform/Registry.h"
#include "support/TableRows.h"

#include <QCheckBox>
#include <QFile>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace trasovnik;

namespace {

// The order matches Zeros, Marked and every expected list: distance, fare, other expenses, meal
// allowance, total.
const QStringList BoxNames{u"CUjetoKm"_s, u"cJizdne"_s, u"cOstatni"_s, u"cStravne"_s, u"cCelkem"_s};

// A totals window whose summing fails as a damaged store would make it fail.
class FailingResults : public TResults
{
public:
    using TResults::TResults;

protected:
    // Throws instead of summing. The tests expect recompute() to report failure and the boxes to
    // keep what they had.
    std::optional<LogbookTotals> computeTotals(DataSet&) override
    {
        throw StoreError(u"Pokažená tabulka"_s);
    }
};

// A logbook in a temporary directory, the settings file beside it, and a stand-in for the
// main window that owns the totals window.
struct Setup
{
    // Declared first, so it is built before the registry and the logbook that use paths inside it
    // and is destroyed after them.
    QTemporaryDir dir;
    std::unique_ptr<Registry> registry;
    DataSet tab{u"Tab"_s};
    // Shown at 400x300 as the parent window; each TResults is built over it.
    QWidget mainWindow;

    Setup()
    {
        registry = std::make_unique<Registry>(dir.filePath(u"t.ini"_s));
        trip::configureLogbook(tab);
        tab.setFileName(dir.filePath(u"k.trs"_s));
        tab.createEmpty();
        mainWindow.resize(400, 300);
        mainWindow.show();
    }

    // Distance and other expenses go in as QVariants so that a null QVariant can leave the field
    // empty. The total is fare + other + meal, with a null other counting as 0: for the first
    // trip, 5000 + 30.5 + 155 = 5185.5.
    void addTrip(QDate date, const QVariant& km, double fare, const QVariant& other, double meal)
    {
        tab.append();
        tab.field(u"Datum").setAsDate(date);
        tab.field(u"UjetoKm").setValue(km);
        tab.field(u"Jizdne").setAsFloat(fare);
        tab.field(u"Ostatni").setValue(other);
        tab.field(u"Stravne").setAsFloat(meal);
        tab.field(u"CelkemKC").setAsFloat(fare + other.toDouble() + meal);
        tab.post();
    }

    // Three trips, the second without a distance and without other expenses.
    void addThreeTrips()
    {
        // All three posts are made while bulk is alive.
        const testsupport::BulkPosts bulk(tab);
        addTrip(QDate(2026, 1, 5), 1200.5, 5000.0, 30.5, 155.0);
        addTrip(QDate(2026, 2, 5), QVariant(), 1000.0, QVariant(), 0.0);
        // Sums of all three: distance 1200.5 + 2500.3 = 3700.8, fare 7234.56, other 42.5, meal
        // 391, total 5185.5 + 1000 + 1482.56 = 7668.06.
        addTrip(QDate(2026, 3, 5), 2500.3, 1234.56, 12.0, 236.0);
    }
};

// A missing box yields a "<missing name>" entry, so a failed comparison shows which box was
// absent.
QStringList boxTexts(const TResults& results)
{
    QStringList texts;
    for (const QString& name : BoxNames) {
        const auto* box = results.findChild<QLineEdit*>(name);
        texts << (box ? box->text() : u"<missing %1>"_s.arg(name));
    }
    return texts;
}

// Puts texts in the boxes that no sum produces, so a later check sees whether they were
// rewritten.
void markBoxes(TResults& results)
{
    for (const QString& name : BoxNames)
        results.findChild<QLineEdit*>(name)->setText(u"x"_s);
}

// Distance shows one decimal and money two, with a Czech decimal comma.
const QStringList Zeros{u"0,0"_s, u"0,00"_s, u"0,00"_s, u"0,00"_s, u"0,00"_s};
const QStringList Marked{u"x"_s, u"x"_s, u"x"_s, u"x"_s, u"x"_s};

} // namespace

class TestResults : public QObject
{
    Q_OBJECT

private slots:
    void toolWindowOverTheMainWindow()
    {
        Setup setup;
        TResults results(setup.tab, *setup.registry, &setup.mainWindow);
        QCOMPARE(results.windowTitle(), u" Součty"_s);
        QCOMPARE(results.parentWidget(), &setup.mainWindow);
        // A tool window that belongs to the main window.
        QCOMPARE(results.windowType(), Qt::Tool);
        // Above the main window only: the application's dialogs and message boxes come above
        // it, so it never stays on top of the whole desktop.
        QVERIFY(!results.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(results.testAttribute(Qt::WA_ShowWithoutActivating));
        setup.mainWindow.show();
        results.show();
        QVERIFY(QTest::qWaitForWindowExposed(&results));
        // The transient parent is what ties the tool window above its main window.
        QCOMPARE(results.windowHandle()->transientParent(), setup.mainWindow.windowHandle());
        QVERIFY(results.minimumSize() == results.maximumSize()); // fixed size
        QCOMPARE(results.size(), results.minimumSize());

        // The window's only push button, so findChild with no name finds it.
        auto* recompute = results.findChild<QPushButton*>();
        QVERIFY(recompute);
        QCOMPARE(recompute->text(), u"Přepočítat"_s);
    }

    void boxes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("initial");
        QTest::newRow("CUjetoKm") << u"CUjetoKm"_s << u"Ujeto km"_s << u"0,0"_s;
        QTest::newRow("cJizdne") << u"cJizdne"_s << u"Jízdné"_s << u"0,00"_s;
        QTest::newRow("cOstatni") << u"cOstatni"_s << u"Ostatní výd."_s << u"0,00"_s;
        QTest::newRow("cStravne") << u"cStravne"_s << u"Stravné"_s << u"0,00"_s;
        QTest::newRow("cCelkem") << u"cCelkem"_s << u"Celkem Kč"_s << u"0,00"_s;
    }

    void boxes()
    {
        QFETCH(QString, name);
        QFETCH(QString, label);
        QFETCH(QString, initial);
        Setup setup;
        TResults results(setup.tab, *setup.registry, &setup.mainWindow);
        auto* box = results.findChild<QLineEdit*>(name);
        QVERIFY(box);
        QCOMPARE(box->text(), initial);
        QVERIFY(box->isReadOnly());
        QVERIFY(box->alignment().testFlag(Qt::AlignRight));

        auto* form = results.findChild<QFormLayout*>();
        QVERIFY(form);
        // Each box's label is taken from the form layout's own pairing, so the test checks the
        // label the user sees beside that box.
        auto* boxLabel = qobject_cast<QLabel*>(form->labelForField(box));
        QVERIFY(boxLabel);
        QCOMPARE(boxLabel->text(), label);
    }

    void autoTickedAtStart()
    {
        Setup setup;
        TResults results(setup.tab, *setup.registry, &setup.mainWindow);
        auto* autoBox = results.findChild<QCheckBox*>(u"Auto"_s);
        QVERIFY(autoBox);
        QCOMPARE(autoBox->text(), u"Sčítat automaticky"_s);
        QVERIFY(autoBox->isChecked());
        // isAuto() follows the check box; one click unticks both.
        QVERIFY(results.isAuto());
        results.show();
        QTest::mouseClick(autoBox, Qt::LeftButton);
        QVERIFY(!results.isAuto());
    }

    void emptyLogbookSumsToZeros()
    {
        Setup setup;
        TResults results(setup.tab, *setup.registry, &setup.mainWindow);
        results.show();
        // The boxes are marked first, so zeros after recompute() prove that an empty logbook was
        // actually summed.
        markBoxes(results);
        QVERIFY(results.recompute());
        QCOMPARE(boxTexts(results), Zeros);
    }

    void sumsOfTheView_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("expected");
        // Grouping is the Czech no-break space.
        QTest::newRow("all trips") << QString()
                                   << QStringList{u"3\u00A0700,8"_s, u"7\u00A0234,56"_s, u"42,50"_s,
                                                  u"391,00"_s, u"7\u00A0668,06"_s};
        // January keeps only the first trip: 1200.5 km, 5000 + 30.5 + 155 = 5185.5.
        QTest::newRow("January") << u"Datum<1.2.2026"_s
                                 << QStringList{u"1\u00A0200,5"_s, u"5\u00A0000,00"_s, u"30,50"_s,
                                                u"155,00"_s, u"5\u00A0185,50"_s};
        // From February: the second trip has no distance, so distance is 2500.3, fare 1000 +
        // 1234.56 = 2234.56, total 1000 + 1482.56 = 2482.56.
        QTest::newRow("from February") << u"Datum>=1.2.2026"_s
                                       << QStringList{u"2\u00A0500,3"_s, u"2\u00A0234,56"_s,
                                                      u"12,00"_s, u"236,00"_s, u"2\u00A0482,56"_s};
        // The empty distance and other-expense fields sum as zero.
        QTest::newRow("only the trip without a distance")
            << u"Datum=5.2.2026"_s
            << QStringList{u"0,0"_s, u"1\u00A0000,00"_s, u"0,00"_s, u"0,00"_s, u"1\u00A0000,00"_s};
        QTest::newRow("no trip matches") << u"Datum>1.1.2030"_s << Zeros;
    }

    void sumsOfTheView()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, expected);
        Setup setup;
        setup.addThreeTrips();
        if (!filter.isEmpty()) {
            setup.tab.setFilter(filter);
            setup.tab.setFiltered(true);
        }
        setup.tab.first();
        // The cursor position is taken before the window exists, so the check at the end shows
        // that summing moves the cursor nowhere.
        const int current = setup.tab.recNo();
        TResults results(setup.tab, *setup.registry, &setup.mainWindow);
        results.show();
        // Showing the window sums at once, before any explicit recompute().
        QCOMPARE(boxTexts(results), expected); // showing sums
        markBoxes(results);
        QVERIFY(results.recompute());
        QCOMPARE(boxTexts(results), expected);
        QCOMPARE(setup.tab.recNo(), current);
        // Summing leaves the logbook browsing, not editing.
        QCOMPARE(setup.tab.state(), DataSet::State::Browse);
    }

    void hiddenWindowWaitsUntilShown()
    {
        Setup setup;
        TResults results(setup.tab, *setup.registry, &setup.mainWindow);
        results.show();
        QCOMPARE(boxTexts(results), Zeros);
        results.hide();

        setup.addThreeTrips();
        // While hidden, recompute() succeeds without touching the boxes; the new trips are summed
        // only once the window is shown again.
        QVERIFY(results.recompute()); // nothing to do is no failure
        QCOMPARE(boxTexts(results), Zeros);

        results.show();
        QCOMPARE(boxTexts(results)[0], u"3\u00A0700,8"_s);
        QCOMPARE(boxTexts(results)[4], u"7\u00A0668,06"_s);
    }

    // Trips changed or deleted away from the cursor, as the odometer run and a range delete
    // change them, are summed again, also after the controls come back.
    void sumsFollowChangesOfFoundRecords()
    {
        Setup setup;
        setup.addThreeTrips();
        TResults results(setup.tab, *setup.registry, &setup.mainWindow);
        results.show();
        QCOMPARE(boxTexts(results)[0], u"3\u00A0700,8"_s);

        const int km = setup.tab.fieldIndex(u"UjetoKm");
        // Adds 100 km to the distance sum: 3700,8 becomes 3800,8.
        setup.tab.setNumberOf(setup.tab.all(), 1, km, 100.0);
        QCOMPARE(boxTexts(results)[0], u"3\u00A0800,8"_s);

        // The March trip is removed while controls are disabled. The sums catch up once they are
        // enabled again: 3800.8 - 2500.3 = 1300.5 km and 7668.06 - 1482.56 = 6185.50.
        setup.tab.disableControls();
        setup.tab.removeRows(
            setup.tab.select(Query().within(u"Datum", QDate(2026, 3, 1), QDate(2026, 3, 31))));
        setup.tab.enableControls();
        QCOMPARE(boxTexts(results)[0], u"1\u00A0300,5"_s);
        QCOMPARE(boxTexts(results)[4], u"6\u00A0185,50"_s);
    }

    void closedLogbookShowsZeros()
    {
        // The sums of a logbook that is no longer open belong to no file.
        Setup setup;
        setup.addThreeTrips();
        TResults results(setup.tab, *setup.registry, &setup.mainWindow);
        results.show();
        // After close, both an explicit recompute and a fresh show write zeros over the marks.
        setup.tab.close();
        markBoxes(results);
        QVERIFY(results.recompute());
        QCOMPARE(boxTexts(results), Zeros);
        markBoxes(results);
        results.hide();
        results.show();
        QCOMPARE(boxTexts(results), Zeros);
    }

    void placement_data()
    {
        QTest::addColumn<QRect>("mainWindow");
        QTest::addColumn<QPoint>("expected");
        // A 200x180 window on a 1280x900 screen with a 640x474 trip form centred on the main
        // window.
        QTest::newRow("room on the right") << QRect(100, 100, 800, 600) << QPoint(900, 100);
        // To the right, 1200 + 200 would pass 1280, so the window goes left: 400 - 200 = 200.
        QTest::newRow("room on the left only") << QRect(400, 100, 800, 600) << QPoint(200, 100);
        // The centred form spans x 320 to 960, so 1280 - 200 = 1080 puts the window at the
        // screen's right edge, inside the main window and clear of the form.
        QTest::newRow("maximised: inside, clear of the form")
            << QRect(0, 0, 1280, 900) << QPoint(1080, 0);
    }

    void placement()
    {
        QFETCH(QRect, mainWindow);
        QFETCH(QPoint, expected);
        const QRect available(0, 0, 1280, 900);
        const QSize tool(200, 180);
        // Where the trip form would open over this main window; placement must avoid it.
        const QRect form = expectedTripFormFrame(mainWindow, available, QSize(640, 474));
        const QPoint placed = placeToolWindow(mainWindow, available, tool, form);
        QCOMPARE(placed, expected);
        QVERIFY(available.contains(QRect(placed, tool)));
        QVERIFY(!QRect(placed, tool).intersects(form));
    }

    void placementWhenEveryPlaceCoversTheForm()
    {
        // A form as large as the screen: the window still opens on the screen.
        const QRect available(0, 0, 1024, 768);
        const QRect mainWindow(0, 0, 1024, 768);
        const QPoint placed =
            placeToolWindow(mainWindow, available, QSize(200, 180), QRect(0, 0, 1024, 768));
        QVERIFY(available.contains(QRect(placed, QSize(200, 180))));
    }

    void tripBeingEditedStaysEdited_data()
    {
        QTest::addColumn<bool>("inserting");
        QTest::newRow("edit") << false;
        QTest::newRow("insert") << true;
    }

    void tripBeingEditedStaysEdited()
    {
        QFETCH(bool, inserting);
        Setup setup;
        setup.addThreeTrips();
        TResults results(setup.tab, *setup.registry, &setup.mainWindow);
        results.show();
        markBoxes(results);

        // Insert appends a new trip in 2026-04; edit moves to the second trip, the one with a fare
        // of 1000, and opens it for editing.
        if (inserting) {
            setup.tab.append();
            setup.tab.field(u"Datum").setAsDate(QDate(2026, 4, 1));
        } else {
            setup.tab.setRecNo(2);
        }
        if (!inserting)
            setup.tab.edit();
        setup.tab.field(u"Jizdne").setAsFloat(99.0);
        const DataSet::State state = setup.tab.state();

        // Summing succeeds but must not post or cancel the pending change: the state, the modified
        // buffer, the 99 fare and the count of 3 all survive, and the boxes keep their marks.
        QVERIFY(results.recompute());
        QCOMPARE(setup.tab.state(), state);
        QVERIFY(setup.tab.isModified());
        QCOMPARE(setup.tab.field(u"Jizdne").asFloat(), 99.0);
        QCOMPARE(setup.tab.recordCount(), 3);
        QCOMPARE(boxTexts(results), Marked);

        // The post that ends the edit makes the next run sum again.
        setup.tab.post();
        QVERIFY(results.recompute());
        // After the post, insert adds 99 to 7234.56 = 7333.56; edit swaps the fare of 1000 for 99,
        // giving 6333.56.
        QCOMPARE(boxTexts(results)[1], inserting ? u"7\u00A0333,56"_s : u"6\u00A0333,56"_s);
    }

    void failedSummingKeepsTheBoxes()
    {
        Setup setup;
        setup.addThreeTrips();
        FailingResults results(setup.tab, *setup.registry, &setup.mainWindow);
        // Showing sums at once, and the thrown StoreError must not escape show().
        results.show(); // the failure on showing stays inside the window
        QCOMPARE(boxTexts(results), Zeros);
        // A failed sum returns false and leaves the zeros; the button click fails the same way.
        QVERIFY(!results.recompute());
        QCOMPARE(boxTexts(results), Zeros);
        QTest::mouseClick(results.findChild<QPushButton*>(), Qt::LeftButton);
        QCOMPARE(boxTexts(results), Zeros);
    }

    void buttonRecomputes()
    {
        Setup setup;
        TResults results(setup.tab, *setup.registry, &setup.mainWindow);
        results.show();
        setup.addThreeTrips();
        // Trips added while the window is shown leave the boxes at zeros until the button is
        // clicked.
        QCOMPARE(boxTexts(results), Zeros);
        auto* recompute = results.findChild<QPushButton*>();
        QVERIFY(recompute);
        QTest::mouseClick(recompute, Qt::LeftButton);
        // The click sums the other expenses: 30.5 + 12 = 42,50.
        QCOMPARE(boxTexts(results)[2], u"42,50"_s);
    }

    void positionRoundTrip()
    {
        Setup setup;
        const QString ini = setup.dir.filePath(u"t.ini"_s);
        {
            TResults results(setup.tab, *setup.registry, &setup.mainWindow);
            results.show();
            results.move(130, 70);
            QCOMPARE(results.pos(), QPoint(130, 70));
            // Stores the position as Left and Top in the Okna section, which the reopened registry
            // reads below.
            results.savePosition();
        }
        setup.registry.reset(); // written out and let go of
        QVERIFY(QFile::exists(ini));

        Registry reopened(ini);
        QCOMPARE(reopened.readInt(Registry::Section::Okna, u"Left"_s, -1), 130);
        QCOMPARE(reopened.readInt(Registry::Section::Okna, u"Top"_s, -1), 70);
        TResults results(setup.tab, reopened, &setup.mainWindow);
        // The stored position is applied when the window is built, before it is shown, and showing
        // keeps it.
        QCOMPARE(results.pos(), QPoint(130, 70));
        results.show();
        QCOMPARE(results.pos(), QPoint(130, 70));
    }

    void unusableStoredPosition_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("top");
        // Each row stores a Left and a Top that the window must not use as they are.
        QTest::newRow("left of every screen") << u"-5000"_s << u"100"_s;
        QTest::newRow("below every screen") << u"100"_s << u"9000"_s;
        QTest::newRow("not a number") << u"vlevo"_s << u"100"_s;
        QTest::newRow("top missing") << u"100"_s << QString();
    }

    void unusableStoredPosition()
    {
        QFETCH(QString, left);
        QFETCH(QString, top);
        Setup setup;
        Registry& registry = *setup.registry;
        registry.writeString(Registry::Section::Okna, u"Left"_s, left);
        // A null top leaves the Top key unwritten.
        if (!top.isNull())
            registry.writeString(Registry::Section::Okna, u"Top"_s, top);
        TResults results(setup.tab, registry, &setup.mainWindow);
        results.show();
        QVERIFY(QTest::qWaitForWindowExposed(&results));
        // Qt places the window; wherever that is, it is on the screen.
        QVERIFY(QGuiApplication::screenAt(results.geometry().center()));
        // The window must not sit where the stored values point; a text that is not a number reads
        // as 0 here, and so does a missing top.
        QVERIFY(results.pos().x() != left.toInt() || results.pos().y() != top.toInt());
    }
};

QTEST_MAIN(TestResults)
#include "tst_results.moc"
