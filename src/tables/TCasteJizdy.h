#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class QPushButton;

namespace trasovnik {

class DBNavigator;
class DataSet;
class EditGrid;
class EditGridModel;
class Prompts;

// "Časté jízdy": the frequent routes (Used) with their distances, edited in a grid. Opened
// from the trip form, "&Vybrat" (also Enter and a double click) picks the current one into
// the trip being edited there; opened from the settings it only edits the list, so that no
// trip is changed behind the user's back. Whenever it closes it hands the routes to the trip
// form's route box.
class TCasteJizdy : public QDialog
{
    Q_OBJECT

public:
    using RouteListSink = std::function<void(const QStringList& routes)>;

    TCasteJizdy(DataSet& used, DataSet& tab, Prompts& prompts, QWidget* parent = nullptr);

    // Where the route list goes when the dialog closes: the trip form's route box.
    void setRouteListSink(RouteListSink sink) { m_routeList = std::move(sink); }
    // Whether the next showing picks a route for the trip form (shows "&Vybrat").
    void setCalledFromTrip(bool fromTrip);

    void Button1Click(); // "&Vybrat"
    void Button3Click(); // "Zavři"
    void Button2Click(); // "Vymaž vše"
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Hands the routes to the trip form; false after a store error (shown).
    bool handOverRoutes();
    void showError(const QString& text);

    DataSet& m_used;
    DataSet& m_tab;
    Prompts& m_prompts;
    RouteListSink m_routeList;
    bool m_fromTrip = false;
    EditGridModel* m_model;
    EditGrid* RxDBGrid1;
    DBNavigator* m_moves;
    DBNavigator* m_edits;
    QPushButton* Button1;
    QPushButton* Button3;
    QPushButton* Button2;
};

} // namespace trasovnik
