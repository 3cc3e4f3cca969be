/*
 * Writes datasets to semicolon CSV files whose paths are asked for through Prompts. shownColumns
 * turns a table view's header into the list of csv::Column to write. exportToCsv and exportTrips
 * ask for the path and hand a writer to writeChosen. writeChosen asks before replacing a file and
 * shows any error text the writer returns. addCsvExportAction attaches a context-menu action that
 * runs exportToCsv when triggered. The DBGrid overloads take the dataset and the field names from
 * the grid's DataSetModel.
 */
#include "widgets/CsvExportAction.h"

#include "data/DataSet.h"
#include "data/LogbookExport.h"
#include "data/LogbookFile.h"
#include "platform/Prompts.h"
#include "widgets/DBGrid.h"
#include "widgets/DataSetModel.h"

#include <QAction>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace trasovnik {

QList<csv::Column> shownColumns(const QTableView& view, const ColumnField& fieldOf)
{
    QList<csv::Column> columns;
    const QHeaderView* header = view.horizontalHeader();
    const QAbstractItemModel* model = view.model();
    // With no header or model the list is empty.
    if (!header || !model)
        return columns;
    // The loop walks visual positions. If logical column 2 was dragged to the front, visual 0 maps
    // to logical 2 and that column is listed first.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        // The field name comes from fieldOf and the caption from the model's horizontal header
        // data for the same logical column.
        columns.append({fieldOf(logical), model->headerData(logical, Qt::Horizontal).toString()});
    }
    return columns;
}

namespace {

FileRequest csvRequest(const QString& directory)
{
    // Title, filter and suffix are the same for every CSV export; only the starting folder varies.
    return {u"Trasovník / Export do CSV"_s, u"CSV se středníky (*.csv)"_s, u"csv"_s, directory};
}

// Writes the chosen file once the user agreed to replace an existing one, and shows a
// failure. True when a file was written.
bool writeChosen(Prompts& prompts, const QString& path,
                 const std::function<QString(const QString&)>& write)
{
    // An empty path writes nothing and counts as not written.
    if (path.isEmpty())
        return false;
    if (!logbook::mayReplace(
            path, [&prompts](const QString& question) { return prompts.question(question); }))
        return false;
    // The writer returns an empty string on success and otherwise the message to show.
    const QString error = write(path);
    if (!error.isEmpty()) {
        prompts.message(error);
        return false;
    }
    return true;
}

} // namespace

bool exportToCsv(Prompts& prompts, const DataSet& dataSet, const QList<csv::Column>& columns,
                 const QString& directory)
{
    return writeChosen(prompts, prompts.saveFileName(csvRequest(directory)),
                       [&](const QString& path) { return csv::writeView(path, dataSet, columns); });
}

bool exportTrips(Prompts& prompts, const DataSet& tab)
{
    // A closed dataset asks nothing and writes nothing.
    if (!tab.isActive())
        return false;
    FileRequest request = csvRequest(QFileInfo(tab.fileName()).absolutePath());
    // Whether the user ticks the box comes back in answer.checked and is passed to
    // tripcsv::writeView.
    request.checkBox = u"Připojit řádek součtů"_s;
    const FileAnswer answer = prompts.saveFile(request);
    return writeChosen(prompts, answer.path, [&](const QString& path) {
        return tripcsv::writeView(path, tab, answer.checked);
    });
}

QAction* addCsvExportAction(QTableView& view, const DataSet& dataSet, Prompts& prompts,
                            ColumnField fieldOf)
{
    auto* action = new QAction(u"Exportovat do CSV..."_s, &view);
    action->setObjectName(u"exportCsv"_s);
    view.setContextMenuPolicy(Qt::ActionsContextMenu);
    view.addAction(action);
    // The lambda keeps pointers to the dataset and view and a reference to prompts, so all three
    // must outlive the action. The view as context drops the connection with the view.
    const DataSet* source = &dataSet;
    QTableView* shown = &view;
    QObject::connect(action, &QAction::triggered, &view,
                     [source, shown, &prompts, fieldOf = std::move(fieldOf)] {
                         // The check runs at click time, since the dataset may have been closed
                         // since the menu was added.
                         if (!source->isActive())
                             return;
                         exportToCsv(prompts, *source, shownColumns(*shown, fieldOf),
                                     QFileInfo(source->fileName()).absolutePath());
                     });
    return action;
}

namespace {

ColumnField fieldsOf(const DataSetModel* model)
{
    return [model](int column) {
        // value() gives a default column for an index out of range, so such a column maps to an
        // empty field name.
        return model->columns().value(column).fieldName;
    };
}

} // namespace

bool exportGrid(DBGrid& grid, Prompts& prompts)
{
    const DataSetModel* model = grid.dataSetModel();
    // No model, no dataset or a closed dataset means no export.
    if (!model || !model->dataSet() || !model->dataSet()->isActive())
        return false;
    const DataSet& dataSet = *model->dataSet();
    return exportToCsv(prompts, dataSet, shownColumns(grid, fieldsOf(model)),
                       QFileInfo(dataSet.fileName()).absolutePath());
}

QAction* addCsvExportAction(DBGrid& grid, Prompts& prompts)
{
    DataSetModel* model = grid.dataSetModel();
    Q_ASSERT(model);
    return addCsvExportAction(grid, *model->dataSet(), prompts, fieldsOf(model));
}

} // namespace trasovnik
