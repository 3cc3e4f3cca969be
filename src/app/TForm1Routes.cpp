// The main window's openers of the municipalities, the frequent routes and the calendar.

#include "app/TForm1.h"

#include "tables/TCasteJizdy.h"
#include "tables/TKalendar.h"
#include "tables/TObceFrm.h"

#include <QAction>

namespace trasovnik {

void TForm1::setRouteDialogs(const RouteDialogs& dialogs)
{
    const auto wire = [this](QAction* action, QDialog* dialog, bool checksLogbook) {
        disconnect(action, &QAction::triggered, this, nullptr);
        const QPointer<QDialog> shown = dialog;
        if (dialog)
            connect(action, &QAction::triggered, this, [this, shown, checksLogbook] {
                if (shown && (!checksLogbook || requireLogbook()))
                    shown->exec();
            });
        setAvailable(action, dialog != nullptr);
    };
    wire(m_municipalities, dialogs.municipalities, false);
    // A picked route goes into the current trip, so the entry needs a logbook by its rule.
    wire(m_frequentRoutes, dialogs.frequentRoutes, false);
    wire(m_calendar, dialogs.calendar, false);
}

} // namespace trasovnik
