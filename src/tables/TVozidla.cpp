/*
 * Builds the vehicles dialog: a grid over Cars with three navigator bars, a form of bound boxes
 * for the current vehicle below them, and "..." buttons that open the car catalogue and the
 * drivers dialog. Every box writes into data.Cars and sends its store errors to showError.
 * m_byField maps field names to boxes so open() can focus one. One event filter on every control
 * in the tab order makes Enter move on, blocks non-number characters in the number boxes, and
 * turns Esc in the note into dropping the edit. OK and other Esc presses flush the boxes, and then
 * RecordSave decides whether the dialog closes.
 */
#include "tables/TVozidla.h"

#include "data/DataModule.h"
#include "data/FieldNames.h"
#include "data/StoreError.h"
#include "data/Vocabulary.h"
#include "platform/DeleteQuestion.h"
#include "platform/Prompts.h"
#include "tables/ChoiceBox.h"
#include "tables/TCarList.h"
#include "tables/TSeznamRidicu.h"
#include "widgets/CsvExportAction.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBEdit.h"
#include "widgets/DBGrid.h"
#include "widgets/DBLookupCombo.h"
#include "widgets/DBMemo.h"
#include "widgets/DBNavigator.h"
#include "widgets/DataSetModel.h"
#include "widgets/Named.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

// Makes a "..." button sized to four dots plus 14 pixels. With autoDefault off it never becomes
// the default button when it gets the focus.
QPushButton* ellipsis(const QString& name, QWidget* parent)
{
    auto* button = named<QPushButton>(name, u"..."_s, parent);
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(u"...."_s) + 14);
    button->setAutoDefault(false);
    return button;
}

// The words of the domain as a list offers them, in their order.
QStringList shownWords(std::span<const vocabulary::Term> terms)
{
    QStringList words;
    // The words keep the order in which the terms are given.
    for (const vocabulary::Term& term : terms)
        words.append(term.shown.toString());
    return words;
}

// What may be typed into a number box: the characters of a number, with an exponent.
bool numberCharacter(QChar c)
{
    // Checks single characters only: digits, both signs, comma or dot and an exponent letter.
    // Whether the whole text is a number is not checked here.
    return c.isDigit() || c == u'+' || c == u'-' || c == u',' || c == u'.' || c == u'e' ||
           c == u'E';
}

} // namespace

TVozidla::TVozidla(DataModule& data, Prompts& prompts, QWidget* parent)
    : QDialog(parent), m_data(data), m_prompts(prompts),
      m_save(data.Cars, car::SPZ, u"SPZ je nutný parametr !!!"_s, prompts)
{
    setObjectName(u"TVozidla"_s);
    setWindowTitle(u"Vozidla"_s);
    setModal(true);
    DataSet* cars = &data.Cars;

    auto* model = new DataSetModel(
        cars, {{car::SPZ, u"SPZ"_s}, {car::Typ, u"Typ"_s}, {car::Ridic, u"Řidič"_s}}, this);
    RxDBGrid1 = named<DBGrid>(u"RxDBGrid1"_s, this);
    RxDBGrid1->setDataSetModel(model);
    RxDBGrid1->horizontalHeader()->setStretchLastSection(true);
    // The SPZ column fits a sample plate and the type column 24 narrow letters; the driver column
    // takes the rest.
    RxDBGrid1->setColumnWidth(0, fontMetrics().horizontalAdvance(u"MMMM 00-00"_s));
    RxDBGrid1->setColumnWidth(1, fontMetrics().horizontalAdvance(QString(24, u'n')));
    RxDBGrid1->setMinimumHeight(110);
    addCsvExportAction(*RxDBGrid1, prompts);
    connect(model, &DataSetModel::storeError, this, &TVozidla::showError);

    // Creates a box, binds it to a Cars field, sends its errors to showError and records it under
    // that field for open().
    const auto edit = [&](const QString& name, QStringView field) {
        auto* box = named<DBEdit>(name, this);
        box->bind(cars, field);
        connect(box, &DBEdit::storeError, this, &TVozidla::showError);
        m_byField.insert(field.toString(), box);
        return box;
    };
    DbLblEdit1 = edit(u"DbLblEdit1"_s, car::SPZ);
    DBEdit1 = edit(u"DBEdit1"_s, car::Typ);
    Button2 = ellipsis(u"Button2"_s, this);
    DbLblEdit3 = edit(u"DbLblEdit3"_s, car::CisloMotoru);
    DbLblComboBox1 = named<DBComboBox>(u"DbLblComboBox1"_s, this);
    DbLblComboBox1->bind(cars, car::Vlastnictvi);
    DbLblComboBox1->setItems(
        {vocabulary::privateOwned.toString(), vocabulary::companyOwned.toString()});
    RxDBLookupCombo2 = named<DBLookupCombo>(u"RxDBLookupCombo2"_s, this);
    RxDBLookupCombo2->bind(cars, car::Ridic);
    // Both fields passed are the driver's name, taken from the Ridici table.
    RxDBLookupCombo2->setListSource(&data.Ridici, driver::JmenoPrijmeni, driver::JmenoPrijmeni);
    RxDBLookupCombo2->setEmptyText(u"(prázdné)"_s);
    Button1 = ellipsis(u"Button1"_s, this);
    Paliv = named<ChoiceBox>(u"Paliv"_s, shownWords(vocabulary::fuelGrades()), this);
    Paliv->bind(cars, car::Palivo);
    DbLblEdit2 = edit(u"DbLblEdit2"_s, car::ObsahValcu);
    DbLblComboBox2 = named<DBComboBox>(u"DbLblComboBox2"_s, this);
    DbLblComboBox2->bind(cars, car::Kategorie);
    DbLblComboBox2->setItems(shownWords(vocabulary::vehicleCategories()));
    DBEdit2 = edit(u"DBEdit2"_s, car::Tachometr);
    DbLblEdit4 = edit(u"DbLblEdit4"_s, car::Spotreba);
    DbLblMemo1 = named<DBMemo>(u"DbLblMemo1"_s, this);
    DbLblMemo1->bind(cars, car::Poznamka);
    DbLblMemo1->setTabChangesFocus(true);
    DbLblMemo1->setFixedHeight(fontMetrics().lineSpacing() * 3 + 12);
    Button3 = named<QPushButton>(u"Button3"_s, u"OK"_s, this);
    Button3->setAutoDefault(false);
    // Boxes that are not DBEdits are recorded by hand so open() can focus them too.
    m_byField.insert(car::Vlastnictvi.toString(), DbLblComboBox1);
    m_byField.insert(car::Ridic.toString(), RxDBLookupCombo2);
    m_byField.insert(car::Palivo.toString(), Paliv);
    m_byField.insert(car::Kategorie.toString(), DbLblComboBox2);
    m_byField.insert(car::Poznamka.toString(), DbLblMemo1);
    for (QWidget* box :
         {static_cast<QWidget*>(DbLblComboBox1), static_cast<QWidget*>(Paliv),
          static_cast<QWidget*>(DbLblComboBox2), static_cast<QWidget*>(RxDBLookupCombo2)})
        box->setMinimumWidth(fontMetrics().horizontalAdvance(QString(20, u'n')));
    connect(DbLblComboBox1, &DBComboBox::storeError, this, &TVozidla::showError);
    connect(DbLblComboBox2, &DBComboBox::storeError, this, &TVozidla::showError);
    connect(RxDBLookupCombo2, &DBLookupCombo::storeError, this, &TVozidla::showError);
    connect(Paliv, &ChoiceBox::storeError, this, &TVozidla::showError);
    connect(DbLblMemo1, &DBMemo::storeError, this, &TVozidla::showError);

    // These three boxes take a decimal comma and are right-aligned. They are also listed so
    // eventFilter can block other characters in them.
    for (DBEdit* number : {DbLblEdit2, DBEdit2, DbLblEdit4}) {
        number->setCharFilters(DBEdit::DecimalComma);
        number->setAlignment(Qt::AlignRight);
        m_numberBoxes.append(number);
    }
    QFont bold = font();
    bold.setBold(true);
    Paliv->setFont(bold);
    DbLblEdit4->setFont(bold);

    auto* fields = new QGridLayout;
    int row = 0;
    // Each row has a label tied to its box and, optionally, a second widget on the same line, such
    // as a "..." button or a unit label.
    const auto addRow = [&](const QString& text, QWidget* box, QWidget* after = nullptr,
                            bool boldLabel = false) {
        auto* label = new QLabel(text, this);
        label->setBuddy(box);
        if (boldLabel)
            label->setFont(bold);
        fields->addWidget(label, row, 0);
        if (after) {
            auto* line = new QHBoxLayout;
            line->addWidget(box, 1);
            line->addWidget(after);
            fields->addLayout(line, row, 1);
        } else {
            fields->addWidget(box, row, 1);
        }
        ++row;
    };
    addRow(u"&SPZ:"_s, DbLblEdit1);
    addRow(u"&Typ:"_s, DBEdit1, Button2);
    addRow(u"Číslo m&otoru:"_s, DbLblEdit3);
    addRow(u"V&lastnictví:"_s, DbLblComboBox1);
    addRow(u"Řid&ič:"_s, RxDBLookupCombo2, Button1);
    addRow(u"&Palivo:"_s, Paliv, nullptr, true);
    addRow(u"O&bsah válců:"_s, DbLblEdit2, new QLabel(u"cm³"_s, this));
    addRow(u"&Kategorie:"_s, DbLblComboBox2);
    addRow(u"Počáteční stav t&achometru"_s, DBEdit2, new QLabel(u"km"_s, this));
    addRow(u"Průměrná spot&řeba paliva podle TP:"_s, DbLblEdit4, new QLabel(u"l/100 km"_s, this),
           true);
    addRow(u"Pozná&mka:"_s, DbLblMemo1);
    fields->setColumnStretch(1, 1);

    auto* previousNext = named<DBNavigator>(u"navigatorMove"_s, this);
    previousNext->setVisibleButtons(DBNavigator::Prior | DBNavigator::Next);
    auto* insert = named<DBNavigator>(u"navigatorInsert"_s, this);
    insert->setVisibleButtons(DBNavigator::Insert);
    auto* remove = named<DBNavigator>(u"navigatorDelete"_s, this);
    remove->setVisibleButtons(DBNavigator::Delete);
    remove->setConfirmDelete([this] { return m_prompts.confirm(deleteRecordQuestion()); });
    auto* navigators = new QVBoxLayout;
    // All three bars move the same Cars table.
    for (DBNavigator* navigator : {previousNext, insert, remove}) {
        navigator->setDataSet(cars);
        connect(navigator, &DBNavigator::storeError, this, &TVozidla::showError);
        navigators->addWidget(navigator);
    }
    navigators->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(RxDBGrid1, 1);
    top->addLayout(navigators);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    // The filter is installed on every control here, the buttons and the grid included.
    // eventFilter passes their Enter on unchanged.
    const QList<QWidget*> order{DbLblEdit1,     DBEdit1,          Button2,  DbLblEdit3,
                                DbLblComboBox1, RxDBLookupCombo2, Button1,  Paliv,
                                DbLblEdit2,     DbLblComboBox2,   DBEdit2,  DbLblEdit4,
                                DbLblMemo1,     Button3,          RxDBGrid1};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    for (QWidget* control : order)
        control->installEventFilter(this);
    // The bars come last, and Tab reaches them: without them a vehicle could not be added
    // or deleted from the keyboard.
    QWidget* last = RxDBGrid1;
    for (const auto& [navigator, which] :
         {std::pair{previousNext, DBNavigator::Prior}, std::pair{previousNext, DBNavigator::Next},
          std::pair{insert, DBNavigator::Insert}, std::pair{remove, DBNavigator::Delete}}) {
        QWidget* button = navigator->button(which);
        button->setFocusPolicy(Qt::StrongFocus);
        setTabOrder(last, button);
        last = button;
    }

    connect(Button3, &QPushButton::clicked, this, &TVozidla::Button3Click);
    connect(Button2, &QPushButton::clicked, this, &TVozidla::Button2Click);
    connect(Button1, &QPushButton::clicked, this, &TVozidla::Button1Click);
}

void TVozidla::setDriversDialog(TSeznamRidicu* dialog)
{
    m_drivers = dialog;
    // Button1Click also checks the pointer, which QPointer clears if the drivers dialog is
    // destroyed.
    Button1->setEnabled(dialog != nullptr);
}

void TVozidla::open(QStringView fieldName)
{
    m_openField = fieldName.toString();
    exec();
    m_openField.clear();
}

void TVozidla::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // An empty or unknown field name falls back to the SPZ box. For example, open(car::Spotreba)
    // focuses the consumption box.
    QWidget* first = m_byField.value(m_openField, DbLblEdit1);
    first->setFocus(Qt::OtherFocusReason);
}

bool TVozidla::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // Esc in the note is checked first, so it never reaches reject() and never saves.
    if (watched == DbLblMemo1 && key->key() == Qt::Key_Escape) {
        discardAndClose();
        return true;
    }
    // A printable character that cannot be part of a number beeps and is swallowed. Keys with no
    // text, and control characters, pass on.
    if (m_numberBoxes.contains(widget) && !key->text().isEmpty() && key->text()[0].isPrint() &&
        !numberCharacter(key->text()[0])) {
        QApplication::beep();
        return true;
    }
    // Keys other than Enter, and every key in the grid or on a button, get the default handling.
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || watched == RxDBGrid1 ||
        qobject_cast<QPushButton*>(widget))
        return QDialog::eventFilter(watched, event);
    // Enter moves on; an empty type opens the catalogue instead.
    if (watched == DbLblEdit1) {
        DBEdit1->setFocus(Qt::TabFocusReason);
    } else if (watched == DBEdit1) {
        // From the type, Enter skips the "..." button that follows in the tab order.
        if (DBEdit1->text().isEmpty())
            Button2Click();
        else
            DbLblEdit3->setFocus(Qt::TabFocusReason);
    } else {
        // Every other control moves on in the tab order set above.
        focusNextChild();
    }
    return true;
}

bool TVozidla::flushAll()
{
    // Every DBEdit child is flushed first, then the two combo boxes and the note. && stops at the
    // first flush that fails.
    for (DBEdit* box : findChildren<DBEdit*>()) {
        if (!box->flush())
            return false;
    }
    return DbLblComboBox1->flush() && DbLblComboBox2->flush() && DbLblMemo1->flush();
}

void TVozidla::showError(const QString& text)
{
    m_prompts.message(text);
}

void TVozidla::Button3Click()
{
    if (!flushAll())
        return;
    switch (m_save.save()) {
    case RecordSave::Result::Close:
        accept();
        break;
    // A missing SPZ puts the focus back in its box; a failed save leaves the dialog open as it is.
    case RecordSave::Result::Required:
        DbLblEdit1->setFocus(Qt::OtherFocusReason);
        break;
    case RecordSave::Result::Failed:
        break;
    }
}

void TVozidla::discardAndClose()
{
    // What is typed goes into the record first, so that cancelling drops it from the boxes
    // too.
    flushAll();
    DataSet& cars = m_data.Cars;
    if (cars.isEditing())
        cars.cancel();
    accept();
}

void TVozidla::reject()
{
    // Esc presses "OK".
    Button3Click();
}

void TVozidla::Button2Click()
{
    // A new catalogue is made for each click, and its pick button shows only during this exec.
    TCarList catalogue(m_data.CarsTab, m_data.Cars, m_prompts, this);
    catalogue.setPickVisible(true);
    catalogue.exec();
    catalogue.setPickVisible(false);
}

void TVozidla::Button1Click()
{
    if (!m_drivers)
        return;
    m_drivers->exec();
    // The focus returns to the driver box so the newly edited driver can be chosen.
    RxDBLookupCombo2->setFocus(Qt::OtherFocusReason);
}

} // namespace trasovnik
