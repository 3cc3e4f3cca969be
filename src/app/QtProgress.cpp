#include "app/QtProgress.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QProgressDialog>
#include <QStatusBar>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

// The bar counts in thousandths: a row count need not fit an int.
constexpr int barSteps = 1000;
// How often the window may paint before the dialog is up.
constexpr qint64 paintEveryMs = 100;

QStatusBar* statusBarOf(QWidget* window)
{
    auto* main = qobject_cast<QMainWindow*>(window);
    return main ? main->statusBar() : nullptr;
}

} // namespace

QtProgress::QtProgress(QWidget* window) : m_window(window) {}

QtProgress::~QtProgress()
{
    end();
}

void QtProgress::begin(const QString& text)
{
    end();
    if (QStatusBar* bar = statusBarOf(m_window))
        bar->showMessage(text);
    m_dialog = new QProgressDialog(text, u"Zrušit"_s, 0, barSteps, m_window);
    m_dialog->setObjectName(u"openProgress"_s);
    m_dialog->setWindowTitle(u"Trasovník"_s);
    m_dialog->setWindowModality(Qt::WindowModal);
    // The command ends the dialog itself: the full bar must not hide it while the command
    // still sorts what it read.
    m_dialog->setAutoReset(false);
    m_dialog->setAutoClose(false);
    // The dialog comes when this reporter says so. Left to itself it would also come early on
    // a guess of the time left, and only from the event loop, which a command running in it
    // does not return to.
    m_dialog->setMinimumDuration(std::numeric_limits<int>::max());
    m_dialog->setValue(0);
    m_running.start();
    m_paintedAt = 0;
}

bool QtProgress::advance(std::size_t done, std::size_t total)
{
    if (!m_dialog)
        return true;
    if (m_dialog->wasCanceled())
        return false;
    const qint64 elapsed = m_running.elapsed();
    if (!m_dialog->isVisible() && elapsed >= showDelayMs) {
        // Shown through its own slot, so that from now on each new value processes the
        // events: the window paints and the cancel click comes in.
        QMetaObject::invokeMethod(m_dialog, "forceShow", Qt::DirectConnection);
        QCoreApplication::processEvents();
    }
    // The minimum would start the dialog's own clock again.
    const int value = total == 0 ? 1 : int(std::min(done, total) * barSteps / total);
    m_dialog->setValue(std::max(value, 1));
    if (m_dialog && !m_dialog->isVisible() && elapsed - m_paintedAt >= paintEveryMs) {
        // Not up yet: the window paints what it became (the start page, the status bar's
        // text) and takes no user input, which the dialog would keep from it.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        m_paintedAt = elapsed;
    }
    return m_dialog && !m_dialog->wasCanceled();
}

void QtProgress::end()
{
    if (!m_dialog)
        return;
    if (QStatusBar* bar = statusBarOf(m_window))
        bar->clearMessage();
    // Deleted at once: a dialog left to the event loop would stay modal over the window.
    delete m_dialog;
}

} // namespace trasovnik
