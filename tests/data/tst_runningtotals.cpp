// The totals that follow each post and delete alone, against a full sum after every step.

#include "data/DataSet.h"
#include "data/LogbookFile.h"
#include "data/LogbookTotals.h"
#include "data/TripRecord.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace trasovnik;

namespace {

const char* const amountFields[] = {"UjetoKm", "Jizdne", "Ostatni", "CelkemKC", "Stravne"};

// A value of whole tenths (the distance) or hundredths (the amounts), now and then empty.
QVariant randomValue(QRandomGenerator& random, int decimals)
{
    if (random.bounded(8) == 0)
        return {};
    const double units = double(random.bounded(0, 400000));
    return decimals == 1 ? units / 10.0 : units / 100.0;
}

void fillTrip(DataSet& tab, QRandomGenerator& random)
{
    tab.field(u"Datum").setAsDate(QDate(2025, 1, 1).addDays(random.bounded(730)));
    tab.field(u"Misto").setAsString(u"Trasa %1"_s.arg(random.bounded(50)));
    for (const char* name : amountFields)
        tab.field(QString::fromLatin1(name))
            .setValue(randomValue(random, qstrcmp(name, "UjetoKm") == 0 ? 1 : 2));
}

// The view's sums in tenths and hundredths, read through the ordinary field values.
std::array<std::int64_t, 5> referenceSums(const DataSet& tab)
{
    std::array<std::int64_t, 5> sums{};
    for (int row = 0; row < tab.recordCount(); ++row) {
        for (std::size_t i = 0; i < sums.size(); ++i) {
            const QVariant value =
                tab.valueAt(row, tab.fieldIndex(QString::fromLatin1(amountFields[i])));
            if (value.isValid())
                sums[i] += std::llround(value.toDouble() * (i == 0 ? 10.0 : 100.0));
        }
    }
    return sums;
}

std::array<std::int64_t, 5> inUnits(const LogbookTotals& totals)
{
    return {std::llround(totals.UjetoKm * 10.0), std::llround(totals.Jizdne * 100.0),
            std::llround(totals.Ostatni * 100.0), std::llround(totals.CelkemKC * 100.0),
            std::llround(totals.Stravne * 100.0)};
}

QStringList texts(const LogbookTotals& totals)
{
    return {totals.ujetoKmText(), totals.jizdneText(), totals.ostatniText(), totals.stravneText(),
            totals.celkemText()};
}

} // namespace

class TestRunningTotals : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // A logbook of the given number of random trips, written in one bulk transaction.
    void seed(DataSet& tab, const QString& name, int trips, QRandomGenerator& random)
    {
        trip::configureLogbook(tab);
        const auto outcome =
            logbook::create(tab, m_dir.filePath(name), [](const QString&) { return true; });
        QCOMPARE(int(outcome.kind), int(LogbookOutcome::Kind::Done));
        tab.beginBulk();
        for (int i = 0; i < trips; ++i) {
            tab.append();
            fillTrip(tab, random);
            tab.post();
        }
        tab.endBulk();
        QCOMPARE(tab.recordCount(), trips);
    }

    static void compareWithFullSum(DataSet& tab, const RunningTotals& running, int step)
    {
        const std::optional<LogbookTotals> full = sumTrips(tab);
        QVERIFY(full.has_value());
        const LogbookTotals kept = running.totals();
        // The same numbers as a full sum, not merely close ones, and so the same texts.
        QVERIFY2(kept.UjetoKm == full->UjetoKm && kept.Jizdne == full->Jizdne &&
                     kept.Ostatni == full->Ostatni && kept.CelkemKC == full->CelkemKC &&
                     kept.Stravne == full->Stravne,
                 qPrintable(u"step %1"_s.arg(step)));
        QCOMPARE(texts(kept), texts(*full));
        // And to the haléř (the distance to the tenth) what the trips' values add up to.
        QCOMPARE(inUnits(kept), referenceSums(tab));
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void followsEveryChange_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<quint32>("seedValue");
        QTest::newRow("whole logbook") << QString() << 17u;
        QTest::newRow("a date range") << u"Datum>=01.06.2025 AND Datum<01.03.2026"_s << 23u;
        // A correction of the fare moves a trip in and out of this view.
        QTest::newRow("by the fare") << u"Jizdne>=2000"_s << 29u;
        QTest::newRow("date and fare") << u"Datum>=01.01.2026 AND Jizdne<3000"_s << 31u;
    }

    void followsEveryChange()
    {
        QFETCH(QString, filter);
        QFETCH(quint32, seedValue);
        QRandomGenerator random(seedValue);
        DataSet tab(u"Tab"_s);
        seed(tab, u"running-%1.trs"_s.arg(seedValue), 200, random);
        if (!filter.isEmpty()) {
            tab.setFilter(filter);
            tab.setFiltered(true);
        }

        RunningTotals running;
        QVERIFY(running.recompute(tab));
        compareWithFullSum(tab, running, 0);

        int posts = 0, corrections = 0, deletes = 0, entered = 0, left = 0;
        for (int step = 1; step <= 400; ++step) {
            const int kind = random.bounded(10);
            if (kind < 4 || tab.isEmpty()) {
                tab.append();
                fillTrip(tab, random);
                tab.post();
                ++posts;
            } else if (kind < 8) {
                tab.setRecNo(1 + random.bounded(tab.recordCount()));
                tab.edit();
                // Some corrections change one value only, some the whole trip.
                if (random.bounded(2) == 0) {
                    const char* name = amountFields[random.bounded(5)];
                    tab.field(QString::fromLatin1(name))
                        .setValue(randomValue(random, qstrcmp(name, "UjetoKm") == 0 ? 1 : 2));
                } else {
                    fillTrip(tab, random);
                }
                tab.post();
                ++corrections;
                if (!tab.lastChange().hasAfter)
                    ++left;
            } else {
                tab.setRecNo(1 + random.bounded(tab.recordCount()));
                tab.remove();
                ++deletes;
            }
            if (tab.lastChange().hasAfter && !tab.lastChange().hadBefore)
                ++entered;
            QVERIFY2(running.follow(tab), qPrintable(u"step %1"_s.arg(step)));
            compareWithFullSum(tab, running, step);
            if (QTest::currentTestFailed())
                return;
        }
        // Every kind of change was followed, and with a filter trips crossed its edge.
        QVERIFY(posts > 50 && corrections > 50 && deletes > 30);
        QVERIFY(entered > 0);
        if (filter.contains(u"Jizdne"))
            QVERIFY(left > 0);
    }

    void startsAfreshWhenAChangeWentBy_data()
    {
        QTest::addColumn<int>("what");
        QTest::newRow("a post it did not follow") << 0;
        QTest::newRow("a delete it did not follow") << 1;
        QTest::newRow("a new filter") << 2;
        QTest::newRow("filtering switched off") << 3;
        QTest::newRow("the logbook opened again") << 4;
    }

    void startsAfreshWhenAChangeWentBy()
    {
        QFETCH(int, what);
        QRandomGenerator random(41u + quint32(what));
        DataSet tab(u"Tab"_s);
        seed(tab, u"afresh-%1.trs"_s.arg(what), 30, random);
        tab.setFilter(u"Jizdne>=1000"_s);
        tab.setFiltered(true);
        RunningTotals running;
        QVERIFY(running.recompute(tab));

        switch (what) {
        case 0:
            tab.append();
            fillTrip(tab, random);
            tab.post();
            break;
        case 1:
            tab.remove();
            break;
        case 2:
            tab.setFilter(u"Jizdne<1000"_s);
            break;
        case 3:
            tab.setFiltered(false);
            break;
        case 4:
            tab.close();
            tab.open();
            break;
        }
        // The next change cannot be followed from sums of another view.
        tab.append();
        fillTrip(tab, random);
        tab.field(u"Jizdne").setAsFloat(1500.0);
        tab.post();
        QVERIFY(!running.follow(tab));
        QVERIFY(!running.isValid());
        QVERIFY(running.recompute(tab));
        compareWithFullSum(tab, running, 1);
        // From a fresh sum on it follows again.
        tab.setRecNo(1);
        tab.remove();
        QVERIFY(running.follow(tab));
        compareWithFullSum(tab, running, 2);
    }

    void aFilterChangeIsTold()
    {
        QRandomGenerator random(5u);
        DataSet tab(u"Tab"_s);
        seed(tab, u"told.trs"_s, 5, random);
        QSignalSpy told(&tab, &DataSet::afterFilterChange);
        tab.setFilter(u"Jizdne>=1000"_s); // not filtered yet: the view stays
        QCOMPARE(told.count(), 0);
        tab.setFiltered(true);
        QCOMPARE(told.count(), 1);
        tab.setFilter(u"Jizdne<1000"_s);
        QCOMPARE(told.count(), 2);
        tab.setFiltered(false);
        QCOMPARE(told.count(), 3);
    }

    void valuesTooLargeToHoldExactlyAreSummedAfresh()
    {
        QRandomGenerator random(7u);
        DataSet tab(u"Tab"_s);
        seed(tab, u"large.trs"_s, 3, random);
        RunningTotals running;
        QVERIFY(running.recompute(tab));
        tab.append();
        tab.field(u"Jizdne").setAsFloat(5e12);
        tab.post();
        QVERIFY(!running.follow(tab));
        // A full sum still gives them, as plain sums.
        QVERIFY(running.recompute(tab));
        QCOMPARE(running.totals().Jizdne, sumTrips(tab)->Jizdne);
        QVERIFY(running.totals().Jizdne >= 5e12);
        QVERIFY(!running.follow(tab)); // the same change, already in the sums
    }
};

QTEST_GUILESS_MAIN(TestRunningTotals)
#include "tst_runningtotals.moc"
