#pragma once

#include <QDate>
#include <QString>

namespace trasovnik {

// What the trip form asks of the main window: the proposed date and the last saved one, the
// question that can be silenced, and the grid that shows the trips.
class TripFormHost
{
public:
    virtual ~TripFormHost() = default;

    virtual QDate PrictiDatum() const = 0;
    virtual void setLastSavedDate(QDate date) = 0;
    virtual bool QuestCheck(const QString& text, int kind) = 0;
    // Private trips are coloured in the grid; a changed flag needs a repaint.
    virtual void repaintGrid() = 0;
    // Where the focus goes whenever the trip form closes.
    virtual void focusGrid() = 0;
};

} // namespace trasovnik
