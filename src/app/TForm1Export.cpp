// The main window's export of the logbook to CSV.

#include "app/TForm1.h"

#include "data/CsvExport.h"
#include "platform/Prompts.h"
#include "widgets/DBGrid.h"
#include "widgets/DataSetModel.h"

#include <QFileInfo>
#include <QHeaderView>

using namespace Qt::StringLiterals;

namespace trasovnik {

void TForm1::exportCsv()
{
    if (!m_data.Tab.isActive() || !m_gridModel)
        return;
    const QFileInfo logbook(m_data.Tab.fileName());
    const QString path =
        m_prompts.saveFileName({u"Trasovník / Export do CSV"_s, u"CSV se středníky (*.csv)"_s,
                                u"csv"_s, logbook.absolutePath()});
    if (path.isEmpty())
        return;
    const QFileInfo target(path);
    if (target.exists() && !Quest(u"Chcete přepsat soubor "_s + target.fileName() + u"?"_s))
        return;

    // What the user sees: the columns in the order they were dragged to, hidden ones left out,
    // with the grid's own headers.
    QList<csv::Column> columns;
    const QHeaderView* header = Grid->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        columns.append({m_gridModel->columns().at(logical).fieldName,
                        m_gridModel->columns().at(logical).header});
    }
    const QString error = csv::writeFile(path, csv::encode(csv::viewRows(m_data.Tab, columns)));
    if (!error.isEmpty())
        m_prompts.message(error);
}

} // namespace trasovnik
