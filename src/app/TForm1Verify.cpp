// The main window's check of the open logbook: its history of changes walked and its trips
// compared with the state the history ends with.

#include "app/TForm1.h"
#include "data/History.h"
#include "platform/Prompts.h"

namespace trasovnik {

void TForm1::verifyLogbook()
{
    if (!requireLogbook())
        return;
    run([this] {
        DataSet& tab = m_data.Tab;
        // A trip still being written is verified as the user sees it: it is stored first, and
        // when the logbook refuses it the refusal is shown instead of a verdict.
        tab.checkBrowseMode();
        const history::Verdict verdict = tab.verifyHistory();
        // A logbook that holds is told as information; one that does not, as the application's
        // errors are told.
        if (verdict.intact)
            m_prompts.plainMessage(verdict.text);
        else
            m_prompts.message(verdict.text);
    });
}

} // namespace trasovnik
