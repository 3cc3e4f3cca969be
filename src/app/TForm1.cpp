#include "app/TForm1.h"

#include "app/GridHeader.h"
#include "app/GridLayout.h"
#include "app/QtProgress.h"
#include "app/StartPage.h"
#include "app/TResults.h"
#include "app/TextColumnsFit.h"
#include "app/ToolWindowPlacement.h"
#include "data/FieldNames.h"
#include "data/LogbookColumns.h"
#include "entry/TDefaultF.h"
#include "entry/TOptions.h"
#include "platform/Clock.h"
#include "platform/CzFormat.h"
#include "platform/Prompts.h"
#include "platform/Registry.h"
#include "platform/Settings.h"
#include "widgets/DBEdit.h"
#include "widgets/DBGrid.h"
#include "widgets/DataSetModel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

constexpr int startWidth = 800;
constexpr int startClientHeight = 562;
// How long a job waits for the first paint of a window that is never exposed.
constexpr int unexposedWaitMs = 500;

// Watches a window for its first expose and queues the job behind it: the window paints the
// exposed area while handling that event, so the job runs after the first paint.
class FirstExpose : public QObject
{
public:
    FirstExpose(QWindow* window, std::function<void()> job) : QObject(window), m_job(std::move(job))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_job && event->type() == QEvent::Expose &&
            static_cast<QWindow*>(watched)->isExposed()) {
            QTimer::singleShot(0, parent(), std::move(m_job));
            deleteLater();
            watched->removeEventFilter(this);
        }
        return false;
    }

private:
    std::function<void()> m_job;
};

} // namespace

TForm1::TForm1(Prompts& prompts, Registry& registry, const QString& startUpDirectory,
               QWidget* parent)
    : QMainWindow(parent), m_prompts(prompts), m_registry(registry),
      m_document(prompts, registry, startUpDirectory), m_data(m_document.data()),
      m_progress(std::make_unique<QtProgress>(this)), m_questionCheck(prompts),
      m_options(Options::load(registry))
{
    m_document.setProgressReporter(m_progress.get());
    setObjectName(u"TForm1"_s);
    setWindowTitle(u"Trasovník"_s);
    setMinimumSize(400, 350);
    m_openDefaults = [this] {
        if (m_defaultF)
            m_defaultF->exec();
    };

    createActions();
    createMenus();
    createToolBar();
    createCentral();
    createStatusBar();
    createContextMenus();
    connectPrint();
    connectData();

    // The start size is the client area below the menu; a stored placement replaces it.
    resize(startWidth, startClientHeight + menuBar()->sizeHint().height());
    if (const QScreen* shownOn = screen()) {
        QRect placed(QPoint(), size());
        placed.moveCenter(shownOn->availableGeometry().center());
        move(placed.topLeft());
    }
    updateCommands();
    updateStatusBar();
    updateRecentCaptions();
}

TForm1::~TForm1()
{
    // The progress dialog goes with the window; the document must not tell it any more.
    m_document.setProgressReporter(nullptr);
    // The document is a member and so goes before the child widgets. The views that read its
    // datasets while they go are deleted first; the datasets then close unheard.
    deleteLogWindows();
    delete m_optionsDialog;
    delete m_defaultF;
    delete m_results;
    delete takeCentralWidget();
    delete m_gridModel;
}

void TForm1::createCentral()
{
    auto* central = new QWidget(this);
    central->setObjectName(u"central"_s);

    QList<DataSetColumn> columns;
    for (const LogbookColumn& column : logbookColumns) {
        columns.append(
            {column.field.toString(), column.header.toString(),
             column.number ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter});
    }
    m_gridModel = new DataSetModel(&m_data.Tab, columns, this);
    m_gridModel->setObjectName(u"gridModel"_s);
    m_soukromeField = m_data.Tab.fieldIndex(trip::Soukrome);
    m_gridModel->setRowBackground([this](int row) { return rowBackground(row); });

    Grid = new DBGrid(central);
    Grid->setObjectName(u"Grid"_s);
    m_header = new GridHeader(Grid);
    Grid->setHorizontalHeader(m_header);
    Grid->setDataSetModel(m_gridModel);
    m_header->setGroup(u"Náhrada"_s, {m_gridModel->columnOf(trip::Stravne),
                                      m_gridModel->columnOf(trip::CelkemKC)});
    m_header->setSectionsMovable(true);
    m_header->setSectionResizeMode(QHeaderView::Interactive);
    m_header->setHighlightSections(false);
    // Each column as wide as its usual content and its header; the route takes what is
    // left of the start width.
    const int charWidth = Grid->fontMetrics().averageCharWidth();
    int used = 0;
    for (int column = 0; column < int(logbookColumns.size()); ++column) {
        const LogbookColumn& shown = logbookColumns[std::size_t(column)];
        // The header's own measure includes the style's margins, so a caption is never cut.
        const int width = std::max(
            m_header->sectionSizeHint(column),
            Grid->fontMetrics().horizontalAdvance(shown.sample.toString()) +
                (shown.number ? charWidth
                              : 2 * charWidth)); // numbers have no ellipsis to leave room for
        m_header->resizeSection(column, width);
        used += width;
    }
    const int route = m_gridModel->columnOf(trip::Misto);
    // The route takes what is left of the start width, or gives up what is missing (long
    // routes end in an ellipsis anyway), so that every column fits the window.
    const int spare = startWidth - 2 * Grid->frameWidth() - 2 * charWidth - used;
    const int routeMinimum =
        Grid->fontMetrics().horizontalAdvance(u"Praha - Brno"_s) + 2 * charWidth;
    m_header->resizeSection(route, std::max(routeMinimum, m_header->sectionSize(route) + spare));
    Grid->verticalHeader()->hide();
    Grid->verticalHeader()->setMinimumSectionSize(settings::key(Setting::GridRowsHeight).min);
    Grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setRowsHeight(settings::key(Setting::GridRowsHeight).fallback.toInt());
    Grid->setFont(m_options.gridFont);
    Grid->installEventFilter(this);
    // A wider window gives its width to the route first, then the purpose and the note.
    new TextColumnsFit(*Grid,
                       {{route, 2},
                        {m_gridModel->columnOf(trip::Ucel), 1},
                        {m_gridModel->columnOf(trip::Poznamka), 1}},
                       this);
    connect(m_gridModel, &DataSetModel::storeError, this, &TForm1::showError);

    FiltrLabel = new QLabel(u"< Filtr >"_s, central);
    FiltrLabel->setObjectName(u"FiltrLabel"_s);
    QFont bold = FiltrLabel->font();
    bold.setBold(true);
    FiltrLabel->setFont(bold);
    FiltrLabel->hide();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(u"Timer1"_s);
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &TForm1::blinkFilterIndicator);

    // The bar: one band per field of the current trip, the route the widest.
    auto band = [central](const QString& name, const QString& caption, DBEdit*& edit) {
        auto* frame = new QFrame(central);
        frame->setObjectName(name);
        frame->setFrameShape(QFrame::StyledPanel);
        auto* label = new QLabel(caption, frame);
        edit = new DBEdit(frame);
        label->setBuddy(edit);
        auto* layout = new QHBoxLayout(frame);
        layout->setContentsMargins(4, 2, 4, 2);
        layout->addWidget(label);
        layout->addWidget(edit, 1);
        return frame;
    };
    m_routeBand = band(u"routeBand"_s, u"Místo :"_s, m_routeEdit);
    QFrame* purposeBand = band(u"purposeBand"_s, u"Účel : "_s, m_purposeEdit);
    QFrame* noteBand = band(u"noteBand"_s, u"Poznámka :"_s, m_noteEdit);
    const std::pair<DBEdit*, QString> bound[] = {{m_routeEdit, trip::Misto.toString()},
                                                 {m_purposeEdit, trip::Ucel.toString()},
                                                 {m_noteEdit, trip::Poznamka.toString()}};
    for (const auto& [edit, field] : bound) {
        edit->setObjectName(field + u"Edit"_s);
        edit->bind(&m_data.Tab, field);
        connect(edit, &DBEdit::storeError, this, &TForm1::showError);
    }
    auto* bar = new QHBoxLayout;
    bar->setSpacing(2);
    bar->addWidget(m_routeBand, 5);
    bar->addWidget(purposeBand, 2);
    bar->addWidget(noteBand, 3);

    // Without a logbook the grid's place says how to start.
    m_gridStack = new QStackedWidget(central);
    m_gridStack->setObjectName(u"gridStack"_s);
    m_startPage = new StartPage(*Nov1, *Otevt1, *LastTR, m_gridStack);
    m_gridStack->addWidget(m_startPage);
    m_gridStack->addWidget(Grid);

    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_gridStack, 1);
    layout->addWidget(FiltrLabel);
    layout->addLayout(bar);
    setCentralWidget(central);
}

void TForm1::createStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(u"StatusBar2"_s);
    bar->setSizeGripEnabled(true);
    // Wide enough for the longest text each panel shows; the last one takes the rest.
    const QString longest[] = {u"Datum: 00.00.0000"_s, u"Položka č. 000000"_s,
                               u"Počet položek: 000000"_s, QString()};
    for (int i = 0; i < int(m_panels.size()); ++i) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(u"Panel%1"_s.arg(i + 1));
        const bool last = longest[i].isEmpty();
        if (!last)
            panel->setMinimumWidth(panel->fontMetrics().horizontalAdvance(longest[i]) + 8);
        bar->addWidget(panel, last ? 1 : 0);
        m_panels[std::size_t(i)] = panel;
    }
}

void TForm1::connectData()
{
    DataSet& tab = m_data.Tab;
    connect(&tab, &DataSet::afterOpen, this, &TForm1::TabAfterOpen);
    // After the document has dropped the closed logbook's filter.
    connect(&m_document, &LogbookDocument::logbookClosed, this, &TForm1::TabAfterClose);
    connect(&m_document, &LogbookDocument::logbookOpened, this, &TForm1::logbookOpened);
    connect(&m_document, &LogbookDocument::sideLogOpened, this, &TForm1::sideLogOpened);
    connect(&tab, &DataSet::afterInsert, this, &TForm1::TabAfterInsert);
    connect(&tab, &DataSet::afterPost, this, &TForm1::TabAfterPost);
    connect(&tab, &DataSet::afterDelete, this, &TForm1::TabAfterDelete);
    connect(&tab, &DataSet::dataChanged, this, &TForm1::updateStatusBar);
    // The filter indication follows the logbook's own state, whichever command changed it.
    for (auto change : {&DataSet::afterFilterChange, &DataSet::afterOpen, &DataSet::afterClose,
                        &DataSet::afterRecordsChange})
        connect(&tab, change, this, &TForm1::showFilterState);
    // The adding tool button follows the fuel-purchase log too.
    connect(&m_data.Nakup, &DataSet::afterOpen, this, &TForm1::updateCommands);
    connect(&m_data.Nakup, &DataSet::afterClose, this, &TForm1::updateCommands);
}

// ---- dialogs handed over at start-up ---------------------------------------------------

void TForm1::setDefaultsDialog(TDefaultF* dialog)
{
    m_defaultF = dialog;
    if (dialog)
        dialog->setParent(this, dialog->windowFlags());
}

void TForm1::setResultsWindow(TResults* window)
{
    m_results = window;
    if (window) {
        window->setParent(this, window->windowFlags());
        // Closing the window itself takes the mark away, so the menu says what is shown.
        connect(window, &QDialog::finished, ShowHide, [this] { ShowHide->setChecked(false); });
    }
    setAvailable(ShowHide, window != nullptr);
    setAvailable(ReCalc, window != nullptr);
}

void TForm1::setOptionsDialog(TOptions* dialog)
{
    m_optionsDialog = dialog;
    if (dialog) {
        dialog->setParent(this, dialog->windowFlags());
        connect(dialog, &TOptions::rowHeightChanged, this, &TForm1::setRowsHeight);
        connect(dialog, &TOptions::gridFontChanged, Grid, &QWidget::setFont);
        connect(dialog, &TOptions::closed, Grid->viewport(), qOverload<>(&QWidget::update));
    }
    setAvailable(m_optionsAction, dialog != nullptr);
    Grid->viewport()->update();
}

TDefaultF* TForm1::defaultsDialog() const
{
    return m_defaultF;
}

TResults* TForm1::resultsWindow() const
{
    return m_results;
}

TOptions* TForm1::optionsDialog() const
{
    return m_optionsDialog;
}

void TForm1::setTripForm(TripFormOpener opener)
{
    m_tripForm = std::move(opener);
    const bool available = bool(m_tripForm);
    for (QAction* action : {m_addTrip, m_correctTrip, BitBtn1, BitBtn2})
        setAvailable(action, available);
}

// ---- state shown by the window ---------------------------------------------------------

QStringList TForm1::gridFieldNames() const
{
    QStringList names;
    for (const DataSetColumn& column : m_gridModel->columns())
        names.append(column.fieldName);
    return names;
}

QVariant TForm1::rowBackground(int row) const
{
    if (!m_options.OznacSoukrome || m_soukromeField < 0)
        return {};
    if (m_data.Tab.valueAt(row, m_soukromeField).toBool())
        return m_options.SoukromeColor;
    return {};
}

int TForm1::rowsHeight() const
{
    return Grid->verticalHeader()->defaultSectionSize();
}

void TForm1::setRowsHeight(int height)
{
    // The settings' range of the row height is the one the grid takes.
    const SettingKey& range = settings::key(Setting::GridRowsHeight);
    if (height < range.min || height > range.max)
        return;
    Grid->verticalHeader()->setDefaultSectionSize(height);
}

void TForm1::updateStatusBar()
{
    const DataSet& tab = m_data.Tab;
    if (!tab.isActive()) {
        m_panels[0]->setText(u"Datum :  "_s);
        m_panels[1]->setText(u"Položka č. "_s);
        m_panels[2]->setText(u"Počet položek : "_s);
        m_panels[3]->clear();
        return;
    }
    m_panels[0]->setText(u"Datum: "_s + fmt::formatDate(Clock::today(), u"dd.MM.yyyy"));
    m_panels[1]->setText(tab.state() == DataSet::State::Insert
                             ? u"Vkládání"_s
                             : u"Položka č. "_s + QString::number(tab.recNo()));
    m_panels[2]->setText(u"Počet položek: "_s + QString::number(tab.recordCount()));
}

void TForm1::showGridOrStart()
{
    const bool open = m_data.Tab.isActive();
    m_startPage->setLastLogbook(open ? QString() : m_document.lastLogbook());
    m_gridStack->setCurrentWidget(open ? static_cast<QWidget*>(Grid) : m_startPage);
}

void TForm1::updateRecentCaptions()
{
    LastTR->setText(u"Trasovník : "_s + settings::readString(m_registry, Setting::LastTR));
    LastPHM->setText(u"Nákupy PHM : "_s + settings::readString(m_registry, Setting::LastPHM));
    LastOpravy->setText(u"Opravy vozidel : "_s +
                        settings::readString(m_registry, Setting::LastOpravy));
    showGridOrStart();
}

// ---- placement and stored properties ---------------------------------------------------

void TForm1::restorePlacement()
{
    const QByteArray geometry = settings::readBytes(m_registry, Setting::Geometry);
    // A damaged placement leaves the start size and position.
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
    ShowHide->setChecked(settings::readBool(m_registry, Setting::ShowHideChecked));
    setRowsHeight(settings::readInt(m_registry, Setting::GridRowsHeight));
}

void TForm1::storePlacement()
{
    settings::write(m_registry, Setting::Geometry, saveGeometry());
    settings::write(m_registry, Setting::ShowHideChecked, ShowHide->isChecked());
    settings::write(m_registry, Setting::GridRowsHeight, rowsHeight());
}

bool TForm1::prepare(int screenWidth)
{
    if (screenWidth < MinimumScreenWidth) {
        m_prompts.message(u"Zvyšte rozlišení obrazovky, alespoň na 800x600. Bez tohoto "
                          u"rozlišení program není schopen pracovat (Ovládací panely --> "
                          u"Obrazovka --> Nastavení)."_s);
        return false;
    }
    restorePlacement();
    m_document.loadReferenceTables();
    m_calculator.readCustomCommand(m_registry);
    updateRecentCaptions();
    updateCommands();
    return true;
}

// ---- window events ---------------------------------------------------------------------

void TForm1::closeEvent(QCloseEvent* event)
{
    // Once closing was agreed, a second close (the application quitting) asks nothing more.
    if (m_closeAccepted) {
        event->accept();
        return;
    }
    if (!confirmClose()) {
        event->ignore();
        return;
    }
    m_closeAccepted = true;
    shutDown();
    event->accept();
}

void TForm1::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        m_gridStack->currentWidget()->setFocus();
        keepToolWindowsAbove();
    }
    if (event->type() == QEvent::WindowStateChange)
        keepToolWindowsAbove();
}

void TForm1::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    keepToolWindowsAbove();
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    keepToolWindowsAbove();
}

void TForm1::keepToolWindowsAbove()
{
    // Above this window only: while a dialog is open it stays on top.
    if (!m_results || !m_results->isVisible() || QApplication::activeModalWidget())
        return;
    m_results->raise();
}

void TForm1::whenPainted(std::function<void()> job)
{
    // Whichever comes first, the first paint or the wait for an unexposed window, runs it.
    auto pending = std::make_shared<std::function<void()>>(std::move(job));
    const auto runOnce = [pending] {
        if (*pending)
            std::exchange(*pending, {})();
    };
    QWindow* window = windowHandle();
    if (window && window->isExposed()) {
        // Painted now, so the job, queued behind it, runs over the painted window.
        repaint();
        QTimer::singleShot(0, this, runOnce);
        return;
    }
    if (window)
        new FirstExpose(window, runOnce);
    QTimer::singleShot(unexposedWaitMs, this, runOnce);
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    if (m_results && !m_results->hasStoredPosition())
        placeToolWindowBeside(*m_results);
    // The totals window comes up with the window when it was up at the last close.
    if (m_results && ShowHide->isChecked())
        showToolWindow(*m_results);
}

void TForm1::placeToolWindowBeside(QWidget& toolWindow)
{
    const QScreen* shownOn = screen();
    if (!shownOn)
        return;
    const QRect available = shownOn->availableGeometry();
    toolWindow.adjustSize();
    // A window not shown yet has no frame; it will get one like this window's.
    const QSize frame = frameGeometry().size() - geometry().size();
    const QSize toolFrame =
        toolWindow.isVisible() ? toolWindow.frameGeometry().size() : toolWindow.size() + frame;
    // The trip form is made once and centred over this window when it opens.
    QRect tripForm;
    if (const auto* form = findChild<QDialog*>(u"TPridat"_s, Qt::FindDirectChildrenOnly))
        tripForm = expectedTripFormFrame(frameGeometry(), available, form->size() + frame);
    toolWindow.move(placeToolWindow(frameGeometry(), available, toolFrame, tripForm));
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Grid && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier) {
            gridDeleteKey();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace trasovnik
