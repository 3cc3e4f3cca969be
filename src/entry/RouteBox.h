#pragma once

#include "entry/RouteEntry.h"

#include <QObject>
#include <QStringList>

class QKeyEvent;

namespace trasovnik {

class DBComboBox;
class DataSet;
struct Options;

// The trip form's route box at work: completion while the user types, the distance of a
// known route, the list of frequent routes, and the text that Enter leaves in the box. The
// dialogs that Enter can open stay with the form, which acts on what enter() returns.
class RouteBox : public QObject
{
    Q_OBJECT

public:
    RouteBox(DBComboBox& box, DataSet& tab, DataSet& used, DataSet& mesta, const Options& options,
             QObject* parent = nullptr);

    // A key pressed in the box, before the box takes it: remembered for the completion, and
    // the separator key first moves the caret to the end so that it accepts a completion.
    void keyPressed(const QKeyEvent& event);
    // Enter in the box: the text is tidied in the box (unless the route builder is to open),
    // and the result says what the form does next.
    RouteEnterResult enter();
    // A new route confirmed with its distance: remembered among the frequent routes and
    // added to the box's list. Store errors come out as StoreError.
    void rememberRoute(const QString& route, double distance);

    // The box's list, in Czech order; the route being typed stays.
    void setItems(QStringList routes);
    QStringList items() const;

private:
    void textChanged();
    bool hasFocus() const;

    DBComboBox& m_box;
    DataSet& m_tab;
    const Options& m_options;
    RouteEntry m_route;
    QChar m_lastKey;
    // The program's own change of the text: no completion, no lookup.
    bool m_changing = false;
};

} // namespace trasovnik
