// Enter on a focused button presses it; everything else keeps its Enter.

#include "widgets/EnterPressesButton.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace trasovnik;

class TestEnterPressesButton : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The filter is installed once for the whole test case. The count of EnterPressesButton
        // children of qApp shows that a second install call added nothing.
        EnterPressesButton::install(*qApp);
        EnterPressesButton::install(*qApp); // once is enough; a second call changes nothing
        QCOMPARE(qApp->findChildren<EnterPressesButton*>().size(), 1);
    }

    void enterOnAButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("pressed");
        // Return and keypad Enter press the focused button. With Ctrl, or on a disabled button, it
        // is not pressed.
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << true << true;
        QTest::newRow("keypad Enter")
            << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true << true;
        QTest::newRow("Ctrl+Return")
            << int(Qt::Key_Return) << int(Qt::ControlModifier) << true << false;
        QTest::newRow("disabled") << int(Qt::Key_Return) << int(Qt::NoModifier) << false << false;
    }

    void enterOnAButton()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, enabled);
        QFETCH(bool, pressed);
        // A dialog whose default button is another one: Qt alone would press that one.
        QDialog dialog;
        auto* edit = new QLineEdit(&dialog);
        auto* ok = new QPushButton(u"OK"_s, &dialog);
        auto* other = new QPushButton(u"Jiné"_s, &dialog);
        // ok is the dialog's default and other is not auto-default, so without the filter Enter
        // would reach ok rather than the focused button.
        ok->setDefault(true);
        other->setAutoDefault(false);
        auto* layout = new QVBoxLayout(&dialog);
        for (QWidget* widget :
             {static_cast<QWidget*>(edit), static_cast<QWidget*>(ok), static_cast<QWidget*>(other)})
            layout->addWidget(widget);
        QSignalSpy okClicked(ok, &QPushButton::clicked);
        QSignalSpy otherClicked(other, &QPushButton::clicked);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        other->setFocus();
        other->setEnabled(enabled);
        // The key is sent straight to the button that has the focus.
        QTest::keyClick(other, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(otherClicked.size(), pressed ? 1 : 0);
        // ok is checked only when other was pressed; for Ctrl+Return or a disabled button the row
        // does not say what ok does.
        if (pressed)
            QCOMPARE(okClicked.size(), 0);
    }

    void enterOnAFocusedToolButton()
    {
        QDialog dialog;
        auto* tool = new QToolButton(&dialog);
        // StrongFocus lets the tool button hold the focus that Enter is delivered to.
        tool->setFocusPolicy(Qt::StrongFocus);
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(tool);
        QSignalSpy clicked(tool, &QToolButton::clicked);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        tool->setFocus();
        QTest::keyClick(tool, Qt::Key_Return);
        QCOMPARE(clicked.size(), 1);
        // A checkable one (a toggle) keeps Space only.
        tool->setCheckable(true);
        // Once it is checkable, Return must not click it, so the count stays at 1.
        QTest::keyClick(tool, Qt::Key_Return);
        QCOMPARE(clicked.size(), 1);
    }

    void enterInABoxIsLeftAlone()
    {
        QDialog dialog;
        auto* edit = new QLineEdit(&dialog);
        auto* ok = new QPushButton(u"OK"_s, &dialog);
        ok->setDefault(true);
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(edit);
        layout->addWidget(ok);
        QSignalSpy okClicked(ok, &QPushButton::clicked);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        edit->setFocus();
        // With the focus in a line edit the filter stays out of the way, and QDialog presses its
        // default button.
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(okClicked.size(), 1); // the dialog's own default button, as before
    }
};

QTEST_MAIN(TestEnterPressesButton)
#include "tst_enterpressesbutton.moc"
