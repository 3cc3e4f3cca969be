// The grid model over a DataSet and the grid that keeps its selection on the current record.

#include "data/DataSet.h"
#include "data/FieldNames.h"
#include "data/Query.h"
#include "data/StoreError.h"
#include "data/TripRecord.h"
#include "support/TableRows.h"
#include "widgets/DBGrid.h"
#include "widgets/DataSetModel.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QColor>
#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace trasovnik;

namespace {

// The colour the row-background callback returns for trips whose Soukrome field is true; the
// assertions compare against it by value.
const QColor privateColour(255, 128, 0);

// Goes through the DataSet's own append and post, so each call is one insert the model has to
// follow. Until post the values sit in the record buffer; date strings such as "5.2.2000" come
// back in the shown form "05.02.00 (so)".
void addTrip(DataSet& tab, const QString& date, const QString& route, double total,
             bool isPrivate = false)
{
    tab.append();
    tab.field(u"Datum").setAsString(date);
    tab.field(u"Misto").setAsString(route);
    tab.field(u"CelkemKC").setAsFloat(total);
    tab.field(u"Soukrome").setAsBoolean(isPrivate);
    tab.post();
}

// Each entry is field name, header text and, for the amount only, an alignment; the other columns
// are expected to fall back to left and vertically centred. The tests rely on this order: 1 is the
// route, 2 the amount, 3 the private flag.
QList<DataSetColumn> tripColumns()
{
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    return {
        {u"Datum"_s, u"Datum"_s},
        {u"Misto"_s, u"Místo"_s},
        {u"CelkemKC"_s, u"Celkem Kč"_s, right},
        {u"Soukrome"_s, u"Soukromá"_s},
    };
}

// Whether the views were told that a cell may show something new: a reset, or a data change
// of a range that holds the cell.
bool toldAbout(const QSignalSpy& resets, const QSignalSpy& changes, const QModelIndex& cell)
{
    // A reset counts as news for every cell, whatever ranges the dataChanged signals list.
    if (!resets.isEmpty())
        return true;
    for (const QList<QVariant>& change : changes) {
        // dataChanged carries top-left and bottom-right indexes as its first two arguments. The
        // cell counts only when it lies inside both the row span and the column span, so a change
        // of (2,0)-(2,3) covers cell (2,2) but not (1,2).
        const auto topLeft = change.at(0).value<QModelIndex>();
        const auto bottomRight = change.at(1).value<QModelIndex>();
        if (topLeft.row() <= cell.row() && cell.row() <= bottomRight.row() &&
            topLeft.column() <= cell.column() && cell.column() <= bottomRight.column())
            return true;
    }
    return false;
}

// The texts of one column, top to bottom.
QStringList columnTexts(const QAbstractItemModel& model, int column)
{
    QStringList texts;
    // Reads the display role, so the list holds what a view would show rather than raw field
    // values.
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.index(row, column).data().toString();
    return texts;
}

} // namespace

class TestDataSetModel : public QObject
{
    Q_OBJECT

private:
    // Every logbook file is made here; with m_files each makeLogbook call gets a new name (k1.trs,
    // k2.trs, …), so no test reopens an earlier file.
    QTemporaryDir m_dir;
    int m_files = 0;
    // Declared before the model and the tester, so on destruction those two go first and the
    // DataSet outlives everything watching it; makeLogbook and cleanup reset them explicitly in
    // the same order.
    std::unique_ptr<DataSet> m_tab;
    std::unique_ptr<DataSetModel> m_model;
    std::unique_ptr<QAbstractItemModelTester> m_tester;

    // A new logbook with three trips (shown 03.02., 05.02. and the private 10.03.) and a
    // model over it, watched by the model tester.
    void makeLogbook(bool withTrips = true)
    {
        // The tester and the model are dropped before the DataSet is replaced, so nothing still
        // points at the old DataSet while it is destroyed.
        m_tester.reset();
        m_model.reset();
        m_tab = std::make_unique<DataSet>(u"Tab"_s);
        trip::configureLogbook(*m_tab);
        m_tab->setFileName(m_dir.filePath(u"k%1.trs"_s.arg(++m_files)));
        m_tab->createEmpty();
        if (withTrips) {
            // The guard covers just the three additions and ends before the model is built.
            const testsupport::BulkPosts bulk(*m_tab);
            // Added out of date order; the view sorts them by date, giving row 0 = 3.2., row 1 =
            // 5.2., row 2 = 10.3. (private), as showsDisplayTexts expects.
            addTrip(*m_tab, u"5.2.2000"_s, u"Praha - Brno"_s, 1234.5);
            addTrip(*m_tab, u"3.2.2000"_s, u"Brno - Olomouc"_s, 100);
            addTrip(*m_tab, u"10.3.2000"_s, u"Olomouc - Praha"_s, 50.25, true);
            // The cursor starts on the first record, so currentRow starts at 0.
            m_tab->first();
        }
        // The model is built after the trips are posted, so it starts with three rows rather than
        // following the inserts.
        m_model = std::make_unique<DataSetModel>(m_tab.get(), tripColumns());
        // In QtTest mode any model consistency breach the tester finds while a test runs fails
        // that test.
        m_tester = std::make_unique<QAbstractItemModelTester>(
            m_model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    }

    // Column 1 is the route.
    QStringList routes() const { return columnTexts(*m_model, 1); }

    // The routes of the DataSet's view itself, read past the model.
    QStringList viewRoutes() const
    {
        // Reads the store directly, so comparing it with routes() catches the model drifting from
        // the DataSet's own row order.
        const int misto = m_tab->fieldIndex(u"Misto");
        QStringList texts;
        for (int row = 0; row < m_tab->recordCount(); ++row)
            texts << m_tab->textAt(row, misto);
        return texts;
    }

private slots:
    // Each test starts from the fresh three-trip logbook.
    void init() { makeLogbook(); }
    void cleanup()
    {
        m_tester.reset();
        m_model.reset();
        m_tab.reset();
    }

    // Rows follow date order. The expected texts are: dates as dd.MM.yy with a weekday
    // abbreviation in brackets; amounts with a decimal comma, two decimals and a no-break space
    // between thousands; booleans as words.
    void showsDisplayTexts_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::newRow("date") << 1 << 0 << u"05.02.00 (so)"_s;
        QTest::newRow("first date") << 0 << 0 << u"03.02.00 (čt)"_s;
        QTest::newRow("route") << 1 << 1 << u"Praha - Brno"_s;
        // 1234.5 from makeLogbook shows as "1 234,50", with U+00A0 as the group separator.
        QTest::newRow("grouped amount") << 1 << 2 << u"1\u00A0234,50"_s;
        QTest::newRow("small amount") << 2 << 2 << u"50,25"_s;
        QTest::newRow("boolean as a word") << 2 << 3 << u"Ano"_s;
        QTest::newRow("false as a word") << 0 << 3 << u"Ne"_s;
    }
    void showsDisplayTexts()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, text);
        // The row and column counts are checked in every data row, so a model of the wrong shape
        // fails before any cell is compared.
        QCOMPARE(m_model->rowCount(), 3);
        QCOMPARE(m_model->columnCount(), 4);
        QCOMPARE(m_model->index(row, column).data().toString(), text);
    }

    void headersAndAlignment()
    {
        QCOMPARE(m_model->headerData(1, Qt::Horizontal).toString(), u"Místo"_s);
        QCOMPARE(m_model->headerData(2, Qt::Horizontal).toString(), u"Celkem Kč"_s);
        QCOMPARE(m_model->index(0, 2).data(Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignRight | Qt::AlignVCenter));
        QCOMPARE(m_model->index(0, 1).data(Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignLeft | Qt::AlignVCenter));
        // columnOf finds a field regardless of case and gives -1 for a field that has no column.
        QCOMPARE(m_model->columnOf(u"celkemkc"), 2);
        QCOMPARE(m_model->columnOf(u"Ridic"), -1);
        // The model offers no editing; changes go through the DataSet.
        QVERIFY(!(m_model->flags(m_model->index(0, 0)) & Qt::ItemIsEditable));
    }

    void readingRowsLeavesTheCursorAlone()
    {
        // last leaves the DataSet at eof; reading every cell must leave both recNo (3) and the
        // field values of the last trip unchanged.
        m_tab->last();
        QVERIFY(m_tab->eof());
        // The spy watches the DataSet itself: a read that moved the cursor would show up here as
        // dataChanged.
        QSignalSpy changes(m_tab.get(), &DataSet::dataChanged);
        for (int row = 0; row < m_model->rowCount(); ++row) {
            for (int column = 0; column < m_model->columnCount(); ++column)
                QVERIFY(!m_model->index(row, column).data().toString().isEmpty());
        }
        QCOMPARE(changes.count(), 0);
        // recNo counts from 1, so 3 is the third record; model rows count from 0.
        QCOMPARE(m_tab->recNo(), 3);
        QVERIFY(m_tab->eof());
        QCOMPARE(m_tab->field(u"Misto").asString(), u"Olomouc - Praha"_s);
    }

    void rowReadersOfTheStore()
    {
        const int misto = m_tab->fieldIndex(u"Misto");
        const int datum = m_tab->fieldIndex(u"Datum");
        QCOMPARE(m_tab->textAt(0, misto), u"Brno - Olomouc"_s);
        QCOMPARE(m_tab->textAt(1, datum), u"05.02.2000"_s);
        QCOMPARE(m_tab->valueAt(1, datum).toDate(), QDate(2000, 2, 5));
        QCOMPARE(m_tab->displayTextAt(1, datum), u"05.02.00 (so)"_s);
        // A row past the end (3 of three), row -1 and a column with no field all give a null value
        // instead of failing.
        QVERIFY(m_tab->valueAt(3, misto).isNull());
        QVERIFY(m_tab->valueAt(-1, misto).isNull());
        QVERIFY(m_tab->valueAt(0, 99).isNull());
        // The record being edited reads as stored; the current record is still the buffer.
        m_tab->edit();
        m_tab->field(u"Misto").setAsString(u"Jinam"_s);
        QCOMPARE(m_tab->textAt(0, misto), u"Brno - Olomouc"_s);
        QCOMPARE(m_tab->field(u"Misto").asString(), u"Jinam"_s);
        m_tab->cancel();
        m_tab->close();
        // Once closed, textAt gives an empty string.
        QVERIFY(m_tab->textAt(0, misto).isEmpty());
    }

    void emptyLogbook()
    {
        makeLogbook(false);
        QCOMPARE(m_model->rowCount(), 0);
        // -1 means there is no current row. After the first insert the new record is current, so
        // both currentRow and the last signal give 0.
        QCOMPARE(m_model->currentRow(), -1);
        QSignalSpy current(m_model.get(), &DataSetModel::currentRowChanged);
        addTrip(*m_tab, u"1.1.2001"_s, u"Tam"_s, 10);
        QCOMPARE(m_model->rowCount(), 1);
        QCOMPARE(routes(), QStringList{u"Tam"_s});
        QCOMPARE(m_model->currentRow(), 0);
        QVERIFY(!current.isEmpty());
        QCOMPARE(current.last().at(0).toInt(), 0);
    }

    void followsAnEditThatKeepsItsPlace()
    {
        QSignalSpy resets(m_model.get(), &QAbstractItemModel::modelReset);
        QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);
        // Record 2 (1-based) is the 5.2. trip, model row 1. Changing only its amount keeps its
        // place in date order, so the model must send dataChanged and no reset.
        m_tab->setRecNo(2);
        m_tab->edit();
        m_tab->field(u"CelkemKC").setAsFloat(2000);
        // The row being edited already shows the new amount.
        QCOMPARE(m_model->index(1, 2).data().toString(), u"2\u00A0000,00"_s);
        m_tab->post();
        QCOMPARE(m_model->index(1, 2).data().toString(), u"2\u00A0000,00"_s);
        QCOMPARE(resets.count(), 0);
        QVERIFY(!changed.isEmpty());
    }

    void editedRowGoesBackOnCancel()
    {
        m_tab->edit();
        m_tab->field(u"Misto").setAsString(u"Jinam"_s);
        QCOMPARE(m_model->index(0, 1).data().toString(), u"Jinam"_s);
        m_tab->cancel();
        QCOMPARE(m_model->index(0, 1).data().toString(), u"Brno - Olomouc"_s);
    }

    void followsAnEditThatMovesTheRecord()
    {
        QSignalSpy resets(m_model.get(), &QAbstractItemModel::modelReset);
        m_tab->first();
        m_tab->edit();
        // Moving the first trip to 1.4. puts it last in date order. The model must move the row
        // rather than reset, and keep currentRow on it at row 2.
        m_tab->field(u"Datum").setAsString(u"1.4.2000"_s);
        m_tab->post();
        QCOMPARE(routes(),
                 (QStringList{u"Praha - Brno"_s, u"Olomouc - Praha"_s, u"Brno - Olomouc"_s}));
        QCOMPARE(m_model->currentRow(), 2);
        QCOMPARE(resets.count(), 0);
    }

    void followsInsertsAndDeletes()
    {
        QSignalSpy resets(m_model.get(), &QAbstractItemModel::modelReset);
        QSignalSpy inserted(m_model.get(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(m_model.get(), &QAbstractItemModel::rowsRemoved);
        // 4.2. sorts between 3.2. and 5.2., so Zlín becomes row 1 and, as the record just posted,
        // the current row.
        addTrip(*m_tab, u"4.2.2000"_s, u"Zlín"_s, 1);
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(routes(), (QStringList{u"Brno - Olomouc"_s, u"Zlín"_s, u"Praha - Brno"_s,
                                        u"Olomouc - Praha"_s}));
        QCOMPARE(m_model->currentRow(), 1);

        m_tab->first();
        // Deleting row 0 while the cursor is on it makes the next trip, Zlín, current at row 0.
        m_tab->remove();
        QCOMPARE(removed.count(), 1);
        QCOMPARE(routes(), (QStringList{u"Zlín"_s, u"Praha - Brno"_s, u"Olomouc - Praha"_s}));
        QCOMPARE(m_model->currentRow(), 0);
        m_tab->last();
        // Deleting the last row moves the current row back to the new last row, 1.
        m_tab->remove();
        QCOMPARE(routes(), (QStringList{u"Zlín"_s, u"Praha - Brno"_s}));
        QCOMPARE(m_model->currentRow(), 1);
        QCOMPARE(resets.count(), 0);
    }

    // Each change touches one row: the rows of the other trips, the persistent indexes on
    // them and a selection keep to their trips, with or without a filter.
    void rowsStayOnTheirTrips_data()
    {
        QTest::addColumn<bool>("filtered"); // private trips hidden
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("route"); // the trip changed, or the new one
        QTest::addColumn<QString>("date");  // the new trip's date, or the new date
        QTest::addColumn<bool>("isPrivate");
        QTest::addColumn<QString>("selected"); // a trip selected beforehand

        // The view: 03.02. Brno - Olomouc, 05.02. Praha - Brno, 15.02. Zlín - Brno,
        // 20.02. Brno - Jihlava (private), 01.03. Jihlava - Praha, 10.03. Olomouc - Praha
        // (private).
        const QString none;
        // Adds one data row; an empty date (none) is used where the action takes no date.
        const auto row = [](const char* name, bool filtered, const QString& action,
                            const QString& route, const QString& date, bool isPrivate,
                            const QString& selected) {
            QTest::newRow(name) << filtered << action << route << date << isPrivate << selected;
        };
        // The changed trip is found by route through locate. In each row the selected trip is not
        // the one deleted or taken out of the filter, so exactly one selected row should remain.
        row("delete first", false, u"delete"_s, u"Brno - Olomouc"_s, none, false,
            u"Praha - Brno"_s);
        row("delete in the middle", false, u"delete"_s, u"Zlín - Brno"_s, none, false,
            u"Brno - Jihlava"_s);
        row("delete last", false, u"delete"_s, u"Olomouc - Praha"_s, none, false,
            u"Jihlava - Praha"_s);
        row("insert first", false, u"insert"_s, u"Kolín - Praha"_s, u"1.1.2000"_s, false,
            u"Brno - Olomouc"_s);
        row("insert in the middle", false, u"insert"_s, u"Kolín - Praha"_s, u"12.2.2000"_s, false,
            u"Zlín - Brno"_s);
        row("insert last", false, u"insert"_s, u"Kolín - Praha"_s, u"1.4.2000"_s, false,
            u"Olomouc - Praha"_s);
        // Moving Brno - Olomouc from 3.2. to 25.2. puts it between Brno - Jihlava (20.2.) and
        // Jihlava - Praha (1.3.), so it goes from row 0 to row 3.
        row("move down", false, u"redate"_s, u"Brno - Olomouc"_s, u"25.2.2000"_s, false,
            u"Jihlava - Praha"_s);
        row("move up", false, u"redate"_s, u"Olomouc - Praha"_s, u"4.2.2000"_s, false,
            u"Praha - Brno"_s);
        row("move past the next", false, u"redate"_s, u"Praha - Brno"_s, u"16.2.2000"_s, false,
            u"Zlín - Brno"_s);
        row("move past the previous", false, u"redate"_s, u"Zlín - Brno"_s, u"4.2.2000"_s, false,
            u"Praha - Brno"_s);
        row("edit in place", false, u"private"_s, u"Zlín - Brno"_s, none, true,
            u"Brno - Jihlava"_s);
        row("filtered: delete in the middle", true, u"delete"_s, u"Praha - Brno"_s, none, false,
            u"Zlín - Brno"_s);
        row("filtered: insert in the middle", true, u"insert"_s, u"Kolín - Praha"_s, u"12.2.2000"_s,
            false, u"Zlín - Brno"_s);
        // A private trip added under the filter never enters the grid; every row and index must
        // stay as it was.
        row("filtered: insert outside the filter", true, u"insert"_s, u"Kolín - Praha"_s,
            u"12.2.2000"_s, true, u"Zlín - Brno"_s);
        row("filtered: move down", true, u"redate"_s, u"Brno - Olomouc"_s, u"25.2.2000"_s, false,
            u"Jihlava - Praha"_s);
        row("filtered: move up", true, u"redate"_s, u"Jihlava - Praha"_s, u"4.2.2000"_s, false,
            u"Praha - Brno"_s);
        // Making Praha - Brno private under the filter takes its row away, as a delete would.
        row("filtered: leave the filter", true, u"private"_s, u"Praha - Brno"_s, none, true,
            u"Zlín - Brno"_s);
    }

    void rowsStayOnTheirTrips()
    {
        QFETCH(bool, filtered);
        QFETCH(QString, action);
        QFETCH(QString, route);
        QFETCH(QString, date);
        QFETCH(bool, isPrivate);
        QFETCH(QString, selected);

        {
            // The three extra trips go in under one guard that ends before the filter, the indexes
            // and the spies are set up.
            const testsupport::BulkPosts bulk(*m_tab);
            addTrip(*m_tab, u"15.2.2000"_s, u"Zlín - Brno"_s, 10);
            addTrip(*m_tab, u"20.2.2000"_s, u"Brno - Jihlava"_s, 20, true);
            addTrip(*m_tab, u"1.3.2000"_s, u"Jihlava - Praha"_s, 30);
        }
        if (filtered) {
            // The filter keeps only trips whose Soukrome is false.
            m_tab->setFilter(u"Soukrome = false"_s);
            m_tab->setFiltered(true);
        }
        m_tab->first();
        const QStringList before = routes();
        // Model and store must agree before the action, so a mismatch afterwards comes from the
        // action alone.
        QCOMPARE(before, viewRoutes());
        QVERIFY(before.contains(selected));

        // One persistent index per row on the route column. Afterwards each must still read its
        // trip, or be invalid if the trip left the grid.
        QList<QPersistentModelIndex> held;
        for (int row = 0; row < m_model->rowCount(); ++row)
            held << QPersistentModelIndex(m_model->index(row, 1));
        QItemSelectionModel selection(m_model.get());
        selection.select(m_model->index(int(before.indexOf(selected)), 0),
                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // The spy is created after setup, so only signals sent by the action are counted.
        QSignalSpy resets(m_model.get(), &QAbstractItemModel::modelReset);

        if (action == u"insert"_s) {
            addTrip(*m_tab, date, route, 1, isPrivate);
        } else {
            // Puts the cursor on the trip before the delete or edit; the routes in this logbook
            // are unique.
            QVERIFY(m_tab->locate(u"Misto"_s, route));
            if (action == u"delete"_s) {
                m_tab->remove();
            } else {
                m_tab->edit();
                if (action == u"redate"_s)
                    m_tab->field(u"Datum").setAsString(date);
                else
                    m_tab->field(u"Soukrome").setAsBoolean(isPrivate);
                m_tab->post();
            }
        }

        // A reset would invalidate all the persistent indexes and the selection, so the checks
        // below assume the model sends row-level signals only.
        QCOMPARE(resets.count(), 0);
        const QStringList after = routes();
        QCOMPARE(after, viewRoutes());
        for (qsizetype i = 0; i < held.size(); ++i) {
            // held[i] was taken on before[i]. After "insert first", for example, Brno - Olomouc's
            // index has moved to row 1 and still reads Brno - Olomouc.
            if (after.contains(before[i])) {
                QVERIFY2(held[i].isValid(), qPrintable(before[i]));
                QCOMPARE(held[i].data().toString(), before[i]);
            } else {
                QVERIFY2(!held[i].isValid(), qPrintable(before[i]));
            }
        }
        const QModelIndexList selectedRows = selection.selectedRows(1);
        QCOMPARE(selectedRows.size(), 1);
        QCOMPARE(selectedRows.first().data().toString(), selected);
        // The grid is told where the current record is.
        const int current = m_model->currentRow();
        // currentRow is recNo less one. After an insert or an edit that keeps the trip in the
        // grid, the posted trip is current, so its row holds the route.
        QCOMPARE(current, m_tab->recNo() - 1);
        if (action != u"delete"_s && after.contains(route))
            QCOMPARE(after.value(current), route);
    }

    void followsTheFilterAndTheIndex()
    {
        // Only the private trip is left; it becomes current at row 0.
        m_tab->setFilter(u"Soukrome = true"_s);
        m_tab->setFiltered(true);
        QCOMPARE(routes(), QStringList{u"Olomouc - Praha"_s});
        QCOMPARE(m_model->currentRow(), 0);
        // A new trip outside the filter stays out of the grid.
        addTrip(*m_tab, u"1.1.2000"_s, u"Služebně"_s, 5);
        QCOMPARE(routes(), QStringList{u"Olomouc - Praha"_s});
        // An edit that takes the record out of the filter takes its row away.
        m_tab->first();
        m_tab->edit();
        m_tab->field(u"Soukrome").setAsBoolean(false);
        m_tab->post();
        QCOMPARE(m_model->rowCount(), 0);
        m_tab->setFiltered(false);
        QCOMPARE(m_model->rowCount(), 4);
        // The index field changes the row order to alphabetical by route, with the filter already
        // off.
        m_tab->setIndexFieldNames(u"Misto"_s);
        QCOMPARE(routes(), (QStringList{u"Brno - Olomouc"_s, u"Olomouc - Praha"_s,
                                        u"Praha - Brno"_s, u"Služebně"_s}));
    }

    void followsCloseAndOpen()
    {
        // Closing empties the model, leaves no current row and makes every index invalid. Opening
        // brings the three rows back with the first current.
        m_tab->close();
        QCOMPARE(m_model->rowCount(), 0);
        QCOMPARE(m_model->currentRow(), -1);
        QVERIFY(!m_model->index(0, 0).isValid());
        m_tab->open();
        QCOMPARE(m_model->rowCount(), 3);
        QCOMPARE(m_model->currentRow(), 0);
        QCOMPARE(m_model->index(1, 0).data().toString(), u"05.02.00 (so)"_s);
    }

    void waitsWhileControlsAreDisabled()
    {
        QSignalSpy resets(m_model.get(), &QAbstractItemModel::modelReset);
        QSignalSpy inserted(m_model.get(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(m_model.get(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);
        // While controls are disabled the model sends nothing and keeps its three rows, although
        // the store changes underneath it.
        m_tab->disableControls();
        addTrip(*m_tab, u"1.1.2000"_s, u"A"_s, 1);
        addTrip(*m_tab, u"2.1.2000"_s, u"B"_s, 1);
        m_tab->first();
        m_tab->remove();
        QCOMPARE(m_model->rowCount(), 3);
        // Rows read meanwhile show what the store has, never more than it has.
        QVERIFY(!m_model->index(2, 1).data().toString().isEmpty());
        QCOMPARE(resets.count() + inserted.count() + removed.count() + changed.count(), 0);
        // Enabling again catches up with exactly one reset. A (1.1.) and B (2.1.) sort first and A
        // is removed, so B leads the four rows.
        m_tab->enableControls();
        QCOMPARE(resets.count(), 1);
        QCOMPARE(m_model->rowCount(), 4);
        QCOMPARE(routes(), (QStringList{u"B"_s, u"Brno - Olomouc"_s, u"Praha - Brno"_s,
                                        u"Olomouc - Praha"_s}));
    }

    // Records changed away from the cursor (found by a query) show in the grid at once, or,
    // while the controls are disabled, once they are enabled again; the cursor stays.
    void followsChangesOfFoundRecords_data()
    {
        QTest::addColumn<bool>("disabled");
        QTest::newRow("controls enabled") << false;
        QTest::newRow("controls disabled, then enabled") << true;
    }

    void followsChangesOfFoundRecords()
    {
        QFETCH(bool, disabled);
        const int celkem = m_tab->fieldIndex(trip::CelkemKC);
        // select returns the matching rows without moving the cursor; recNo is still expected to
        // be 1 at the end.
        const DataSet::Rows found =
            m_tab->select(Query().equals(trip::Misto, u"Olomouc - Praha"_s));
        QCOMPARE(found.size(), 1);
        const QModelIndex cell = m_model->index(2, 2);
        QCOMPARE(cell.data().toString(), u"50,25"_s);

        QSignalSpy resets(m_model.get(), &QAbstractItemModel::modelReset);
        QSignalSpy changes(m_model.get(), &QAbstractItemModel::dataChanged);
        if (disabled)
            m_tab->disableControls();
        // Sets the amount of the found record to 75 away from the cursor, so the change reaches
        // the model only through the store's own notification.
        m_tab->setNumberOf(found, 0, celkem, 75);
        if (disabled) {
            // While disabled, no reset and no change covering cell (2,2) may arrive.
            QVERIFY(!toldAbout(resets, changes, cell));
            m_tab->enableControls();
        }
        // The index is taken again, because a reset may have made the earlier one stale.
        QVERIFY(toldAbout(resets, changes, m_model->index(2, 2)));
        QCOMPARE(m_model->index(2, 2).data().toString(), u"75,00"_s);
        QCOMPARE(m_model->rowCount(), 3);
        QCOMPARE(m_tab->recNo(), 1);
        QCOMPARE(m_model->currentRow(), 0);
    }

    void followsRemovalsOfFoundRecords_data()
    {
        QTest::addColumn<bool>("disabled");
        QTest::newRow("controls enabled") << false;
        QTest::newRow("controls disabled, then enabled") << true;
    }

    void followsRemovalsOfFoundRecords()
    {
        QFETCH(bool, disabled);
        // The two business trips go, the current one among them; the private trip after
        // them becomes current.
        const DataSet::Rows found = m_tab->select(Query().isFalse(trip::Soukrome));
        QCOMPARE(found.size(), 2);
        QSignalSpy current(m_model.get(), &DataSetModel::currentRowChanged);
        if (disabled)
            m_tab->disableControls();
        // Both found records go in one call.
        m_tab->removeRows(found);
        if (disabled) {
            // While disabled, the model still reports its old three rows until controls are
            // enabled.
            QCOMPARE(m_model->rowCount(), 3);
            m_tab->enableControls();
        }
        QCOMPARE(m_model->rowCount(), 1);
        QCOMPARE(routes(), QStringList{u"Olomouc - Praha"_s});
        QCOMPARE(routes(), viewRoutes());
        QCOMPARE(m_model->currentRow(), 0);
        QVERIFY(!current.isEmpty());
        QCOMPARE(current.last().at(0).toInt(), 0);
    }

    void setCurrentRowMovesTheDataSet()
    {
        QSignalSpy current(m_model.get(), &DataSetModel::currentRowChanged);
        // setCurrentRow moves the DataSet to record row + 1 and sends currentRowChanged once. A
        // move made on the DataSet itself (prior) sends it too.
        m_model->setCurrentRow(2);
        QCOMPARE(m_tab->recNo(), 3);
        QCOMPARE(current.count(), 1);
        QCOMPARE(current.last().at(0).toInt(), 2);
        m_tab->prior();
        QCOMPARE(m_model->currentRow(), 1);
        QCOMPARE(current.last().at(0).toInt(), 1);
    }

    void clickedRowSurvivesThePostOfAMovedRecord()
    {
        // The first trip moves to the end when posted; the row the user clicked on (the
        // second, "Praha - Brno") must still be the record that becomes current.
        m_tab->first();
        m_tab->edit();
        m_tab->field(u"Datum").setAsString(u"1.4.2000"_s);
        // With the first trip in Edit and redated to 1.4., choosing row 1 posts it first. The post
        // moves it to the end, so the model must land on Praha - Brno, the record shown at row 1
        // before the post, which is now at row 0, with the DataSet back in Browse.
        m_model->setCurrentRow(1);
        QCOMPARE(m_tab->state(), DataSet::State::Browse);
        QCOMPARE(m_tab->field(u"Misto").asString(), u"Praha - Brno"_s);
        QCOMPARE(m_model->currentRow(), 0);
    }

    void failedMoveIsReported()
    {
        // With a unique index, giving the first trip the date and route of Praha - Brno duplicates
        // an existing record, so its post fails.
        m_tab->setUniqueIndex(true);
        m_tab->first();
        m_tab->edit();
        m_tab->field(u"Datum").setAsString(u"5.2.2000"_s);
        m_tab->field(u"Misto").setAsString(u"Praha - Brno"_s);
        QSignalSpy errors(m_model.get(), &DataSetModel::storeError);
        QSignalSpy current(m_model.get(), &DataSetModel::currentRowChanged);
        m_model->setCurrentRow(2);
        // The failure comes out once through storeError with a non-empty message. The DataSet
        // stays in Edit on record 1, and currentRowChanged still fires once, with the row that
        // stays current, 0.
        QCOMPARE(errors.count(), 1);
        QVERIFY(!errors.first().at(0).toString().isEmpty());
        QCOMPARE(m_tab->state(), DataSet::State::Edit);
        QCOMPARE(m_tab->recNo(), 1);
        QCOMPARE(current.count(), 1);
        QCOMPARE(current.last().at(0).toInt(), 0);
    }

    void privateTripsGetTheirColour()
    {
        const int soukrome = m_tab->fieldIndex(u"Soukrome");
        const DataSetModel* model = m_model.get();
        // fieldValue gives the edit buffer for the record being edited and an invalid value for a
        // row that does not exist (row 5). The raw model pointer stays valid as long as m_model
        // holds the model.
        m_model->setRowBackground([model, soukrome](int row) -> QVariant {
            if (model->fieldValue(row, soukrome).toBool())
                return privateColour;
            return {};
        });
        QCOMPARE(m_model->index(2, 0).data(Qt::BackgroundRole).value<QColor>(), privateColour);
        QCOMPARE(m_model->index(2, 3).data(Qt::BackgroundRole).value<QColor>(), privateColour);
        // An empty QVariant from the callback leaves the role invalid, so the view keeps its
        // normal colour.
        QVERIFY(!m_model->index(0, 0).data(Qt::BackgroundRole).isValid());
        // The trip being edited takes its colour from what is being typed.
        m_tab->edit();
        m_tab->field(u"Soukrome").setAsBoolean(true);
        QCOMPARE(m_model->index(0, 1).data(Qt::BackgroundRole).value<QColor>(), privateColour);
        QVERIFY(!m_model->fieldValue(5, soukrome).isValid());
        m_tab->cancel();
        QVERIFY(!m_model->index(0, 0).data(Qt::BackgroundRole).isValid());
        // A row whose values cannot be read keeps the normal colour.
        m_model->setRowBackground([](int) -> QVariant { throw StoreError(u"nelze"_s); });
        QVERIFY(!m_model->index(2, 0).data(Qt::BackgroundRole).isValid());
    }

    void gridFollowsTheDataSet()
    {
        // The grid keeps its current index and a single selected row on the DataSet's current
        // record when the cursor moves, and again after close and open.
        DBGrid grid;
        grid.setDataSetModel(m_model.get());
        grid.resize(600, 300);
        grid.show();
        QCOMPARE(grid.currentIndex().row(), 0);
        m_tab->last();
        QCOMPARE(grid.currentIndex().row(), 2);
        const QModelIndexList selected = grid.selectionModel()->selectedRows();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().row(), 2);
        m_tab->close();
        QVERIFY(!grid.currentIndex().isValid());
        m_tab->open();
        QCOMPARE(grid.currentIndex().row(), 0);
    }

    void gridMovesTheDataSet()
    {
        DBGrid grid;
        grid.setDataSetModel(m_model.get());
        grid.resize(600, 300);
        grid.show();
        // Clicks the centre of the third row's route cell; the click must move the DataSet to
        // record 3.
        const QRect third = grid.visualRect(m_model->index(2, 1));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, third.center());
        QCOMPARE(m_tab->recNo(), 3);
        // Key Up moves both the grid's current row and the DataSet's record.
        QTest::keyClick(&grid, Qt::Key_Up);
        QCOMPARE(m_tab->recNo(), 2);
        QCOMPARE(grid.selectionModel()->selectedRows().first().row(), 1);

        // Clicking away from a record whose post moves it lands on the record clicked.
        m_tab->first();
        m_tab->edit();
        m_tab->field(u"Datum").setAsString(u"1.4.2000"_s);
        const QRect second = grid.visualRect(m_model->index(1, 1));
        // The same case as clickedRowSurvivesThePostOfAMovedRecord, through a real click: the grid
        // ends on row 0 with exactly one selected row.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(m_tab->field(u"Misto").asString(), u"Praha - Brno"_s);
        QCOMPARE(grid.currentIndex().row(), 0);
        const QModelIndexList selected = grid.selectionModel()->selectedRows();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().row(), 0);
    }
};

// QTEST_MAIN makes a QApplication, which the DBGrid tests need.
QTEST_MAIN(TestDataSetModel)
#include "tst_datasetmodel.moc"
