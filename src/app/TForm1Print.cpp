// The main window's print command: the print dialog, made for each opening.

#include "app/QtPrompts.h"
#include "app/TForm1.h"
#include "print/TTisk.h"

#include <QAction>

namespace trasovnik {

void TForm1::connectPrint()
{
    connect(m_print, &QAction::triggered, this, &TForm1::openPrintDialog);
    connect(m_printButton, &QAction::triggered, this, [this] {
        if (requireLogbook())
            openPrintDialog();
    });
}

void TForm1::openPrintDialog()
{
    if (!m_data.Tab.isActive())
        return;
    run([this] {
        // The reports print on the printer that "Nastavit tiskárnu" configures.
        auto* qtPrompts = dynamic_cast<QtPrompts*>(&m_prompts);
        TTisk dialog(m_data, m_prompts, m_document.startUpDirectory(),
                     qtPrompts ? &qtPrompts->printer() : nullptr, this);
        // The firm printed on the tax office's logbook is the user's setting.
        dialog.setRegistry(&m_registry);
        dialog.exec();
    });
}

} // namespace trasovnik
