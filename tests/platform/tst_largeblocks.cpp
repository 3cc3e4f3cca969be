// Vectors on large blocks behave as ordinary vectors on either side of the size at which the
// blocks stop coming from the heap.

#include "platform/LargeBlocks.h"

#include <QTest>

#include <cstdint>
#include <vector>

using trasovnik::LargeBlockAllocator;

class TestLargeBlocks : public QObject
{
    Q_OBJECT

private slots:
    void growsAcrossTheThreshold_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("small") << 1000;
        QTest::newRow("just below 1 MiB") << (1 << 20) / 8 - 1;
        QTest::newRow("large") << 3'000'000;
    }

    void growsAcrossTheThreshold()
    {
        QFETCH(int, count);
        // Grown one value at a time, so every step up to count reallocates and copies.
        std::vector<std::uint64_t, LargeBlockAllocator<std::uint64_t>> values;
        for (int i = 0; i < count; ++i)
            values.push_back(std::uint64_t(i) * 2654435761u);
        for (int i = 0; i < count; i += 997)
            QCOMPARE(values[std::size_t(i)], std::uint64_t(i) * 2654435761u);
        QCOMPARE(values.back(), std::uint64_t(count - 1) * 2654435761u);
        values.shrink_to_fit();
        QCOMPARE(values.size(), std::size_t(count));
        values = {}; // gives the block back through the allocator
    }

    void reserveThenFill()
    {
        std::vector<double, LargeBlockAllocator<double>> cells;
        cells.reserve(5'000'000);
#ifdef Q_OS_LINUX
        // A large block starts on a huge-page boundary, or the system cannot back it with one.
        QCOMPARE(reinterpret_cast<std::uintptr_t>(cells.data()) % (std::uintptr_t(2) << 20),
                 std::uintptr_t(0));
#endif
        cells.assign(5'000'000, 1.5);
        double sum = 0.0;
        for (double v : cells)
            sum += v;
        QCOMPARE(sum, 7'500'000.0);
    }
};

QTEST_GUILESS_MAIN(TestLargeBlocks)
#include "tst_largeblocks.moc"
