// The main window's commands and its reactions to the logbook.

#include "app/TForm1.h"

#include "app/GridLayout.h"
#include "app/TAboutBoxIn.h"
#include "app/TResults.h"
#include "document/CommandGuard.h"
#include "entry/TDefaultF.h"
#include "entry/TOptions.h"
#include "entry/TripDefaults.h"
#include "platform/Clock.h"
#include "platform/DeleteQuestion.h"
#include "platform/Prompts.h"
#include "platform/Registry.h"
#include "widgets/DBGrid.h"
#include "widgets/DataSetModel.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QTimer>

#include <utility>

using namespace Qt::StringLiterals;

namespace trasovnik {

// ---- services --------------------------------------------------------------------------

bool TForm1::Quest(const QString& text)
{
    return m_prompts.question(text);
}

void TForm1::repaintGrid()
{
    Grid->viewport()->update();
}

void TForm1::focusGrid()
{
    activateWindow();
    Grid->setFocus();
}

bool TForm1::QuestCheck(const QString& text, int kind)
{
    return m_questionCheck.QuestCheck(text, kind);
}

QDate TForm1::PrictiDatum() const
{
    return trasovnik::PrictiDatum(m_lastSaved, m_options.dny, Clock::today());
}

bool TForm1::run(const std::function<void()>& command)
{
    return runCommand(m_prompts, command);
}

void TForm1::showError(const QString& text)
{
    // What the top-level handler would show, for errors that widgets report instead of
    // throwing.
    m_prompts.message(text);
}

bool TForm1::requireLogbook()
{
    return m_document.requireLogbook();
}

// ---- logbook commands ------------------------------------------------------------------

void TForm1::logbookOpened(const QString& path)
{
    LastTR->setText(u"Trasovník : "_s + path);
    Grid->setFocus();
}

void TForm1::newLogbook()
{
    m_document.newLogbook();
}

void TForm1::openLogbook()
{
    m_document.openLogbook();
}

void TForm1::openLogbook(const QString& path)
{
    m_document.openLogbook(path);
}

void TForm1::openFile(const QString& path)
{
    m_document.openFile(path);
}

void TForm1::takeHandOver(const QStringList& files)
{
    run([this, &files] { takeHandOverNow(files); });
}

void TForm1::takeHandOverNow(const QStringList& files)
{
    // Another start in this folder: the user is looking for this window, or for the dialog
    // open over it.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
    if (files.isEmpty())
        return;
    if (!isBusyForHandOver()) {
        openFile(files.first());
        return;
    }
    // Opening now would post the trip being written, take the logbook from under the dialog
    // or start over the open that runs; the latest file named waits until that is over.
    m_handedOverFile = files.first();
    if (!m_handOverWait) {
        m_handOverWait = new QTimer(this);
        m_handOverWait->setInterval(200);
        connect(m_handOverWait, &QTimer::timeout, this, &TForm1::openHandedOverWhenFree);
    }
    m_handOverWait->start();
    // An open ends by itself and shows its progress meanwhile; a message box now would only
    // stand in its way.
    if (!m_document.isOpening())
        m_prompts.message(u"Soubor %1 se otevře, až zavřete rozepsaný dialog."_s.arg(
            QDir::toNativeSeparators(m_handedOverFile)));
}

bool TForm1::isBusyForHandOver() const
{
    return QApplication::activeModalWidget() || m_document.isEditing() || m_document.isOpening();
}

void TForm1::openHandedOverWhenFree()
{
    if (isBusyForHandOver())
        return;
    m_handOverWait->stop();
    const QString file = std::exchange(m_handedOverFile, {});
    if (!file.isEmpty())
        openFile(file);
}

void TForm1::reopenLastLogbook()
{
    if (!m_options.ReopenLast || m_document.isOpen())
        return;
    // A logbook moved or deleted since is simply not opened; the start page offers the rest.
    if (QFileInfo(m_document.lastLogbook()).isFile())
        m_document.openLastLogbook();
}

void TForm1::openLastLogbook()
{
    m_document.openLastLogbook();
}

// ---- trip commands ---------------------------------------------------------------------

void TForm1::addTrip()
{
    if (!requireLogbook() || !m_tripForm || !m_document.startNewTrip(*this))
        return;
    run([this] { m_tripForm(TripFormMode::Add); });
}

void TForm1::correctTrip()
{
    if (!requireLogbook() || !m_tripForm)
        return;
    run([this] { m_tripForm(TripFormMode::Correct); });
}

void TForm1::deleteTrip()
{
    // An empty logbook has no marked trip to ask about.
    if (!requireLogbook() || !m_document.hasCurrentTrip())
        return;
    if (m_prompts.confirm(u"Opravdu chcete vymazat označenou položku ?"_s))
        m_document.deleteCurrentTrip();
}

void TForm1::gridDeleteKey()
{
    if (!m_document.hasCurrentTrip())
        return;
    if (m_prompts.confirmOkCancel(deleteRecordQuestion()))
        m_document.deleteCurrentTrip();
}

// ---- reactions of the logbook ----------------------------------------------------------

// The reactions run inside the store's own calls: what they throw is shown here and does not
// undo the open, close or insert that is under way.

void TForm1::TabAfterOpen()
{
    run([this] {
        updateCommands();
        if (m_results)
            m_results->recompute();
        GridLayout::restore(m_registry, *Grid->horizontalHeader(), gridFieldNames());
        updateStatusBar();
        showGridOrStart();
    });
}

void TForm1::TabAfterClose()
{
    run([this] {
        if (m_results)
            m_results->recompute();
        updateCommands();
        updateStatusBar();
        showGridOrStart();
    });
}

void TForm1::TabAfterInsert()
{
    if (!m_defaultF)
        return;
    std::optional<QString> failure;
    if (!run([this, &failure] { failure = applyTripDefaults(m_data.Tab, m_defaultF->defaults()); }))
        return;
    if (!failure)
        return;
    m_prompts.message(*failure);
    if (m_openDefaults)
        run(m_openDefaults);
}

void TForm1::TabAfterPost()
{
    followTotals();
}

void TForm1::TabAfterDelete()
{
    followTotals();
}

// ---- totals ----------------------------------------------------------------------------

void TForm1::followTotals()
{
    // Called after each post and delete: following the change keeps typing into a large
    // logbook as quick as into a small one.
    if (m_results && m_results->isAuto())
        run([this] { m_results->followChange(); });
}

void TForm1::recalculateTotals()
{
    if (!m_results)
        return;
    if (m_results->recompute())
        m_prompts.message(u"Celkové hodnoty byly přepočítány."_s);
    else
        m_prompts.message(u"Chyba při počítání celkových hodnot !!!"_s);
}

void TForm1::toggleTotals()
{
    // The entry's own toggle flips the mark; its handler follows it.
    ShowHide->trigger();
}

void TForm1::applyShowHide(bool shown)
{
    if (!m_results)
        return;
    run([this, shown] {
        if (shown)
            showToolWindow(*m_results);
        else
            m_results->hide();
    });
}

void TForm1::showToolWindow(QWidget& toolWindow)
{
    // A glance at a tool window must not take the keyboard from where the user works; not
    // every window system honours "show without activating", so the window that was active
    // gets the activation back.
    QWidget* active = QApplication::activeWindow();
    toolWindow.show();
    if (active && active != &toolWindow)
        active->activateWindow();
}

// ---- filter indicator ------------------------------------------------------------------

void TForm1::showFilterState()
{
    // Whoever switched the filter, the window shows what the logbook holds.
    const bool filtered = m_document.isFiltered();
    m_applyFilter->setChecked(filtered);
    FiltrLabel->setVisible(filtered);
    if (filtered)
        Timer1->start();
    else
        Timer1->stop();
}

void TForm1::removeFilter()
{
    m_document.removeFilter();
    // The entry checked itself when it was clicked; a refusal leaves the filter on.
    showFilterState();
}

void TForm1::blinkFilterIndicator()
{
    if (!FiltrLabel->isVisible())
        return;
    QPalette colours = FiltrLabel->palette();
    const QColor silver(192, 192, 192);
    const QColor now = colours.color(QPalette::WindowText);
    colours.setColor(QPalette::WindowText, now == silver ? QColor(Qt::black) : silver);
    FiltrLabel->setPalette(colours);
}

// ---- other commands --------------------------------------------------------------------

void TForm1::openOptions(bool fontFirst)
{
    if (!m_optionsDialog)
        return;
    run([this, fontFirst] {
        m_optionsDialog->setRowHeight(rowsHeight());
        if (fontFirst)
            m_optionsDialog->focusFontButton();
        else
            m_optionsDialog->exec();
    });
}

void TForm1::openAbout()
{
    run([this] {
        TAboutBoxIn about(this);
        about.exec();
    });
}

void TForm1::startCalculator()
{
    bool started = true;
    run([this, &started] { started = m_calculator.launch(); });
    if (!started)
        m_prompts.message(CalculatorLauncher::failureText());
}

// ---- shutdown --------------------------------------------------------------------------

bool TForm1::confirmClose()
{
    return Quest(u"Opravdu chcete ukončit program ?"_s);
}

void TForm1::shutDown()
{
    // Each step on its own: one that fails is told and the others still run, so the files are
    // given back and the settings written whatever went wrong before.
    run([this] { GridLayout::store(m_registry, *Grid->horizontalHeader(), gridFieldNames()); });
    // Every table was written through on each post; closing gives the files back. A close
    // that fails is told, and the others are closed all the same.
    m_document.closeAll();
    run([this] {
        storePlacement();
        if (m_results)
            m_results->savePosition();
    });
    run([this] { m_options.save(m_registry); });
    if (m_defaultF)
        run([this] { m_defaultF->save(); });
    // Settings lost on a full disk are told, not dropped without a word.
    run([this] {
        if (!m_registry.sync())
            m_prompts.message(m_registry.syncFailure());
    });
}

} // namespace trasovnik
