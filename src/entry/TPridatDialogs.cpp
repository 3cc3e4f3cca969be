// The trip form's buttons that open the reference-table dialogs.

#include "entry/TPridat.h"

#include "data/DataModule.h"
#include "data/DataSet.h"
#include "data/FieldNames.h"
#include "data/StoreError.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBLookupCombo.h"

#include <QPushButton>
#include <QSet>

#include <optional>

using namespace Qt::StringLiterals;

namespace trasovnik {

void TPridat::setDialogs(TripFormDialogs dialogs)
{
    // Calling this again replaces the earlier dialogs: each button loses its old connection to the
    // form before it is wired again, so a click never runs two handlers.
    m_dialogs = std::move(dialogs);
    // A button stays disabled and unconnected when its function is empty, e.g. setDialogs with
    // only vehicles given leaves Button2, Button7, Button13 and Button4 disabled.
    const auto wire = [this](QPushButton* button, bool available, void (TPridat::*click)()) {
        disconnect(button, &QPushButton::clicked, this, nullptr);
        button->setEnabled(available);
        if (available)
            connect(button, &QPushButton::clicked, this, click);
    };
    wire(Button1, bool(m_dialogs.vehicles), &TPridat::Button1Click);
    wire(Button2, bool(m_dialogs.drivers), &TPridat::Button2Click);
    wire(Button7, bool(m_dialogs.purposes), &TPridat::Button7Click);
    wire(Button13, bool(m_dialogs.routeBuilder), &TPridat::Button13Click);
    wire(Button4, bool(m_dialogs.frequentRoutes), &TPridat::Button4Click);
    // The fuel-price and rate buttons have no click member, so they get lambdas that run the
    // dialog and then backFromDialog.
    disconnect(Button10, &QPushButton::clicked, this, nullptr);
    disconnect(Button11, &QPushButton::clicked, this, nullptr);
    Button10->setEnabled(bool(m_dialogs.fuelPrices));
    Button11->setEnabled(bool(m_dialogs.basicRates));
    if (m_dialogs.fuelPrices)
        connect(Button10, &QPushButton::clicked, this, [this] {
            m_dialogs.fuelPrices();
            backFromDialog();
        });
    if (m_dialogs.basicRates)
        connect(Button11, &QPushButton::clicked, this, [this] {
            m_dialogs.basicRates();
            backFromDialog();
        });
    disconnect(Button12, &QPushButton::clicked, this, nullptr);
    // This drops every connection from the purchase log to the form, so the afterOpen and
    // afterClose connections below are never doubled by a later call.
    disconnect(&m_data.Nakup, nullptr, this, nullptr);
    if (m_dialogs.fuelPurchases) {
        connect(Button12, &QPushButton::clicked, this, [this] {
            m_dialogs.fuelPurchases();
            backFromDialog();
        });
        // Opening or closing the purchase log re-evaluates Button12, so it follows the log's state
        // while the form lives.
        connect(&m_data.Nakup, &DataSet::afterOpen, this, &TPridat::updateFuelButton);
        connect(&m_data.Nakup, &DataSet::afterClose, this, &TPridat::updateFuelButton);
    }
    // Sets Button12 once from the current log state and mode, since no open or close signal may
    // come.
    updateFuelButton();
}

void TPridat::updateFuelButton()
{
    // The fuel-purchase list needs its log; a trip with a purchase gets the purchase after
    // the form closes.
    Button12->setEnabled(bool(m_dialogs.fuelPurchases) && m_data.Nakup.isActive() &&
                         m_mode != TripFormMode::AddWithPurchase);
}

namespace {

// Returns an empty set when the list is closed or has no such field; duplicate texts collapse into
// one key.
QSet<QString> keysOf(const DataSet& list, const QString& keyField)
{
    QSet<QString> keys;
    const int key = list.fieldIndex(keyField);
    if (!list.isActive() || key < 0)
        return keys;
    for (int row = 0, count = list.recordCount(); row < count; ++row)
        keys.insert(list.textAt(row, key));
    return keys;
}

// The one entry that is in after and was not in before; none when there are more or none.
template <typename Keys> std::optional<QString> soleNew(const Keys& before, const Keys& after)
{
    // Empty keys are skipped. Example: before {A, B} and after {A, B, C} give C; after {A, B, C,
    // D} give none, as does after {A}.
    std::optional<QString> found;
    for (const QString& key : after) {
        if (key.isEmpty() || before.contains(key))
            continue;
        if (found)
            return std::nullopt;
        found = key;
    }
    return found;
}

} // namespace

// The result is true even when the write failed in the store (the error is shown). It is false
// only when nothing was added or the trip could not be put into editing.
bool TPridat::chooseAddedEntry(const QString& field, const std::optional<QString>& added)
{
    // What the user has just added to a list is what they meant to choose.
    if (!added || !ensureEditing())
        return false;
    try {
        tab().field(field).setAsString(*added);
    } catch (const StoreError& error) {
        showError(error.text());
    }
    return true;
}

void TPridat::Button1Click()
{
    if (!m_dialogs.vehicles)
        return;
    // Keys are taken before and after the dialog, so only a vehicle added during this showing is
    // chosen; focus returns to the vehicle box either way.
    const QSet<QString> before = keysOf(m_data.Cars, car::SPZ.toString());
    m_dialogs.vehicles();
    backFromDialog();
    chooseAddedEntry(trip::Vozidlo.toString(),
                     soleNew(before, keysOf(m_data.Cars, car::SPZ.toString())));
    rxVozidla->setFocus(Qt::OtherFocusReason);
}

void TPridat::Button2Click()
{
    if (!m_dialogs.drivers)
        return;
    const QSet<QString> before = keysOf(m_data.Ridici, driver::JmenoPrijmeni.toString());
    m_dialogs.drivers();
    backFromDialog();
    chooseAddedEntry(trip::Ridic.toString(),
                     soleNew(before, keysOf(m_data.Ridici, driver::JmenoPrijmeni.toString())));
    RxDBLookupCombo2->setFocus(Qt::OtherFocusReason);
}

void TPridat::Button13Click()
{
    if (!m_dialogs.routeBuilder)
        return;
    // The builder writes the route into the trip, which must be in editing for it.
    if (!flushAll() || !ensureEditing())
        return;
    m_dialogs.routeBuilder();
    backFromDialog();
    dbTrasa->setFocus(Qt::OtherFocusReason);
}

void TPridat::Button4Click()
{
    if (!m_dialogs.frequentRoutes)
        return;
    if (!flushAll() || !ensureEditing())
        return;
    m_dialogs.frequentRoutes();
    backFromDialog();
    dbTrasa->setFocus(Qt::OtherFocusReason);
}

void TPridat::Button7Click()
{
    if (!m_dialogs.purposes)
        return;
    // A copy is kept to find a purpose added in the dialog.
    const QStringList before = purposes();
    bool picked = false;
    // The dialog gets the current list; the hand-back stores the edited list through setPurposes.
    m_dialogs.purposes(
        before, [this](const QStringList& list) { setPurposes(list); },
        [this, &picked](const QString& purpose) {
            picked = true;
            // The trip keeps the first 30 characters; the list keeps the whole text.
            try {
                if (ensureEditing())
                    tab().field(trip::Ucel).setAsString(purpose);
            } catch (const StoreError& error) {
                showError(error.text());
            }
        });
    backFromDialog();
    // A purpose picked in the dialog wins; only without a pick does a single newly added purpose
    // go into the trip and take the focus.
    if (!picked && chooseAddedEntry(trip::Ucel.toString(), soleNew(before, purposes())))
        DBUcel->setFocus(Qt::OtherFocusReason);
}

} // namespace trasovnik
