// The main window's openers of the municipalities, the frequent routes and the calendar.

#include "app/TForm1.h"

#include "tables/TCasteJizdy.h"
#include "tables/TKalendar.h"
#include "tables/TObceFrm.h"

#include <QAction>

namespace trasovnik {

void TForm1::setRouteDialogs(const RouteDialogs& dialogs)
{
    // The frequent routes need a logbook by the rule of their entry (a picked route goes
    // into the current trip); the other two work without one.
    const auto wire = [this](QAction* action, QDialog* dialog) {
        disconnect(action, &QAction::triggered, this, nullptr);
        const QPointer<QDialog> shown = dialog;
        if (dialog)
            connect(action, &QAction::triggered, this, [this, shown] {
                if (shown)
                    run([shown] { shown->exec(); });
            });
        setAvailable(action, dialog != nullptr);
    };
    wire(m_municipalities, dialogs.municipalities);
    wire(m_frequentRoutes, dialogs.frequentRoutes);
    wire(m_calendar, dialogs.calendar);
}

} // namespace trasovnik
