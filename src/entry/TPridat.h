#pragma once

#include "calc/AmountControls.h"
#include "calc/Compensation.h"
#include "entry/TripSession.h"
#include "entry/TripTimes.h"

#include <QDialog>
#include <QHash>
#include <QList>

#include <functional>
#include <optional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace trasovnik {

class DBCheckBox;
class DBComboBox;
class DBEdit;
class DBLookupCombo;
class DBMemo;
class DataModule;
class DataSet;
class Prompts;
class Registry;
class RouteBox;
class SpinButtons;
class TDatum;
class TDefaultF;
class TVypNahr;
class TVzdalenost;
class TripFormHost;
struct Options;

// What the trip form works with; all of it lives as long as the form.
struct TripFormContext
{
    DataModule& data;
    TripFormHost& host;
    Prompts& prompts;
    Registry& registry;
    const Options& options;
    TDefaultF& defaults;
    ReferenceEditors& editors;
    TDatum& datePicker;
    TVzdalenost& distanceDialog;
};

// The reference-table dialogs that the form's buttons open. A button whose dialog is not given
// stays disabled.
struct TripFormDialogs
{
    using HandBack = std::function<void(const QStringList& list)>;
    using Pick = std::function<void(const QString& purpose)>;

    std::function<void()> vehicles;
    std::function<void()> drivers;
    std::function<void()> fuelPrices;
    std::function<void()> basicRates;
    // Shows the purposes dialog on a copy of the list; it hands the list back and the
    // chosen purpose through the two functions.
    std::function<void(const QStringList& list, HandBack handBack, Pick pick)> purposes;
    // The route builder ("O", and Enter in an empty route box) and the frequent routes
    // ("..." beside the route); both write into the trip themselves.
    std::function<void()> routeBuilder;
    std::function<void()> frequentRoutes;
    // Shows the fuel-purchase list; the button needs an open fuel-purchase log too.
    std::function<void()> fuelPurchases;
};

// The trip form: the modal dialog in which a trip is entered or corrected. It edits the
// current record of the logbook in place; every bound control writes its field, and the
// handlers fill in what follows from it (duration, distance, route, amounts). Only what the
// user types starts a rule: a box turning from its shown text to its edit text, or a record
// coming into the form, changes no trip. Saving computes what the amounts still lack, so a
// saved trip's total is always its fare, meal allowance and other expenses. Made once at
// start-up and shown for each command; the mode, the add-next box and the collapse state
// persist between showings, while the start odometer reading is the vehicle's last one for
// each trip. Its controls are found by their object names (the names the rest of the
// application knows them by).
class TPridat : public QDialog, public AmountControls
{
    Q_OBJECT

public:
    TPridat(const TripFormContext& context, QWidget* parent = nullptr);
    ~TPridat() override;

    // Sets the captions of the mode; a new trip with a fuel purchase disables the add-next
    // box and the fuel-purchase button.
    void setMode(TripFormMode mode);
    TripFormMode mode() const { return m_mode; }
    // setMode, then shows the form modally on the current trip.
    void showModal(TripFormMode mode);

    // The dialogs behind "..." (vehicles, drivers, purposes), "Ceny PHM..." and "Sazby
    // základních náhrad...".
    void setDialogs(TripFormDialogs dialogs);

    Compensation& rules() { return m_rules; }
    QStringList purposes() const;
    void setPurposes(const QStringList& list);
    QStringList routeList() const;
    // The route box's list, in Czech order; the route being typed stays.
    void setRouteItems(QStringList routes);
    const QString& lastPurpose() const { return m_lastPurpose; }

    // AmountControls.
    void setAmountEntry(AmountEntry entry) override;

    // The reaction to a data change of the logbook while the form is the active window:
    // the two check boxes follow the record and the company-vehicle rule switches the
    // amount controls.
    void TabDataChanged();

    // Commands, also for the keyboard.
    void saveClick();
    void closeClick();
    void PrepocitejClick();
    void Button5Click();
    void Button6Click();
    void Button1Click();
    void Button2Click();
    void Button7Click();
    void Button13Click(); // the route builder
    void Button4Click();  // the frequent routes

    // The distance dialog on the trip being edited: after "&OK" the odometer start box, the
    // trip's Tachometr and its UjetoKm take its values. True after "&OK".
    bool askDistance();

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void createLayout();
    void connectHandlers();
    void createEnterOrder();
    QLabel* label(const QString& text, QWidget* buddy = nullptr);
    // A control bound to a field of the logbook.
    template <typename W> W* bound(const QString& name, const QString& field);
    void watch(QWidget* widget);

    DataSet& tab();
    // Puts the trip into edit state unless it is already being edited; false without a
    // logbook or after a store error (shown).
    bool ensureEditing();
    bool flushAll();
    void showError(const QString& text);
    // Runs a step that may fail in the store and shows the failure.
    template <typename Step> void guarded(Step step);

    void enterPressed(QWidget* from);
    void focusNext(QWidget* from);
    // Makes the duration the text and shows it.
    void setDelka(const QString& text);
    // Whether the trip's meal allowance is switched on (StravneActive).
    bool mealAllowanceOn();
    void writeField(const QString& name, const QVariant& value);
    void routeEnter();
    void purposeEnter();
    void vehicleEnter();
    void driverEnter();
    void dateEnter();

    void leaving(QWidget* widget);
    void timesLeft(QWidget* edit);
    void durationFromTimes();
    void durationTyped();
    void odometerChanged();
    // A record became the form's current one: the start reading is the vehicle's, and what
    // the amounts were computed from is the record's own.
    void recordEntered();
    void refreshStartReading();
    void tripFieldChanged(int field);
    // False when the readings and the distance disagree and the user would rather correct
    // them than save.
    bool odometerAgreesOrAccepted();
    // Brings the amounts of an edited trip up to date with its distance, vehicle, date and
    // trailer, the way leaving their boxes would have.
    void completeAmounts();
    void computeAmounts(Recomputes what);
    void spinDate(SpinDirection direction);
    void spinTime(DBEdit* edit, const QString& field, SpinDirection direction);
    void spinDelka(SpinDirection direction);
    void spinDistance(SpinDirection direction);
    void StravneActiveClicked(bool checked);
    void StravneLabelClick();
    void SoukromeClick(bool checked);
    void privesClick(bool checked);
    void AutoClick(bool checked);
    void applyCollapse();
    void navigate(void (DataSet::*move)());
    void updateRecordLabel();
    // "upraveno 14.12.2026 uživatelem novak" for a saved trip changed since it was first
    // saved, read from the logbook's history when another trip comes into the form.
    void showLastChange();
    void backFromDialog();
    void updateFuelButton();
    // Writes an entry the user has just added through a "..." dialog into the trip; false
    // when none was added.
    bool chooseAddedEntry(const QString& field, const std::optional<QString>& added);
    void storePurposes();

    Compensation m_rules;
    DataModule& m_data;
    TripFormHost& m_host;
    Prompts& m_prompts;
    Registry& m_registry;
    const Options& m_options;
    TDefaultF& m_defaults;
    TDatum& m_datePicker;
    TVzdalenost& m_distanceDialog;
    TVypNahr* m_calculator = nullptr;
    TripSession m_session;
    // The duration, the add-next choice and the folding of the amounts: read from here, shown
    // by Delka, CheckBox5 and Auto.
    TripFormState m_state;
    TripFormDialogs m_dialogs;
    RouteBox* m_routeBox = nullptr;
    // What Enter does in each control that does not simply move on.
    QHash<QWidget*, std::function<void()>> m_enterOrder;

    TripFormMode m_mode = TripFormMode::Add;
    QString m_lastPurpose;
    bool m_arrivalSuspended = false;
    bool m_settingDelka = false;

    // The record the form last saw as current (its number, -1 for a new one), to tell when
    // another one comes.
    int m_enteredRecord = -2;
    // The user typed the start reading of this record; it is then not taken from the vehicle.
    bool m_startTyped = false;
    // The user changed the readings or the distance of this record.
    bool m_odometerTouched = false;
    // What changed since the amounts were last computed or typed: the rate's inputs
    // (vehicle, date, trailer) or the distance.
    bool m_rateStale = false;
    bool m_fareStale = false;
    // The fare was typed by hand after the distance and the rate it would follow.
    bool m_fareTyped = false;
    bool m_computing = false;
    // The trip whose last change the form shows (0 for a new one, -1 before any).
    std::int64_t m_changeShownFor = -1;
    QByteArray m_changeShownHead; // the logbook's history head when it was read

    // Controls, named as the rest of the application refers to them.
    DBEdit* DBEdit3 = nullptr; // Datum
    DBEdit* DBEdit5 = nullptr; // Odjezd
    DBEdit* DBEdit6 = nullptr; // Prijezd
    QLineEdit* Delka = nullptr;
    DBComboBox* dbTrasa = nullptr;
    DBComboBox* DBUcel = nullptr;
    DBLookupCombo* rxVozidla = nullptr;
    DBLookupCombo* RxDBLookupCombo2 = nullptr;
    QLineEdit* TachBegin = nullptr;
    DBEdit* TachEnd = nullptr;
    DBEdit* dbUjeto = nullptr;
    DBEdit* Nahr1km = nullptr;
    DBEdit* DBEdit1 = nullptr;         // Jizdne
    DBEdit* DBEdit7 = nullptr;         // Stravne
    DBCheckBox* DBCheckBox1 = nullptr; // StravneActive
    DBEdit* DBEdit2 = nullptr;         // Ostatni
    DBEdit* DBEdit4 = nullptr;         // CelkemKC
    DBMemo* DBMemo1 = nullptr;
    QCheckBox* Soukrome = nullptr;
    QCheckBox* prives = nullptr;
    QCheckBox* Auto = nullptr;
    QCheckBox* CheckBox5 = nullptr;
    QLabel* Dat = nullptr;
    QLabel* RecNoLabel = nullptr;
    QLabel* ChangedLabel = nullptr;
    QLabel* StravneLabel = nullptr;
    QLabel* CompanyNote = nullptr;
    SpinButtons* DatumSpin = nullptr;
    SpinButtons* OdjezdSpin = nullptr;
    SpinButtons* PrijezdSpin = nullptr;
    SpinButtons* DelkaSpin = nullptr;
    SpinButtons* UjetoSpin = nullptr;
    QPushButton* Button1 = nullptr;  // vehicles
    QPushButton* Button2 = nullptr;  // drivers
    QPushButton* Button4 = nullptr;  // frequent routes
    QPushButton* Button5 = nullptr;  // calculator
    QPushButton* Button6 = nullptr;  // date picker
    QPushButton* Button7 = nullptr;  // purposes
    QPushButton* Button10 = nullptr; // fuel prices
    QPushButton* Button11 = nullptr; // basic rates
    QPushButton* Button12 = nullptr; // fuel purchases
    QPushButton* Button13 = nullptr; // route builder
    QPushButton* Button18 = nullptr; // defaults
    QPushButton* Prepocitej = nullptr;
    QPushButton* SaveButton = nullptr;
    QPushButton* CloseButton = nullptr;
    QToolButton* FirstButton = nullptr;
    QToolButton* PriorButton = nullptr;
    QToolButton* NextButton = nullptr;
    QToolButton* LastButton = nullptr;
    QFrame* AmountsPanel = nullptr;

    // Disabled with the amount controls when the company-vehicle rule holds.
    QList<QWidget*> m_amountControls;
};

} // namespace trasovnik
