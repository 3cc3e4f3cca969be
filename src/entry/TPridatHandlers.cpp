// The trip form's reactions: keys, leaving fields, spin buttons, check boxes, saving.
#include "entry/TPridat.h"

#include "calc/TVypNahr.h"
#include "data/DataModule.h"
#include "data/StoreError.h"
#include "entry/PurposeList.h"
#include "entry/RouteBox.h"
#include "entry/TDefaultF.h"
#include "entry/TripChecks.h"
#include "entry/TripFormHost.h"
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

constexpr int collapsedHeight = 365;
constexpr int expandedHeight = 474;

bool isEnter(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// The text of a date edit without the mask's blanks and dots.
bool dateTextEmpty(const QString& shown)
{
    for (const QChar c : shown) {
        if (c != u' ' && c != u'.')
            return false;
    }
    return true;
}

std::optional<QTime> timeOf(const Field& field)
{
    if (field.isNull())
        return std::nullopt;
    return field.asTime();
}

} // namespace

DataSet& TPridat::tab()
{
    return m_data.Tab;
}

void TPridat::showError(const QString& text)
{
    m_prompts.message(text);
}

template <typename Step> void TPridat::guarded(Step step)
{
    try {
        step();
    } catch (const StoreError& error) {
        showError(error.text());
    }
}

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

void TPridat::writeField(const QString& name, const QVariant& value)
{
    if (!ensureEditing())
        return;
    tab().field(name).setValue(value);
}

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

void TPridat::watch(QWidget* widget)
{
    widget->installEventFilter(this);
}

void TPridat::connectHandlers()
{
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

    connect(DBEdit5, &QLineEdit::textChanged, this, [this] { durationFromTimes(); });
    connect(DBEdit6, &QLineEdit::textChanged, this, [this] {
        if (!m_arrivalSuspended)
            durationFromTimes();
    });
    connect(Delka, &QLineEdit::textChanged, this, [this] { durationTyped(); });
    connect(TachBegin, &QLineEdit::textChanged, this, [this] { odometerChanged(); });
    connect(TachEnd, &QLineEdit::textChanged, this, [this] { odometerChanged(); });

    connect(DatumSpin, &SpinButtons::up, this, [this] { spinDate(SpinDirection::Up); });
    connect(DatumSpin, &SpinButtons::down, this, [this] { spinDate(SpinDirection::Down); });
    connect(OdjezdSpin, &SpinButtons::up, this,
            [this] { spinTime(DBEdit5, u"Odjezd"_s, SpinDirection::Up); });
    connect(OdjezdSpin, &SpinButtons::down, this,
            [this] { spinTime(DBEdit5, u"Odjezd"_s, SpinDirection::Down); });
    connect(PrijezdSpin, &SpinButtons::up, this,
            [this] { spinTime(DBEdit6, u"Prijezd"_s, SpinDirection::Up); });
    connect(PrijezdSpin, &SpinButtons::down, this,
            [this] { spinTime(DBEdit6, u"Prijezd"_s, SpinDirection::Down); });
    connect(DelkaSpin, &SpinButtons::up, this, [this] { spinDelka(SpinDirection::Up); });
    connect(DelkaSpin, &SpinButtons::down, this, [this] { spinDelka(SpinDirection::Down); });
    connect(UjetoSpin, &SpinButtons::up, this, [this] { spinDistance(SpinDirection::Up); });
    connect(UjetoSpin, &SpinButtons::down, this, [this] { spinDistance(SpinDirection::Down); });

    connect(DBCheckBox1, &QCheckBox::clicked, this, &TPridat::StravneActiveClicked);
    connect(Soukrome, &QCheckBox::clicked, this, &TPridat::SoukromeClick);
    connect(prives, &QCheckBox::clicked, this, &TPridat::privesClick);
    connect(Auto, &QCheckBox::clicked, this, &TPridat::AutoClick);

    connect(SaveButton, &QPushButton::clicked, this, &TPridat::saveClick);
    connect(CloseButton, &QPushButton::clicked, this, &TPridat::closeClick);
    connect(Prepocitej, &QPushButton::clicked, this, &TPridat::PrepocitejClick);
    connect(Button5, &QPushButton::clicked, this, &TPridat::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TPridat::Button6Click);
    connect(Button18, &QPushButton::clicked, this, [this] {
        m_defaults.exec();
        backFromDialog();
    });
    connect(FirstButton, &QToolButton::clicked, this, [this] { navigate(&DataSet::first); });
    connect(PriorButton, &QToolButton::clicked, this, [this] { navigate(&DataSet::prior); });
    connect(NextButton, &QToolButton::clicked, this, [this] { navigate(&DataSet::next); });
    connect(LastButton, &QToolButton::clicked, this, [this] { navigate(&DataSet::last); });

    connect(&tab(), &DataSet::dataChanged, this, [this] { TabDataChanged(); });
}

// ---- showing and closing ----------------------------------------------------------------

void TPridat::showModal(TripFormMode mode)
{
    setMode(mode);
    exec();
}

void TPridat::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Dat->setText(fmt::formatDateLong(Clock::today()));
    if (DBUcel->count() == 0)
        setPurposes(purposes::defaults());
    ensureEditing();
    dbTrasa->refresh();
    durationFromTimes();
    TabDataChanged();
    applyCollapse();
    DBEdit3->setFocus(Qt::OtherFocusReason);
}

void TPridat::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    m_host.focusGrid();
}

void TPridat::reject()
{
    closeClick();
}

void TPridat::closeClick()
{
    // Whatever was typed into this trip is given up; so is a new trip never saved.
    guarded([this] {
        if (tab().isActive() && tab().isEditing())
            tab().cancel();
    });
    QDialog::reject();
}

void TPridat::TabDataChanged()
{
    if (!isVisible() || !tab().isActive())
        return;
    updateRecordLabel();
    try {
        DataSet& t = tab();
        Soukrome->setChecked(t.field(u"Soukrome").asBoolean());
        prives->setChecked(t.field(u"Prives").asBoolean());
        m_rules.applyCompanyVehicleRule(t.field(u"Vozidlo").editText());
    } catch (const StoreError&) {
        // A record that cannot be read leaves the controls as they are.
    }
}

void TPridat::updateRecordLabel()
{
    const DataSet& t = m_data.Tab;
    if (!t.isActive())
        RecNoLabel->clear();
    else if (t.state() == DataSet::State::Insert)
        RecNoLabel->setText(u" Nová jízda "_s);
    else
        RecNoLabel->setText(u" Položka č. %1 "_s.arg(t.recNo()));
}

void TPridat::navigate(void (DataSet::*move)())
{
    if (!tab().isActive())
        return;
    guarded([this, move] { (tab().*move)(); });
}

// ---- saving -----------------------------------------------------------------------------

void TPridat::saveClick()
{
    // A text the store refused stays in its box with the message already shown.
    if (!flushAll() || !tab().isActive())
        return;
    DataSet& t = tab();
    TripSaveValues values;
    values.Datum = t.field(u"Datum").asDate();
    values.Misto = t.field(u"Misto").asString();
    values.Ucel = t.field(u"Ucel").asString();
    values.Vozidlo = t.field(u"Vozidlo").asString();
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
    m_host.setLastSavedDate(values.Datum);
    try {
        if (m_rules.applyCompanyVehicleRule(values.Vozidlo))
            m_rules.clearAmounts();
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
        if (!m_session.continueAfterSave(m_mode, CheckBox5->isChecked(),
                                         m_defaults.DatumDefault())) {
            accept();
            return;
        }
    } catch (const StoreError& error) {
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
    if (widget == dbTrasa->lineEdit())
        widget = dbTrasa;
    else if (widget == DBUcel->lineEdit())
        widget = DBUcel;

    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isEnter(key)) {
            enterPressed(widget);
            return true;
        }
        const QString text = key->text();
        if (widget == DBEdit3 && key->key() == Qt::Key_Backspace)
            return true; // the date is overtyped, never shortened
        if (widget == TachBegin && text.size() == 1) {
            if (text == u"-")
                return true;
            if (text == u"." || text == u",") {
                TachBegin->insert(fmt::czechLocale().decimalPoint());
                return true;
            }
        }
        if (widget == dbTrasa)
            m_routeBox->keyPressed(*key);
        break;
    }
    case QEvent::FocusOut:
        if (leavesControl(*static_cast<QFocusEvent*>(event)) && watched == widget)
            leaving(widget);
        break;
    case QEvent::MouseButtonRelease:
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
    if (dateTextEmpty(DBEdit3->displayText()))
        Button6Click();
    DBEdit5->setFocus();
}

void TPridat::purposeEnter()
{
    if (DBUcel->currentText().isEmpty() && !m_lastPurpose.isEmpty()) {
        DBUcel->setTypedText(m_lastPurpose);
        DBUcel->flush();
    }
    Soukrome->setFocus();
}

void TPridat::vehicleEnter()
{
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
    const RouteEnterResult result = m_routeBox->enter();
    switch (result.action) {
    case RouteEnterAction::OpenRouteBuilder:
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
        const bool accepted = askDistance();
        dbTrasa->flush();
        if (accepted) {
            const double distance = m_distanceDialog.distance();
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
    const int answer = m_distanceDialog.exec();
    backFromDialog();
    if (answer != QDialog::Accepted)
        return false;
    const double end = m_distanceDialog.end();
    const double distance = m_distanceDialog.distance();
    TachBegin->setText(fmt::formatNumber(m_distanceDialog.begin(), u"0.0"));
    guarded([&] {
        writeField(u"Tachometr"_s, end);
        writeField(u"UjetoKm"_s, distance);
    });
    return true;
}

// ---- leaving fields ---------------------------------------------------------------------

void TPridat::leaving(QWidget* widget)
{
    if (!tab().isActive())
        return;
    if (widget == DBEdit5 || widget == DBEdit6) {
        timesLeft(widget);
    } else if (widget == rxVozidla) {
        guarded([this] {
            if (m_rules.applyCompanyVehicleRule(tab().field(u"Vozidlo").asString()))
                m_rules.clearAmounts();
        });
    } else if (widget == DBUcel) {
        DBUcel->flush();
        m_lastPurpose = DBUcel->currentText();
        guarded([this] { m_rules.applyCompanyVehicleRule(tab().field(u"Vozidlo").asString()); });
    } else if (widget == dbUjeto || widget == Nahr1km || widget == DBEdit1 || widget == DBEdit7 ||
               widget == DBEdit2) {
        auto* edit = static_cast<DBEdit*>(widget);
        if (!edit->flush())
            return;
        const bool distance = widget == dbUjeto;
        const bool fare = distance || widget == Nahr1km;
        guarded([&] { m_rules.VypocitejNahrady(distance, fare); });
    }
}

// ---- times and duration ------------------------------------------------------------------

void TPridat::setDelka(const QString& text)
{
    const QScopedValueRollback setting(m_settingDelka, true);
    Delka->setText(text);
}

void TPridat::timesLeft(QWidget* edit)
{
    if (!static_cast<DBEdit*>(edit)->flush())
        return;
    const QString departure = tab().field(u"Odjezd").editText();
    const QString arrival = tab().field(u"Prijezd").editText();
    if (!departureAfterArrival(departure, arrival))
        return;
    if (!m_host.QuestCheck(u"Čas odjezdu je větší než čas příjezdu !\nChcete pokračovat ?"_s,
                           QuestionCheck::TripTimesKind))
        DBEdit6->setFocus();
}

void TPridat::durationFromTimes()
{
    if (!tab().isActive())
        return;
    try {
        const Field departure = tab().field(u"Odjezd");
        const Field arrival = tab().field(u"Prijezd");
        if ((DBEdit6->hasFocus() && departure.isNull()) ||
            (DBEdit5->hasFocus() && arrival.isNull())) {
            setDelka(u"00:00"_s);
            return;
        }
        const QString from = DBEdit5->hasFocus() ? DBEdit5->displayText() : departure.editText();
        const QString to = DBEdit6->hasFocus() ? DBEdit6->displayText() : arrival.editText();
        setDelka(trasovnik::durationFromTimes(from, to));
    } catch (const StoreError&) {
        setDelka(u"00:00"_s);
    }
}

void TPridat::durationTyped()
{
    if (m_settingDelka || !Delka->hasFocus() || !tab().isActive() || !ensureEditing())
        return;
    std::optional<QString> failure;
    {
        // The arrival written here must not compute the duration back from the times.
        const QScopedValueRollback suspended(m_arrivalSuspended, true);
        try {
            const auto arrival =
                arrivalFromDuration(timeOf(tab().field(u"Odjezd")), Delka->displayText());
            if (arrival)
                tab().field(u"Prijezd").setAsTime(*arrival);
        } catch (const StoreError& error) {
            failure = error.text();
        }
    }
    if (failure)
        showError(*failure);
}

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
        target.setAsTime(trasovnik::spinTime(timeOf(target), direction));
    });
}

void TPridat::spinDate(SpinDirection direction)
{
    if (!ensureEditing())
        return;
    if (DBEdit3->hasFocus() && !DBEdit3->flush())
        return;
    guarded([&] {
        Field date = tab().field(u"Datum");
        date.setAsDate(trasovnik::spinDate(date.asDate(), direction, Clock::today()));
    });
}

void TPridat::spinDelka(SpinDirection direction)
{
    const auto duration = spinDuration(Delka->displayText(), direction);
    if (!duration)
        return;
    setDelka(*duration);
    if (!tab().isActive() || !DBCheckBox1->isChecked() || !ensureEditing())
        return;
    guarded([&] { tab().field(u"Stravne").setAsFloat(m_rules.VypocitejStravne(*duration)); });
}

// ---- odometer and distance ---------------------------------------------------------------

void TPridat::odometerChanged()
{
    if (!(TachBegin->hasFocus() || TachEnd->hasFocus()) || !tab().isActive())
        return;
    // The end box shows its formatted value until it is typed in.
    const QString end =
        TachEnd->hasFocus() ? TachEnd->text() : tab().field(u"Tachometr").editText();
    const auto distance = distanceFromOdometer(TachBegin->text(), end);
    if (!distance || !ensureEditing())
        return;
    guarded([&] { tab().field(u"UjetoKm").setAsFloat(*distance); });
}

void TPridat::spinDistance(SpinDirection direction)
{
    if (!ensureEditing())
        return;
    if (dbUjeto->hasFocus() && !dbUjeto->flush())
        return;
    guarded([&] {
        Field distance = tab().field(u"UjetoKm");
        const std::optional<double> current =
            distance.isNull() ? std::nullopt : std::optional<double>(distance.asFloat());
        distance.setAsFloat(trasovnik::spinDistance(current, direction));
        m_rules.VypocitejNahrady(true, true);
    });
}

// ---- check boxes and buttons -------------------------------------------------------------

void TPridat::StravneActiveClicked(bool checked)
{
    if (!ensureEditing())
        return;
    guarded([&] {
        Field meal = tab().field(u"Stravne");
        if (checked)
            meal.setAsFloat(m_rules.VypocitejStravne(Delka->displayText()));
        else
            meal.setValue(QVariant());
    });
}

void TPridat::StravneLabelClick()
{
    if (!ensureEditing())
        return;
    guarded([this] {
        Field active = tab().field(u"StravneActive");
        active.setAsBoolean(!active.asBoolean());
    });
}

void TPridat::SoukromeClick(bool checked)
{
    if (!tab().isActive() || tab().controlsDisabled() || !ensureEditing())
        return;
    guarded([&] { tab().field(u"Soukrome").setAsBoolean(checked); });
    m_host.repaintGrid();
}

void TPridat::privesClick(bool checked)
{
    if (!tab().isActive() || tab().controlsDisabled() || !ensureEditing())
        return;
    guarded([&] {
        tab().field(u"Prives").setAsBoolean(checked);
        m_rules.VypocitejNahrady(true, true);
    });
}

void TPridat::PrepocitejClick()
{
    if (!ensureEditing())
        return;
    flushAll();
    guarded([this] {
        if (tab().field(u"StravneActive").asBoolean())
            tab().field(u"Stravne").setAsFloat(m_rules.VypocitejStravne(Delka->displayText()));
        m_rules.VypocitejNahrady(true, true);
    });
}

void TPridat::Button5Click()
{
    if (!tab().isActive())
        return;
    if (tab().field(u"Vozidlo").isNull()) {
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
    m_calculator->setRate(rate);
    m_calculator->exec();
    backFromDialog();
    Nahr1km->setFocus();
}

void TPridat::Button6Click()
{
    if (!tab().isActive())
        return;
    // The dialog opens over the date box.
    m_datePicker.move(mapToGlobal(DBEdit3->geometry().topLeft()));
    const QDate picked = m_datePicker.pick(tab().field(u"Datum").asDate());
    backFromDialog();
    guarded([&] { writeField(u"Datum"_s, picked.isValid() ? QVariant(picked) : QVariant()); });
}

void TPridat::backFromDialog()
{
    // The shared dialogs belong to the main window, which would otherwise be activated
    // when they close, although this form is still the one the user works in.
    activateWindow();
}

void TPridat::AutoClick(bool)
{
    applyCollapse();
}

void TPridat::applyCollapse()
{
    const bool collapsed = Auto->isChecked();
    AmountsPanel->setVisible(!collapsed);
    layout()->activate();
    const int height =
        std::max(collapsed ? collapsedHeight : expandedHeight, minimumSizeHint().height());
    resize(width(), height);
    // Centred in the height of the screen the form is on, inside what panels leave free.
    if (const QScreen* shown = screen()) {
        const QRect free = shown->availableGeometry();
        const int top = free.top() + (free.height() - frameGeometry().height()) / 2;
        move(x(), std::max(free.top(), top));
    }
}

} // namespace trasovnik
