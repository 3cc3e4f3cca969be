/*
 * Edits the used data set of frequent routes in an editable grid. One navigator moves between
 * rows, the other inserts and deletes, and the grid's Delete key asks before removing. "Zavři" and
 * Escape hand the routes over through handOverRoutes before accepting, and stay open on a store
 * error. "&Vybrat" acts only after setCalledFromTrip(true). It reads the current route, accepts,
 * hands the routes over, then writes the route into the tab data set only while that set is active
 * and being edited.
 */
#include "tables/TCasteJizdy.h"

#include "data/DataSet.h"
#include "data/FieldNames.h"
#include "data/StoreError.h"
#include "platform/DeleteQuestion.h"
#include "platform/Prompts.h"
#include "tables/EditGrid.h"
#include "tables/EditGridModel.h"
#include "tables/FrequentRoutes.h"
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

TCasteJizdy::TCasteJizdy(DataSet& used, DataSet& tab, Prompts& prompts, QWidget* parent)
    : QDialog(parent), m_used(used), m_tab(tab), m_prompts(prompts),
      m_model(new EditGridModel(
          used, {{route::Misto, u"Místo"_s}, {route::Km, u"Vzdálenost v km"_s}}, this)),
      RxDBGrid1(named<EditGrid>(u"RxDBGrid1"_s, this)),
      m_moves(named<DBNavigator>(u"navigatorMove"_s, this)),
      m_edits(named<DBNavigator>(u"navigatorEdit"_s, this)),
      Button1(named<QPushButton>(u"Button1"_s, u"&Vybrat"_s, this)),
      Button3(named<QPushButton>(u"Button3"_s, u"Zavři"_s, this)),
      Button2(named<QPushButton>(u"Button2"_s, u"Vymaž vše"_s, this))
{
    setObjectName(u"TCasteJizdy"_s);
    setWindowTitle(u"Časté jízdy"_s);
    setModal(true);

    RxDBGrid1->setGridModel(m_model);
    addCsvExportAction(*RxDBGrid1, prompts);
    // A double click picks the route; F2 or typing edits a cell.
    RxDBGrid1->setEditTriggers(QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    // The place column takes the spare width and the distance column only what its numbers need.
    RxDBGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    RxDBGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    RxDBGrid1->verticalHeader()->hide();
    RxDBGrid1->setMinimumSize(460, 220);
    m_moves->setDataSet(&used);
    m_edits->setDataSet(&used);
    // The edit bar shows only Insert and Delete; the move bar's buttons are not set here.
    m_edits->setVisibleButtons(DBNavigator::Insert | DBNavigator::Delete);
    // Both bars report store errors as signals, and they are shown here as messages.
    connect(m_moves, &DBNavigator::storeError, this, &TCasteJizdy::showError);
    connect(m_edits, &DBNavigator::storeError, this, &TCasteJizdy::showError);

    auto* hint = new QLabel(u"F2 - Editace "_s, this);
    auto* bars = new QHBoxLayout;
    bars->addWidget(m_moves);
    bars->addSpacing(12);
    bars->addWidget(m_edits);
    bars->addStretch();
    bars->addWidget(hint);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button2);
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button3);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RxDBGrid1, 1);
    layout->addLayout(bars);
    layout->addLayout(buttons);
    resize(560, 360);

    for (QPushButton* button : {Button1, Button3, Button2})
        button->setAutoDefault(false);
    // Only "&Vybrat" may be the default; setCalledFromTrip at the end sets this again together
    // with its visibility.
    Button1->setDefault(true);
    // Tab goes from the grid through "&Vybrat", "Zavři" and "Vymaž vše" in that order, and each
    // bar button is chained after them.
    QWidget* last = RxDBGrid1;
    for (QWidget* next : {static_cast<QWidget*>(Button1), static_cast<QWidget*>(Button3),
                          static_cast<QWidget*>(Button2)}) {
        setTabOrder(last, next);
        last = next;
    }
    // The bars come last and Tab reaches them: the keyboard can add and delete routes too.
    for (DBNavigator* bar : {m_moves, m_edits}) {
        for (const DBNavigator::Button which :
             {DBNavigator::First, DBNavigator::Prior, DBNavigator::Next, DBNavigator::Last,
              DBNavigator::Insert, DBNavigator::Delete}) {
            // Only buttons a bar shows join the chain, so the edit bar adds just Insert and
            // Delete.
            if (!(bar->visibleButtons() & which))
                continue;
            QWidget* button = bar->button(which);
            // StrongFocus makes each button accept focus by Tab and by click, so setTabOrder can
            // chain it.
            button->setFocusPolicy(Qt::StrongFocus);
            setTabOrder(last, button);
            last = button;
        }
    }

    connect(Button1, &QPushButton::clicked, this, &TCasteJizdy::Button1Click);
    connect(Button3, &QPushButton::clicked, this, &TCasteJizdy::Button3Click);
    connect(Button2, &QPushButton::clicked, this, &TCasteJizdy::Button2Click);
    // Double click and Enter reach the same handler as the button, which ignores them unless
    // opened from the trip.
    connect(RxDBGrid1, &QAbstractItemView::doubleClicked, this, &TCasteJizdy::Button1Click);
    connect(RxDBGrid1, &EditGrid::enterPressed, this, &TCasteJizdy::Button1Click);
    connect(RxDBGrid1, &EditGrid::deleteRequested, this, [this] {
        // Cancel leaves the row in place; only OK removes it.
        if (!m_prompts.confirmOkCancel(deleteRecordQuestion()))
            return;
        try {
            m_used.remove();
        } catch (const StoreError& error) {
            showError(error.text());
        }
    });
    // A new route is typed into its row at once.
    connect(&used, &DataSet::afterInsert, this, [this] {
        // An insert while the dialog is hidden opens no editor and takes no focus.
        if (!isVisible())
            return;
        RxDBGrid1->setFocus();
        RxDBGrid1->setCurrentColumn(0);
        // Editing starts in the place column of the new current row.
        RxDBGrid1->edit(RxDBGrid1->currentIndex());
    });
    // Queued, so the message box opens from the event loop after the model's call has returned,
    // not inside it.
    connect(m_model, &EditGridModel::storeError, this, &TCasteJizdy::showError,
            Qt::QueuedConnection);
    // Starts in settings mode, with "&Vybrat" hidden and not the default.
    setCalledFromTrip(false);
}

void TCasteJizdy::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Focus goes to the grid each time the dialog is shown, so keys act on the routes at once.
    RxDBGrid1->setFocus();
}

void TCasteJizdy::showError(const QString& text)
{
    m_prompts.message(text);
}

bool TCasteJizdy::handOverRoutes()
{
    try {
        // The routes are read again from the data set on each handover, so rows edited in the grid
        // are included.
        const QStringList routes = FrequentRoutes(m_used).routes();
        // Without a sink the routes are read but go nowhere.
        if (m_routeList)
            m_routeList(routes);
    } catch (const StoreError& error) {
        showError(error.text());
        return false;
    }
    return true;
}

void TCasteJizdy::setCalledFromTrip(bool fromTrip)
{
    m_fromTrip = fromTrip;
    Button1->setVisible(fromTrip);
    Button1->setDefault(fromTrip);
}

void TCasteJizdy::Button1Click()
{
    // Opened from the settings, Enter and double clicks still arrive here and are ignored.
    if (!m_fromTrip)
        return;
    if (RxDBGrid1->isEditingCell())
        RxDBGrid1->setFocus(); // ends the cell's editing, which writes it
    std::optional<FrequentRoutes::Route> route;
    try {
        // An empty result still closes the dialog below, but nothing is written into the trip.
        route = FrequentRoutes(m_used).current();
    } catch (const StoreError& error) {
        showError(error.text());
        return;
    }
    // The dialog closes here, so store errors after this point are only shown as messages.
    accept();
    // Only the trip the form is editing takes the route.
    if (!handOverRoutes() || !route || !m_tab.isActive() || !m_tab.isEditing())
        return;
    try {
        writeRouteIntoTrip(m_tab, *route);
    } catch (const StoreError& error) {
        showError(error.text());
    }
}

void TCasteJizdy::Button3Click()
{
    // After a failed handover the dialog stays open with the error shown.
    if (!handOverRoutes())
        return;
    accept();
}

void TCasteJizdy::reject()
{
    // Escape closes through the same path, so it also hands the routes over.
    Button3Click();
}

void TCasteJizdy::Button2Click()
{
    if (!m_prompts.question(u"Opravdu chcete vymazat všechny tyto jízdy ?"_s))
        return;
    try {
        // Nothing is handed over here; the cleared list reaches the sink when the dialog closes.
        FrequentRoutes(m_used).clearAll();
    } catch (const StoreError& error) {
        showError(error.text());
    }
}

} // namespace trasovnik
