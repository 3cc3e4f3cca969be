// How the price per litre, the quantity and the amount paid of a fuel purchase follow one
// another.

#include "logs/PurchaseAmounts.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace trasovnik;
using F = PurchaseAmounts::Field;

// Registers the Field enum with Qt's meta-type system, so that QTest::addColumn<F> and QFETCH can
// carry it in data rows.
Q_DECLARE_METATYPE(PurchaseAmounts::Field)

class TestPurchaseAmounts : public QObject
{
    Q_OBJECT

private slots:
    void follow_data();
    void follow();
    void neverInfiniteNorNan_data();
    void neverInfiniteNorNan();
};

// Each row gives the field just changed, the three current amounts, and the field follow() should
// write with its value; for example, price 32.5 times 40 litres gives paid 1300.
void TestPurchaseAmounts::follow_data()
{
    QTest::addColumn<F>("changed");
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("paid");
    QTest::addColumn<F>("target");
    QTest::addColumn<double>("value");

    QTest::newRow("price 32.50 x 40") << F::Price << 32.5 << 40.0 << 0.0 << F::Paid << 1300.0;
    QTest::newRow("quantity to 20") << F::Quantity << 32.5 << 20.0 << 1300.0 << F::Paid << 650.0;
    QTest::newRow("price alone") << F::Price << 32.5 << 0.0 << 0.0 << F::Paid << 0.0;
    QTest::newRow("paid 650 and 20 l") << F::Paid << 0.0 << 20.0 << 650.0 << F::Price << 32.5;
    QTest::newRow("paid and price") << F::Paid << 32.5 << 0.0 << 650.0 << F::Quantity << 20.0;
    // With both price and quantity nonzero, a changed paid amount leaves nothing to derive, so the
    // target is None and the value is not compared.
    QTest::newRow("both set: nothing") << F::Paid << 32.5 << 40.0 << 999.0 << F::None << 0.0;
    // No price and no quantity: the price was to receive paid / 0, so it gets 0.
    QTest::newRow("both zero") << F::Paid << 0.0 << 0.0 << 650.0 << F::Price << 0.0;
    QTest::newRow("paid cleared") << F::Paid << 0.0 << 20.0 << 0.0 << F::Price << 0.0;
    // 1e300 times 1e300 overflows a double, and the expected paid amount of 0 shows the product
    // comes back as 0 instead of infinity.
    QTest::newRow("overflow") << F::Quantity << 1e300 << 1e300 << 0.0 << F::Paid << 0.0;
    // 1e300 / 1e-300 overflows the same way, and the derived price is expected to be 0.
    QTest::newRow("quotient overflow") << F::Paid << 0.0 << 1e-300 << 1e300 << F::Price << 0.0;
}

void TestPurchaseAmounts::follow()
{
    QFETCH(F, changed);
    QFETCH(double, price);
    QFETCH(double, quantity);
    QFETCH(double, paid);
    QFETCH(F, target);
    QFETCH(double, value);
    const PurchaseAmounts::Write write = PurchaseAmounts::follow(changed, price, quantity, paid);
    QCOMPARE(write.target, target);
    // With target None the written value means nothing, so only the target is checked.
    if (target != F::None)
        QCOMPARE(write.value, value);
}

// These are pairs of infinite, NaN, overflowing or zero operands, including negative zero as a
// divisor, that product, quotient and follow must all turn into finite results.
void TestPurchaseAmounts::neverInfiniteNorNan_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("inf, 2") << inf << 2.0;
    QTest::newRow("2, inf") << 2.0 << inf;
    QTest::newRow("nan, 2") << nan << 2.0;
    QTest::newRow("2, nan") << 2.0 << nan;
    QTest::newRow("max, max") << std::numeric_limits<double>::max()
                              << std::numeric_limits<double>::max();
    QTest::newRow("1, 0") << 1.0 << 0.0;
    QTest::newRow("0, 0") << 0.0 << 0.0;
    QTest::newRow("1, -0") << 1.0 << -0.0;
}

void TestPurchaseAmounts::neverInfiniteNorNan()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QVERIFY(std::isfinite(PurchaseAmounts::product(a, b)));
    QVERIFY(std::isfinite(PurchaseAmounts::quotient(a, b)));
    for (F changed : {F::Price, F::Quantity, F::Paid}) {
        // Passing a as both price and paid makes follow work from the bad operand whichever field
        // changed. The second call repeats this with no price, so a price may have to be derived
        // from the other two.
        const PurchaseAmounts::Write write = PurchaseAmounts::follow(changed, a, b, a);
        QVERIFY(std::isfinite(write.value));
        const PurchaseAmounts::Write other = PurchaseAmounts::follow(changed, 0.0, b, a);
        QVERIFY(std::isfinite(other.value));
    }
    // A zero divisor, positive or negative, must give exactly 0, matching the "both zero" row of
    // follow.
    if (b == 0.0)
        QCOMPARE(PurchaseAmounts::quotient(a, b), 0.0);
}

QTEST_GUILESS_MAIN(TestPurchaseAmounts)
#include "tst_purchaseamounts.moc"
