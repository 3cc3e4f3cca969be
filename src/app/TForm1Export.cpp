// The main window's export of the logbook to CSV.

#include "app/TForm1.h"

#include "widgets/CsvExportAction.h"
#include "widgets/DBGrid.h"
#include "widgets/DataSetModel.h"

#include <QFileInfo>

namespace trasovnik {

void TForm1::exportCsv()
{
    if (!m_data.Tab.isActive() || !m_gridModel)
        return;
    // What the user sees: the columns in the order they were dragged to, hidden ones left out.
    const DataSetModel* model = m_gridModel;
    const QList<csv::Column> columns = shownColumns(
        *Grid, [model](int column) { return model->columns().value(column).fieldName; });
    exportToCsv(m_prompts, m_data.Tab, columns, QFileInfo(m_data.Tab.fileName()).absolutePath());
}

} // namespace trasovnik
