#pragma once

// Driving a modal dialog from a test without sleeping: the drive runs as soon as the dialog's
// exec() has started its event loop. A drive that finds no dialog, or leaves its dialog open
// (a check inside it failed, a button did not close it), fails the test instead of leaving it
// waiting for ever: the dialog is closed for it, so exec() returns and the test goes on.
//
//     testsupport::ModalDrive drive([&](QWidget* dialog) {
//         QCOMPARE(dialog->windowTitle(), u"Datum"_s);
//         QTest::keyClick(dialog, Qt::Key_Escape);
//     });
//     form.pickDate();             // returns once the drive has closed the dialog
//     VERIFY_MODAL_DRIVEN(drive);  // the dialog came, the drive ran, the dialog closed

#include <QApplication>
#include <QByteArray>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <source_location>

namespace testsupport {

namespace modal {

// How long a drive waits for its dialog to appear, and for the dialog to close after the
// drive (a dialog that closes itself a little later). Generous, because they only matter
// when something is wrong.
inline constexpr int timeoutMs = 10000;
inline constexpr int closeTimeoutMs = 5000;

// The running test function and data row, so that a drive never acts in a later test.
inline QByteArray currentTest()
{
    QByteArray name = QTest::currentTestFunction();
    if (const char* tag = QTest::currentDataTag())
        name += QByteArray(":") + tag;
    return name;
}

// Where a drive stands; shared by its handle and its pending timer.
struct State
{
    std::function<void(QWidget*)> drive;
    QDeadlineTimer deadline{timeoutMs};
    QByteArray test = currentTest();
    std::source_location where;
    bool cancelled = false; // the handle went; a pending timer stops
    int tries = 0;
    bool found = false;  // a modal dialog came and the drive started on it
    bool closed = false; // the drive ran and the dialog closed
    QByteArray failure;  // why it did not run its course

    bool settled() const { return closed || !failure.isEmpty(); }

    // The handle reports the failure when the test checks it or when it goes.
    void fail(const QByteArray& why) { failure = why; }
};

inline void poll(const std::shared_ptr<State>& state);

inline void schedule(const std::shared_ptr<State>& state)
{
    // Quick retries first, for a dialog that comes after a few more events; then a gentler
    // pace, so that a long wait does not spin.
    const int interval = state->tries++ < 50 ? 0 : 10;
    QTimer::singleShot(interval, qApp, [state] { poll(state); });
}

inline void run(const std::shared_ptr<State>& state, QWidget* dialog)
{
    state->found = true;
    const QByteArray name = dialog->objectName().isEmpty()
                                ? QByteArray(dialog->metaObject()->className())
                                : dialog->objectName().toUtf8();
    const QPointer<QWidget> watched(dialog);
    state->drive(dialog);
    const auto isClosed = [&watched] {
        return !watched || !watched->isVisible();
    };
    // After a failed check inside the drive there is nothing to wait for.
    if (isClosed() || (!QTest::currentTestFailed() && QTest::qWaitFor(isClosed, closeTimeoutMs))) {
        state->closed = true;
        return;
    }
    state->fail("the dialog " + name + " was still open after the drive");
    // Closed here, so that its exec() returns and the test reports instead of hanging.
    if (auto* asDialog = qobject_cast<QDialog*>(watched.data()))
        asDialog->reject();
    if (watched && watched->isVisible())
        watched->hide();
}

inline void poll(const std::shared_ptr<State>& state)
{
    if (state->cancelled || state->settled())
        return;
    if (currentTest() != state->test) {
        state->fail("no modal dialog appeared before the test ended");
        return;
    }
    if (QWidget* dialog = QApplication::activeModalWidget()) {
        run(state, dialog);
        return;
    }
    if (state->deadline.hasExpired()) {
        state->fail("no modal dialog appeared within " + QByteArray::number(timeoutMs) + " ms");
        return;
    }
    schedule(state);
}

} // namespace modal

// Drives the next modal dialog of the test function that makes it. The dialog is the active
// modal widget once the code under test has opened it with exec(); the drive should close it
// (a button, Escape, accept()). VERIFY_MODAL_DRIVEN(drive) then checks that it did; a drive
// that was never checked and did not run its course fails the test when the handle goes.
class ModalDrive
{
public:
    explicit ModalDrive(std::function<void(QWidget*)> drive,
                        std::source_location where = std::source_location::current())
        : m_state(std::make_shared<modal::State>())
    {
        m_state->drive = std::move(drive);
        m_state->where = where;
        modal::schedule(m_state);
    }

    ~ModalDrive()
    {
        m_state->cancelled = true;
        if (m_checked || m_state->closed || QTest::currentTestFailed() ||
            modal::currentTest() != m_state->test)
            return;
        const QByteArray why =
            m_state->failure.isEmpty() ? QByteArray("the modal drive never ran") : m_state->failure;
        QTest::qFail(why.constData(), m_state->where.file_name(), int(m_state->where.line()));
    }

    ModalDrive(const ModalDrive&) = delete;
    ModalDrive& operator=(const ModalDrive&) = delete;

    // The dialog came, the drive ran on it, and the dialog closed.
    bool succeeded() const { return m_state->closed; }
    // Succeeded, or failed for good: no dialog in time, or the dialog left open.
    bool settled() const { return m_state->settled() || m_state->deadline.hasExpired(); }
    QByteArray failure() const
    {
        if (!m_state->failure.isEmpty() || m_state->closed)
            return m_state->failure;
        return m_state->found ? QByteArray("the modal drive did not finish")
                              : QByteArray("no modal dialog appeared");
    }
    // For VERIFY_MODAL_DRIVEN: the outcome has been looked at.
    void markChecked() { m_checked = true; }

private:
    std::shared_ptr<modal::State> m_state;
    bool m_checked = false;
};

} // namespace testsupport

// After the code that opened the dialog has returned: waits (processing events) until the
// drive has settled, then fails the test unless the dialog came, the drive ran and the dialog
// closed.
#define VERIFY_MODAL_DRIVEN(drive)                                                                 \
    do {                                                                                           \
        (drive).markChecked();                                                                     \
        QTRY_VERIFY_WITH_TIMEOUT((drive).settled(), 2 * testsupport::modal::timeoutMs);            \
        QVERIFY2((drive).succeeded(), (drive).failure().constData());                              \
    } while (false)
