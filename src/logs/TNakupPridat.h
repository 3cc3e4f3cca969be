#pragma once

#include "logs/SideLogEntry.h"

namespace trasovnik {

// " Nákup PHM": the entry dialog of a fuel purchase, on the current record of Nakup. While
// the purchase is being added or changed, the price per litre, the quantity and the amount
// paid follow one another (PurchaseAmounts); "Zapsat" needs a vehicle.
class TNakupPridat : public SideLogEntry
{
    Q_OBJECT

public:
    TNakupPridat(DataModule& data, Prompts& prompts, QWidget* parent = nullptr);

protected:
    bool readyToSave() override;

private:
    void fieldChanged(int field);

    int m_price = -1;
    int m_quantity = -1;
    int m_paid = -1;
    bool m_following = false;

    DBEdit* DBEdit1 = nullptr; // Cas
    DBLookupCombo* Car = nullptr;
    DBEdit* DBEdit2 = nullptr; // Misto
    DBEdit* DBEdit3 = nullptr; // Cena/l
    DBEdit* DBEdit4 = nullptr; // Mnozstvi
    DBEdit* DBEdit5 = nullptr; // Placeno
};

} // namespace trasovnik
