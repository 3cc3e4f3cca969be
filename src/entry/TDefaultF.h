#pragma once

#include "entry/TripDefaults.h"

#include <QDialog>

#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace trasovnik {

class DataSet;
class Registry;

// The default-values dialog (" Nastavení implicitních hodnot"). Created once at start-up; it
// shows and edits a TripDefaults value, read from the settings group "Default" on creation
// and written there when the dialog closes (and by save()). The vehicle list shows the SPZ of
// Cars, the driver list the JmenoPrijmeni of Ridici; the value keeps the chosen texts even
// when their rows are gone.
class TDefaultF : public QDialog
{
    Q_OBJECT

public:
    TDefaultF(Registry& registry, DataSet& cars, DataSet& drivers, QWidget* parent = nullptr);

    // The defaults as they are now.
    const TripDefaults& defaults() const { return m_values; }
    bool DatumDefault() const { return m_values.DatumDefault; }

    // Refills the vehicle and driver lists from their tables (after they were loaded or
    // edited), keeping the chosen texts.
    void refreshLists();

    void save();

private:
    // Shows the value in the controls, and keeps in it what they show.
    void present();

    Registry& m_registry;
    DataSet& m_cars;
    DataSet& m_drivers;
    TripDefaults m_values;

    QCheckBox* m_datumDefault;
    QLineEdit* m_datumStr;
    QCheckBox* m_odjezdDefault;
    QLineEdit* m_odjezdStr;
    QCheckBox* m_prijezdDefault;
    QLineEdit* m_prijezdStr;
    QCheckBox* m_mistoDefault;
    QLineEdit* m_mistoStr;
    QCheckBox* m_ucelDefault;
    QLineEdit* m_ucelStr;
    QCheckBox* m_vozidloDefault;
    QComboBox* m_vozidloStr;
    QCheckBox* m_ridicDefault;
    QComboBox* m_ridicStr;
    QCheckBox* m_poznamkaDefault;
    QLineEdit* m_poznStr;
    QCheckBox* m_stravneDefault;
    // Which value each box and text control shows.
    std::vector<std::pair<QCheckBox*, bool TripDefaults::*>> m_switches;
    std::vector<std::pair<QLineEdit*, QString TripDefaults::*>> m_texts;
};

} // namespace trasovnik
