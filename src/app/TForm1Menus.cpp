// The main window's commands: menus, tool bar, context menus and the rules that enable them.

#include "app/TForm1.h"

#include "platform/Prompts.h"
#include "widgets/CsvExportAction.h"
#include "widgets/DBGrid.h"
#include "widgets/DataSetModel.h"

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

// In milliseconds: tool-button hints stay up for 15 seconds.
constexpr int hintDuration = 15000;

// Looks the icon up by its theme name. Where the desktop theme lacks it, the widget's style
// supplies the given standard pixmap.
QIcon themeIcon(const QString& name, QStyle::StandardPixmap fallback, const QWidget* widget)
{
    return QIcon::fromTheme(name, widget->style()->standardIcon(fallback, nullptr, widget));
}

} // namespace

// ---- commands and their states ---------------------------------------------------------

QAction* TForm1::newAction(const QString& name, const QString& text, const QKeySequence& shortcut)
{
    // Parented to the window, which owns and deletes it.
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    // An empty sequence leaves the action without a shortcut.
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    return action;
}

// Every entry made here gets a rule, which updateCommands then applies. A fuel-log requirement is
// set on the rule afterwards, as for adding a trip with a purchase.
QAction* TForm1::command(const QString& name, const QString& text, bool needsLogbook,
                         bool available, const QKeySequence& shortcut)
{
    QAction* action = newAction(name, text, shortcut);
    m_rules.append({action, needsLogbook, available});
    return action;
}

// Every rule for this action is updated; an action with no rule changes nothing. The full update
// runs in either case.
void TForm1::setAvailable(QAction* action, bool available)
{
    for (Rule& rule : m_rules) {
        if (rule.action == action)
            rule.available = available;
    }
    updateCommands();
}

// Called after opens, closes and availability changes. It recomputes every rule from whether the
// datasets are active, not from any stored state.
void TForm1::updateCommands()
{
    const bool logbookOpen = m_data.Tab.isActive();
    const bool fuelLogOpen = m_data.Nakup.isActive();
    for (const Rule& rule : std::as_const(m_rules)) {
        // An entry is enabled only if it is available, and if a logbook and a fuel log are open
        // where it needs them. Example: adding a trip with a purchase, with the logbook open but
        // no fuel log, stays disabled.
        rule.action->setEnabled(rule.available && (logbookOpen || !rule.needsLogbook) &&
                                (fuelLogOpen || !rule.needsFuelLog));
    }
}

void TForm1::createActions()
{
    // Entries marked not available belong to dialogs that do not exist yet.
    constexpr bool later = false;
    constexpr bool works = true;
    constexpr bool logbook = true;
    constexpr bool always = false;

    Nov1 = command(u"Nov1"_s, u"Nová..."_s, always, works, QKeySequence(u"Ctrl+N"_s));
    Otevt1 = command(u"Otevt1"_s, u"Otevřít..."_s, always, works, QKeySequence(u"Ctrl+O"_s));
    m_newFuelLog = command(u"newFuelLog"_s, u"Nový - Nákupy PHM..."_s, always, later);
    m_openFuelLog = command(u"openFuelLog"_s, u"Otevřít - Nákupy PHM..."_s, always, later,
                            QKeySequence(u"Ctrl+P"_s));
    m_newRepairLog = command(u"newRepairLog"_s, u"Nový - Opravy vozidel..."_s, always, later);
    m_openRepairLog = command(u"openRepairLog"_s, u"Otevřít - Opravy vozidel..."_s, always, later,
                              QKeySequence(u"Ctrl+V"_s));
    m_information =
        command(u"information"_s, u"Informace..."_s, always, works, QKeySequence(Qt::Key_F10));
    m_odometer =
        command(u"odometer"_s, u"Tachometr..."_s, logbook, works, QKeySequence(Qt::Key_F7));
    m_print = command(u"print"_s, u"&Tisk..."_s, logbook, works, QKeySequence(u"Ctrl+T"_s));
    m_printerSetup = command(u"printerSetup"_s, u"Nastav&it tiskárnu"_s, always, works);
    m_exportCsv = command(u"exportCsv"_s, u"Exportovat do CSV..."_s, logbook, works);
    m_logbookHistory = command(u"logbookHistory"_s, u"&Historie změn..."_s, logbook, works);
    m_verifyLogbook = command(u"verifyLogbook"_s, u"Ověřit knihu jízd"_s, logbook, works);
    m_restoreBackup = command(u"restoreBackup"_s, u"Obnovit ze zálohy..."_s, always, works);
    // The recent-file entries start without text; opening a logbook or side log writes its path
    // into them.
    LastTR = command(u"LastTR"_s, {}, always, works);
    LastPHM = command(u"LastPHM"_s, {}, always, later);
    LastOpravy = command(u"LastOpravy"_s, {}, always, later);
    m_quit = command(u"quit"_s, u"&Konec"_s, always, works, QKeySequence(Qt::Key_Escape));

    // Checkable and checked at start. Its triggered signal carries the new check state on to
    // applyShowHide.
    ShowHide = command(u"ShowHide"_s, u"Zobraz / Schovej  součty"_s, always, later);
    ShowHide->setCheckable(true);
    ShowHide->setChecked(true);
    m_addTrip = command(u"addTrip"_s, u"&Nová..."_s, logbook, later);
    m_addTripWithPurchase =
        command(u"addTripWithPurchase"_s, u"Nová s nákupem &PHM..."_s, logbook, later);
    // The rule just appended, for adding a trip with a purchase, also requires the fuel-purchase
    // log.
    m_rules.last().needsFuelLog = true;
    m_correctTrip = command(u"correctTrip"_s, u"&Opravit..."_s, logbook, later);
    m_deleteTrip = command(u"deleteTrip"_s, u"&Vymazat jízdu..."_s, logbook, works);
    m_deleteRange = command(u"deleteRange"_s, u"Vymazat jízdy od ... do ..."_s, logbook, works);
    m_tripHistory = command(u"tripHistory"_s, u"Historie změn jízdy..."_s, logbook, works);
    m_search = command(u"search"_s, u"Vyhledat jízdu přes filtr"_s, logbook, works,
                       QKeySequence(u"Ctrl+F"_s));
    // Its check mark mirrors the logbook's filter through showFilterState. A click is handled by
    // removeFilter.
    m_applyFilter = command(u"applyFilter"_s, u"Použít filtr..."_s, logbook, works);
    m_applyFilter->setCheckable(true);
    m_goTo = command(u"goTo"_s, u"Přejít na jízdu č. ..."_s, logbook, works);
    ReCalc = command(u"ReCalc"_s, u"Přepočítat celkové hodnoty"_s, logbook, later,
                     QKeySequence(Qt::Key_F12));

    // These editor entries stay unavailable until setReferenceDialogs hands in their dialogs.
    m_drivers = command(u"drivers"_s, u"Seznam ři&dičů..."_s, logbook, later);
    m_vehicles = command(u"vehicles"_s, u"Seznam &vozidel..."_s, logbook, later);
    // Opened here the list only edits routes, so it needs no logbook.
    m_frequentRoutes = command(u"frequentRoutes"_s, u"Časté jízdy..."_s, always, later);
    m_municipalities = command(u"municipalities"_s, u"Seznam obcí..."_s, always, later);
    m_fuelPrices = command(u"fuelPrices"_s, u"Ceny pohonných hmot..."_s, logbook, later);
    m_basicRates = command(u"basicRates"_s, u"Sazby &základních náhrad..."_s, logbook, later);
    m_mealRates = command(u"mealRates"_s, u"Sazby straveného..."_s, logbook, later);
    m_optionsAction = command(u"options"_s, u"Nastavení ..."_s, always, later);

    m_calculatorAction =
        command(u"calculator"_s, u"Kalkulačka..."_s, always, works, QKeySequence(u"Alt+F12"_s));
    m_calendar =
        command(u"calendar"_s, u"Kalendář..."_s, always, later, QKeySequence(u"Alt+F11"_s));
    m_about = command(u"about"_s, u"O programu..."_s, always, works);

    connect(Nov1, &QAction::triggered, this, &TForm1::newLogbook);
    // qOverload picks the openLogbook without arguments, since another overload takes a path.
    connect(Otevt1, &QAction::triggered, this, qOverload<>(&TForm1::openLogbook));
    connect(m_printerSetup, &QAction::triggered, this,
            [this] { run([this] { m_prompts.printerSetup(); }); });
    // The trips the user sees (the filter, the order), with every column of a trip: the file
    // is for the accountant, not a copy of the grid.
    connect(m_exportCsv, &QAction::triggered, this,
            [this] { run([this] { exportTrips(m_prompts, data().Tab); }); });
    connect(m_logbookHistory, &QAction::triggered, this, &TForm1::showLogbookHistory);
    connect(m_tripHistory, &QAction::triggered, this, &TForm1::showTripHistory);
    connect(m_verifyLogbook, &QAction::triggered, this, &TForm1::verifyLogbook);
    connect(m_restoreBackup, &QAction::triggered, this, &TForm1::restoreFromBackup);
    connect(LastTR, &QAction::triggered, this, &TForm1::openLastLogbook);
    // Quitting closes the window the same way its title bar does.
    connect(m_quit, &QAction::triggered, this, &QWidget::close);
    connect(ShowHide, &QAction::triggered, this, &TForm1::applyShowHide);
    connect(m_addTrip, &QAction::triggered, this, &TForm1::addTrip);
    connect(m_correctTrip, &QAction::triggered, this, &TForm1::correctTrip);
    connect(m_deleteTrip, &QAction::triggered, this, &TForm1::deleteTrip);
    // After removeFilter, showFilterState sets the check mark from the logbook again.
    connect(m_applyFilter, &QAction::triggered, this, &TForm1::removeFilter);
    connect(ReCalc, &QAction::triggered, this, &TForm1::recalculateTotals);
    // The menu opens the options dialog itself; the grid menu instead passes true.
    connect(m_optionsAction, &QAction::triggered, this, [this] { openOptions(false); });
    connect(m_calculatorAction, &QAction::triggered, this, &TForm1::startCalculator);
    connect(m_about, &QAction::triggered, this, &TForm1::openAbout);
    connectTools();
}

// Uses the actions from createActions, so it must run after it. Each submenu gets an object name
// so it can be found by that name.
void TForm1::createMenus()
{
    QMenu* logbook = menuBar()->addMenu(u"&Trasovník "_s);
    logbook->setObjectName(u"logbookMenu"_s);
    logbook->addActions({Nov1, Otevt1});
    logbook->addSeparator();
    logbook->addActions({m_newFuelLog, m_openFuelLog});
    logbook->addSeparator();
    logbook->addActions({m_newRepairLog, m_openRepairLog});
    logbook->addSeparator();
    logbook->addActions({m_information, m_odometer});
    logbook->addSeparator();
    logbook->addActions({m_print, m_printerSetup});
    logbook->addAction(m_exportCsv);
    logbook->addSeparator();
    logbook->addActions({m_logbookHistory, m_verifyLogbook, m_restoreBackup});
    logbook->addSeparator();
    // The submenu lists the last logbook, fuel log and repair log entries.
    QMenu* recent = logbook->addMenu(u"Naposledy otevřené"_s);
    recent->setObjectName(u"recentMenu"_s);
    recent->addActions({LastTR, LastPHM, LastOpravy});
    logbook->addSeparator();
    logbook->addAction(m_quit);

    QMenu* trips = menuBar()->addMenu(u"&Jízdy"_s);
    trips->setObjectName(u"tripsMenu"_s);
    trips->addAction(ShowHide);
    trips->addSeparator();
    trips->addActions(
        {m_addTrip, m_addTripWithPurchase, m_correctTrip, m_deleteTrip, m_deleteRange});
    trips->addAction(m_tripHistory);
    trips->addSeparator();
    trips->addActions({m_search, m_applyFilter, m_goTo});
    trips->addSeparator();
    trips->addAction(ReCalc);

    QMenu* settings = menuBar()->addMenu(u"&Nastavení"_s);
    settings->setObjectName(u"settingsMenu"_s);
    settings->addActions({m_drivers, m_vehicles, m_frequentRoutes, m_municipalities});
    settings->addSeparator();
    settings->addActions({m_fuelPrices, m_basicRates, m_mealRates});
    settings->addSeparator();
    settings->addAction(m_optionsAction);

    QMenu* other = menuBar()->addMenu(u"&Ostatní"_s);
    other->setObjectName(u"otherMenu"_s);
    other->addActions({m_calculatorAction, m_calendar});

    QMenu* help = menuBar()->addMenu(u"Nápo&věda"_s);
    help->setObjectName(u"helpMenu"_s);
    help->addAction(m_about);
}

// The buttons are actions of their own with their own rules, separate from the menu entries they
// act like.
void TForm1::createToolBar()
{
    m_toolBar = addToolBar(u"Nástroje"_s);
    m_toolBar->setObjectName(u"toolBar"_s);
    m_toolBar->setMovable(false);

    // The adding button does what "Jízdy" → "Nová..." does, so it needs only a logbook. The
    // buttons whose dialogs are handed in after the window is made (the trip form, the
    // reference editors) start unavailable and are made available when their dialog arrives.
    constexpr bool later = false;
    // Only the adding button carries the logbook rule. Deleting and correcting check for a logbook
    // themselves through requireLogbook, so those buttons stay enabled without one.
    BitBtn1 = command(u"BitBtn1"_s, u"Přidat jízdu"_s, true, later);
    BitBtn3 = command(u"BitBtn3"_s, u"Smazat jízdu"_s, false, true);
    BitBtn2 = command(u"BitBtn2"_s, u"Opravit jízdu"_s, false, later);
    m_newButton = command(u"newButton"_s, u"Nový trasovník"_s, false, true);
    m_openButton = command(u"openButton"_s, u"Otevřít trasovník"_s, false, true);
    m_vehiclesButton = command(u"vehiclesButton"_s, u"Seznam vozidel"_s, false, later);
    m_driversButton = command(u"driversButton"_s, u"Seznam řidičů"_s, false, later);
    m_mealRatesButton = command(u"mealRatesButton"_s, u"Stravné"_s, false, later);
    m_printButton = command(u"printButton"_s, u"Tisk"_s, false, true);

    BitBtn1->setIcon(themeIcon(u"list-add"_s, QStyle::SP_FileDialogNewFolder, this));
    BitBtn3->setIcon(themeIcon(u"edit-delete"_s, QStyle::SP_TrashIcon, this));
    BitBtn2->setIcon(themeIcon(u"document-properties"_s, QStyle::SP_FileDialogDetailedView, this));
    m_newButton->setIcon(themeIcon(u"document-new"_s, QStyle::SP_FileIcon, this));
    m_openButton->setIcon(themeIcon(u"document-open"_s, QStyle::SP_DialogOpenButton, this));
    m_vehiclesButton->setIcon(
        themeIcon(u"x-office-address-book"_s, QStyle::SP_FileDialogListView, this));
    m_driversButton->setIcon(themeIcon(u"system-users"_s, QStyle::SP_DirHomeIcon, this));
    m_mealRatesButton->setIcon(
        themeIcon(u"accessories-calculator"_s, QStyle::SP_FileDialogContentsView, this));
    m_printButton->setIcon(themeIcon(u"document-print"_s, QStyle::SP_DriveFDIcon, this));

    // Adds the three trip buttons in the order add, delete, correct.
    for (QAction* button : {BitBtn1, BitBtn3, BitBtn2}) {
        m_toolBar->addAction(button);
    }
    m_toolBar->addSeparator();
    m_toolBar->addActions({m_newButton, m_openButton});
    m_toolBar->addSeparator();
    m_toolBar->addActions({m_vehiclesButton, m_driversButton, m_mealRatesButton});
    m_toolBar->addSeparator();
    m_toolBar->addAction(m_printButton);
    // Every action on the bar that has a widget gets the 15-second hint duration; actions with no
    // widget are skipped.
    for (QAction* button : m_toolBar->actions()) {
        if (QWidget* shown = m_toolBar->widgetForAction(button))
            shown->setToolTipDuration(hintDuration);
    }

    connect(BitBtn1, &QAction::triggered, this, &TForm1::addTrip);
    connect(BitBtn3, &QAction::triggered, this, &TForm1::deleteTrip);
    connect(BitBtn2, &QAction::triggered, this, &TForm1::correctTrip);
    connect(m_newButton, &QAction::triggered, this, &TForm1::newLogbook);
    connect(m_openButton, &QAction::triggered, this, qOverload<>(&TForm1::openLogbook));
}

// Makes a context-menu entry that stands in for a main command and mirrors its enabled state.
QAction* TForm1::forwarder(QMenu* menu, const QString& name, const QString& text, QAction* target)
{
    // An entry that stands for a menu entry does nothing while that entry is disabled, and
    // looks so.
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    // Copied once here, because enabledChanged reports only later changes.
    action->setEnabled(target->isEnabled());
    connect(target, &QAction::enabledChanged, action, &QAction::setEnabled);
    // The target is the connection's context, so the link ends when the target is destroyed. The
    // state is checked again at the moment of the click.
    connect(action, &QAction::triggered, target, [target] {
        if (target->isEnabled())
            target->trigger();
    });
    return action;
}

// Needs the actions from createActions and the grid and route band to exist already.
void TForm1::createContextMenus()
{
    m_gridMenu = new QMenu(this);
    m_gridMenu->setObjectName(u"gridMenu"_s);
    forwarder(m_gridMenu, u"gridAdd"_s, u"&Přidat položku"_s, m_addTrip);
    QAction* correct =
        forwarder(m_gridMenu, u"gridCorrect"_s, u"&Opravit položku"_s, m_correctTrip);
    // The correct entry is shown in bold; the same bold font is reused for the delete entry of the
    // route menu.
    QFont bold = correct->font();
    bold.setBold(true);
    correct->setFont(bold);
    forwarder(m_gridMenu, u"gridDelete"_s, u"&Vymazat položku"_s, m_deleteTrip);
    m_gridMenu->addSeparator();
    // Adding a fuel purchase for the current trip needs a logbook; without a fuel-purchase
    // log it says so.
    m_gridPurchase = command(u"gridPurchase"_s, u"Přidat &nákup PHM..."_s, true, false);
    m_gridMenu->addAction(m_gridPurchase);
    QAction* odometer =
        forwarder(m_gridMenu, u"gridOdometer"_s, u"Přepočítat tachometr..."_s, m_odometer);
    // The grid entry shows the odometer's shortcut. The widget context limits it to the menu, so
    // it does not compete with the window-wide shortcut of the main entry.
    odometer->setShortcut(m_odometer->shortcut());
    odometer->setShortcutContext(Qt::WidgetShortcut);
    m_gridMenu->addSeparator();
    QAction* options = m_gridMenu->addAction(u"Nastavení..."_s);
    options->setObjectName(u"gridOptions"_s);
    // Not a forwarder, because it opens options with the font button first, not as the main entry
    // does. Its enabled state is mirrored by hand instead.
    options->setEnabled(m_optionsAction->isEnabled());
    connect(m_optionsAction, &QAction::enabledChanged, options, &QAction::setEnabled);
    connect(options, &QAction::triggered, this, [this] { openOptions(true); });
    forwarder(m_gridMenu, u"gridCalendar"_s, u"Kalendář..."_s, m_calendar);
    forwarder(m_gridMenu, u"gridPrint"_s, u"&Tisk..."_s, m_print);
    forwarder(m_gridMenu, u"gridExportCsv"_s, u"&Exportovat do CSV..."_s, m_exportCsv);
    // With a custom policy the grid emits the position relative to its viewport, hence the mapping
    // from the viewport below.
    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_gridMenu->popup(Grid->viewport()->mapToGlobal(at)); });

    m_routeMenu = new QMenu(this);
    m_routeMenu->setObjectName(u"routeMenu"_s);
    QAction* deleteOne =
        forwarder(m_routeMenu, u"routeDeleteTrip"_s, u"Smazat vybranou jízdu..."_s, m_deleteTrip);
    deleteOne->setFont(bold);
    forwarder(m_routeMenu, u"routeDeleteRange"_s, u"Smazat všechny položky podle data..."_s,
              m_deleteRange);
    // The band offers the menu; the edit in it keeps its own for cutting and pasting.
    m_routeBand->setContextMenuPolicy(Qt::CustomContextMenu);
    // The band reports positions in its own coordinates, so it maps them itself.
    connect(m_routeBand, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_routeMenu->popup(m_routeBand->mapToGlobal(at)); });
}

} // namespace trasovnik
