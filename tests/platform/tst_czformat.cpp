#include "platform/CzFormat.h"
#include <QTest>
class TestCzFormat : public QObject { Q_OBJECT private slots: void placeholder() { QVERIFY(true); } };
QTEST_APPLESS_MAIN(TestCzFormat)
#include "tst_czformat.moc"
