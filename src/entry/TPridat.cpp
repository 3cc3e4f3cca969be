/*
 * Builds the trip form over the trip table m_data.Tab and its reference tables, for adding or
 * correcting one trip. The constructor runs its steps in a fixed order: it creates the controls in
 * Tab order, then the RouteBox (which needs dbTrasa), then the layout, the handlers and the Enter
 * order, and finally the TVypNahr calculator over the shared m_rules. The layout collects the
 * amount fields, their captions and their Kč units in m_amountControls, which setAmountEntry
 * enables or disables together while showing or hiding CompanyNote. The route list is filled from
 * the Misto column of Used and the purposes from the registry, and setMode sets the title and the
 * captions for adding, correcting or adding with a fuel purchase.
 */
#include "entry/TPridat.h"

#include "calc/TVypNahr.h"
#include "data/DataModule.h"
#include "data/FieldNames.h"
#include "entry/PurposeList.h"
#include "entry/RouteBox.h"
#include "platform/CzFormat.h"
#include "platform/Options.h"
#include "platform/Registry.h"
#include "widgets/DBCheckBox.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBEdit.h"
#include "widgets/DBLookupCombo.h"
#include "widgets/DBMemo.h"
#include "widgets/Named.h"
#include "widgets/SpinButtons.h"
#include "widgets/TextWidths.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

QPushButton* ellipsisButton(const QString& name, QWidget* parent)
{
    auto* button = named<QPushButton>(name, u"..."_s, parent);
    // One dot wider than the caption, plus 12 pixels for the button's frame, so the narrow "..."
    // buttons all share one width.
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(u"...."_s) + 12);
    return button;
}

QToolButton* navButton(const QString& name, Qt::ArrowType arrow, const QString& text,
                       const QString& hint, QWidget* parent)
{
    auto* button = named<QToolButton>(name, parent);
    // Qt has no arrow type for first or last, so those two buttons show text instead.
    if (arrow != Qt::NoArrow)
        button->setArrowType(arrow);
    else
        button->setText(text);
    button->setToolTip(hint);
    // Clicking a navigation button leaves the keyboard focus in the field being edited.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

TPridat::TPridat(const TripFormContext& context, QWidget* parent)
    : QDialog(parent), m_rules(CompensationTables::of(context.data), context.prompts,
                               context.options, context.editors),
      m_data(context.data), m_host(context.host), m_prompts(context.prompts),
      m_registry(context.registry), m_options(context.options), m_defaults(context.defaults),
      m_datePicker(context.datePicker), m_distanceDialog(context.distanceDialog),
      m_session(context.data, context.host)
{
    setObjectName(u"TPridat"_s);
    setModal(true);
    // Left by saving, by "Zavřít" or by Esc only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_rules.setAmountControls(this);
    createControls();
    // Made only after createControls, because it works on dbTrasa; it is given the trip table,
    // Used, Mesta and the options.
    m_routeBox = new RouteBox(*dbTrasa, m_data.Tab, m_data.Used, m_data.Mesta, m_options, this);
    createLayout();
    connectHandlers();
    createEnterOrder();
    // Made last, over the same m_rules that the form's amount controls were handed to.
    m_calculator = new TVypNahr(m_rules, this);

    // The route list: every frequent route, once.
    DataSet& used = m_data.Used;
    // When Used is not open, the route list stays empty.
    if (used.isActive()) {
        QStringList routes;
        for (int row = 0; row < used.recordCount(); ++row)
            routes.append(used.textAt(row, used.fieldIndex(trip::Misto)));
        setRouteItems(routes);
    }
    // The purposes list is loaded from the registry, where setPurposes stores it.
    DBUcel->setItems(purposes::load(m_registry));
    // Sets the title and the captions for adding; callers switch to another mode afterwards.
    setMode(TripFormMode::Add);
}

TPridat::~TPridat() = default;

QLabel* TPridat::label(const QString& text, QWidget* buddy)
{
    auto* result = new QLabel(text, this);
    // With no buddy the label is a plain caption, like "Tachometr", which has no single box behind
    // it.
    if (buddy)
        result->setBuddy(buddy);
    return result;
}

template <typename W> W* TPridat::bound(const QString& name, const QString& field)
{
    // The widget is named and bound to a field of the trip table m_data.Tab.
    auto* widget = named<W>(name, this);
    widget->bind(&m_data.Tab, field);
    return widget;
}

void TPridat::createControls()
{
    // Made in the order the Tab key visits them.
    DBEdit3 = bound<DBEdit>(u"DBEdit3"_s, trip::Datum.toString());
    // Only digits are accepted in the date box.
    DBEdit3->setCharFilters(DBEdit::DigitsOnly);
    DBEdit5 = bound<DBEdit>(u"DBEdit5"_s, trip::Odjezd.toString());
    DBEdit6 = bound<DBEdit>(u"DBEdit6"_s, trip::Prijezd.toString());
    Delka = named<QLineEdit>(u"Delka"_s, this);
    // The mask's blanks are spaces, so an empty duration reads as spaces and colons.
    Delka->setInputMask(u"99:09; "_s);
    dbTrasa = bound<DBComboBox>(u"dbTrasa"_s, trip::Misto.toString());
    DBUcel = bound<DBComboBox>(u"DBUcel"_s, trip::Ucel.toString());
    Soukrome = named<QCheckBox>(u"Soukrome"_s, u"&Soukromě"_s, this);
    rxVozidla = bound<DBLookupCombo>(u"rxVozidla"_s, trip::Vozidlo.toString());
    rxVozidla->setListSource(&m_data.Cars, car::SPZ, {car::SPZ, car::Typ});
    prives = named<QCheckBox>(u"prives"_s, u"Jízda s &přívěsem"_s, this);
    RxDBLookupCombo2 = bound<DBLookupCombo>(u"RxDBLookupCombo2"_s, trip::Ridic.toString());
    RxDBLookupCombo2->setListSource(&m_data.Ridici, driver::JmenoPrijmeni, driver::JmenoPrijmeni);
    // The starting reading is a plain box bound to no field; only the final reading is stored, in
    // Tachometr.
    TachBegin = named<QLineEdit>(u"TachBegin"_s, this);
    TachBegin->setAlignment(Qt::AlignRight);
    TachEnd = bound<DBEdit>(u"TachEnd"_s, trip::Tachometr.toString());
    // Both readings in the one format the start box is typed in.
    TachEnd->setAlwaysEditText(true);
    dbUjeto = bound<DBEdit>(u"dbUjeto"_s, trip::UjetoKm.toString());
    Nahr1km = bound<DBEdit>(u"Nahr1km"_s, trip::Sazba.toString());
    DBEdit1 = bound<DBEdit>(u"DBEdit1"_s, trip::Jizdne.toString());
    DBEdit7 = bound<DBEdit>(u"DBEdit7"_s, trip::Stravne.toString());
    DBEdit7->setCharFilters(DBEdit::NoMinus);
    DBCheckBox1 = bound<DBCheckBox>(u"DBCheckBox1"_s, trip::StravneActive.toString());
    DBEdit2 = bound<DBEdit>(u"DBEdit2"_s, trip::Ostatni.toString());
    DBEdit4 = bound<DBEdit>(u"DBEdit4"_s, trip::CelkemKC.toString());
    DBMemo1 = bound<DBMemo>(u"DBMemo1"_s, trip::Poznamka.toString());
    // Tab leaves the note instead of typing a tab into it.
    DBMemo1->setTabChangesFocus(true);
    for (DBEdit* edit : {TachEnd, dbUjeto, Nahr1km, DBEdit1, DBEdit2, DBEdit4}) {
        // Distances and amounts take a decimal comma and no minus sign; DBEdit7 (Stravné) takes no
        // minus sign only, so it has no decimal comma.
        edit->setCharFilters(DBEdit::DecimalComma | DBEdit::NoMinus);
        edit->setAlignment(Qt::AlignRight);
    }
    DBEdit7->setAlignment(Qt::AlignRight);

    SaveButton = named<QPushButton>(u"SaveButton"_s, this);
    CloseButton = named<QPushButton>(u"CloseButton"_s, u"Zavřít"_s, this);
    Auto = named<QCheckBox>(u"Auto"_s, u"Auto&matický výpočet"_s, this);
    CheckBox5 = named<QCheckBox>(u"CheckBox5"_s, this);
    CheckBox5->setToolTip(u"Je-li aktivní, po stisknutí tlačítka zapsat (opravit) se\n"
                          "uloží aktuální jízda a vytvoří se nová bez uzavření okna."_s);
    Prepocitej = named<QPushButton>(u"Prepocitej"_s, u"Přepočít&ej náhrady"_s, this);
    Button6 = ellipsisButton(u"Button6"_s, this);
    Button4 = ellipsisButton(u"Button4"_s, this);
    Button13 = named<QPushButton>(u"Button13"_s, u"O"_s, this);
    // Matches the fixed width that ellipsisButton gave Button6, so the "O" button lines up with
    // the "..." buttons.
    Button13->setFixedWidth(Button6->width());
    Button7 = ellipsisButton(u"Button7"_s, this);
    Button1 = ellipsisButton(u"Button1"_s, this);
    Button2 = ellipsisButton(u"Button2"_s, this);
    Button5 = ellipsisButton(u"Button5"_s, this);
    Button10 = named<QPushButton>(u"Button10"_s, u"Ceny PHM..."_s, this);
    Button11 = named<QPushButton>(u"Button11"_s, u"Sazby základních náhrad..."_s, this);
    Button18 = named<QPushButton>(u"Button18"_s, u"Implicitní hodnoty..."_s, this);
    Button12 = named<QPushButton>(u"Button12"_s, u"Přidat nákup PHM..."_s, this);

    // These buttons wait for their dialogs (the reference-table editors, the fuel log), which
    // setDialogs hands in.
    for (QPushButton* later :
         {Button4, Button13, Button7, Button1, Button2, Button10, Button11, Button12})
        later->setEnabled(false);
    // Every push button made so far loses both default roles, so Enter in a box presses no button.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    DatumSpin = named<SpinButtons>(u"DatumSpin"_s, this);
    OdjezdSpin = named<SpinButtons>(u"OdjezdSpin"_s, this);
    PrijezdSpin = named<SpinButtons>(u"PrijezdSpin"_s, this);
    DelkaSpin = named<SpinButtons>(u"DelkaSpin"_s, this);
    UjetoSpin = named<SpinButtons>(u"UjetoSpin"_s, this);

    FirstButton = navButton(u"FirstButton"_s, Qt::NoArrow, u"|◀"_s, u"První jízda"_s, this);
    PriorButton = navButton(u"PriorButton"_s, Qt::LeftArrow, {}, u"Předchozí jízda"_s, this);
    NextButton = navButton(u"NextButton"_s, Qt::RightArrow, {}, u"Další jízda"_s, this);
    LastButton = navButton(u"LastButton"_s, Qt::NoArrow, u"▶|"_s, u"Poslední jízda"_s, this);
    Dat = named<QLabel>(u"Dat"_s, this);
    RecNoLabel = named<QLabel>(u"RecNoLabel"_s, this);
    ChangedLabel = named<QLabel>(u"ChangedLabel"_s, this);
}

void TPridat::createLayout()
{
    auto* top = new QGridLayout;
    top->setHorizontalSpacing(6);
    top->setVerticalSpacing(4);
    // Each edit box is packed tightly with its spin buttons, with an optional extra widget 2
    // pixels after them.
    const auto withSpin = [this](QWidget* edit, SpinButtons* spin, QWidget* extra = nullptr) {
        auto* row = new QHBoxLayout;
        row->setSpacing(1);
        row->addWidget(edit);
        row->addWidget(spin);
        if (extra) {
            row->addSpacing(2);
            row->addWidget(extra);
        }
        return row;
    };
    // Each box as wide as its whole text: a date, or the time mask.
    DBEdit3->setFixedWidth(widthToShow(*DBEdit3, u"00.00.0000"_s));
    // The casts give the braced list a single element type, QLineEdit*.
    for (QLineEdit* edit :
         {static_cast<QLineEdit*>(DBEdit5), static_cast<QLineEdit*>(DBEdit6), Delka})
        edit->setFixedWidth(widthToShow(*edit, fullMaskText(edit->inputMask())));

    auto* timesRow = new QHBoxLayout;
    timesRow->setSpacing(6);
    timesRow->addLayout(withSpin(DBEdit3, DatumSpin, Button6));
    timesRow->addSpacing(12);
    timesRow->addWidget(label(u"Odjezd v"_s, DBEdit5));
    timesRow->addLayout(withSpin(DBEdit5, OdjezdSpin));
    timesRow->addSpacing(8);
    timesRow->addWidget(label(u"Příjezd v"_s, DBEdit6));
    timesRow->addLayout(withSpin(DBEdit6, PrijezdSpin));
    timesRow->addSpacing(8);
    timesRow->addWidget(label(u"Doba jízdy"_s, Delka));
    timesRow->addLayout(withSpin(Delka, DelkaSpin));
    timesRow->addStretch();

    int row = 0;
    top->addWidget(label(u"&Datum"_s, DBEdit3), row, 0);
    // The times row spans the three value columns.
    top->addLayout(timesRow, row++, 1, 1, 3);

    auto* routeRow = new QHBoxLayout;
    routeRow->setSpacing(2);
    routeRow->addWidget(dbTrasa, 1);
    routeRow->addWidget(Button4);
    routeRow->addWidget(Button13);
    top->addWidget(label(u"&Trasa"_s, dbTrasa), row, 0);
    top->addLayout(routeRow, row++, 1, 1, 3);

    const auto withButton = [](QWidget* edit, QWidget* button) {
        auto* line = new QHBoxLayout;
        line->setSpacing(2);
        line->addWidget(edit, 1);
        line->addWidget(button);
        return line;
    };
    top->addWidget(label(u"Úče&l"_s, DBUcel), row, 0);
    top->addLayout(withButton(DBUcel, Button7), row, 1);
    // Soukrome sits in columns 2 and 3, beside the purpose box.
    top->addWidget(Soukrome, row++, 2, 1, 2);
    top->addWidget(label(u"&Vozidlo"_s, rxVozidla), row, 0);
    top->addLayout(withButton(rxVozidla, Button1), row, 1);
    top->addWidget(prives, row++, 2, 1, 2);
    top->addWidget(label(u"Ř&idič"_s, RxDBLookupCombo2), row, 0);
    // The driver row has nothing beside it in columns 2 and 3.
    top->addLayout(withButton(RxDBLookupCombo2, Button2), row++, 1);

    auto* odometer = new QHBoxLayout;
    odometer->setSpacing(6);
    odometer->addWidget(label(u"na začátku"_s, TachBegin));
    odometer->addWidget(TachBegin);
    odometer->addSpacing(8);
    odometer->addWidget(label(u"na konci"_s, TachEnd));
    odometer->addWidget(TachEnd);
    odometer->addSpacing(8);
    odometer->addWidget(label(u"&Ujeto km:"_s, dbUjeto));
    odometer->addLayout(withSpin(dbUjeto, UjetoSpin));
    odometer->addStretch();
    top->addWidget(label(u"Tachometr"_s), row, 0);
    top->addLayout(odometer, row++, 1, 1, 3);
    top->setColumnStretch(1, 1);

    // The amounts, hidden when the form is collapsed.
    AmountsPanel = named<QFrame>(u"AmountsPanel"_s, this);
    AmountsPanel->setFrameShape(QFrame::StyledPanel);
    auto* amounts = new QGridLayout(AmountsPanel);
    // Each Kč unit joins m_amountControls, so it greys out together with its amount.
    const auto kc = [this] {
        auto* unit = new QLabel(u"Kč"_s, this);
        m_amountControls.append(unit);
        return unit;
    };
    // The captions of the amounts are collected for the same reason.
    const auto amountLabel = [this](const QString& text, QWidget* buddy) {
        QLabel* result = label(text, buddy);
        m_amountControls.append(result);
        return result;
    };
    // StravneLabel and DBCheckBox1 are not in m_amountControls, so locking the amounts leaves them
    // enabled.
    StravneLabel = named<QLabel>(u"StravneLabel"_s, u"Stravné"_s, this);
    StravneLabel->setCursor(Qt::PointingHandCursor);
    auto* meal = new QHBoxLayout;
    meal->setSpacing(4);
    meal->addWidget(DBCheckBox1);
    meal->addWidget(StravneLabel);
    meal->addStretch();
    // Two columns of amounts, so that the panel takes three rows.
    amounts->setVerticalSpacing(4);
    amounts->addWidget(amountLabel(u"Ná&hrada na 1 km"_s, Nahr1km), 0, 0);
    amounts->addWidget(Nahr1km, 0, 1);
    amounts->addWidget(Button5, 0, 2);
    amounts->addWidget(amountLabel(u"Náh&rada za PHM"_s, DBEdit1), 0, 4);
    amounts->addWidget(DBEdit1, 0, 5);
    amounts->addWidget(kc(), 0, 6);
    amounts->addLayout(meal, 1, 0);
    amounts->addWidget(DBEdit7, 1, 1);
    amounts->addWidget(kc(), 1, 2);
    amounts->addWidget(amountLabel(u"Ost&atní výdaje"_s, DBEdit2), 1, 4);
    amounts->addWidget(DBEdit2, 1, 5);
    amounts->addWidget(kc(), 1, 6);
    amounts->addWidget(amountLabel(u"&Celkem"_s, DBEdit4), 2, 0);
    amounts->addWidget(DBEdit4, 2, 1);
    amounts->addWidget(kc(), 2, 2);
    auto* amountButtons = new QVBoxLayout;
    amountButtons->setSpacing(4);
    amountButtons->addWidget(Prepocitej);
    amountButtons->addWidget(Button10);
    amountButtons->addWidget(Button11);
    // The command buttons fill column 8 across all three rows of amounts.
    amounts->addLayout(amountButtons, 0, 8, 3, 1);
    // Why the amounts are grey: said once, where the user looks for them.
    CompanyNote = named<QLabel>(
        u"CompanyNote"_s,
        u"Firemní vozidlo: náhrady se neúčtují (lze povolit v Nastavení → Nastavení ...)."_s,
        AmountsPanel);
    CompanyNote->setWordWrap(true);
    CompanyNote->hide();
    // The note spans all nine columns, under the amounts, and only setAmountEntry shows it.
    amounts->addWidget(CompanyNote, 3, 0, 1, 9);
    // Amounts are short; the free room goes between the columns and the buttons.
    amounts->setColumnMinimumWidth(3, 12);
    amounts->setColumnStretch(7, 1);
    // Wide enough for nine integer digits in groups of three, a comma and three decimals, plus 16
    // pixels of padding.
    const int amountWidth = Nahr1km->fontMetrics().horizontalAdvance(u"000 000 000,000"_s) + 16;
    for (QLineEdit* amount : {static_cast<QLineEdit*>(Nahr1km), static_cast<QLineEdit*>(DBEdit1),
                              static_cast<QLineEdit*>(DBEdit7), static_cast<QLineEdit*>(DBEdit2),
                              static_cast<QLineEdit*>(DBEdit4)})
        amount->setFixedWidth(amountWidth);
    // Button10 and Button11 are not added, so the price and rate tables stay reachable while the
    // amounts are locked.
    m_amountControls << Nahr1km << Button5 << Prepocitej << DBEdit1 << DBEdit7 << DBEdit2
                     << DBEdit4;

    // The note beside the command column.
    auto* note = new QVBoxLayout;
    // Alt+M belongs to "Automatický výpočet", so the note takes the K of its name. Who last
    // changed the trip goes on the same line, so the form grows no taller for it.
    auto* noteTitle = new QHBoxLayout;
    noteTitle->addWidget(label(u"Poznám&ka"_s, DBMemo1));
    noteTitle->addStretch();
    noteTitle->addWidget(ChangedLabel);
    note->addLayout(noteTitle);
    note->addWidget(DBMemo1, 1);
    auto* commands = new QVBoxLayout;
    commands->setSpacing(4);
    commands->addWidget(SaveButton);
    commands->addWidget(CloseButton);
    commands->addStretch();
    commands->addWidget(Button18);
    commands->addWidget(Button12);
    auto* lower = new QHBoxLayout;
    lower->setSpacing(6);
    lower->addLayout(note, 1);
    lower->addLayout(commands);

    auto* status = new QHBoxLayout;
    status->setSpacing(2);
    status->addWidget(FirstButton);
    status->addWidget(PriorButton);
    status->addWidget(RecNoLabel);
    status->addWidget(NextButton);
    status->addWidget(LastButton);
    status->addSpacing(12);
    status->addWidget(Auto);
    status->addSpacing(8);
    status->addWidget(CheckBox5);
    status->addStretch();
    status->addWidget(Dat);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(top);
    layout->addWidget(AmountsPanel);
    layout->addLayout(lower, 1);
    layout->addLayout(status);
    // The note box is at least three lines tall.
    DBMemo1->setMinimumHeight(DBMemo1->fontMetrics().lineSpacing() * 3);
    // The starting size; the layout can still make the dialog larger.
    resize(640, 474);
}

void TPridat::setRouteItems(QStringList routes)
{
    // The list is moved into the route box; the box owns the items from then on.
    m_routeBox->setItems(std::move(routes));
}

QStringList TPridat::purposes() const
{
    return DBUcel->items();
}

QStringList TPridat::routeList() const
{
    return m_routeBox->items();
}

void TPridat::setPurposes(const QStringList& list)
{
    DBUcel->setItems(list);
    // A list set from outside is written to the registry at once.
    storePurposes();
}

void TPridat::storePurposes()
{
    purposes::save(m_registry, DBUcel->items());
}

void TPridat::setMode(TripFormMode mode)
{
    // m_mode is stored before updateFuelButton runs, so the fuel button is set for the new mode.
    m_mode = mode;
    switch (mode) {
    case TripFormMode::Add:
        setWindowTitle(u" Přidat položku"_s);
        SaveButton->setText(u"&Zapsat"_s);
        CheckBox5->setText(u"Po zapsání vytvoř další"_s);
        break;
    case TripFormMode::Correct:
        setWindowTitle(u" Oprava položky"_s);
        SaveButton->setText(u"&Opravit"_s);
        CheckBox5->setText(u"Po zapsání oprav další"_s);
        break;
    case TripFormMode::AddWithPurchase:
        setWindowTitle(u" Přidat jízdu s nákupem PHM"_s);
        SaveButton->setText(u"&Zapsat"_s);
        CheckBox5->setText(u"Po zapsání vytvoř další"_s);
        break;
    }
    // In purchase mode there is no "save and make another" choice.
    CheckBox5->setEnabled(mode != TripFormMode::AddWithPurchase);
    updateFuelButton();
}

void TPridat::setAmountEntry(AmountEntry entry)
{
    // Any value other than Locked enables the amount controls and hides the company note.
    const bool locked = entry == AmountEntry::Locked;
    for (QWidget* widget : m_amountControls)
        widget->setEnabled(!locked);
    CompanyNote->setVisible(locked);
}

} // namespace trasovnik
