// The top-level error handler: an exception that no command catches is shown with its own
// text, and the application carries on.

#include "app/Application.h"
#include "data/StoreError.h"
#include "platform/ScriptedPrompts.h"
#include "support/LeakCheck.h"
#include "support/OnModal.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace trasovnik;
using testsupport::NoLeakCheck;

namespace {

const QEvent::Type ThrowEvent = QEvent::Type(QEvent::User + 1);
const QEvent::Type QuietEvent = QEvent::Type(QEvent::User + 2);

enum class Throws { StoreError, StdException, EmptyText, Unknown };

void raise(Throws what, const QString& text)
{
    switch (what) {
    case Throws::StoreError:
        throw StoreError(text);
    case Throws::StdException:
        throw std::runtime_error(text.toStdString());
    case Throws::EmptyText:
        throw std::runtime_error("");
    case Throws::Unknown:
        throw 42;
    }
}

// Throws on one event type and counts the others it handles.
class Thrower : public QObject
{
public:
    Throws what = Throws::StoreError;
    QString text = u"Chyba zápisu"_s;
    int quiet = 0;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == ThrowEvent)
            raise(what, text);
        if (event->type() == QuietEvent) {
            ++quiet;
            return true;
        }
        return QObject::event(event);
    }
};

} // namespace

Q_DECLARE_METATYPE(Throws)

class TestApplication : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void errorTextIsShown_data();
    void errorTextIsShown();
    void postedEventErrorIsShown();
    void slotOfClickedButtonThrows();
    void timerSlotThrows();
    void errorInsideModalDialog();
    void eventsWithoutErrorsShowNothing();

private:
    ScriptedPrompts m_prompts;
};

void TestApplication::init()
{
    m_prompts.clear();
    qobject_cast<Application*>(qApp)->setErrorPrompts(&m_prompts);
}

void TestApplication::cleanup()
{
    qobject_cast<Application*>(qApp)->setErrorPrompts(nullptr);
}

void TestApplication::errorTextIsShown_data()
{
    QTest::addColumn<Throws>("what");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("store error") << Throws::StoreError
                                 << u"Soubor kniha.trs je otevřen v jiném programu."_s
                                 << u"Soubor kniha.trs je otevřen v jiném programu."_s;
    QTest::newRow("standard exception")
        << Throws::StdException << u"Chybné datum „32.1.“"_s << u"Chybné datum „32.1.“"_s;
    QTest::newRow("no text") << Throws::EmptyText << QString() << Application::unknownErrorText();
    QTest::newRow("not an exception class")
        << Throws::Unknown << QString() << Application::unknownErrorText();
}

void TestApplication::errorTextIsShown()
{
    QFETCH(Throws, what);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    Thrower thrower;
    thrower.what = what;
    thrower.text = text;

    QEvent event(ThrowEvent);
    QVERIFY(!QCoreApplication::sendEvent(&thrower, &event));
    QCOMPARE(m_prompts.texts(ScriptedPrompts::Kind::Message), QStringList{shown});
    QCOMPARE(m_prompts.shown().size(), 1);

    // The application goes on: the next event arrives as usual.
    QEvent quiet(QuietEvent);
    QVERIFY(QCoreApplication::sendEvent(&thrower, &quiet));
    QCOMPARE(thrower.quiet, 1);
    QCOMPARE(m_prompts.shown().size(), 1);
}

void TestApplication::postedEventErrorIsShown()
{
    Thrower thrower;
    QCoreApplication::postEvent(&thrower, new QEvent(ThrowEvent));
    QCoreApplication::postEvent(&thrower, new QEvent(QuietEvent));
    QCoreApplication::sendPostedEvents(&thrower);
    QCOMPARE(m_prompts.texts(ScriptedPrompts::Kind::Message), QStringList{u"Chyba zápisu"_s});
    // The event queued after the failing one is still delivered.
    QCOMPARE(thrower.quiet, 1);
}

void TestApplication::slotOfClickedButtonThrows()
{
    QWidget window;
    auto* save = new QPushButton(u"Zap&sat"_s, &window);
    int clicks = 0;
    QObject::connect(save, &QPushButton::clicked, &window, [&clicks] {
        ++clicks;
        if (clicks == 1)
            throw StoreError(u"Pole Datum: chybné datum."_s);
    });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    {
        // Qt's widget library is built without exception support: an error unwinding through
        // its event handling skips Qt's own clean-ups and leaks the few bytes of the event's
        // copies. That is the price of the last-resort handler, not a leak of ours.
        NoLeakCheck noLeakCheck;
        QTest::mouseClick(save, Qt::LeftButton);
    }
    QCOMPARE(m_prompts.texts(ScriptedPrompts::Kind::Message),
             QStringList{u"Pole Datum: chybné datum."_s});
    // The window stays usable: the button works again and nothing is stuck pressed.
    QVERIFY(!save->isDown());
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(clicks, 2);
    QCOMPARE(m_prompts.shown().size(), 1);
}

void TestApplication::timerSlotThrows()
{
    // An error in a slot run by the event loop itself (a timer) is caught as well, and the
    // loop keeps running.
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [] { throw std::runtime_error("Časovač selhal"); });
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
    QCOMPARE(m_prompts.texts(ScriptedPrompts::Kind::Message), QStringList{u"Časovač selhal"_s});
}

void TestApplication::errorInsideModalDialog()
{
    // An error while a dialog is up leaves the dialog open and working.
    QDialog dialog;
    bool stillOpen = false;
    QTimer::singleShot(0, &dialog, [] { throw StoreError(u"Chyba v dialogu"_s); });
    testsupport::ModalDrive drive([&dialog, &stillOpen](QWidget* modal) {
        QCOMPARE(modal, static_cast<QWidget*>(&dialog));
        stillOpen = dialog.isVisible();
        dialog.reject();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    VERIFY_MODAL_DRIVEN(drive);
    QVERIFY(stillOpen);
    QCOMPARE(m_prompts.texts(ScriptedPrompts::Kind::Message), QStringList{u"Chyba v dialogu"_s});
}

void TestApplication::eventsWithoutErrorsShowNothing()
{
    Thrower thrower;
    QEvent quiet(QuietEvent);
    QVERIFY(QCoreApplication::sendEvent(&thrower, &quiet));
    QCoreApplication::postEvent(&thrower, new QEvent(QuietEvent));
    QCoreApplication::sendPostedEvents(&thrower);
    QCOMPARE(thrower.quiet, 2);
    QVERIFY(m_prompts.shown().isEmpty());
}

int main(int argc, char* argv[])
{
    Application app(argc, argv);
    TestApplication test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
