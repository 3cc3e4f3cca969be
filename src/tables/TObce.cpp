/*
 * Builds a route for a trip. On the left, a search box and a one-column grid over Mesta: typing
 * moves the grid to the nearest municipality, and the grid's current row feeds the "M" add and
 * replace buttons. On the right, m_route (a RouteList) is shown as a list, with move, remove and
 * rename commands, and Label1 shows its routeText. Every command changes m_route, then showList
 * rebuilds the list and EnableDisable derives the enabled states and the texts from m_route.
 * "Zapsat trasu" writes the route into the trip's Misto only after setCalledFromTrip(true). "Zpět"
 * writes nothing.
 */
#include "tables/TObce.h"

#include "data/DataSet.h"
#include "data/FieldNames.h"
#include "data/StoreError.h"
#include "platform/Prompts.h"
#include "widgets/DBGrid.h"
#include "widgets/DataSetModel.h"
#include "widgets/Named.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace trasovnik {

TObce::TObce(DataSet& mesta, DataSet& tab, Prompts& prompts, QWidget* parent)
    : QDialog(parent), m_mesta(mesta), m_tab(tab), m_prompts(prompts),
      m_model(new DataSetModel(&mesta, {{municipality::Mesto, u"Obec"_s}}, this)),
      Edit1(named<QLineEdit>(u"Edit1"_s, this)), RxDBGrid1(named<DBGrid>(u"RxDBGrid1"_s, this)),
      list(named<QListWidget>(u"list"_s, this)), Edit2(named<QLineEdit>(u"Edit2"_s, this)),
      Label1(named<QLabel>(u"Label1"_s, this)), Button3(named<QPushButton>(u"Button3"_s, this)),
      Button5(named<QPushButton>(u"Button5"_s, this)),
      Button8(named<QPushButton>(u"Button8"_s, this)),
      Button9(named<QPushButton>(u"Button9"_s, this)),
      Button4(named<QPushButton>(u"Button4"_s, u"Přidat p&rázdné"_s, this)),
      SpeedButton5(named<QPushButton>(u"SpeedButton5"_s, u"Na začátek"_s, this)),
      SpeedButton1(named<QPushButton>(u"SpeedButton1"_s, u"Posunout na&horu"_s, this)),
      SpeedButton2(named<QPushButton>(u"SpeedButton2"_s, u"Posunout &dolů"_s, this)),
      SpeedButton6(named<QPushButton>(u"SpeedButton6"_s, u"Na konec"_s, this)),
      SpeedButton4(named<QPushButton>(u"SpeedButton4"_s, u"V&ymazat"_s, this)),
      SpeedButton3(named<QPushButton>(u"SpeedButton3"_s, u"Vymazat vš&e"_s, this)),
      Button7(named<QPushButton>(u"Button7"_s, u"Přejmenovat"_s, this)),
      Button6(named<QPushButton>(u"Button6"_s, u"Přidat do &seznamu"_s, this)),
      Button2(named<QPushButton>(u"Button2"_s, u"Zapsat &trasu / zavřít"_s, this)),
      Button1(named<QPushButton>(u"Button1"_s, u"Zpět"_s, this))
{
    setObjectName(u"TObce"_s);
    setWindowTitle(u"Trasa"_s);
    setModal(true);

    RxDBGrid1->setDataSetModel(m_model);
    RxDBGrid1->horizontalHeader()->setStretchLastSection(true);
    RxDBGrid1->horizontalHeader()->hide();
    RxDBGrid1->verticalHeader()->hide();
    RxDBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A fixed row height keeps the row height from being measured row by row.
    RxDBGrid1->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    // Half the width of 24 "M"s (about twelve wide letters) plus 40 pixels.
    RxDBGrid1->setMinimumWidth(fontMetrics().horizontalAdvance(QString(24, u'M')) / 2 + 40);
    Label1->setWordWrap(true);
    Label1->setFrameShape(QFrame::StyledPanel);
    Label1->setMinimumHeight(fontMetrics().lineSpacing() * 3);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Captions grow with the name shown in them; the buttons keep one width.
    const int captionWidth =
        fontMetrics().horizontalAdvance(RouteList::caption(u"Zamě&nit za"_s, QString(25, u'M')));
    for (QPushButton* button : {Button3, Button5, Button8, Button9})
        button->setMinimumWidth(captionWidth / 2 + 60);

    auto* searchLabel = new QLabel(u"&Obec:"_s, this);
    searchLabel->setBuddy(Edit1);
    auto* left = new QVBoxLayout;
    left->addWidget(searchLabel);
    left->addWidget(Edit1);
    left->addWidget(RxDBGrid1, 1);

    auto* adding = new QVBoxLayout;
    for (QPushButton* button : {Button3, Button5, Button8, Button9, Button4})
        adding->addWidget(button);
    adding->addStretch();

    auto* listLabel = new QLabel(u"Tr&asa:"_s, this);
    listLabel->setBuddy(list);
    auto* moving = new QVBoxLayout;
    for (QPushButton* button :
         {SpeedButton5, SpeedButton1, SpeedButton2, SpeedButton6, SpeedButton4, SpeedButton3})
        moving->addWidget(button);
    moving->addStretch();
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(list, 1);
    listRow->addLayout(moving);

    auto* renameLabel = new QLabel(u"Nový náze&v:"_s, this);
    renameLabel->setBuddy(Edit2);
    auto* renameRow = new QHBoxLayout;
    renameRow->addWidget(renameLabel);
    renameRow->addWidget(Edit2, 1);
    renameRow->addWidget(Button7);

    auto* right = new QVBoxLayout;
    right->addLayout(adding);
    right->addWidget(listLabel);
    right->addLayout(listRow, 1);
    right->addLayout(renameRow);
    right->addWidget(Label1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button6);
    buttons->addStretch();
    buttons->addWidget(Button2);
    buttons->addWidget(Button1);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);
    resize(720, 520);

    QWidget* order[] = {Edit1,        RxDBGrid1,    Button3,      Button5,      Button8,
                        Button9,      Button4,      list,         SpeedButton5, SpeedButton1,
                        SpeedButton2, SpeedButton6, SpeedButton4, SpeedButton3, Edit2,
                        Button7,      Button6,      Button2,      Button1};
    // Chains neighbouring pairs: 19 widgets give 18 setTabOrder calls, from Edit1 through to
    // Button1.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // Only the button the box or list with the focus names answers Enter.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);
    // Enter in the rename box presses it; taking the focus would disable it under the
    // click.
    Button7->setFocusPolicy(Qt::NoFocus);

    // These four are watched for focus changes, which pick the default button, and for Up and Down
    // keys.
    for (QWidget* watched : {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(RxDBGrid1),
                             static_cast<QWidget*>(list), static_cast<QWidget*>(Edit2)})
        watched->installEventFilter(this);

    // textEdited fires only for the user's typing, so Edit1->clear() in listPicked does not start
    // a search.
    connect(Edit1, &QLineEdit::textEdited, this, &TObce::searchChanged);
    connect(m_model, &DataSetModel::currentRowChanged, this, &TObce::RenameButtons);
    connect(RxDBGrid1, &QAbstractItemView::doubleClicked, this, &TObce::Button3Click);
    // showList's clear and setCurrentRow emit this signal. The flag stops a rebuild from feeding
    // back into listPicked.
    connect(list, &QListWidget::currentRowChanged, this, [this] {
        if (!m_showingList)
            listPicked();
    });
    // Clicking the row that is already current emits no currentRowChanged, so clicks are caught
    // here as well.
    connect(list, &QListWidget::itemClicked, this, [this] { listPicked(); });

    const auto click = [this](QPushButton* button, void (TObce::*handler)()) {
        connect(button, &QPushButton::clicked, this, handler);
    };
    click(Button3, &TObce::Button3Click);
    click(Button5, &TObce::Button5Click);
    click(Button8, &TObce::Button8Click);
    click(Button9, &TObce::Button9Click);
    click(Button4, &TObce::Button4Click);
    click(SpeedButton5, &TObce::SpeedButton5Click);
    click(SpeedButton1, &TObce::SpeedButton1Click);
    click(SpeedButton2, &TObce::SpeedButton2Click);
    click(SpeedButton6, &TObce::SpeedButton6Click);
    click(SpeedButton4, &TObce::SpeedButton4Click);
    click(SpeedButton3, &TObce::SpeedButton3Click);
    click(Button7, &TObce::Button7Click);
    click(Button6, &TObce::Button6Click);
    click(Button2, &TObce::Button2Click);
    // "Zpět" only rejects: the trip is not touched.
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    // Sets the captions and states before the first showing.
    RenameButtons();
    EnableDisable();
}

void TObce::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A route is always built afresh.
    Label1->clear();
    // The list is emptied on every showing, so a route from an earlier run is dropped.
    m_route.clear();
    showList();
    // The last search stays, selected, so that typing starts a new one.
    Edit1->selectAll();
    Edit1->setFocus();
    Button3->setDefault(true);
    RenameButtons();
    EnableDisable();
}

QString TObce::currentMunicipality() const
{
    const int row = m_model->currentRow();
    // Returns an empty name when the grid has no current row or Mesta is closed.
    if (row < 0 || !m_mesta.isActive())
        return {};
    return m_mesta.textAt(row, m_mesta.fieldIndex(municipality::Mesto));
}

void TObce::RenameButtons()
{
    // The "M" captions take the grid's municipality, and the "T" captions take the typed text.
    const QString m = currentMunicipality();
    const QString t = Edit1->text();
    Button3->setText(RouteList::caption(u"&Přidat"_s, m));
    Button5->setText(RouteList::caption(u"Zamě&nit za"_s, m));
    Button8->setText(RouteList::caption(u"Př&idat"_s, t));
    Button9->setText(RouteList::caption(u"Za&měnit za"_s, t));
}

void TObce::EnableDisable()
{
    // states() depends on the route and on the typed text. For example, the typed-text buttons
    // follow addTyped and replaceTyped.
    const RouteList::States states = m_route.states(Edit1->text());
    Button2->setEnabled(states.write);
    for (QWidget* control :
         {static_cast<QWidget*>(SpeedButton4), static_cast<QWidget*>(SpeedButton3),
          static_cast<QWidget*>(Button5), static_cast<QWidget*>(Edit2)})
        control->setEnabled(states.remove);
    SpeedButton1->setEnabled(states.up);
    SpeedButton5->setEnabled(states.up);
    SpeedButton2->setEnabled(states.down);
    SpeedButton6->setEnabled(states.down);
    Button8->setEnabled(states.addTyped);
    Button9->setEnabled(states.replaceTyped);
    // Button7 is usable only while the rename box has the focus. The focus handlers in eventFilter
    // keep this true.
    Button7->setEnabled(Edit2->hasFocus());
    Label1->setText(m_route.routeText());
    // Each refresh overwrites the rename box with the selected place. This is why the Edit2 arrow
    // handling saves the typed text and puts it back.
    Edit2->setText(m_route.selectedText());
}

void TObce::showList()
{
    m_showingList = true;
    list->clear();
    list->addItems(m_route.places());
    // A selected() of -1 leaves the list with no current row.
    list->setCurrentRow(m_route.selected());
    m_showingList = false;
}

void TObce::nearest(const QString& text)
{
    // A closed Mesta is skipped. A store error is shown as a message, and typing can go on.
    if (!m_mesta.isActive())
        return;
    try {
        m_mesta.findNearest({text});
    } catch (const StoreError& error) {
        showError(error.text());
    }
}

void TObce::searchChanged()
{
    nearest(Edit1->text());
    RenameButtons();
    EnableDisable();
}

void TObce::listPicked()
{
    // currentRow() is -1 when the list is empty or nothing is selected.
    m_route.select(list->currentRow());
    if (m_route.selected() >= 0) {
        // Picking a place moves the grid to the municipality nearest its text and empties the
        // search box.
        nearest(m_route.selectedText());
        Edit1->clear();
    }
    RenameButtons();
    EnableDisable();
}

void TObce::selectSearchText()
{
    Edit1->selectAll();
}

void TObce::showError(const QString& text)
{
    m_prompts.message(text);
}

void TObce::Button3Click()
{
    // Without a current grid row, currentMunicipality would give an empty name.
    if (m_model->currentRow() < 0)
        return;
    m_route.append(currentMunicipality());
    showList();
    selectSearchText();
    EnableDisable();
}

void TObce::Button5Click()
{
    // Needs both a selected place and a grid row.
    if (m_route.selected() < 0 || m_model->currentRow() < 0)
        return;
    m_route.replaceSelected(currentMunicipality());
    showList();
    selectSearchText();
    EnableDisable();
}

void TObce::Button8Click()
{
    // An empty search box adds nothing.
    if (Edit1->text().isEmpty())
        return;
    m_route.append(Edit1->text());
    showList();
    selectSearchText();
    EnableDisable();
}

void TObce::Button9Click()
{
    if (m_route.selected() < 0)
        return;
    m_route.replaceSelected(Edit1->text());
    showList();
    selectSearchText();
    EnableDisable();
}

void TObce::Button4Click()
{
    // Adds a placeholder place. Button2Click asks before writing a route that contains one.
    m_route.append(RouteList::undetermined());
    showList();
    EnableDisable();
}

void TObce::SpeedButton5Click()
{
    // The move commands act on the selected place. EnableDisable greys them out by states.up and
    // states.down.
    m_route.moveFirst();
    showList();
    EnableDisable();
}

void TObce::SpeedButton1Click()
{
    m_route.moveUp();
    showList();
    EnableDisable();
}

void TObce::SpeedButton2Click()
{
    m_route.moveDown();
    showList();
    EnableDisable();
}

void TObce::SpeedButton6Click()
{
    m_route.moveLast();
    showList();
    EnableDisable();
}

void TObce::SpeedButton4Click()
{
    m_route.removeSelected();
    showList();
    EnableDisable();
}

void TObce::SpeedButton3Click()
{
    m_route.clear();
    showList();
    EnableDisable();
}

void TObce::Button7Click()
{
    if (m_route.selected() < 0)
        return;
    m_route.renameSelected(Edit2->text());
    showList();
    EnableDisable();
}

void TObce::Button6Click()
{
    // The distance dialog opens first whenever it is set, even if nothing is added afterwards.
    if (m_openDistance)
        m_openDistance();
    // A municipality without a name would only be a blank row in the list.
    const QString name = Edit1->text().trimmed();
    // The name is trimmed. Empty text or a closed Mesta adds nothing.
    if (name.isEmpty() || !m_mesta.isActive())
        return;
    try {
        m_mesta.append();
        m_mesta.field(municipality::Mesto).setAsString(name);
        m_mesta.post();
    } catch (const StoreError& error) {
        // A failed post may leave the new row in edit state. It is cancelled so that Mesta goes
        // back to browsing.
        if (m_mesta.isEditing())
            m_mesta.cancel();
        showError(error.text());
    }
    RenameButtons();
    EnableDisable();
}

void TObce::Button2Click()
{
    // The question is asked only when the route contains a placeholder place. Answering no keeps
    // the dialog open.
    if (m_route.hasUndetermined() &&
        !m_prompts.question(u"V seznamu se nachází i neurčité místo. Chcete přesto pokračovat ?"_s))
        return;
    // Puts the trip record in edit state if it is not already, and sets Misto. Nothing is posted
    // here.
    if (m_calledFromTrip && m_tab.isActive()) {
        try {
            if (!m_tab.isEditing())
                m_tab.edit();
            m_tab.field(trip::Misto).setAsString(m_route.routeText());
        } catch (const StoreError& error) {
            showError(error.text());
            // On a store error the dialog stays open with the route intact.
            return;
        }
    }
    accept();
}

bool TObce::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        // Enter presses the command that fits where the focus is.
        if (watched == Edit1 || watched == RxDBGrid1) {
            // The search box and the grid make "Přidat" M answer Enter. The list makes "Zapsat
            // trasu" the default.
            Button3->setDefault(true);
        } else if (watched == list) {
            Button2->setDefault(true);
            EnableDisable();
        } else if (watched == Edit2) {
            // Button7 is enabled here and disabled again on FocusOut, so it answers Enter only
            // while the rename box has the focus.
            Button7->setEnabled(true);
            Button7->setDefault(true);
        }
        break;
    case QEvent::FocusOut:
        if (watched == Edit2) {
            Button7->setDefault(false);
            Button7->setEnabled(false);
        }
        break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool down = key->key() == Qt::Key_Down;
        const bool up = key->key() == Qt::Key_Up;
        // Up and Down in the search box move the Mesta cursor by one record. They are consumed, so
        // the text cursor stays where it is.
        if (watched == Edit1 && (down || up)) {
            if (m_mesta.isActive()) {
                try {
                    down ? m_mesta.next() : m_mesta.prior();
                } catch (const StoreError& error) {
                    showError(error.text());
                }
            }
            RenameButtons();
            return true;
        }
        if (watched == Edit2 && (down || up)) {
            // Moves the selection by one place within the route. For example, with 3 places and
            // place 2 selected, Down gives 3, which is not less than 3, so nothing happens; Up
            // gives 1.
            const int to = m_route.selected() + (down ? 1 : -1);
            if (m_route.selected() >= 0 && to >= 0 && to < m_route.count()) {
                const QString typed = Edit2->text();
                m_route.select(to);
                showList();
                EnableDisable();
                // Puts back the typed name, which EnableDisable has just overwritten with the
                // newly selected place.
                Edit2->setText(typed);
            }
            // Up and Down in the rename box are always consumed, even when the selection cannot
            // move.
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace trasovnik
