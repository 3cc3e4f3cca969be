#include "entry/TDefaultF.h"

#include "data/DataSet.h"
#include "data/FieldNames.h"
#include "platform/Registry.h"
#include "widgets/Named.h"
#include "widgets/TextWidths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

// Blanks as spaces, so that an untouched date reads "  .  .  ": a text that is not a date,
// which a switched-on default then reports instead of leaving the trip's date empty.
const QString dateMask = u"99.99.99; "_s;
const QString timeMask = u"99:99; "_s;
constexpr int routeLength = 240;

// As wide as the whole mask, not stretched across the dialog.
void fitToMask(QLineEdit* edit)
{
    edit->setFixedWidth(widthToShow(*edit, fullMaskText(edit->inputMask())));
}

void fillList(QComboBox* list, const DataSet& table, QStringView field, const QString& chosen)
{
    // Refilling is not a choice: the kept texts stay as they are, even when the chosen
    // vehicle or driver is no longer in its table.
    const QSignalBlocker blocker(list);
    list->clear();
    const int column = table.fieldIndex(field);
    QSet<QString> seen;
    for (int row = 0; column >= 0 && row < table.recordCount(); ++row) {
        const QString text = table.textAt(row, column);
        if (text.isEmpty() || seen.contains(text))
            continue;
        seen.insert(text);
        list->addItem(text);
    }
    list->setCurrentIndex(chosen.isEmpty() ? -1 : list->findText(chosen));
}

} // namespace

TDefaultF::TDefaultF(Registry& registry, DataSet& cars, DataSet& drivers, QWidget* parent)
    : QDialog(parent), m_registry(registry), m_cars(cars), m_drivers(drivers),
      m_datumDefault(named<QCheckBox>(u"DatumDefault"_s, u"Datum"_s, this)),
      m_datumStr(named<QLineEdit>(u"DatumStr"_s, this)),
      m_odjezdDefault(named<QCheckBox>(u"OdjezdDefault"_s, u"Odjezd v"_s, this)),
      m_odjezdStr(named<QLineEdit>(u"OdjezdStr"_s, this)),
      m_prijezdDefault(named<QCheckBox>(u"PrijezdDefault"_s, u"Příjezd v"_s, this)),
      m_prijezdStr(named<QLineEdit>(u"PrijezdStr"_s, this)),
      m_mistoDefault(named<QCheckBox>(u"MistoDefault"_s, u"Místo/Trasa"_s, this)),
      m_mistoStr(named<QLineEdit>(u"MistoStr"_s, this)),
      m_ucelDefault(named<QCheckBox>(u"UcelDefault"_s, u"Účel"_s, this)),
      m_ucelStr(named<QLineEdit>(u"UcelStr"_s, this)),
      m_vozidloDefault(named<QCheckBox>(u"VozidloDefault"_s, u"Vozidlo"_s, this)),
      m_vozidloStr(named<QComboBox>(u"VozidloStr"_s, this)),
      m_ridicDefault(named<QCheckBox>(u"RidicDefault"_s, u"Řidič"_s, this)),
      m_ridicStr(named<QComboBox>(u"RidicStr"_s, this)),
      m_poznamkaDefault(named<QCheckBox>(u"PoznamkaDefault"_s, u"Poznámka"_s, this)),
      m_poznStr(named<QLineEdit>(u"PoznStr"_s, this)),
      m_stravneDefault(named<QCheckBox>(u"StravneDefault"_s, u"Stravné"_s, this)),
      m_switches{{m_datumDefault, &TripDefaults::DatumDefault},
                 {m_odjezdDefault, &TripDefaults::OdjezdDefault},
                 {m_prijezdDefault, &TripDefaults::PrijezdDefault},
                 {m_mistoDefault, &TripDefaults::MistoDefault},
                 {m_ucelDefault, &TripDefaults::UcelDefault},
                 {m_vozidloDefault, &TripDefaults::VozidloDefault},
                 {m_ridicDefault, &TripDefaults::RidicDefault},
                 {m_poznamkaDefault, &TripDefaults::PoznamkaDefault},
                 {m_stravneDefault, &TripDefaults::StravneDefault}},
      m_texts{{m_datumStr, &TripDefaults::DatumStr},     {m_odjezdStr, &TripDefaults::OdjezdStr},
              {m_prijezdStr, &TripDefaults::PrijezdStr}, {m_mistoStr, &TripDefaults::MistoStr},
              {m_ucelStr, &TripDefaults::UcelStr},       {m_poznStr, &TripDefaults::PoznStr}}
{
    setObjectName(u"DefaultF"_s);
    setWindowTitle(u" Nastavení implicitních hodnot"_s);
    setModal(true);

    m_datumStr->setInputMask(dateMask);
    fitToMask(m_datumStr);
    for (QLineEdit* time : {m_odjezdStr, m_prijezdStr}) {
        time->setInputMask(timeMask);
        fitToMask(time);
    }
    m_mistoStr->setMaxLength(routeLength);
    m_mistoStr->setMinimumWidth(fontMetrics().averageCharWidth() * 40);

    auto* close = new QPushButton(u"Zavřít"_s, this);
    close->setObjectName(u"CloseButton"_s);
    close->setDefault(true);

    auto* grid = new QGridLayout;
    const std::pair<QCheckBox*, QWidget*> rows[] = {
        {m_datumDefault, m_datumStr},     {m_odjezdDefault, m_odjezdStr},
        {m_prijezdDefault, m_prijezdStr}, {m_mistoDefault, m_mistoStr},
        {m_ucelDefault, m_ucelStr},       {m_vozidloDefault, m_vozidloStr},
        {m_ridicDefault, m_ridicStr},     {m_poznamkaDefault, m_poznStr},
        {m_stravneDefault, nullptr},
    };
    int line = 0;
    for (const auto& [box, value] : rows) {
        grid->addWidget(box, line, 0);
        if (value)
            grid->addWidget(value, line, 1);
        ++line;
    }
    grid->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(fontMetrics().height() / 2);
    layout->addLayout(buttons);

    m_values = readTripDefaults(m_registry);
    present();

    // The controls edit the value.
    for (const auto& [box, value] : m_switches)
        connect(box, &QCheckBox::toggled, this, [this, value](bool on) { m_values.*value = on; });
    for (const auto& [edit, value] : m_texts)
        connect(edit, &QLineEdit::textChanged, this,
                [this, edit, value] { m_values.*value = edit->displayText(); });
    // Only the user's choice of a vehicle counts; refilling the list does not.
    connect(m_vozidloStr, &QComboBox::activated, this,
            [this] { m_values.VozidloStr = m_vozidloStr->currentText(); });
    connect(m_ridicStr, &QComboBox::currentIndexChanged, this,
            [this] { m_values.RidicStr = m_ridicStr->currentText(); });
    // The lists follow their tables when these are opened, closed or edited.
    for (DataSet* table : {&m_cars, &m_drivers}) {
        connect(table, &DataSet::afterOpen, this, &TDefaultF::refreshLists);
        connect(table, &DataSet::afterClose, this, &TDefaultF::refreshLists);
        connect(table, &DataSet::afterPost, this, &TDefaultF::refreshLists);
        connect(table, &DataSet::afterDelete, this, &TDefaultF::refreshLists);
    }
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // "Zavřít", Enter, Esc and the window's close button all end in finished().
    connect(this, &QDialog::finished, this, &TDefaultF::save);
}

void TDefaultF::present()
{
    for (const auto& [box, value] : m_switches)
        box->setChecked(m_values.*value);
    // The value keeps a text as its box shows it: a route cut to the box's length, a date or
    // time with the mask's blanks, as it would be saved.
    for (const auto& [edit, value] : m_texts) {
        edit->setText(m_values.*value);
        m_values.*value = edit->displayText();
    }
    refreshLists();
}

void TDefaultF::save()
{
    writeTripDefaults(m_registry, m_values);
    // Written out now rather than at exit, so that a crash keeps the defaults. A file that
    // cannot be written keeps them for this run; there is nothing the user could do here.
    m_registry.sync();
}

void TDefaultF::refreshLists()
{
    fillList(m_vozidloStr, m_cars, car::SPZ, m_values.VozidloStr);
    fillList(m_ridicStr, m_drivers, driver::JmenoPrijmeni, m_values.RidicStr);
}

} // namespace trasovnik
