// Where the grid's gained width goes: first to the columns whose text is cut, then to the
// weighted text columns.

#include "app/TextColumnsFit.h"

#include <QApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace trasovnik;

class TestTextColumnsFit : public QObject
{
    Q_OBJECT

private slots:
    void shareByLack_data()
    {
        QTest::addColumn<QList<int>>("lacks");
        QTest::addColumn<int>("gain");
        QTest::addColumn<QList<int>>("shares");
        QTest::newRow("enough for all") << QList<int>{0, 30, 10} << 100 << QList<int>{0, 30, 10};
        QTest::newRow("exactly enough") << QList<int>{0, 30, 10} << 40 << QList<int>{0, 30, 10};
        QTest::newRow("the smaller lack whole first")
            << QList<int>{0, 30, 10} << 20 << QList<int>{0, 10, 10};
        QTest::newRow("even shares, a pixel left to the first")
            << QList<int>{0, 30, 10} << 7 << QList<int>{0, 3, 4};
        QTest::newRow("nothing cut") << QList<int>{0, -5, 0} << 50 << QList<int>{0, 0, 0};
        QTest::newRow("no gain") << QList<int>{10, 20} << 0 << QList<int>{0, 0};
        QTest::newRow("equal lacks") << QList<int>{9, 9, 9} << 10 << QList<int>{4, 3, 3};
    }
    void shareByLack()
    {
        QFETCH(QList<int>, lacks);
        QFETCH(int, gain);
        QFETCH(QList<int>, shares);
        QCOMPARE(columnsfit::shareByLack(lacks, gain), shares);
    }

    void shareByWeight_data()
    {
        QTest::addColumn<QList<int>>("weights");
        QTest::addColumn<int>("gain");
        QTest::addColumn<QList<int>>("shares");
        QTest::newRow("2:1:1") << QList<int>{2, 1, 1} << 100 << QList<int>{50, 25, 25};
        QTest::newRow("rounding left over") << QList<int>{2, 1, 1} << 10 << QList<int>{5, 2, 2};
        QTest::newRow("a loss") << QList<int>{2, 1, 1} << -40 << QList<int>{-20, -10, -10};
        QTest::newRow("no weight") << QList<int>{0, 0} << 30 << QList<int>{0, 0};
    }
    void shareByWeight()
    {
        QFETCH(QList<int>, weights);
        QFETCH(int, gain);
        QFETCH(QList<int>, shares);
        QCOMPARE(columnsfit::shareByWeight(weights, gain), shares);
    }

    // A grid of a driver cut short, a route and an empty note: a wider view shows the name
    // whole first, the route gets the rest and the empty column nothing.
    void wideningShowsCutTextFirst()
    {
        QStandardItemModel model(3, 3);
        model.setHorizontalHeaderLabels({u"Řidič"_s, u"Trasa"_s, u"Pozn."_s});
        for (int row = 0; row < 3; ++row) {
            model.setItem(row, 0, new QStandardItem(u"Petr Svoboda z Horní Lhoty"_s));
            model.setItem(row, 1, new QStandardItem(u"Praha - Brno"_s));
        }
        QTableView view;
        view.setModel(&model);
        view.verticalHeader()->hide();
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QHeaderView* header = view.horizontalHeader();
        header->resizeSection(0, 60);
        header->resizeSection(1, 200);
        header->resizeSection(2, 80);
        view.resize(header->length() + 2 * view.frameWidth(), 200);
        TextColumnsFit fit(view, {{1, 1}});
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Whatever showing gave out or took, the columns fill the viewport from here.
        fit.fit();
        QCOMPARE(header->length(), view.viewport()->width());
        const int need = fit.visibleNeed(0);
        QCOMPARE(fit.visibleNeed(2), 0);
        // Whatever showing the view gave out, the name still lacks more than 20 pixels.
        const int name = header->sectionSize(0);
        const int route = header->sectionSize(1);
        QVERIFY2(need - name > 20, qPrintable(u"%1 %2"_s.arg(need).arg(name)));
        QCOMPARE(header->sectionSize(2), 80);

        // Less than the name lacks: all of it goes to the name.
        view.resize(view.width() + 20, 200);
        QTRY_COMPARE(header->sectionSize(0), name + 20);
        QCOMPARE(header->sectionSize(1), route);
        QCOMPARE(header->sectionSize(2), 80);

        // More: the name whole, the rest to the route, the empty note as it was.
        view.resize(view.width() + (need - name - 20) + 100, 200);
        QTRY_COMPARE(header->sectionSize(0), need);
        QCOMPARE(header->sectionSize(1), route + 100);
        QCOMPARE(header->sectionSize(2), 80);
        QCOMPARE(header->length(), view.viewport()->width());

        // Narrower again: the route gives the width back.
        view.resize(view.width() - 100, 200);
        QTRY_COMPARE(header->sectionSize(1), route);
        QCOMPARE(header->sectionSize(0), need);
        QCOMPARE(header->length(), view.viewport()->width());
    }
};

QTEST_MAIN(TestTextColumnsFit)
#include "tst_textcolumnsfit.moc"
