/*
 * Builds the fuel-purchase form and keeps its three amounts consistent. The constructor lays out
 * the bound boxes, records the field indexes of price, quantity and paid, and listens to the
 * dataset's fieldChanged. Each change to one of those fields goes to PurchaseAmounts::follow with
 * the current values, and the one field it names is written back under the m_following guard.
 * readyToSave refuses a purchase with no vehicle.
 */
#include "logs/TNakupPridat.h"

#include "data/DataModule.h"
#include "data/FieldNames.h"
#include "data/StoreError.h"
#include "logs/DBDateBox.h"
#include "logs/PurchaseAmounts.h"
#include "platform/Prompts.h"
#include "widgets/DBEdit.h"
#include "widgets/DBLookupCombo.h"

#include <QHBoxLayout>

using namespace Qt::StringLiterals;

namespace trasovnik {

TNakupPridat::TNakupPridat(DataModule& data, Prompts& prompts, QWidget* parent)
    : SideLogEntry(data.Nakup, prompts, parent)
{
    setObjectName(u"TNakupPridat"_s);
    setWindowTitle(u" Nákup PHM"_s);

    DBDateBox* datum = dateBox(purchase::Datum);
    DBEdit1 = edit(u"DBEdit1"_s, purchase::Cas);
    DBEdit1->setCharFilters(DBEdit::DigitsOnly);
    Car = vehicleList(u"Car"_s, purchase::Vozidlo, data.Cars);
    DBEdit2 = edit(u"DBEdit2"_s, purchase::Misto);
    DBEdit3 = edit(u"DBEdit3"_s, purchase::CenaZaLitr);
    DBEdit4 = edit(u"DBEdit4"_s, purchase::Mnozstvi);
    DBEdit5 = edit(u"DBEdit5"_s, purchase::Placeno);
    const int numberWidth = fontMetrics().horizontalAdvance(u"000 000,00"_s) + 16;
    for (DBEdit* number : {DBEdit3, DBEdit4, DBEdit5}) {
        // The three amounts take a decimal comma and no minus sign.
        number->setCharFilters(DBEdit::DecimalComma | DBEdit::NoMinus);
        number->setAlignment(Qt::AlignRight);
        number->setMinimumWidth(numberWidth);
    }

    // Date and time share one form row through a margin-free container, and the date box takes the
    // stretch.
    auto* when = new QWidget(this);
    auto* whenLayout = new QHBoxLayout(when);
    whenLayout->setContentsMargins(0, 0, 0, 0);
    whenLayout->addWidget(datum, 1);
    whenLayout->addWidget(DBEdit1);
    addRow(u"Datum, čas"_s, when);
    addRow(u"Vozidlo"_s, Car);
    addRow(u"Místo"_s, DBEdit2);
    addRow(u"&Cena / litr"_s, DBEdit3, u"Kč"_s);
    addRow(u"&Množství"_s, DBEdit4, u"litrů"_s);
    addRow(u"&Placeno"_s, DBEdit5, u"Kč"_s);
    finishLayout();
    // The date's inner edit, not the DBDateBox, is in the order, because the edit takes the focus
    // and the keys.
    setEnterOrder({datum->edit(), DBEdit1, Car, DBEdit2, DBEdit3, DBEdit4, DBEdit5});

    DataSet& nakup = data.Nakup;
    // The indexes are looked up once; fieldChanged compares each change against them.
    m_price = nakup.fieldIndex(purchase::CenaZaLitr);
    m_quantity = nakup.fieldIndex(purchase::Mnozstvi);
    m_paid = nakup.fieldIndex(purchase::Placeno);
    // The signal comes from the dataset, so it also fires for changes made elsewhere; fieldChanged
    // filters them.
    connect(&nakup, &DataSet::fieldChanged, this, &TNakupPridat::fieldChanged);
}

void TNakupPridat::fieldChanged(int field)
{
    // Only what the user changes is followed, and only in this dialog: a value the rule
    // writes starts no rule of its own, so nothing runs in circles or drifts by rounding.
    DataSet& nakup = log();
    // Changes made while the dialog is hidden or the record is not being edited write nothing.
    if (m_following || !isVisible() || !nakup.isEditing())
        return;
    PurchaseAmounts::Field changed = PurchaseAmounts::Field::None;
    if (field == m_price)
        changed = PurchaseAmounts::Field::Price;
    else if (field == m_quantity)
        changed = PurchaseAmounts::Field::Quantity;
    else if (field == m_paid)
        changed = PurchaseAmounts::Field::Paid;
    else
        return;
    // For example, with price 40, changing the quantity to 25 gives paid := 1000. With price 0 and
    // quantity 25, typing 1000 as paid gives price := 40.
    const PurchaseAmounts::Write write =
        PurchaseAmounts::follow(changed, nakup.field(m_price).asFloat(),
                                nakup.field(m_quantity).asFloat(), nakup.field(m_paid).asFloat());
    const int target = write.target == PurchaseAmounts::Field::Price      ? m_price
                       : write.target == PurchaseAmounts::Field::Quantity ? m_quantity
                       : write.target == PurchaseAmounts::Field::Paid     ? m_paid
                                                                          : -1;
    if (target < 0)
        return;
    // The guard makes the fieldChanged raised by this write return at once. It is cleared after
    // the catch, so an error never leaves it set.
    m_following = true;
    try {
        nakup.field(target).setAsFloat(write.value);
    } catch (const StoreError& error) {
        showError(error.text());
    }
    m_following = false;
}

bool TNakupPridat::readyToSave()
{
    // The vehicle is read from the field, not from the combo, so a vehicle set by PridejNakup
    // counts.
    if (!log().field(purchase::Vozidlo).asString().isEmpty())
        return true;
    prompts().plainMessage(u"Nejprve vyberte vozidlo !"_s);
    Car->setFocus(Qt::OtherFocusReason);
    return false;
}

} // namespace trasovnik
