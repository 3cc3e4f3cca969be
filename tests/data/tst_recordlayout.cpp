// The layout of a stored record: every value of every type comes back as it went in, the
// wide values lie on their own width, and the trip's record is narrower than its cells.

#include "data/RecordLayout.h"
#include "data/Schemas.h"
#include "data/StringPool.h"

#include <QDate>
#include <QTest>

#include <cmath>
#include <limits>
#include <vector>

using namespace Qt::StringLiterals;
using namespace trasovnik;

namespace {

FieldDefs everyType()
{
    // Narrow and wide fields mixed, so that the layout has to move the wide ones forward.
    return {
        FieldDef::boolean(u"Flag"_s),  FieldDef::date(u"Den"_s),      FieldDef::number(u"Cislo"_s),
        FieldDef::text(u"Text"_s, 20), FieldDef::time(u"Cas"_s),      FieldDef::integer(u"Cele"_s),
        FieldDef::memo(u"Poznamka"_s), FieldDef::boolean(u"Flag2"_s),
    };
}

Cell whole(std::int64_t i)
{
    Cell cell;
    cell.i = i;
    return cell;
}

Cell real(double f)
{
    Cell cell;
    cell.f = f;
    return cell;
}

} // namespace

class TestRecordLayout : public QObject
{
    Q_OBJECT

private slots:
    void valuesComeBack_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<qint64>("bits"); // the cell as it goes in
        QTest::addColumn<qint64>("back"); // as it comes out

        const auto bitsOf = [](double f) {
            return qint64(real(f).i);
        };
        constexpr auto wideMin = std::numeric_limits<std::int64_t>::min();
        constexpr auto wideMax = std::numeric_limits<std::int64_t>::max();
        // Julian days of 1 January 1 and 31 December 9999, the dates a file can hold.
        const qint64 firstDay = QDate(1, 1, 1).toJulianDay();
        const qint64 lastDay = QDate(9999, 12, 31).toJulianDay();
        QTest::newRow("boolean true") << 0 << qint64(1) << qint64(1);
        QTest::newRow("boolean false") << 0 << qint64(0) << qint64(0);
        QTest::newRow("boolean written as 2 reads as true") << 7 << qint64(2) << qint64(1);
        QTest::newRow("boolean of 256 stays true") << 7 << qint64(256) << qint64(1);
        QTest::newRow("first date") << 1 << firstDay << firstDay;
        QTest::newRow("last date") << 1 << lastDay << lastDay;
        QTest::newRow("number") << 2 << bitsOf(1234.56) << bitsOf(1234.56);
        QTest::newRow("negative zero") << 2 << bitsOf(-0.0) << bitsOf(-0.0);
        QTest::newRow("infinity") << 2 << bitsOf(-INFINITY) << bitsOf(-INFINITY);
        QTest::newRow("smallest number") << 2 << bitsOf(5e-324) << bitsOf(5e-324);
        QTest::newRow("first text") << 3 << qint64(0) << qint64(0);
        QTest::newRow("last text id")
            << 3 << qint64(StringPool::none - 1) << qint64(StringPool::none - 1);
        QTest::newRow("midnight") << 4 << qint64(0) << qint64(0);
        QTest::newRow("last minute") << 4 << qint64(1439) << qint64(1439);
        QTest::newRow("whole minimum") << 5 << qint64(wideMin) << qint64(wideMin);
        QTest::newRow("whole maximum") << 5 << qint64(wideMax) << qint64(wideMax);
        QTest::newRow("memo id") << 6 << qint64(70000) << qint64(70000);
    }

    void valuesComeBack()
    {
        QFETCH(int, field);
        QFETCH(qint64, bits);
        QFETCH(qint64, back);
        const FieldDefs defs = everyType();
        const RecordLayout layout(defs);
        // Two records side by side, so that a value written past its place shows in the other.
        std::vector<std::byte> records(2 * layout.stride(), std::byte{0x5a});
        std::vector<Cell> cells(std::size_t(defs.size()), whole(0));
        for (int f = 0; f < int(defs.size()); ++f)
            cells[std::size_t(f)] = whole(f + 1);
        cells[std::size_t(field)] = whole(bits);
        // The second first, so that the first, packed after it, would spill into it.
        layout.pack(cells.data(), records.data() + layout.stride());
        layout.pack(cells.data(), records.data());

        std::vector<Cell> out(cells.size(), whole(-1));
        for (int r = 0; r < 2; ++r) {
            layout.unpack(records.data() + std::size_t(r) * layout.stride(), out.data());
            for (int f = 0; f < int(defs.size()); ++f) {
                const std::int64_t want = f == field                           ? back
                                          : defs[f].type == FieldType::Boolean ? 1
                                                                               : f + 1;
                QCOMPARE(out[std::size_t(f)].i, want);
            }
        }
        QCOMPARE(layout.get(records.data(), field).i, back);
        QCOMPARE(RecordView(records.data(), layout)[field].i, back);
        QCOMPARE(RecordView(cells.data())[field].i, bits);
    }

    // Each value lies on a multiple of its width inside a record whose size is a multiple of
    // eight, so that wide values stay aligned from one record to the next.
    void tripRecordIsNarrow()
    {
        const RecordLayout trip(schema::trip());
        QCOMPARE(trip.stride(), std::size_t(96));
        const RecordLayout mixed(everyType());
        // 2 wide, 4 of four bytes, 2 flags: 34 bytes, padded to 40.
        QCOMPARE(mixed.stride(), std::size_t(40));
        const RecordLayout none(FieldDefs{});
        QCOMPARE(none.stride(), std::size_t(0));
    }

    // The padding of a packed record is written too: a record is never partly uninitialised.
    void paddingIsWritten()
    {
        const FieldDefs defs = everyType();
        const RecordLayout layout(defs);
        std::vector<std::byte> record(layout.stride(), std::byte{0x5a});
        const std::vector<Cell> cells(std::size_t(defs.size()), whole(0));
        layout.pack(cells.data(), record.data());
        for (std::size_t b = 0; b < record.size(); ++b)
            QCOMPARE(int(record[b]), 0);
    }
};

QTEST_GUILESS_MAIN(TestRecordLayout)
#include "tst_recordlayout.moc"
