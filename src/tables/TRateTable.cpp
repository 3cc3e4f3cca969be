/*
 * Builds a modal dialog that puts one editable grid over a DataSet, with OK, add and delete
 * buttons. A RateTableSetup gives the object name, caption, columns, delete question and where new
 * rows go. Edits run through EditGridModel. Its store errors arrive queued and are shown through
 * Prompts, like those of add and delete. OK, Enter in the grid and Esc all call the editor's ok(),
 * and the dialog closes only when that returns true. open() records a field name, showEvent turns
 * it into the current column, and it is cleared once exec returns.
 */
#include "tables/TRateTable.h"

#include "data/StoreError.h"
#include "platform/DeleteQuestion.h"
#include "platform/Prompts.h"
#include "tables/EditGrid.h"
#include "widgets/Named.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace trasovnik {

// m_editor and m_model read m_setup after it has been moved in, which works only because m_setup
// is declared before them in the header.
TRateTable::TRateTable(DataSet& table, Prompts& prompts, RateTableSetup setup, QWidget* parent)
    : QDialog(parent), m_setup(std::move(setup)), m_prompts(prompts),
      m_editor(table, prompts, m_setup.deleteQuestion),
      m_model(new EditGridModel(table, m_setup.columns, this)),
      DBGrid1(named<EditGrid>(u"DBGrid1"_s, this)),
      Button1(named<QPushButton>(u"Button1"_s, u"OK"_s, this)),
      Button2(named<QPushButton>(u"Button2"_s, u"&Přidat"_s, this)),
      Button3(named<QPushButton>(u"Button3"_s, u"&Vymazat"_s, this))
{
    setObjectName(m_setup.objectName);
    setWindowTitle(m_setup.caption);
    setModal(true);

    DBGrid1->setGridModel(m_model);
    // Every title and a price with its decimals stay readable.
    QHeaderView* header = DBGrid1->horizontalHeader();
    // The floor is the width of a sample price plus 16 pixels of padding, so
    // resizeColumnsToContents below never narrows a column past it.
    header->setMinimumSectionSize(fontMetrics().horizontalAdvance(u"00 000,00"_s) + 16);
    DBGrid1->resizeColumnsToContents();
    addCsvExportAction(*DBGrid1, prompts);

    Button1->setDefault(true);
    Button1->setAutoDefault(true);
    auto* hint = named<QLabel>(u"hint"_s, u"F2 - Editace"_s, this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(hint);
    buttons->addStretch();
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    buttons->addWidget(Button1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1);
    layout->addLayout(buttons);

    // The first width is the row-header width plus a 40-pixel margin plus every column's section
    // width, and it is never less than 360 pixels.
    int width = DBGrid1->verticalHeader()->sizeHint().width() + 40;
    for (int column = 0; column < m_model->columnCount(); ++column)
        width += header->sectionSize(column);
    resize(std::max(width, 360), 320);

    setTabOrder(DBGrid1, Button2);
    setTabOrder(Button2, Button3);
    setTabOrder(Button3, Button1);

    connect(Button1, &QPushButton::clicked, this, &TRateTable::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TRateTable::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TRateTable::Button3Click);
    connect(DBGrid1, &EditGrid::enterPressed, this, &TRateTable::Button1Click);
    // The grid's delete key confirms and then removes the table's current record itself; a
    // StoreError is shown instead of leaving the handler.
    connect(DBGrid1, &EditGrid::deleteRequested, this, [this] {
        if (m_prompts.confirmOkCancel(deleteRecordQuestion())) {
            try {
                m_editor.table().remove();
            } catch (const StoreError& error) {
                showError(error.text());
            }
        }
    });
    // Shown after the edit that failed has finished, not inside it.
    connect(m_model, &EditGridModel::storeError, this, &TRateTable::showError,
            Qt::QueuedConnection);
}

void TRateTable::open(QStringView fieldName)
{
    // The field name lives only for this exec, so a later showing without a name does not reuse
    // it.
    m_openColumn = fieldName.toString();
    exec();
    m_openColumn.clear();
}

void TRateTable::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    DBGrid1->setFocus();
    // With no named column, the first column is made current only when nothing is current and the
    // model has a current row, so the keyboard has a cell to act on.
    if (!m_openColumn.isEmpty())
        DBGrid1->setCurrentColumn(m_model->columnOf(m_openColumn));
    else if (!DBGrid1->currentIndex().isValid() && m_model->currentRow() >= 0)
        DBGrid1->setCurrentColumn(0);
}

void TRateTable::showError(const QString& text)
{
    m_prompts.message(text);
}

void TRateTable::Button1Click()
{
    if (m_editor.ok())
        accept();
}

void TRateTable::Button2Click()
{
    try {
        // On a StoreError nothing is focused or edited.
        m_model->addRow(m_setup.addAtCurrent);
    } catch (const StoreError& error) {
        showError(error.text());
        return;
    }
    DBGrid1->setFocus();
    DBGrid1->setCurrentColumn(0);
    // Editing starts at once in the first cell of the new row.
    DBGrid1->edit(DBGrid1->currentIndex());
}

void TRateTable::Button3Click()
{
    m_editor.remove();
}

// Esc can close the dialog only when the editor's ok() allows it.
void TRateTable::reject()
{
    // Esc presses "OK".
    Button1Click();
}

} // namespace trasovnik
