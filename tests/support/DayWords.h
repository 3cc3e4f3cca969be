#pragma once

// The word after a number of days ("den.", "dny.", "dnů."), one table for every test that
// shows or computes it.

#include <QString>
#include <QTest>

namespace testsupport {

// Columns "days" (int) and "word" (QString) with their rows; call from a _data() function.
inline void dayWordRows()
{
    using namespace Qt::StringLiterals;
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("word");
    QTest::newRow("0") << 0 << u"dnů."_s;
    QTest::newRow("1") << 1 << u"den."_s;
    QTest::newRow("2") << 2 << u"dny."_s;
    QTest::newRow("3") << 3 << u"dny."_s;
    QTest::newRow("4") << 4 << u"dny."_s;
    QTest::newRow("5") << 5 << u"dnů."_s;
    QTest::newRow("7") << 7 << u"dnů."_s;
    QTest::newRow("10") << 10 << u"dnů."_s;
}

} // namespace testsupport
