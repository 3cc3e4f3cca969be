// The widths that let a box or a title show its whole text.

#include "widgets/TextWidths.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace trasovnik;

class TestTextWidths : public QObject
{
    Q_OBJECT

private slots:
    void fullMaskText_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("text");
        // The expected texts fill each mask position with a sample character: digit positions (9,
        // 0) become 0 and A becomes W. Separators stay, and the part after ';' and the case marker
        // '>' are dropped. A backslash makes the next character literal, and an empty mask gives
        // an empty string.
        QTest::newRow("date") << u"99.99.99; "_s << u"00.00.00"_s;
        QTest::newRow("time") << u"99:09;_"_s << u"00:00"_s;
        QTest::newRow("duration") << u"99:09; "_s << u"00:00"_s;
        QTest::newRow("letters and case") << u">AA-999"_s << u"WW-000"_s;
        QTest::newRow("escaped nine") << u"\\99"_s << u"90"_s;
        QTest::newRow("no mask") << QString() << QString();
    }

    void fullMaskText()
    {
        QFETCH(QString, mask);
        QFETCH(QString, text);
        QCOMPARE(trasovnik::fullMaskText(mask), text);
    }

    void maskedBoxShowsItsWholeText_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("typed");
        QTest::newRow("date") << u"99.99.99; "_s << u"010326"_s;
        QTest::newRow("time") << u"99:99; "_s << u"0730"_s;
    }

    void maskedBoxShowsItsWholeText()
    {
        QFETCH(QString, mask);
        QFETCH(QString, typed);
        QDialog dialog;
        auto* box = new QLineEdit(&dialog);
        box->setInputMask(mask);
        // fitToMask sets the box's minimum width from its mask; the box is then sized to exactly
        // that minimum, so the check below tests the width the mask asked for.
        fitToMask(*box);
        box->resize(box->minimumWidth(), box->sizeHint().height());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        box->setFocus();
        QTest::keyClicks(box, typed);
        // Whatever digits were typed, the typed text fits the width made for the mask.
        QVERIFY(box->width() >= widthToShow(*box, box->displayText()));
    }

    void titleWidthFollowsTheTitle()
    {
        QDialog dialog;
        dialog.setWindowTitle(u"Vzdálenost"_s);
        // Only the order of the two widths is checked, not their values, which depend on the font
        // and style.
        const int shortTitle = titleBarWidth(dialog);
        dialog.setWindowTitle(u"Vzdálenost mezi místy trasy"_s);
        QVERIFY(titleBarWidth(dialog) > shortTitle);
    }
};

QTEST_MAIN(TestTextWidths)
#include "tst_textwidths.moc"
