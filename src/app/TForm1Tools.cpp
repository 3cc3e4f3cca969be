// The main window's logbook tools: statistics, odometer, search filter, range delete, go-to.

#include "app/TDelFromTo.h"
#include "app/TForm1.h"
#include "app/TGotoRecNo.h"
#include "app/TInfo.h"
#include "app/TSearch.h"
#include "app/TTachForm.h"
#include "platform/QuestionCheck.h"

#include <QAction>

using namespace Qt::StringLiterals;

namespace trasovnik {

void TForm1::connectTools()
{
    // Statistics open even without an active trip table. TInfo then shows a notice in place of its
    // table.
    connect(m_information, &QAction::triggered, this, &TForm1::showStatistics);
    connect(m_odometer, &QAction::triggered, this, &TForm1::recalculateOdometer);
    connect(m_search, &QAction::triggered, this, &TForm1::searchTrips);
    connect(m_deleteRange, &QAction::triggered, this, &TForm1::deleteTripRange);
    connect(m_goTo, &QAction::triggered, this, &TForm1::goToTrip);
}

void TForm1::showStatistics()
{
    run([this] {
        TInfo dialog(m_data.Tab, m_data.Cars, m_data.Nakup, m_prompts, this);
        dialog.exec();
    });
}

void TForm1::recalculateOdometer()
{
    // The odometer, search, range delete and go-to tools open only while the trip table is active.
    // Otherwise the action does nothing.
    if (!m_data.Tab.isActive())
        return;
    run([this] {
        // The dialog's questions reach QuestCheck with QuestionCheck::OdometerKind through this
        // callback, which takes the question's text and returns QuestCheck's answer.
        TTachForm dialog(m_data.Tab, m_data.Cars, m_prompts, {[this](const QString& text) {
                             return QuestCheck(text, QuestionCheck::OdometerKind);
                         }},
                         this);
        dialog.exec();
    });
}

TSearch* TForm1::searchDialog()
{
    // Made at the first use and kept for the run, with the condition and the values typed.
    if (!m_searchDialog)
        m_searchDialog = new TSearch(m_data.Tab, m_prompts, this);
    return m_searchDialog;
}

void TForm1::searchTrips()
{
    if (m_data.Tab.isActive())
        run([this] { searchDialog()->exec(); });
}

TDelFromTo* TForm1::deleteRangeDialog()
{
    // Made on first use with this window as parent, then reused for every later opening.
    if (!m_deleteRangeDialog)
        m_deleteRangeDialog = new TDelFromTo(m_data.Tab, m_prompts, this);
    return m_deleteRangeDialog;
}

void TForm1::deleteTripRange()
{
    if (m_data.Tab.isActive())
        run([this] { deleteRangeDialog()->exec(); });
}

TGotoRecNo* TForm1::goToDialog()
{
    if (!m_goToDialog)
        m_goToDialog = new TGotoRecNo(m_data.Tab, m_prompts, this);
    return m_goToDialog;
}

void TForm1::goToTrip()
{
    if (!m_data.Tab.isActive())
        return;
    run([this] {
        // Shown rather than executed, since the window is modeless: run returns at once and the
        // user keeps working. raise and activateWindow bring an already open window to the front.
        TGotoRecNo* window = goToDialog();
        window->show();
        window->raise();
        window->activateWindow();
    });
}

} // namespace trasovnik
