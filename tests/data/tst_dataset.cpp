#include "platform/CzFormat.h"
#include <QTest>
class TestDataSet : public QObject { Q_OBJECT private slots: void placeholder() { QVERIFY(true); } };
QTEST_APPLESS_MAIN(TestDataSet)
#include "tst_dataset.moc"
