/*
 * Edits the municipality table Mesta: an EditGridModel over it shown in an EditGrid, with a
 * navigator reduced to Insert and Delete. The Delete key asks before removing the row. A newly
 * inserted row opens its cell for typing at once. Store errors from the model, the navigator and
 * removal are all shown through Prompts. "OK", Enter, Escape and the close box all go through
 * Button1Click, which ends cell editing and calls checkBrowseMode. If that fails, the pending row
 * is cancelled and the dialog stays open.
 */
#include "tables/TObceFrm.h"

#include "data/DataSet.h"
#include "data/FieldNames.h"
#include "data/StoreError.h"
#include "platform/DeleteQuestion.h"
#include "platform/Prompts.h"
#include "tables/EditGrid.h"
#include "tables/EditGridModel.h"
#include "widgets/DBNavigator.h"
#include "widgets/Named.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace trasovnik {

TObceFrm::TObceFrm(DataSet& mesta, Prompts& prompts, QWidget* parent)
    : QDialog(parent), m_mesta(mesta), m_prompts(prompts),
      m_model(new EditGridModel(mesta, {{municipality::Mesto, u"Obec"_s}}, this)),
      DBGrid1(named<EditGrid>(u"DBGrid1"_s, this)),
      m_navigator(named<DBNavigator>(u"navigator"_s, this)),
      Button1(named<QPushButton>(u"Button1"_s, u"OK"_s, this))
{
    setObjectName(u"TObceFrm"_s);
    setWindowTitle(u"Seznam obcí"_s);
    setModal(true);

    DBGrid1->setGridModel(m_model);
    addCsvExportAction(*DBGrid1, prompts);
    DBGrid1->horizontalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->verticalHeader()->hide();
    // Thousands of rows: one fixed height, never measured row by row.
    DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DBGrid1->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // A cell is edited with F2, by typing any key, or by a double-click. The bottom label mentions
    // F2.
    DBGrid1->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                             QAbstractItemView::DoubleClicked);
    DBGrid1->setMinimumSize(280, 320);
    m_navigator->setDataSet(&mesta);
    // First, last, next and the other navigator buttons are hidden. Only Insert and Delete are
    // shown.
    m_navigator->setVisibleButtons(DBNavigator::Insert | DBNavigator::Delete);
    connect(m_navigator, &DBNavigator::storeError, this, &TObceFrm::showError);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_navigator);
    bottom->addWidget(new QLabel(u"F2 - editace"_s, this));
    bottom->addStretch();
    bottom->addWidget(Button1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(bottom);
    resize(340, 480);

    Button1->setAutoDefault(false);
    Button1->setDefault(true);
    setTabOrder(DBGrid1, Button1);
    QWidget* last = Button1;
    // The tab order is grid, OK, Insert, Delete. The navigator buttons get StrongFocus so that Tab
    // reaches them.
    for (const DBNavigator::Button which : {DBNavigator::Insert, DBNavigator::Delete}) {
        QWidget* button = m_navigator->button(which);
        button->setFocusPolicy(Qt::StrongFocus);
        setTabOrder(last, button);
        last = button;
    }

    connect(Button1, &QPushButton::clicked, this, &TObceFrm::Button1Click);
    // Enter in the grid acts as "OK".
    connect(DBGrid1, &EditGrid::enterPressed, this, &TObceFrm::Button1Click);
    connect(DBGrid1, &EditGrid::deleteRequested, this, [this] {
        // Cancelling the question leaves the row in place.
        if (!m_prompts.confirmOkCancel(deleteRecordQuestion()))
            return;
        try {
            m_mesta.remove();
        } catch (const StoreError& error) {
            showError(error.text());
        }
    });
    // A new municipality is typed into its row at once.
    connect(&mesta, &DataSet::afterInsert, this, [this] {
        // Mesta is passed in by reference and inserts from anywhere reach this handler, so it acts
        // only while this dialog is visible.
        if (!isVisible())
            return;
        DBGrid1->setFocus();
        // Column 0 is the only column, the name.
        DBGrid1->setCurrentColumn(0);
        DBGrid1->edit(DBGrid1->currentIndex());
    });
    // Queued, so the message box opens after the model's call has returned rather than inside it.
    connect(m_model, &EditGridModel::storeError, this, &TObceFrm::showError, Qt::QueuedConnection);
}

void TObceFrm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    DBGrid1->setFocus();
}

void TObceFrm::showError(const QString& text)
{
    m_prompts.message(text);
}

void TObceFrm::Button1Click()
{
    if (DBGrid1->isEditingCell())
        DBGrid1->setFocus(); // ends the cell's editing, which writes it
    if (m_mesta.isActive()) {
        try {
            // A store error here cancels the pending row, so the list goes back to how it was
            // before the edit.
            m_mesta.checkBrowseMode();
        } catch (const StoreError& error) {
            // The refused name goes; the list stays as it was.
            m_mesta.cancel();
            showError(error.text());
            DBGrid1->setFocus();
            return;
        }
    }
    accept();
}

void TObceFrm::reject()
{
    // Escape and the close box go through the same path as "OK", so a row being edited is not left
    // pending.
    Button1Click();
}

} // namespace trasovnik
