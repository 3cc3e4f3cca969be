#pragma once

#include "data/CsvExport.h"

#include <QString>

#include <functional>

class QAction;
class QTableView;

namespace trasovnik {

class DataSet;
class DBGrid;
class Prompts;

// The field a logical column of a view shows.
using ColumnField = std::function<QString(int logicalColumn)>;

// The columns as the view shows them: in their on-screen order, hidden ones left out, with the
// captions of the view's header.
QList<csv::Column> shownColumns(const QTableView& view, const ColumnField& fieldOf);

// Asks for a CSV file (starting in directory, with the question before an existing file is
// replaced), writes the dataset's view in the given columns and shows a failure where it
// happens. True when a file was written.
bool exportToCsv(Prompts& prompts, const DataSet& dataSet, const QList<csv::Column>& columns,
                 const QString& directory);

// Exports the trips of the logbook's view (its filter and its order) with every column of a
// trip, whatever the grid shows, for an accountant: asks for the file with the box "Připojit
// řádek součtů", which adds the sums of business and private trips. True when a file was
// written.
bool exportTrips(Prompts& prompts, const DataSet& tab);

// Exports what a grid over a DataSetModel shows, starting in the folder of its table's file.
// True when a file was written.
bool exportGrid(DBGrid& grid, Prompts& prompts);

// Gives the view a context menu with "Exportovat do CSV...", which exports the dataset's view
// in the columns the view shows, starting in the folder of the dataset's file.
QAction* addCsvExportAction(QTableView& view, const DataSet& dataSet, Prompts& prompts,
                            ColumnField fieldOf);
// The same for a grid over a DataSetModel.
QAction* addCsvExportAction(DBGrid& grid, Prompts& prompts);

} // namespace trasovnik
