// The main window's part of the day's copies: restoring one to a file of its own.

#include "app/TForm1.h"

#include "app/TRestore.h"
#include "data/Backups.h"

namespace trasovnik {

void TForm1::restoreFromBackup()
{
    run([this] {
        TRestore dialog(
            m_prompts,
            {backups::configFrom(m_registry).folder, m_document.openFiles(), startUpDirectory()},
            this);
        dialog.exec();
        // Opened as the Open menu opens a logbook, once the dialog is gone.
        if (const QString restored = dialog.logbookToOpen(); !restored.isEmpty())
            openLogbook(restored);
    });
}

} // namespace trasovnik
