#pragma once

#include "entry/TripDefaults.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace trasovnik {

class DataSet;
class Registry;

// The default-values dialog (" Nastavení implicitních hodnot"). Created once at start-up;
// loads the defaults from the registry section "Default" on creation and saves them when it
// closes (and by save()). The vehicle list shows the SPZ of Cars, the driver list the
// JmenoPrijmeni of Ridici; the chosen ones are kept as texts (VozStr, RidStr).
class TDefaultF : public QDialog
{
    Q_OBJECT

public:
    TDefaultF(Registry& registry, DataSet& cars, DataSet& drivers, QWidget* parent = nullptr);

    // The defaults as the controls hold them now.
    TripDefaults defaults() const;
    bool DatumDefault() const;

    // Refills the vehicle and driver lists from their tables (after they were loaded or
    // edited), keeping the chosen texts.
    void refreshLists();

    void save();

private:
    void load();

    Registry& m_registry;
    DataSet& m_cars;
    DataSet& m_drivers;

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
    // The chosen vehicle and driver; the lists themselves are refilled from the tables.
    QLineEdit* m_vozStr;
    QLineEdit* m_ridStr;
};

} // namespace trasovnik
