#pragma once

#include "tables/RouteList.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace trasovnik {

class DBGrid;
class DataSet;
class DataSetModel;
class Prompts;

// "Trasa", the route builder: a route put together from the municipalities (Mesta) or typed
// places, written joined by " - " into the trip's Misto when the trip form opened it. The
// list of places lives only while the dialog is open; the rules of the list are RouteList's.
class TObce : public QDialog
{
    Q_OBJECT

public:
    TObce(DataSet& mesta, DataSet& tab, Prompts& prompts, QWidget* parent = nullptr);

    // Set by the trip form before it opens the dialog; only then is the route written into
    // the trip. Never cleared again.
    void setCalledFromTrip(bool called) { m_calledFromTrip = called; }
    bool calledFromTrip() const { return m_calledFromTrip; }
    // What "Přidat do &seznamu" opens first: the distance dialog of the trip form, which
    // writes the readings into the trip.
    void setDistanceDialog(std::function<void()> open) { m_openDistance = std::move(open); }

    const RouteList& route() const { return m_route; }

    // The commands.
    void Button3Click(); // "&Přidat" M
    void Button5Click(); // "Zamě&nit za" M
    void Button8Click(); // "Př&idat" T
    void Button9Click(); // "Za&měnit za" T
    void Button4Click(); // "Přidat p&rázdné"
    void SpeedButton5Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton6Click();
    void SpeedButton4Click();
    void SpeedButton3Click();
    void Button7Click(); // "Přejmenovat"
    void Button6Click(); // "Přidat do &seznamu"
    void Button2Click(); // "Zapsat &trasu / zavřít"

    void RenameButtons();
    void EnableDisable();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString currentMunicipality() const;
    void searchChanged();
    void showList();
    void listPicked();
    void selectSearchText();
    void nearest(const QString& text);
    void showError(const QString& text);

    DataSet& m_mesta;
    DataSet& m_tab;
    Prompts& m_prompts;
    RouteList m_route;
    bool m_calledFromTrip = false;
    bool m_showingList = false;
    std::function<void()> m_openDistance;

    DataSetModel* m_model;
    QLineEdit* Edit1;
    DBGrid* RxDBGrid1;
    QListWidget* list;
    QLineEdit* Edit2;
    QLabel* Label1;
    QPushButton* Button3;
    QPushButton* Button5;
    QPushButton* Button8;
    QPushButton* Button9;
    QPushButton* Button4;
    QPushButton* SpeedButton5;
    QPushButton* SpeedButton1;
    QPushButton* SpeedButton2;
    QPushButton* SpeedButton6;
    QPushButton* SpeedButton4;
    QPushButton* SpeedButton3;
    QPushButton* Button7;
    QPushButton* Button6;
    QPushButton* Button2;
    QPushButton* Button1;
};

} // namespace trasovnik
