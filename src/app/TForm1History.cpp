// The main window's history commands: the changes of the current trip or of the whole
// logbook, in the dialog THistorie.

#include "app/TForm1.h"

#include "app/THistorie.h"

namespace trasovnik {

void TForm1::showTripHistory()
{
    if (!requireLogbook())
        return;
    run([this] {
        // A trip being typed into the window's bar is stored first, so that its history is
        // what the user sees; a post the file refuses ends the command with its reason.
        m_data.Tab.checkBrowseMode();
        // An empty logbook has no trip to show.
        if (const std::optional<std::int64_t> trip = m_data.Tab.currentId())
            openHistory(trip);
    });
}

void TForm1::showLogbookHistory()
{
    if (!requireLogbook())
        return;
    run([this] {
        m_data.Tab.checkBrowseMode();
        openHistory(std::nullopt);
    });
}

void TForm1::openHistory(std::optional<std::int64_t> record)
{
    // Made at the first use and kept for the run, with the period chosen.
    if (!m_historyDialog)
        m_historyDialog = new THistorie(m_data.Tab, m_prompts, this);
    m_historyDialog->showHistoryOf(record);
    m_historyDialog->exec();
}

} // namespace trasovnik
