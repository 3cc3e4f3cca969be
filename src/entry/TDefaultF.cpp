#include "entry/TDefaultF.h"

#include "data/DataSet.h"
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

constexpr auto section = Registry::Section::Default;

// Blanks as spaces, so that an untouched date reads "  .  .  ": a text that is not a date,
// which a switched-on default then reports instead of leaving the trip's date empty.
const QString dateMask = u"99.99.99; "_s;
const QString timeMask = u"99:99; "_s;
constexpr int routeLength = 240;

// The text as the user sees it: a masked edit keeps its blanks and separators.
QString valueText(const QLineEdit* edit)
{
    return edit->displayText();
}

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
      m_vozStr(named<QLineEdit>(u"VozStr"_s, this)), m_ridStr(named<QLineEdit>(u"RidStr"_s, this))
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
    m_vozStr->hide();
    m_ridStr->hide();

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

    load();

    // Only the user's choice of a vehicle counts; refilling the list does not.
    connect(m_vozidloStr, &QComboBox::activated, m_vozStr,
            [this] { m_vozStr->setText(m_vozidloStr->currentText()); });
    connect(m_ridicStr, &QComboBox::currentIndexChanged, m_ridStr,
            [this] { m_ridStr->setText(m_ridicStr->currentText()); });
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

void TDefaultF::load()
{
    const std::pair<QCheckBox*, QString> boxes[] = {
        {m_datumDefault, u"DatumDefault"_s},     {m_odjezdDefault, u"OdjezdDefault"_s},
        {m_prijezdDefault, u"PrijezdDefault"_s}, {m_mistoDefault, u"MistoDefault"_s},
        {m_ucelDefault, u"UcelDefault"_s},       {m_vozidloDefault, u"VozidloDefault"_s},
        {m_ridicDefault, u"RidicDefault"_s},     {m_poznamkaDefault, u"PoznamkaDefault"_s},
        {m_stravneDefault, u"StravneDefault"_s},
    };
    for (const auto& [box, name] : boxes)
        box->setChecked(m_registry.readBool(section, name, false));
    const std::pair<QLineEdit*, QString> texts[] = {
        {m_datumStr, u"DatumStr"_s}, {m_odjezdStr, u"OdjezdStr"_s}, {m_prijezdStr, u"PrijezdStr"_s},
        {m_mistoStr, u"MistoStr"_s}, {m_ucelStr, u"UcelStr"_s},     {m_poznStr, u"PoznStr"_s},
        {m_vozStr, u"VozStr"_s},     {m_ridStr, u"RidStr"_s},
    };
    for (const auto& [edit, name] : texts)
        edit->setText(m_registry.readString(section, name, {}));
    refreshLists();
}

void TDefaultF::save()
{
    const std::pair<QString, const QCheckBox*> boxes[] = {
        {u"DatumDefault"_s, m_datumDefault},     {u"OdjezdDefault"_s, m_odjezdDefault},
        {u"PrijezdDefault"_s, m_prijezdDefault}, {u"MistoDefault"_s, m_mistoDefault},
        {u"UcelDefault"_s, m_ucelDefault},       {u"VozidloDefault"_s, m_vozidloDefault},
        {u"RidicDefault"_s, m_ridicDefault},     {u"PoznamkaDefault"_s, m_poznamkaDefault},
        {u"StravneDefault"_s, m_stravneDefault},
    };
    for (const auto& [name, box] : boxes)
        m_registry.writeBool(section, name, box->isChecked());
    const std::pair<QString, const QLineEdit*> texts[] = {
        {u"DatumStr"_s, m_datumStr}, {u"OdjezdStr"_s, m_odjezdStr}, {u"PrijezdStr"_s, m_prijezdStr},
        {u"MistoStr"_s, m_mistoStr}, {u"UcelStr"_s, m_ucelStr},     {u"PoznStr"_s, m_poznStr},
        {u"VozStr"_s, m_vozStr},     {u"RidStr"_s, m_ridStr},
    };
    for (const auto& [name, edit] : texts)
        m_registry.writeString(section, name, valueText(edit));
    // Written out now rather than at exit, so that a crash keeps the defaults. A file that
    // cannot be written keeps them for this run; there is nothing the user could do here.
    m_registry.sync();
}

TripDefaults TDefaultF::defaults() const
{
    TripDefaults d;
    d.DatumDefault = m_datumDefault->isChecked();
    d.DatumStr = valueText(m_datumStr);
    d.OdjezdDefault = m_odjezdDefault->isChecked();
    d.OdjezdStr = valueText(m_odjezdStr);
    d.PrijezdDefault = m_prijezdDefault->isChecked();
    d.PrijezdStr = valueText(m_prijezdStr);
    d.MistoDefault = m_mistoDefault->isChecked();
    d.MistoStr = valueText(m_mistoStr);
    d.UcelDefault = m_ucelDefault->isChecked();
    d.UcelStr = valueText(m_ucelStr);
    d.VozidloDefault = m_vozidloDefault->isChecked();
    d.VozidloStr = m_vozStr->text();
    d.RidicDefault = m_ridicDefault->isChecked();
    d.RidicStr = m_ridStr->text();
    d.PoznamkaDefault = m_poznamkaDefault->isChecked();
    d.PoznStr = valueText(m_poznStr);
    d.StravneDefault = m_stravneDefault->isChecked();
    return d;
}

bool TDefaultF::DatumDefault() const
{
    return m_datumDefault->isChecked();
}

void TDefaultF::refreshLists()
{
    fillList(m_vozidloStr, m_cars, u"SPZ", m_vozStr->text());
    fillList(m_ridicStr, m_drivers, u"JmenoPrijmeni", m_ridStr->text());
}

} // namespace trasovnik
