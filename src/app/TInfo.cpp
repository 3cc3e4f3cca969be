/*
 * Builds the yearly statistics dialog: a year box, a checklist of the car table's SPZ values, and
 * a table of twelve month rows, a blank row and a bold year row. Each showing switches between the
 * table and a notice depending on whether the trip table is open, and reloads the vehicle list
 * with every vehicle checked. The recalculation button checks the year and stores trips and
 * purchases still being edited. It then passes the vehicles to computeYearStatistics and writes
 * the returned texts into the table. fitTable sizes the table to show every cell without scroll
 * bars.
 */
#include "app/TInfo.h"

#include "data/DataSet.h"
#include "data/FieldNames.h"
#include "data/StoreError.h"
#include "data/YearStatistics.h"
#include "platform/Clock.h"
#include "platform/Prompts.h"
#include "platform/YearRange.h"
#include "widgets/Named.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedLayout>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

// Column 0 holds the period names. The other columns take the texts from YearStatistics, written
// from column 1 on.
const QStringList columns = {u"Období"_s,          u"Počet jízd"_s,     u"Služebních jízd"_s,
                             u"Soukromých jízd"_s, u"Ujeto služebně"_s, u"Ujeto soukr."_s,
                             u"Ujeto km"_s,        u"Jízdné"_s,         u"Ostatní výdaje"_s,
                             u"Celkem Kč"_s,       u"S přívěsem"_s,     u"Počet nákupů PHM"_s};

// One entry per table row: months at rows 0 to 11, an empty spacer at 12 and the year total at 13.
// The list's size sets the row count.
const QStringList periods = {u"Leden"_s,  u"Únor"_s,         u"Březen"_s,   u"Duben"_s,
                             u"Květen"_s, u"Červen"_s,       u"Červenec"_s, u"Srpen"_s,
                             u"Září"_s,   u"Říjen"_s,        u"Listopad"_s, u"Prosinec"_s,
                             QString(),   u"Celkem za rok"_s};

// The index of "Celkem za rok" in periods. It must move if that list changes.
constexpr int yearRow = 13;

} // namespace

TInfo::TInfo(DataSet& tab, DataSet& cars, DataSet& purchases, Prompts& prompts, QWidget* parent)
    : QDialog(parent), m_tab(tab), m_cars(cars), m_purchases(purchases), m_prompts(prompts),
      Rok(named<QComboBox>(u"Rok"_s, this)), Cars(named<QListWidget>(u"Cars"_s, this)),
      grid(named<QTableWidget>(u"grid"_s, int(periods.size()), int(columns.size()), this)),
      m_noLogbook(named<QLabel>(u"noLogbook"_s, this)),
      Button1(named<QPushButton>(u"Button1"_s, u"Přepočítat"_s, this)),
      m_close(named<QPushButton>(u"close"_s, u"Za&vřít"_s, this))
{
    setObjectName(u"TInfo"_s);
    setWindowTitle(u"Informace"_s);
    setModal(true);

    // Any year from 1990 to next year, offered in the list and typed alike; this year first.
    Rok->setEditable(true);
    // A typed year is never added to the list. It is only read back through currentText.
    Rok->setInsertPolicy(QComboBox::NoInsert);
    Rok->addItems(years::choices());
    Rok->setCurrentText(QString::number(Clock::today().year()));
    Rok->setMinimumContentsLength(6);

    auto* carsLabel = new QLabel(u"Pro v&ozidla"_s, this);
    carsLabel->setBuddy(Cars);
    // Wide enough for a sample text of wide letters, plus 48 pixels for the check box and scroll
    // bar.
    Cars->setMaximumWidth(Cars->fontMetrics().horizontalAdvance(u"WWW WW-WWWW"_s) + 48);

    grid->setHorizontalHeaderLabels(columns);
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setFocusPolicy(Qt::NoFocus);
    for (int row = 0; row < grid->rowCount(); ++row) {
        auto* period = new QTableWidgetItem(periods[row]);
        if (row == yearRow) {
            QFont bold = period->font();
            bold.setBold(true);
            period->setFont(bold);
        }
        grid->setItem(row, 0, period);
        for (int column = 1; column < grid->columnCount(); ++column) {
            auto* cell = new QTableWidgetItem;
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->setItem(row, column, cell);
        }
    }
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);

    m_noLogbook->setText(
        u"Statistiku lze spočítat jen pro otevřený trasovník.\nNejprve vytvořte nový nebo "
        u"otevřete existující trasovník."_s);
    m_noLogbook->setAlignment(Qt::AlignCenter);
    auto* tablePlace = new QWidget(this);
    auto* stack = new QStackedLayout(tablePlace);
    // StackAll keeps both widgets shown by the layout. FormShow decides visibility, not the
    // stack's current index.
    stack->setStackingMode(QStackedLayout::StackAll);
    stack->addWidget(m_noLogbook);
    stack->addWidget(grid);

    // Enter anywhere in the dialog recalculates.
    Button1->setDefault(true);
    Button1->setAutoDefault(true);

    auto* yearRowLayout = new QHBoxLayout;
    auto* yearLabel = new QLabel(u"&Rok"_s, this);
    yearLabel->setBuddy(Rok);
    yearRowLayout->addWidget(yearLabel);
    yearRowLayout->addWidget(Rok);
    yearRowLayout->addStretch();

    auto* side = new QVBoxLayout;
    side->addLayout(yearRowLayout);
    side->addWidget(carsLabel);
    side->addWidget(Cars, 1);
    side->addWidget(Button1);
    side->addWidget(m_close);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(side);
    layout->addWidget(tablePlace, 1);

    // Sized before any data, so the empty table already shows whole.
    fitTable();

    connect(Button1, &QPushButton::clicked, this, &TInfo::Button1Click);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

void TInfo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs on every showing, so vehicles added or removed between openings appear, and all checks
    // are reset.
    FormShow();
}

void TInfo::FormShow()
{
    const bool open = m_tab.isActive();
    // Without a logbook the labels behind the table tell the user what to do first.
    grid->setVisible(open);
    m_noLogbook->setVisible(!open);
    if (!open)
        return;
    Cars->clear();
    // A negative index means the car table has no SPZ field, and the loop adds nothing.
    const int spz = m_cars.fieldIndex(car::SPZ);
    for (int row = 0; spz >= 0 && row < m_cars.recordCount(); ++row) {
        auto* item = new QListWidgetItem(m_cars.textAt(row, spz), Cars);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
}

void TInfo::Button1Click()
{
    const std::optional<int> year = years::parse(Rok->currentText());
    if (!year) {
        m_prompts.plainMessage(years::refusal());
        Rok->setFocus();
        return;
    }
    // The year is checked first, so a bad one is refused even with no logbook open. If the dialog
    // is hidden or no trips are open, nothing is computed.
    if (!isVisible() || !m_tab.isActive())
        return;
    // A trip or purchase still being typed counts as the user sees it: it is stored first.
    try {
        // Each active table is stored in turn. A StoreError from either shows its text and stops,
        // leaving the grid as it was.
        for (DataSet* table : {&m_tab, &m_purchases}) {
            if (table->isActive())
                table->checkBrowseMode();
        }
    } catch (const StoreError& error) {
        m_prompts.message(error.text());
        return;
    }
    // Every listed vehicle goes in with its check state, not only the checked ones.
    VehicleChoice vehicles;
    for (int i = 0; i < Cars->count(); ++i)
        vehicles.add(Cars->item(i)->text(), Cars->item(i)->checkState() == Qt::Checked);
    fill(computeYearStatistics(m_tab, &m_purchases, *year, vehicles));
}

void TInfo::fill(const YearStatistics& statistics)
{
    for (int month = 0; month < 12; ++month) {
        // Month index 0 fills row 0. The texts start at column 1, after the period name.
        const QStringList texts = YearStatistics::monthTexts(statistics.months[std::size_t(month)]);
        for (int column = 0; column < texts.size(); ++column)
            grid->item(month, column + 1)->setText(texts[column]);
    }
    const QStringList year = YearStatistics::yearTexts(statistics.year());
    // Bold is set on each fill, matching the bold period name in that row.
    for (int column = 0; column < year.size(); ++column) {
        QTableWidgetItem* cell = grid->item(yearRow, column + 1);
        QFont bold = cell->font();
        bold.setBold(true);
        cell->setFont(bold);
        cell->setText(year[column]);
    }
    fitTable();
}

void TInfo::fitTable()
{
    // The whole table shows, every column as wide as its widest text, without scrolling.
    grid->resizeColumnsToContents();
    // frameWidth applies to each side, hence it is doubled.
    const int frame = 2 * grid->frameWidth();
    // The header lengths sum all sections. With both scroll bars off, this minimum size is what
    // keeps a row or column from being cut.
    grid->setMinimumSize(grid->horizontalHeader()->length() + frame,
                         grid->horizontalHeader()->height() + grid->verticalHeader()->length() +
                             frame);
}

} // namespace trasovnik
