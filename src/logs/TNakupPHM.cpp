/*
 * Sets up the fuel-purchase list: seven columns of Nakup, with the numbers right-aligned and the
 * widths taken from sample texts. It also adds a command that starts a purchase with a given
 * vehicle and date already filled in. The column order of the samples matches columns(), since
 * both are indexed the same way.
 */
#include "logs/TNakupPHM.h"

#include "data/DataSet.h"
#include "data/FieldNames.h"
#include "data/StoreError.h"
#include "logs/TNakupPridat.h"
#include "widgets/DBGrid.h"

#include <QHeaderView>

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

constexpr Qt::Alignment number = Qt::AlignRight | Qt::AlignVCenter;

QList<DataSetColumn> columns()
{
    return {{purchase::Datum, u"Datum"_s},
            {purchase::Cas, u"Čas"_s, number},
            {purchase::Vozidlo, u"Vozidlo"_s},
            {purchase::Misto, u"Místo"_s},
            {purchase::CenaZaLitr, u"Cena/l"_s, number},
            {purchase::Mnozstvi, u"Množství"_s, number},
            {purchase::Placeno, u"Placeno"_s, number}};
}

} // namespace

TNakupPHM::TNakupPHM(DataSet& nakup, TNakupPridat& entry, Prompts& prompts, QWidget* parent)
    : SideLogWindow(nakup, entry, prompts,
                    {u" Nákup pohonných hmot"_s, u"&Přidat nákup PHM..."_s,
                     u"Opravit nákup PHM..."_s, u"&Smazat nákup PHM"_s},
                    columns(), parent)
{
    setObjectName(u"TNakupPHM"_s);
    // Each column as wide as its usual content; the place takes the rest.
    const QString samples[] = {
        u"00.00.0000"_s, u"00:00"_s, u"1A2 3456"_s, u"Benzina Praha-Chodov"_s,
        u"00,00"_s,      u"000,0"_s, u"0 000,00"_s};
    QHeaderView* header = grid()->horizontalHeader();
    // Two average characters of padding are added to each sample's width.
    const int margin = 2 * fontMetrics().averageCharWidth();
    int width = 0;
    for (int column = 0; column < int(std::size(samples)); ++column) {
        // A column is never narrower than Qt's hint for its header; for "Cena/l", the wider of
        // that hint and "00,00" plus the margin is used.
        const int wanted = std::max(header->sectionSizeHint(column),
                                    fontMetrics().horizontalAdvance(samples[column]) + margin);
        header->resizeSection(column, wanted);
        width += wanted;
    }
    // Column 3 is the place, which takes whatever the window adds beyond the summed widths.
    header->setSectionResizeMode(3, QHeaderView::Stretch);
    // The grid's minimum is the summed column widths plus both frame edges plus one more margin.
    grid()->setMinimumWidth(width + 2 * grid()->frameWidth() + margin);
}

void TNakupPHM::PridejNakup(const QString& vehicle, QDate date)
{
    showBeside();
    DataSet& nakup = log();
    // The list is shown even with no file open, but then nothing is appended.
    if (!nakup.isActive())
        return;
    try {
        nakup.append();
        // An invalid date leaves the field as append left it, and saving in the entry dialog dates
        // it today if it is still empty.
        if (date.isValid())
            nakup.field(purchase::Datum).setAsDate(date);
        nakup.field(purchase::Vozidlo).setAsString(vehicle);
    } catch (const StoreError& error) {
        showError(error.text());
        return;
    }
    runEntry();
}

} // namespace trasovnik
