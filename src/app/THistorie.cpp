/*
 * Fills the change-history dialog. showHistoryOf picks one trip, or none for the whole logbook,
 * and reads that history once, unfiltered, to find where the present trip's rows start and which
 * users appear. It rebuilds the user list with signals blocked and then fills. fill gets a filter
 * from history::filterOf (record, both date texts, chosen user), reads the matching entries and
 * drops those before m_since. HistoryText then words them into one read-only row each. Edits to
 * the dates or the user call refresh, which wraps fill and turns a StoreError into an empty list
 * and a message.
 */
#include "app/THistorie.h"

#include "app/DateBox.h"
#include "data/DataSet.h"
#include "data/HistoryText.h"
#include "data/StoreError.h"
#include "platform/Prompts.h"
#include "widgets/Named.h"
#include "widgets/TextWidths.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

// The model's column order. ColumnCount sizes each row, so it must stay last.
enum Column { Kdy, Kdo, Co, Jizda, Zmeny, ColumnCount };

QStandardItem* cell(const QString& text)
{
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    // A row of several lines reads from its top.
    item->setData(int(Qt::AlignLeft | Qt::AlignTop), Qt::TextAlignmentRole);
    return item;
}

// A cell as tall as its text wrapped to its column: a tree view asks its delegate for a row's
// height without the column's width, and would cut a new trip's values to one line.
class WrappedCells : public QStyledItemDelegate
{
public:
    WrappedCells(QHeaderView& header, QObject* parent)
        : QStyledItemDelegate(parent), m_header(header)
    {}

    // The base class gets an option whose rect has the column's current width, so the text wraps
    // at that width. max(1, …) keeps the width positive for a zero-width section.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem inColumn(option);
        inColumn.rect = QRect(0, 0, std::max(1, m_header.sectionSize(index.column())), 1);
        return QStyledItemDelegate::sizeHint(inColumn, index);
    }

private:
    QHeaderView& m_header;
};

} // namespace

THistorie::THistorie(const DataSet& tab, Prompts& prompts, QWidget* parent)
    : QDialog(parent), m_tab(tab), m_prompts(prompts), m_model(new QStandardItemModel(this)),
      m_from(named<DateBox>(u"from"_s, this)), m_to(named<DateBox>(u"to"_s, this)),
      m_user(named<QComboBox>(u"user"_s, this)), m_list(named<QTreeView>(u"list"_s, this)),
      m_count(named<QLabel>(u"count"_s, this)),
      m_close(named<QPushButton>(u"close"_s, u"&Zavřít"_s, this))
{
    setObjectName(u"THistorie"_s);
    setWindowTitle(u"Historie změn"_s);
    setModal(true);

    // These labels follow the order of the Column enum.
    m_model->setHorizontalHeaderLabels({u"Kdy"_s, u"Kdo"_s, u"Co"_s, u"Jízda"_s, u"Změny"_s});
    m_list->setModel(m_model);
    m_list->setRootIsDecorated(false);
    m_list->setItemsExpandable(false);
    m_list->setAlternatingRowColors(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A change of several fields takes a line each; a new trip's values wrap in their column.
    m_list->setWordWrap(true);
    m_list->setUniformRowHeights(false);
    QHeaderView* header = m_list->header();
    header->setStretchLastSection(true);
    for (int column : {Kdy, Kdo, Co})
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    // The trip column starts as wide as a sample line with a record number, date and route in the
    // list's font. The last column stretches over whatever width is left.
    header->resizeSection(
        Jizda, m_list->fontMetrics().horizontalAdvance(u"záznam 9999: 30.12.2026, Praha - Brno"_s));
    // One delegate serves both wrapped columns. It is parented to the list, which deletes it.
    auto* wrapped = new WrappedCells(*header, m_list);
    for (int column : {Jizda, Zmeny})
        m_list->setItemDelegateForColumn(column, wrapped);
    // Rows take their heights anew when a wrapped column gets wider or narrower.
    connect(header, &QHeaderView::sectionResized, m_list, [this](int column) {
        if (column == Jizda || column == Zmeny)
            m_list->doItemsLayout();
    });

    m_user->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_user->setMinimumContentsLength(12);
    // Enter in a date box is no reason to close the window.
    m_close->setAutoDefault(false);

    auto* fromLabel = new QLabel(u"Období &od"_s, this);
    fromLabel->setBuddy(m_from);
    auto* toLabel = new QLabel(u"&do"_s, this);
    toLabel->setBuddy(m_to);
    auto* userLabel = new QLabel(u"&Uživatel"_s, this);
    userLabel->setBuddy(m_user);
    auto* choices = new QHBoxLayout;
    choices->addWidget(fromLabel);
    choices->addWidget(m_from);
    choices->addWidget(toLabel);
    choices->addWidget(m_to);
    choices->addSpacing(16);
    choices->addWidget(userLabel);
    choices->addWidget(m_user);
    choices->addStretch();

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_count);
    bottom->addStretch();
    bottom->addWidget(m_close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(m_list, 1);
    layout->addLayout(bottom);
    setMinimumWidth(std::max(titleBarWidth(*this), minimumSizeHint().width()));
    resize(960, 520);

    // Every keystroke in a date box refreshes. fill leaves the list alone while filterOf gives no
    // filter.
    connect(m_from, &DateBox::textChanged, this, &THistorie::refresh);
    connect(m_to, &DateBox::textChanged, this, &THistorie::refresh);
    connect(m_user, &QComboBox::currentIndexChanged, this, &THistorie::refresh);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

void THistorie::showHistoryOf(std::optional<std::int64_t> record)
{
    m_record = record;
    setWindowTitle(record ? u"Historie změn jízdy"_s : u"Historie změn"_s);
    history::Filter whole;
    whole.record = record;
    // Read without period or user, so the present trip's start and the user names come from the
    // whole history and not from the period chosen.
    std::vector<history::Entry> entries = m_tab.history(whole);
    // A value of 0 keeps every row of the whole logbook. For one trip, earlier rows under its id
    // are cut off.
    m_since = record ? history::presentTripStart(entries) : 0;
    const QStringList users = history::users(history::since(std::move(entries), m_since));
    // Taken before the list is cleared. It is an empty string when "Všichni" was chosen.
    const QString user = chosenUser();
    {
        // Blocked so that clearing and refilling the list does not run refresh at each step. fill
        // runs once below.
        const QSignalBlocker blockUser(m_user);
        m_user->clear();
        m_user->addItem(u"Všichni"_s);
        m_user->addItems(users);
        // indexOf gives -1 for a name absent from this history, so the index becomes 0, "Všichni".
        // A name found at 2 becomes index 3, behind the leading entry.
        m_user->setCurrentIndex(std::max(0, int(users.indexOf(user)) + 1));
        // A date left half typed last time would keep the list from showing this history.
        for (DateBox* box : {m_from, m_to}) {
            const QSignalBlocker blockDate(box);
            if (!box->date())
                box->setText({});
        }
    }
    // Called directly and not through refresh, so a StoreError propagates to the caller.
    fill();
    m_list->scrollToTop();
}

void THistorie::refresh()
{
    try {
        fill();
    } catch (const StoreError& error) {
        // Emptied so that no rows from earlier choices stay beside the error.
        m_model->removeRows(0, m_model->rowCount());
        m_count->clear();
        m_prompts.message(error.text());
    }
}

void THistorie::fill()
{
    const std::optional<history::Filter> filter =
        history::filterOf(m_record, m_from->text(), m_to->text(), chosenUser());
    if (!filter)
        return;
    const std::vector<history::Line> lines =
        history::HistoryText::ofLogbook(m_tab.fieldDefs())
            .lines(history::since(m_tab.history(*filter), m_since));
    m_model->removeRows(0, m_model->rowCount());
    for (const history::Line& line : lines) {
        QList<QStandardItem*> row(ColumnCount);
        row[Kdy] = cell(line.when);
        // The entry's sequence number is kept, unseen, in the first cell's user role.
        row[Kdy]->setData(qlonglong(line.seq), Qt::UserRole);
        row[Kdo] = cell(line.who);
        row[Co] = cell(line.what);
        row[Jizda] = cell(line.trip);
        row[Zmeny] = cell(line.changesText());
        // The tooltip shows every change on its own line, whatever the cell's wrapping cuts.
        row[Zmeny]->setToolTip(line.changes.join(u'\n'));
        m_model->appendRow(row);
    }
    m_count->setText(u"Záznamů: %1"_s.arg(lines.size()));
}

QString THistorie::chosenUser() const
{
    // The first entry, "Všichni", is every user, whatever names the history holds.
    return m_user->currentIndex() > 0 ? m_user->currentText() : QString();
}

} // namespace trasovnik
