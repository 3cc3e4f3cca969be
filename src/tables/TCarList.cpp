/*
 * Shows the car catalogue data set through a grid model, read-only edit boxes and a navigator. It
 * narrows the catalogue by a make chosen or typed in the combo box. The bold label follows the
 * data set's dataChanged signal with the current make and model. "&Vybrat", and a double click or
 * Enter in the grid while that button is visible, derives a vehicle type from the catalogue row.
 * It writes that type into the current record of the cars data set. "Zavři", Escape and the close
 * button all go through Button2Click, which posts the catalogue and accepts. Store errors from the
 * model and the filter calls are shown as messages.
 */
#include "tables/TCarList.h"

#include "data/DataSet.h"
#include "data/FieldNames.h"
#include "data/StoreError.h"
#include "platform/Prompts.h"
#include "tables/CarCatalogue.h"
#include "widgets/CsvExportAction.h"
#include "widgets/DBEdit.h"
#include "widgets/DBGrid.h"
#include "widgets/DBNavigator.h"
#include "widgets/DataSetModel.h"
#include "widgets/Named.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace trasovnik {

TCarList::TCarList(DataSet& carsTab, DataSet& cars, Prompts& prompts, QWidget* parent)
    : QDialog(parent), m_carsTab(carsTab), m_cars(cars), m_prompts(prompts),
      CheckBox1(named<QCheckBox>(u"CheckBox1"_s, u"Zobrazit pouze automobily značky"_s, this)),
      ComboBox1(named<QComboBox>(u"ComboBox1"_s, this)),
      m_current(named<QLabel>(u"current"_s, this)),
      m_model(new DataSetModel(
          &carsTab, {{catalogue::Znacka, u"Značka"_s}, {catalogue::Model, u"Typ"_s}}, this)),
      RxDBGrid1(named<DBGrid>(u"RxDBGrid1"_s, this)),
      Button1(named<QPushButton>(u"Button1"_s, u"&Vybrat"_s, this)),
      Button2(named<QPushButton>(u"Button2"_s, u"Zavři"_s, this))
{
    setObjectName(u"TCarList"_s);
    setWindowTitle(u"Databáze automobilů"_s);
    setModal(true);

    // The box takes typed makes but never adds them to its items; index -1 and an empty edit text
    // start it with no make chosen.
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->addItems(carcatalogue::makes());
    ComboBox1->setCurrentIndex(-1);
    // The signals are connected only further down, so clearing the text here does not yet run
    // ComboBox1Change or filter the catalogue.
    ComboBox1->setEditText({});

    QFont bold = m_current->font();
    bold.setBold(true);
    m_current->setFont(bold);

    RxDBGrid1->setDataSetModel(m_model);
    addCsvExportAction(*RxDBGrid1, prompts);
    RxDBGrid1->horizontalHeader()->setStretchLastSection(true);
    // The lists show about 21 characters of the make and 28 of the model.
    RxDBGrid1->setColumnWidth(0, fontMetrics().horizontalAdvance(QString(21, u'n')));
    // 52 widths of 'n' covers the 21 and 28 characters of the two columns with three to spare.
    RxDBGrid1->setMinimumWidth(fontMetrics().horizontalAdvance(QString(52, u'n')));
    RxDBGrid1->setMinimumHeight(220);
    // eventFilter watches the grid's focus so that "&Vybrat" is the default button only while the
    // grid has it.
    RxDBGrid1->installEventFilter(this);

    auto* make = named<DBEdit>(u"DBEdit1"_s, this);
    make->bind(&carsTab, catalogue::Znacka);
    auto* model = named<DBEdit>(u"DBEdit2"_s, this);
    model->bind(&carsTab, catalogue::Model);
    for (DBEdit* edit : {make, model})
        edit->setReadOnly(true);
    auto* navigator = named<DBNavigator>(u"navigator"_s, this);
    navigator->setDataSet(&carsTab);
    navigator->setVisibleButtons(DBNavigator::First | DBNavigator::Prior | DBNavigator::Next |
                                 DBNavigator::Last | DBNavigator::Insert | DBNavigator::Delete);

    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(CheckBox1);
    filterRow->addWidget(ComboBox1, 1);

    auto* fields = new QFormLayout;
    auto* makeLabel = new QLabel(u"Z&načka:"_s, this);
    makeLabel->setBuddy(make);
    auto* modelLabel = new QLabel(u"T&yp:"_s, this);
    modelLabel->setBuddy(model);
    fields->addRow(makeLabel, make);
    fields->addRow(modelLabel, model);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(navigator);
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filterRow);
    layout->addWidget(m_current);
    layout->addWidget(RxDBGrid1, 1);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    // Tab follows the layout: the list, the boxes under it, then the buttons.
    setTabOrder(RxDBGrid1, make);
    setTabOrder(make, model);
    setTabOrder(model, Button1);
    setTabOrder(Button1, Button2);

    // Hidden until setPickVisible; the double-click handler and eventFilter both test this
    // visibility, so a catalogue opened only for browsing never picks.
    Button1->setVisible(false);
    // No button becomes the default just by taking focus; the default is set only by eventFilter.
    for (QPushButton* button : {Button1, Button2})
        button->setAutoDefault(false);

    connect(CheckBox1, &QCheckBox::clicked, this, &TCarList::CheckBox1Click);
    connect(ComboBox1, &QComboBox::editTextChanged, this, &TCarList::ComboBox1Change);
    connect(Button1, &QPushButton::clicked, this, &TCarList::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TCarList::Button2Click);
    connect(RxDBGrid1, &QAbstractItemView::doubleClicked, this, [this] {
        if (Button1->isVisible())
            Button1Click();
    });
    connect(m_model, &DataSetModel::storeError, this, &TCarList::showError);
    connect(&carsTab, &DataSet::dataChanged, this, &TCarList::showCurrent);
    // Fills the label for the row current at opening, before any dataChanged arrives.
    showCurrent();
}

void TCarList::setPickVisible(bool visible)
{
    Button1->setVisible(visible);
}

void TCarList::showCurrent()
{
    QString text;
    // An inactive or empty catalogue leaves the label blank rather than reading the fields of no
    // row.
    if (m_carsTab.isActive() && !m_carsTab.isEmpty())
        text = m_carsTab.field(catalogue::Znacka).displayText() + u' ' +
               m_carsTab.field(catalogue::Model).displayText();
    m_current->setText(text);
}

void TCarList::showError(const QString& text)
{
    m_prompts.message(text);
}

void TCarList::CheckBox1Click()
{
    try {
        // The check box decides only whether filtering is on; the filter text itself is set by
        // ComboBox1Change.
        m_carsTab.setFiltered(CheckBox1->isChecked());
    } catch (const StoreError& error) {
        showError(error.text());
    }
}

void TCarList::ComboBox1Change()
{
    const QString make = ComboBox1->currentText();
    // Editing the make first switches filtering on, then replaces the filter text, so the list
    // narrows as the user types.
    CheckBox1->setChecked(true);
    CheckBox1Click();
    const std::optional<QString> filter = carcatalogue::makeFilter(make);
    if (!filter) {
        // Told once while the text keeps its apostrophe; the list stays as it was.
        if (!m_refused)
            showError(carcatalogue::apostropheMessage());
        m_refused = true;
        return;
    }
    // An accepted text re-arms the message for the next refused one.
    m_refused = false;
    try {
        m_carsTab.setFilter(*filter);
    } catch (const StoreError& error) {
        showError(error.text());
    }
}

void TCarList::Button1Click()
{
    try {
        // An open edit in the catalogue is posted first, so the type is built from the stored row.
        if (m_carsTab.isEditing())
            m_carsTab.post();
        // With no row to pick or a closed cars table, nothing is written and the dialog stays
        // open.
        if (!m_carsTab.isActive() || m_carsTab.isEmpty() || !m_cars.isActive())
            return;
        const QString type =
            carcatalogue::vehicleType(m_carsTab.field(catalogue::Znacka).displayText(),
                                      m_carsTab.field(catalogue::Model).displayText());
        // The cars record is put into edit when needed and left there; it is not posted here.
        if (!m_cars.isEditing())
            m_cars.edit();
        m_cars.field(car::Typ).setAsString(type);
    } catch (const StoreError& error) {
        showError(error.text());
        return;
    }
    // Reached only when every store call succeeded; after an error the dialog stays open for
    // another try.
    accept();
}

void TCarList::Button2Click()
{
    try {
        m_carsTab.post();
    } catch (const StoreError&) {
        // Nothing is being edited in a catalogue that cannot be changed.
    }
    accept();
}

void TCarList::reject()
{
    // Escape and the window's close button end in Button2Click, so they also post and accept.
    Button2Click();
}

bool TCarList::eventFilter(QObject* watched, QEvent* event)
{
    // While the list has the focus, Enter picks its row.
    if (watched == RxDBGrid1 && Button1->isVisible()) {
        // Only while "&Vybrat" is visible; a hidden button never becomes the default.
        if (event->type() == QEvent::FocusIn)
            Button1->setDefault(true);
        else if (event->type() == QEvent::FocusOut)
            Button1->setDefault(false);
    }
    // The event always goes on to the base handler, so the grid still gets its own focus events.
    return QDialog::eventFilter(watched, event);
}

} // namespace trasovnik
