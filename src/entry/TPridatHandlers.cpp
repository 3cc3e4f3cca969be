// The trip form's reactions: keys, leaving fields, spin buttons, check boxes, saving.
#include "entry/TPridat.h"

#include "calc/TVypNahr.h"
#include "data/DataModule.h"
#include "data/FieldNames.h"
#include "data/HistoryText.h"
#include "data/StoreError.h"
#include "entry/PurposeList.h"
#include "entry/RouteBox.h"
#include "entry/TDefaultF.h"
#include "entry/TripChecks.h"
#include "entry/TripFormHost.h"
#include "entry/TripOdometer.h"
#include "platform/Clock.h"
#include "platform/CzFormat.h"
#include "platform/Prompts.h"
#include "platform/QuestionCheck.h"
#include "tables/TDatum.h"
#include "tables/TVzdalenost.h"
#include "widgets/DBCheckBox.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBEdit.h"
#include "widgets/DBLookupCombo.h"
#include "widgets/DBMemo.h"
#include "widgets/FocusLeave.h"
#include "widgets/SpinButtons.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

// Heights of the form with the amounts panel folded and unfolded; applyCollapse uses the larger of
// the chosen value and the layout's minimum height, so the form never cuts into its controls.
constexpr int collapsedHeight = 365;
constexpr int expandedHeight = 474;

// The main Return key and the keypad Enter key are treated alike.
bool isEnter(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// The text of a date edit without the mask's blanks and dots.
bool dateTextEmpty(const QString& shown)
{
    // An untouched mask such as "  .  .    " and an empty text both count as empty; the first
    // digit or other character makes the date count as entered.
    for (const QChar c : shown) {
        if (c != u' ' && c != u'.')
            return false;
    }
    return true;
}

// A null field becomes nullopt, so the helpers that get it can tell "no time yet" apart from
// midnight.
std::optional<QTime> timeOf(const Field& field)
{
    if (field.isNull())
        return std::nullopt;
    return field.asTime();
}

} // namespace

// The trip data set that every handler here reads and writes.
DataSet& TPridat::tab()
{
    return m_data.Tab;
}

void TPridat::showError(const QString& text)
{
    m_prompts.message(text);
}

// Runs one step and turns a StoreError into a message box, so a refused write never leaves the
// handler by an exception. Values written before the throw stay in the record, and other exception
// types are not caught.
template <typename Step> void TPridat::guarded(Step step)
{
    try {
        step();
    } catch (const StoreError& error) {
        showError(error.text());
    }
}

// Returns false for an inactive data set or when edit() throws, after showing why; callers return
// at once on false. A data set already editing, whether on a new or an existing trip, is left as
// it is.
bool TPridat::ensureEditing()
{
    DataSet& t = tab();
    if (!t.isActive())
        return false;
    if (t.isEditing())
        return true;
    try {
        t.edit();
        return true;
    } catch (const StoreError& error) {
        showError(error.text());
        return false;
    }
}

// When editing cannot start, the value is not written; ensureEditing has already shown the
// message.
void TPridat::writeField(const QString& name, const QVariant& value)
{
    if (!ensureEditing())
        return;
    tab().field(name).setValue(value);
}

// The call comes before "&& ok", so every box is flushed even after one has refused its text; the
// result is false if any edit, combo box or the memo refused.
bool TPridat::flushAll()
{
    bool ok = true;
    for (DBEdit* edit : findChildren<DBEdit*>())
        ok = edit->flush() && ok;
    for (DBComboBox* box : findChildren<DBComboBox*>())
        ok = box->flush() && ok;
    ok = DBMemo1->flush() && ok;
    return ok;
}

// The widget's key, focus and mouse events then pass through eventFilter before the widget handles
// them.
void TPridat::watch(QWidget* widget)
{
    widget->installEventFilter(this);
}

void TPridat::connectHandlers()
{
    // The line edits inside the route and purpose combo boxes are watched too, because they get
    // the key presses; eventFilter maps them back to their boxes.
    for (QWidget* widget : std::initializer_list<QWidget*>{DBEdit3,     DBEdit5,
                                                           DBEdit6,     Delka,
                                                           dbTrasa,     dbTrasa->lineEdit(),
                                                           DBUcel,      DBUcel->lineEdit(),
                                                           Soukrome,    rxVozidla,
                                                           prives,      RxDBLookupCombo2,
                                                           TachBegin,   TachEnd,
                                                           dbUjeto,     Nahr1km,
                                                           DBEdit1,     DBEdit7,
                                                           DBCheckBox1, DBEdit2,
                                                           DBEdit4,     DBMemo1,
                                                           StravneLabel})
        watch(widget);

    // Every data-aware control reports a refused value through the same message box.
    const auto report = [this](const QString& text) {
        showError(text);
    };
    for (DBEdit* edit : findChildren<DBEdit*>())
        connect(edit, &DBEdit::storeError, this, report);
    for (DBComboBox* box : findChildren<DBComboBox*>())
        connect(box, &DBComboBox::storeError, this, report);
    connect(DBMemo1, &DBMemo::storeError, this, report);
    connect(DBCheckBox1, &DBCheckBox::storeError, this, report);
    connect(rxVozidla, &DBLookupCombo::storeError, this, report);
    connect(RxDBLookupCombo2, &DBLookupCombo::storeError, this, report);

    // The duration follows the departure box at each keystroke.
    connect(DBEdit5, &QLineEdit::textChanged, this, [this] { durationFromTimes(); });
    connect(DBEdit6, &QLineEdit::textChanged, this, [this] {
        // m_arrivalSuspended is set while durationTyped writes an arrival computed from the
        // duration; without this check that write would compute the duration again from the times.
        if (!m_arrivalSuspended)
            durationFromTimes();
    });
    // What the user types, never a text the program puts into a box (a record coming, a
    // box turning from its display text to its edit text), changes the trip.
    connect(Delka, &QLineEdit::textEdited, this, [this] {
        m_state.duration = Delka->displayText();
        durationTyped();
    });
    // m_startTyped keeps refreshStartReading from overwriting the typed start, and
    // m_odometerTouched makes saving check the readings against the distance.
    connect(TachBegin, &QLineEdit::textEdited, this, [this] {
        m_startTyped = true;
        m_odometerTouched = true;
        odometerChanged();
    });
    connect(TachEnd, &QLineEdit::textEdited, this, [this] { odometerChanged(); });

    // Each spin button pair calls one handler with a direction; the two time handlers are also
    // given their edit box and field name.
    connect(DatumSpin, &SpinButtons::up, this, [this] { spinDate(SpinDirection::Up); });
    connect(DatumSpin, &SpinButtons::down, this, [this] { spinDate(SpinDirection::Down); });
    connect(OdjezdSpin, &SpinButtons::up, this,
            [this] { spinTime(DBEdit5, trip::Odjezd.toString(), SpinDirection::Up); });
    connect(OdjezdSpin, &SpinButtons::down, this,
            [this] { spinTime(DBEdit5, trip::Odjezd.toString(), SpinDirection::Down); });
    connect(PrijezdSpin, &SpinButtons::up, this,
            [this] { spinTime(DBEdit6, trip::Prijezd.toString(), SpinDirection::Up); });
    connect(PrijezdSpin, &SpinButtons::down, this,
            [this] { spinTime(DBEdit6, trip::Prijezd.toString(), SpinDirection::Down); });
    connect(DelkaSpin, &SpinButtons::up, this, [this] { spinDelka(SpinDirection::Up); });
    connect(DelkaSpin, &SpinButtons::down, this, [this] { spinDelka(SpinDirection::Down); });
    connect(UjetoSpin, &SpinButtons::up, this, [this] { spinDistance(SpinDirection::Up); });
    connect(UjetoSpin, &SpinButtons::down, this, [this] { spinDistance(SpinDirection::Down); });

    // clicked comes only from the user and not from setChecked, so TabDataChanged can set these
    // boxes from a record without writing the value back.
    connect(DBCheckBox1, &QCheckBox::clicked, this, &TPridat::StravneActiveClicked);
    connect(Soukrome, &QCheckBox::clicked, this, &TPridat::SoukromeClick);
    connect(prives, &QCheckBox::clicked, this, &TPridat::privesClick);
    // The boxes change the form's state when the user (or a test standing in for one) does;
    // toggled comes before clicked, so AutoClick folds by the new state.
    connect(CheckBox5, &QCheckBox::toggled, this,
            [this](bool on) { m_state.afterSave = on ? AfterSave::NextTrip : AfterSave::Close; });
    connect(Auto, &QCheckBox::toggled, this, [this](bool on) { m_state.amountsFolded = on; });
    connect(Auto, &QCheckBox::clicked, this, &TPridat::AutoClick);

    connect(SaveButton, &QPushButton::clicked, this, &TPridat::saveClick);
    connect(CloseButton, &QPushButton::clicked, this, &TPridat::closeClick);
    connect(Prepocitej, &QPushButton::clicked, this, &TPridat::PrepocitejClick);
    connect(Button5, &QPushButton::clicked, this, &TPridat::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TPridat::Button6Click);
    // The defaults dialog is modal; when it closes, this form is activated again.
    connect(Button18, &QPushButton::clicked, this, [this] {
        m_defaults.exec();
        backFromDialog();
    });
    // Each navigation button passes the DataSet member that moves the cursor; navigate flushes and
    // completes the amounts before the move.
    connect(FirstButton, &QToolButton::clicked, this, [this] { navigate(&DataSet::first); });
    connect(PriorButton, &QToolButton::clicked, this, [this] { navigate(&DataSet::prior); });
    connect(NextButton, &QToolButton::clicked, this, [this] { navigate(&DataSet::next); });
    connect(LastButton, &QToolButton::clicked, this, [this] { navigate(&DataSet::last); });

    // Record-level changes refresh the labels and check boxes; single-field changes mark which
    // amounts are stale.
    connect(&tab(), &DataSet::dataChanged, this, [this] { TabDataChanged(); });
    connect(&tab(), &DataSet::fieldChanged, this, &TPridat::tripFieldChanged);
}

// ---- showing and closing ----------------------------------------------------------------

void TPridat::showModal(TripFormMode mode)
{
    // The mode is set before exec, because exec blocks until the form closes.
    setMode(mode);
    exec();
}

void TPridat::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The form shows today's date in its long format, apart from the trip's own date.
    Dat->setText(fmt::formatDateLong(Clock::today()));
    if (DBUcel->count() == 0)
        setPurposes(purposes::defaults());
    // The record goes into edit mode before the route box refreshes and the duration is computed
    // from the times.
    ensureEditing();
    dbTrasa->refresh();
    durationFromTimes();
    // -2 matches neither -1 (a new trip) nor a record number, so TabDataChanged below always
    // treats the shown trip as newly entered. -1 is not the 0 that stands for a trip without an
    // id, so its change line is read again.
    m_enteredRecord = -2;
    m_changeShownFor = -1;
    TabDataChanged();
    // Folding is applied on each show, so the height matches the Auto box before the form is seen.
    applyCollapse();
    DBEdit3->setFocus(Qt::OtherFocusReason);
}

void TPridat::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // Focus goes back to the host's grid once the form is hidden.
    m_host.focusGrid();
}

void TPridat::reject()
{
    // Escape and the window's close button go through closeClick, so what was typed is cancelled
    // there as well.
    closeClick();
}

void TPridat::closeClick()
{
    // Whatever was typed into this trip is given up; so is a new trip never saved.
    guarded([this] {
        // A failed cancel is reported, but the dialog still closes.
        if (tab().isActive() && tab().isEditing())
            tab().cancel();
    });
    QDialog::reject();
}

void TPridat::TabDataChanged()
{
    // Changes that arrive while the form is hidden are ignored; showEvent calls this again when it
    // appears.
    if (!isVisible() || !tab().isActive())
        return;
    updateRecordLabel();
    showLastChange();
    // A new trip counts as record -1, so moving between a new trip and record N always calls
    // recordEntered.
    const int record = tab().state() == DataSet::State::Insert ? -1 : tab().recNo();
    if (record != m_enteredRecord)
        recordEntered();
    try {
        DataSet& t = tab();
        Soukrome->setChecked(t.field(trip::Soukrome).asBoolean());
        prives->setChecked(t.field(trip::Prives).asBoolean());
        // The vehicle's display text decides the company-vehicle rule for the trip now shown.
        m_rules.applyCompanyVehicleRule(t.field(trip::Vozidlo).editText());
    } catch (const StoreError&) {
        // A record that cannot be read leaves the controls as they are.
    }
}

void TPridat::recordEntered()
{
    // Every per-trip flag starts again here, so typing done on the previous trip never carries
    // over.
    m_enteredRecord = tab().state() == DataSet::State::Insert ? -1 : tab().recNo();
    m_startTyped = false;
    m_odometerTouched = false;
    m_rateStale = false;
    m_fareTyped = false;
    // A distance without a fare was never computed (a default distance, an older file).
    try {
        const DataSet& t = tab();
        const QVariant distance = t.value(t.fieldIndex(trip::UjetoKm));
        // Example: distance 120 with a null fare marks the fare stale, so completeAmounts computes
        // it on save. A distance of 0 or null, or a fare that is present, leaves it clear.
        m_fareStale =
            !distance.isNull() && distance.toDouble() > 0.0 && t.isNull(t.fieldIndex(trip::Jizdne));
    } catch (const StoreError&) {
        m_fareStale = false;
    }
    // Called after m_startTyped is reset, so the new trip's start reading replaces the one shown
    // before.
    refreshStartReading();
}

void TPridat::refreshStartReading()
{
    // A start typed by the user stays until another trip comes into the form.
    if (m_startTyped)
        return;
    const auto start = tripStartReading(tab(), m_data.Cars);
    // The start comes from the trip and the vehicle table; with none found the box is emptied, and
    // otherwise it shows one decimal, e.g. 12345.6.
    TachBegin->setText(start ? fmt::formatNumber(*start, u"0.0") : QString());
}

void TPridat::tripFieldChanged(int field)
{
    // Writes made by computeAmounts are skipped through m_computing, so a computed rate or fare is
    // never taken for one typed by hand.
    if (!isVisible() || m_computing)
        return;
    const DataSet& t = tab();
    // A new vehicle or date changes both the rate and the start reading shown.
    if (field == t.fieldIndex(trip::Vozidlo) || field == t.fieldIndex(trip::Datum)) {
        m_rateStale = true;
        refreshStartReading();
    } else if (field == t.fieldIndex(trip::Prives)) {
        m_rateStale = true;
    } else if (field == t.fieldIndex(trip::UjetoKm)) {
        // A changed distance makes the fare stale and drops a hand-typed fare, and it counts as
        // touching the odometer for the save check.
        m_fareStale = true;
        m_fareTyped = false;
        m_odometerTouched = true;
    } else if (field == t.fieldIndex(trip::Tachometr)) {
        m_odometerTouched = true;
    } else if (field == t.fieldIndex(trip::Sazba)) {
        // A rate typed by hand stands; the fare follows it.
        m_rateStale = false;
        m_fareStale = true;
        m_fareTyped = false;
    } else if (field == t.fieldIndex(trip::Jizdne)) {
        // So does a fare typed by hand.
        m_fareStale = false;
        m_fareTyped = true;
    }
}

void TPridat::computeAmounts(Recomputes what)
{
    // The rollback clears m_computing again even when VypocitejNahrady throws.
    const QScopedValueRollback computing(m_computing, true);
    m_rules.VypocitejNahrady(what);
    // Only the amounts actually asked for lose their stale flags.
    if (what.testFlag(Recompute::Rate))
        m_rateStale = false;
    if (what.testFlag(Recompute::Fare)) {
        m_fareStale = false;
        m_fareTyped = false;
    }
}

void TPridat::completeAmounts()
{
    DataSet& t = tab();
    // Outside edit mode nothing is written, not even the total.
    if (!t.isEditing())
        return;
    const Field distance = t.field(trip::UjetoKm);
    const bool driven = !distance.isNull() && distance.asFloat() > 0.0;
    const bool noRate = t.field(trip::Sazba).isNull();
    // The rate follows a changed vehicle, date or trailer, and is found for a distance that
    // has none; the fare follows a changed distance or rate, unless the user typed it.
    const bool rate = driven && (m_rateStale || (m_fareStale && noRate));
    const bool fare = m_fareStale || (rate && !m_fareTyped);
    Recomputes what;
    what.setFlag(Recompute::Rate, rate);
    what.setFlag(Recompute::Fare, fare);
    if (rate || fare)
        computeAmounts(what);
    else
        m_rules.totalOfAmounts();
}

bool TPridat::odometerAgreesOrAccepted()
{
    // A trip whose odometer and distance nobody touched saves without asking.
    if (!m_odometerTouched)
        return true;
    const DataSet& t = tab();
    const auto start = fmt::parseNumber(TachBegin->text());
    const QVariant endValue = t.value(t.fieldIndex(trip::Tachometr));
    const QVariant distanceValue = t.value(t.fieldIndex(trip::UjetoKm));
    // An end reading of 0 or below counts as no reading, the same rule askDistance uses.
    const std::optional<double> end = endValue.isNull() || endValue.toDouble() <= 0.0
                                          ? std::nullopt
                                          : std::optional(endValue.toDouble());
    const std::optional<double> distance =
        distanceValue.isNull() ? std::nullopt : std::optional(distanceValue.toDouble());
    if (!odometerDisagrees(start, end, distance))
        return true;
    const auto km = [](double value) {
        return fmt::formatNumber(value, u",0.0");
    };
    // The question shows the start, end and distance with thousands grouping and one decimal.
    if (m_prompts.question(u"Stav tachometru na začátku (%1) a na konci (%2) nesouhlasí "
                           "s ujetými km (%3).\nChcete jízdu přesto uložit ?"_s.arg(
                               km(*start), km(*end), km(*distance)))) {
        m_odometerTouched = false; // asked once for these values
        return true;
    }
    // On No, focus goes to the distance and the caller stops saving.
    dbUjeto->setFocus();
    return false;
}

void TPridat::updateRecordLabel()
{
    const DataSet& t = m_data.Tab;
    // No label without an active data set; a new trip is labelled as new, and any other trip by
    // its record number.
    if (!t.isActive())
        RecNoLabel->clear();
    else if (t.state() == DataSet::State::Insert)
        RecNoLabel->setText(u" Nová jízda "_s);
    else
        RecNoLabel->setText(u" Položka č. %1 "_s.arg(t.recNo()));
}

void TPridat::showLastChange()
{
    // Read once per trip that comes into the form and once per change written to the file
    // (a trip stored from the form is "upraveno" now), not on every change of its fields.
    const std::optional<std::int64_t> trip = tab().currentId();
    // The history head changes when a change is written to the file, so a trip saved from the form
    // gets its line read again.
    const QByteArray head = tab().historyHead();
    // A trip without an id counts as 0 here.
    if (trip.value_or(0) == m_changeShownFor && head == m_changeShownHead)
        return;
    m_changeShownFor = trip.value_or(0);
    m_changeShownHead = head;
    QString text;
    // A trip without an id has no history, so the label is emptied.
    if (trip) {
        try {
            history::Filter filter;
            filter.record = trip;
            text = history::lastChangeText(tab().history(filter));
        } catch (const StoreError&) {
            // The history dialog says why it cannot be read; the form only leaves the line out.
        }
    }
    ChangedLabel->setText(text);
}

void TPridat::navigate(void (DataSet::*move)())
{
    // A box whose text was refused stops the move, so the message and the text both stay on the
    // current trip.
    if (!tab().isActive() || !flushAll())
        return;
    // Moving off an edited trip saves it, so its amounts are made whole first.
    guarded([this, move] {
        // An untouched or unchanged trip moves without any computing.
        if (tab().isEditing() && tab().isModified())
            completeAmounts();
        (tab().*move)();
    });
}

// ---- saving -----------------------------------------------------------------------------

void TPridat::saveClick()
{
    // A text the store refused stays in its box with the message already shown.
    if (!flushAll() || !tab().isActive())
        return;
    DataSet& t = tab();
    TripSaveValues values;
    values.Datum = t.field(trip::Datum).asDate();
    values.Misto = t.field(trip::Misto).asString();
    values.Ucel = t.field(trip::Ucel).asString();
    values.Vozidlo = t.field(trip::Vozidlo).asString();
    // firstSaveProblem returns the first of date, place, purpose and vehicle that fails, with its
    // message; focus goes to that box and nothing is saved.
    if (const auto problem = firstSaveProblem(values)) {
        showError(problem->message);
        switch (problem->focus) {
        case SaveFocus::Datum:
            DBEdit3->setFocus();
            break;
        case SaveFocus::Misto:
            dbTrasa->setFocus();
            break;
        case SaveFocus::Ucel:
            DBUcel->setFocus();
            break;
        case SaveFocus::Vozidlo:
            rxVozidla->setFocus();
            break;
        }
        return;
    }
    // The odometer question is asked only for a trip that was changed.
    if (t.isEditing() && t.isModified() && !odometerAgreesOrAccepted())
        return;
    // The host is given the trip's date before the amounts are completed and the record is posted.
    m_host.setLastSavedDate(values.Datum);
    try {
        if (t.isEditing() && t.isModified())
            completeAmounts();
        // When the company-vehicle rule applies, the computed amounts are cleared again before the
        // post.
        if (m_rules.applyCompanyVehicleRule(values.Vozidlo))
            m_rules.clearAmounts();
        // An unchanged record is cancelled rather than posted, so the data set still leaves edit
        // mode.
        if (t.isEditing()) {
            if (t.isModified())
                t.post();
            else
                t.cancel();
        }
    } catch (const StoreError& error) {
        // The form stays open on the record, which keeps what was typed.
        showError(error.text());
        return;
    }

    try {
        const NextTripDate date =
            m_defaults.DatumDefault() ? NextTripDate::KeepDefault : NextTripDate::Proposed;
        // continueAfterSave decides from the mode, the after-save choice and the date rule; on
        // false the form closes as accepted. Otherwise it stays open for the next trip with focus
        // on the date.
        if (!m_session.continueAfterSave(m_mode, m_state.afterSave, date)) {
            accept();
            return;
        }
    } catch (const StoreError& error) {
        // A failure here comes after the trip was posted, so it is reported and the form stays
        // open.
        showError(error.text());
    }
    DBEdit3->setFocus();
}

// ---- keys -------------------------------------------------------------------------------

bool TPridat::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return QDialog::eventFilter(watched, event);
    // Events of the line edits inside the combo boxes are handled as if the boxes got them, so the
    // Enter order and leaving use the boxes.
    if (widget == dbTrasa->lineEdit())
        widget = dbTrasa;
    else if (widget == DBUcel->lineEdit())
        widget = DBUcel;

    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isEnter(key)) {
            // Enter is consumed, so no default button fires; the form's own Enter order moves on
            // instead.
            enterPressed(widget);
            return true;
        }
        const QString text = key->text();
        if (widget == DBEdit3 && key->key() == Qt::Key_Backspace)
            return true; // the date is overtyped, never shortened
        // A minus is refused in the start reading, and both "." and "," insert the Czech locale's
        // decimal separator, so either key parses.
        if (widget == TachBegin && text.size() == 1) {
            if (text == u"-")
                return true;
            if (text == u"." || text == u",") {
                TachBegin->insert(fmt::czechLocale().decimalPoint());
                return true;
            }
        }
        // The route box sees each key, but the key is not consumed and still reaches the combo's
        // edit.
        if (widget == dbTrasa)
            m_routeBox->keyPressed(*key);
        break;
    }
    case QEvent::FocusOut:
        // For a combo box only its own focus-out counts; the one from its inner line edit is
        // skipped, because watched then differs from widget.
        if (leavesControl(*static_cast<QFocusEvent*>(event)) && watched == widget)
            leaving(widget);
        break;
    case QEvent::MouseButtonRelease:
        // A click on the label toggles the meal allowance.
        if (widget == StravneLabel) {
            StravneLabelClick();
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void TPridat::focusNext(QWidget* from)
{
    // Focus is set on the control first, so focusNextChild continues the tab order from it
    // wherever focus was before.
    from->setFocus();
    focusNextChild();
}

void TPridat::createEnterOrder()
{
    // Enter moves on as Tab does, except from these controls.
    const auto focus = [](QWidget* target) {
        return [target] {
            target->setFocus();
        };
    };
    // Controls not listed here move on with focusNext. Listed ones either jump to a fixed next
    // control, skipping the rest of the tab order, or run their own step.
    m_enterOrder = {
        {DBEdit3,
         [this] {
             dateEnter();
         }},
        {DBEdit5, focus(DBEdit6)},
        {DBEdit6, focus(Delka)},
        {Delka, focus(dbTrasa)},
        {dbTrasa,
         [this] {
             routeEnter();
         }},
        {DBUcel,
         [this] {
             purposeEnter();
         }},
        {Soukrome, focus(rxVozidla)},
        {rxVozidla,
         [this] {
             vehicleEnter();
         }},
        {prives, focus(RxDBLookupCombo2)},
        {RxDBLookupCombo2,
         [this] {
             driverEnter();
         }},
        {TachBegin, focus(TachEnd)},
        {Nahr1km, focus(DBEdit1)},
        {DBEdit7, focus(DBEdit2)},
    };
}

void TPridat::enterPressed(QWidget* from)
{
    if (const auto step = m_enterOrder.constFind(from); step != m_enterOrder.cend())
        (*step)();
    else
        focusNext(from);
}

void TPridat::dateEnter()
{
    // An empty date opens the date picker before focus moves to the departure time.
    if (dateTextEmpty(DBEdit3->displayText()))
        Button6Click();
    DBEdit5->setFocus();
}

void TPridat::purposeEnter()
{
    // An empty purpose is filled with the purpose last left in this form and stored at once.
    if (DBUcel->currentText().isEmpty() && !m_lastPurpose.isEmpty()) {
        DBUcel->setTypedText(m_lastPurpose);
        DBUcel->flush();
    }
    Soukrome->setFocus();
}

void TPridat::vehicleEnter()
{
    // A store error from the session is shown, and focus still moves on.
    guarded([this] { m_session.fillSingleVehicle(); });
    prives->setFocus();
}

void TPridat::driverEnter()
{
    guarded([this] { m_session.fillSingleDriver(); });
    TachBegin->setFocus();
}

// ---- the route box ----------------------------------------------------------------------

void TPridat::routeEnter()
{
    // The route box decides what Enter means for the text typed in it.
    const RouteEnterResult result = m_routeBox->enter();
    switch (result.action) {
    case RouteEnterAction::OpenRouteBuilder:
        // Opening the route builder returns without moving focus to the purpose.
        Button13Click();
        return;
    case RouteEnterAction::StayInRoute:
        return;
    case RouteEnterAction::AcceptRoute:
        dbTrasa->flush();
        break;
    case RouteEnterAction::AskDistance:
        if (!ensureEditing())
            return;
        // The route text is flushed whether or not the dialog was accepted.
        const bool accepted = askDistance();
        dbTrasa->flush();
        if (accepted) {
            const double distance = m_distanceDialog.distance();
            // The route is remembered with a distance only when the dialog was accepted.
            guarded([&] { m_routeBox->rememberRoute(result.text, distance); });
        }
        break;
    }
    DBUcel->setFocus();
}

bool TPridat::askDistance()
{
    if (!ensureEditing())
        return false;
    // The dialog starts from this trip's readings, never from an earlier trip's.
    const double start = fmt::parseNumber(TachBegin->text()).value_or(0.0);
    const double distanceNow = tab().field(trip::UjetoKm).asFloat();
    const double endNow = tab().field(trip::Tachometr).asFloat();
    // A stored end of 0 or less is given to the dialog as 0.
    m_distanceDialog.setValues(start, endNow > 0.0 ? endNow : 0.0, distanceNow);
    const int answer = m_distanceDialog.exec();
    backFromDialog();
    if (answer != QDialog::Accepted)
        return false;
    const double begin = m_distanceDialog.begin();
    const double end = m_distanceDialog.end();
    const double distance = m_distanceDialog.distance();
    // Only a start above 0 replaces the box and counts as typed, so refreshStartReading keeps it.
    if (begin > 0.0) {
        TachBegin->setText(fmt::formatNumber(begin, u"0.0"));
        m_startTyped = true;
    }
    guarded([&] {
        // An end reading of 0 is none: the trip keeps what it had.
        if (end > 0.0)
            writeField(trip::Tachometr.toString(), end);
        // Both writes run in one guarded step, so a failed odometer write also skips the distance.
        writeField(trip::UjetoKm.toString(), distance);
    });
    return true;
}

// ---- leaving fields ---------------------------------------------------------------------

void TPridat::leaving(QWidget* widget)
{
    // With no active data set, leaving a box does nothing.
    if (!tab().isActive())
        return;
    if (widget == DBEdit5 || widget == DBEdit6) {
        timesLeft(widget);
    } else if (widget == rxVozidla) {
        // Leaving the vehicle applies the company-vehicle rule, and clears the amounts when it
        // applies.
        guarded([this] {
            if (m_rules.applyCompanyVehicleRule(tab().field(trip::Vozidlo).asString()))
                m_rules.clearAmounts();
        });
    } else if (widget == DBUcel) {
        // The purpose is stored and remembered for purposeEnter on the next trip.
        DBUcel->flush();
        m_lastPurpose = DBUcel->currentText();
        guarded([this] { m_rules.applyCompanyVehicleRule(tab().field(trip::Vozidlo).asString()); });
    } else if (widget == dbUjeto || widget == Nahr1km || widget == DBEdit1 || widget == DBEdit7 ||
               widget == DBEdit2) {
        auto* edit = static_cast<DBEdit*>(widget);
        // Read before flush, because whether the user typed must be known before the text is
        // stored.
        const bool typed = edit->isModified();
        if (!edit->flush())
            return;
        const bool distance = widget == dbUjeto;
        // Example: tabbing through the distance after the route changed it (the fare stale and the
        // trip modified) completes the amounts; tabbing through an unchanged trip computes
        // nothing.
        if (!typed) {
            // Passing through a box computes nothing, unless what the amounts depend on
            // changed elsewhere (a route, the odometer, the vehicle) since they were computed;
            // a trip nobody changed keeps even the amounts it never had.
            if (distance && tab().isModified() && (m_rateStale || m_fareStale))
                guarded([this] { completeAmounts(); });
            return;
        }
        // A typed distance finds the rate again; the fare follows a distance or a rate.
        Recomputes what;
        // A typed distance asks for rate and fare, a typed rate per km only for the fare, and the
        // other boxes for neither.
        what.setFlag(Recompute::Rate, distance);
        what.setFlag(Recompute::Fare, distance || widget == Nahr1km);
        guarded([&] { computeAmounts(what); });
    }
}

// ---- times and duration ------------------------------------------------------------------

void TPridat::setDelka(const QString& text)
{
    // m_settingDelka makes durationTyped ignore this write.
    const QScopedValueRollback setting(m_settingDelka, true);
    Delka->setText(text);
    // As the box shows it, the way a typed duration is kept.
    m_state.duration = Delka->displayText();
}

bool TPridat::mealAllowanceOn()
{
    try {
        // False while the data set is inactive or the flag cannot be read, so no allowance is
        // computed then.
        return tab().isActive() && tab().field(trip::StravneActive).asBoolean();
    } catch (const StoreError&) {
        return false;
    }
}

void TPridat::timesLeft(QWidget* edit)
{
    // A time the store refused ends the check; its message was already shown.
    if (!static_cast<DBEdit*>(edit)->flush())
        return;
    const QString departure = tab().field(trip::Odjezd).editText();
    const QString arrival = tab().field(trip::Prijezd).editText();
    // The user is asked only when the departure comes after the arrival.
    if (!departureAfterArrival(departure, arrival))
        return;
    // Answering no puts focus back on the arrival.
    if (!m_host.QuestCheck(u"Čas odjezdu je větší než čas příjezdu !\nChcete pokračovat ?"_s,
                           QuestionCheck::TripTimesKind))
        DBEdit6->setFocus();
}

void TPridat::durationFromTimes()
{
    if (!tab().isActive())
        return;
    try {
        const Field departure = tab().field(trip::Odjezd);
        const Field arrival = tab().field(trip::Prijezd);
        // While one time is being typed and the other field is empty, the duration shows 00:00.
        if ((DBEdit6->hasFocus() && departure.isNull()) ||
            (DBEdit5->hasFocus() && arrival.isNull())) {
            setDelka(u"00:00"_s);
            return;
        }
        // A focused box has not stored its text yet, so its shown text is used instead of the
        // field.
        const QString from = DBEdit5->hasFocus() ? DBEdit5->displayText() : departure.editText();
        const QString to = DBEdit6->hasFocus() ? DBEdit6->displayText() : arrival.editText();
        setDelka(trasovnik::durationFromTimes(from, to));
    } catch (const StoreError&) {
        setDelka(u"00:00"_s);
    }
}

void TPridat::durationTyped()
{
    // Only the user typing in the focused duration box continues; the form's own writes and an
    // inactive data set stop here.
    if (m_settingDelka || !Delka->hasFocus() || !tab().isActive() || !ensureEditing())
        return;
    std::optional<QString> failure;
    {
        // The arrival written here must not compute the duration back from the times.
        const QScopedValueRollback suspended(m_arrivalSuspended, true);
        try {
            const auto arrival =
                arrivalFromDuration(timeOf(tab().field(trip::Odjezd)), m_state.duration);
            // When no arrival can be found from the departure and the typed duration, the stored
            // arrival stays.
            if (arrival)
                tab().field(trip::Prijezd).setAsTime(*arrival);
        } catch (const StoreError& error) {
            failure = error.text();
        }
    }
    if (failure)
        showError(*failure);
}

// Used for both times: the edit box is checked for typed text and the field named by field gets
// the new value.
void TPridat::spinTime(DBEdit* edit, const QString& field, SpinDirection direction)
{
    if (!ensureEditing())
        return;
    guarded([&] {
        Field target = tab().field(field);
        if (edit->hasFocus() && edit->isModified()) {
            // A text that is not a time is not stored; the step starts from the field.
            if (const auto typed = fmt::parseTime(edit->displayText()))
                target.setAsTime(*typed);
        }
        // The step starts from the stored time, or from nullopt when there is none.
        target.setAsTime(trasovnik::spinTime(timeOf(target), direction));
    });
}

void TPridat::spinDate(SpinDirection direction)
{
    if (!ensureEditing())
        return;
    // A typed date the store refuses stops the step; its message was already shown.
    if (DBEdit3->hasFocus() && !DBEdit3->flush())
        return;
    guarded([&] {
        Field date = tab().field(trip::Datum);
        // Today is passed along so the helper can use it for an empty date.
        date.setAsDate(trasovnik::spinDate(date.asDate(), direction, Clock::today()));
    });
}

void TPridat::spinDelka(SpinDirection direction)
{
    // A duration the helper cannot step leaves both the box and the allowance as they are.
    const auto duration = spinDuration(m_state.duration, direction);
    if (!duration)
        return;
    setDelka(*duration);
    // The allowance follows a stepped duration only while it is switched on.
    if (!mealAllowanceOn() || !ensureEditing())
        return;
    guarded([&] {
        tab().field(trip::Stravne).setAsFloat(m_rules.VypocitejStravne(*duration));
        m_rules.totalOfAmounts();
    });
}

// ---- odometer and distance ---------------------------------------------------------------

void TPridat::odometerChanged()
{
    if (!(TachBegin->hasFocus() || TachEnd->hasFocus()) || !tab().isActive())
        return;
    // The end box shows its formatted value until it is typed in.
    const QString end =
        TachEnd->hasFocus() ? TachEnd->text() : tab().field(trip::Tachometr).editText();
    const auto distance = distanceFromOdometer(TachBegin->text(), end);
    if (!distance || !ensureEditing())
        return;
    guarded([&] { tab().field(trip::UjetoKm).setAsFloat(*distance); });
}

void TPridat::spinDistance(SpinDirection direction)
{
    if (!ensureEditing())
        return;
    if (dbUjeto->hasFocus() && !dbUjeto->flush())
        return;
    guarded([&] {
        Field distance = tab().field(trip::UjetoKm);
        // An empty distance goes in as nullopt, so the helper decides where to start.
        const std::optional<double> current =
            distance.isNull() ? std::nullopt : std::optional<double>(distance.asFloat());
        distance.setAsFloat(trasovnik::spinDistance(current, direction));
        // A stepped distance changes both the rate and the fare.
        computeAmounts(Recompute::RateAndFare);
    });
}

// ---- check boxes and buttons -------------------------------------------------------------

void TPridat::StravneActiveClicked(bool checked)
{
    if (!ensureEditing())
        return;
    guarded([&] {
        Field meal = tab().field(trip::Stravne);
        // Switching on computes the allowance from the duration shown; switching off empties it
        // rather than storing 0.
        if (checked)
            meal.setAsFloat(m_rules.VypocitejStravne(m_state.duration));
        else
            meal.setValue(QVariant());
        // The total shows the allowance at once.
        m_rules.totalOfAmounts();
    });
}

void TPridat::StravneLabelClick()
{
    if (!ensureEditing())
        return;
    guarded([this] {
        // The flag is inverted from its stored value, so a null flag reads as not set and becomes
        // set.
        Field active = tab().field(trip::StravneActive);
        active.setAsBoolean(!active.asBoolean());
    });
}

void TPridat::SoukromeClick(bool checked)
{
    // Nothing is written while the data set's controls are disabled.
    if (!tab().isActive() || tab().controlsDisabled() || !ensureEditing())
        return;
    guarded([&] { tab().field(trip::Soukrome).setAsBoolean(checked); });
    // The grid shows the private flag, so it is repainted after the write.
    m_host.repaintGrid();
}

void TPridat::privesClick(bool checked)
{
    if (!tab().isActive() || tab().controlsDisabled() || !ensureEditing())
        return;
    guarded([&] {
        tab().field(trip::Prives).setAsBoolean(checked);
        // The trailer changes the rate, so both rate and fare are computed again.
        computeAmounts(Recompute::RateAndFare);
    });
}

void TPridat::PrepocitejClick()
{
    if (!ensureEditing())
        return;
    // Flushed first, so the recalculation uses what was typed.
    flushAll();
    guarded([this] {
        // The allowance is recomputed only when it is switched on.
        if (tab().field(trip::StravneActive).asBoolean())
            tab().field(trip::Stravne).setAsFloat(m_rules.VypocitejStravne(m_state.duration));
        computeAmounts(Recompute::RateAndFare);
    });
}

void TPridat::Button5Click()
{
    if (!tab().isActive())
        return;
    // The rate per km needs a vehicle, so without one the calculator does not open.
    if (tab().field(trip::Vozidlo).isNull()) {
        showError(u"Nejprve vyberte vozidlo !"_s);
        return;
    }
    double rate = 0.0;
    try {
        rate = m_rules.VypocitejNahraduNa1km();
    } catch (const StoreError& error) {
        showError(error.text());
        return;
    }
    // The calculator starts from the rate per km found for this trip.
    m_calculator->setRate(rate);
    m_calculator->exec();
    backFromDialog();
    // Focus goes to the rate per km box after the calculator closes.
    Nahr1km->setFocus();
}

void TPridat::Button6Click()
{
    if (!tab().isActive())
        return;
    // The dialog opens over the date box.
    m_datePicker.move(mapToGlobal(DBEdit3->geometry().topLeft()));
    const QDate picked = m_datePicker.pick(tab().field(trip::Datum).asDate());
    backFromDialog();
    guarded([&] {
        // An invalid date from the picker writes null, so the date is emptied.
        writeField(trip::Datum.toString(), picked.isValid() ? QVariant(picked) : QVariant());
    });
}

void TPridat::backFromDialog()
{
    // The shared dialogs belong to the main window, which would otherwise be activated
    // when they close, although this form is still the one the user works in.
    activateWindow();
}

void TPridat::AutoClick(bool)
{
    // The toggled handler connected earlier has already stored the new state.
    applyCollapse();
}

void TPridat::applyCollapse()
{
    const bool collapsed = m_state.amountsFolded;
    AmountsPanel->setVisible(!collapsed);
    // The layout is activated so the minimum height no longer counts the hidden panel.
    layout()->activate();
    const int height =
        std::max(collapsed ? collapsedHeight : expandedHeight, minimumSizeHint().height());
    resize(width(), height);
    // Centred in the height of the screen the form is on, inside what panels leave free.
    if (const QScreen* shown = screen()) {
        const QRect free = shown->availableGeometry();
        // Example: free area from 0 with height 1040 and a frame height of 504 gives a top of 268;
        // max keeps the frame's top inside the free area when the form is taller than it.
        const int top = free.top() + (free.height() - frameGeometry().height()) / 2;
        move(x(), std::max(free.top(), top));
    }
}

} // namespace trasovnik
