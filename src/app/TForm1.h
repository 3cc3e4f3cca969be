#pragma once

#include "calc/ReferenceEditorOpeners.h"
#include "document/LogbookDocument.h"
#include "entry/TripFormHost.h"
#include "entry/TripSession.h"
#include "platform/CalculatorLauncher.h"
#include "platform/Options.h"
#include "platform/QuestionCheck.h"

#include <QDate>
#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QStackedWidget;
class QMenu;
class QTimer;
class QToolBar;

namespace trasovnik {

class DBEdit;
class DBGrid;
class DataSetModel;
class GridHeader;
class Prompts;
class Registry;
class TDefaultF;
class TOptions;
class QtProgress;
class TCenyPHmot;
class TCasteJizdy;
class TDelFromTo;
class TGotoRecNo;
class THistorie;
class TKalendar;
class TNakupPHM;
class TNakupPridat;
class TObceFrm;
class TOpravy;
class TOpravyPridat;
class StartPage;
class TResults;
class TSearch;
class TSeznamRidicu;
class TStravne;
class TVozidla;
class TZakladniNahrady;

// The main window: the open logbook in the grid, the bar with the current trip's route,
// purpose and note, the status bar, and every command of the application. It shows the
// logbook document (document(), which owns every dataset for the run and runs the file and
// data commands) and owns the dialogs made once at start-up, which StartUp hands over; it
// talks to the user only through the prompts it is given. No command lets an error out: each
// shows it through the prompts.
//
// Commands whose dialogs do not exist yet are present with their captions and shortcuts and
// stay disabled, also while a logbook is open.
class TForm1 : public QMainWindow, public TripFormHost
{
    Q_OBJECT

public:
    // Shows the trip form modally on the current record of Tab in the given mode.
    using TripFormOpener = std::function<void(TripFormMode mode)>;
    // Opens the defaults dialog so that the user can correct a default that failed.
    using DefaultsOpener = std::function<void()>;

    static constexpr int MinimumScreenWidth = 800;

    // startUpDirectory holds the reference tables and is where every file dialog starts.
    TForm1(Prompts& prompts, Registry& registry, const QString& startUpDirectory,
           QWidget* parent = nullptr);
    ~TForm1() override;

    // The window's creation steps: the screen check (false: the application is to end, after
    // the message), the stored placement and properties, the reference tables with their
    // messages, the recent-file captions.
    bool prepare(int screenWidth);

    // The options for the run, read from the settings when the window is made; the options
    // dialog edits them.
    Options& options() { return m_options; }
    const Options& options() const { return m_options; }

    // The dialogs made once at start-up; the window takes them over as their parent.
    void setDefaultsDialog(TDefaultF* dialog);
    void setResultsWindow(TResults* window);
    void setOptionsDialog(TOptions* dialog);
    TDefaultF* defaultsDialog() const;
    TResults* resultsWindow() const;
    TOptions* optionsDialog() const;

    // The reference-table editors made once at start-up: they enable their menu entries and
    // tool buttons and are what the rules open for a missing value.
    struct ReferenceDialogs
    {
        TVozidla* vehicles = nullptr;
        TSeznamRidicu* drivers = nullptr;
        TCenyPHmot* fuelPrices = nullptr;
        TZakladniNahrady* basicRates = nullptr;
        TStravne* mealRates = nullptr;
    };
    void setReferenceDialogs(const ReferenceDialogs& dialogs);

    // The municipalities, the frequent routes and the calendar, made once at start-up: they
    // enable their menu entries.
    struct RouteDialogs
    {
        TObceFrm* municipalities = nullptr;
        TCasteJizdy* frequentRoutes = nullptr;
        TKalendar* calendar = nullptr;
    };
    void setRouteDialogs(const RouteDialogs& dialogs);

    // The side logs' windows made once at start-up (after the trip form): they enable the
    // fuel-purchase and repair commands. In TForm1Logs.cpp, as the commands below.
    struct LogWindows
    {
        TNakupPHM* fuel = nullptr;
        TNakupPridat* fuelEntry = nullptr;
        TOpravy* repairs = nullptr;
        TOpravyPridat* repairEntry = nullptr;
    };
    void setLogWindows(const LogWindows& windows);
    TNakupPHM* fuelWindow() const;
    TOpravy* repairWindow() const;
    // Fuel-purchase file commands; the file dialogs ask for the file.
    void newFuelLog();
    void openFuelLog();
    void openFuelLog(const QString& path);
    void openLastFuelLog();
    // Repair file commands.
    void newRepairLog();
    void openRepairLog();
    void openRepairLog(const QString& path);
    void openLastRepairLog();
    // Adds a trip, then a fuel purchase for its vehicle and date.
    void addTripWithPurchase();
    // The grid's "Přidat nákup PHM...": a purchase for the current trip.
    void addPurchaseForCurrentTrip();
    // A side log's list tells that the user selected a record: the logbook moves to its
    // trip when the list is the active window, a logbook is open, the option Spojit is
    // ticked and the side log is open.
    void followSideLog(const QWidget& list, DataSet& sideLog);

    // The trip form. Until there is one, adding and correcting a trip stay disabled.
    void setTripForm(TripFormOpener opener);
    // Replaces how the defaults dialog is opened after a defaults error; by default it is
    // shown modally (exec), and tests put their own opener in its place.
    void setDefaultsOpener(DefaultsOpener opener) { m_openDefaults = std::move(opener); }
    void setCalculatorLauncher(CalculatorLauncher launcher) { m_calculator = std::move(launcher); }

    // The logbook with its side logs and reference tables; the window shows it.
    LogbookDocument& document() { return m_document; }
    DataModule& data() { return m_document.data(); }
    Prompts& prompts() { return m_prompts; }
    Registry& registry() { return m_registry; }
    const QString& startUpDirectory() const { return m_document.startUpDirectory(); }
    DBGrid* grid() const { return Grid; }

    // Services for the other dialogs.
    bool Quest(const QString& text);
    bool QuestCheck(const QString& text, int kind) override;
    // The date proposed for a new trip.
    QDate PrictiDatum() const override;
    // The trip form tells the date of each trip it saves.
    void setLastSavedDate(QDate date) override { m_lastSaved = date; }
    void repaintGrid() override;
    void focusGrid() override;
    // The editors the rules open for a missing reference value.
    ReferenceEditors& referenceEditors() { return m_referenceEditors; }
    QDate lastSavedDate() const { return m_lastSaved; }
    int rowsHeight() const;
    void setRowsHeight(int height);
    // "Použít filtr..." checked and the blinking "< Filtr >" shown exactly while the open
    // logbook is filtered; connected to every change of the logbook's filter.
    void showFilterState();

    // Logbook commands; the file dialogs ask for the file.
    void newLogbook();
    void openLogbook();
    void openLastLogbook();
    // Opens the logbook at path with the open command's messages.
    void openLogbook(const QString& path);
    // Opens a file named on the command line or handed over by a second start: a fuel-purchase
    // (.phm) or repair (.opr) file by its extension, otherwise a logbook.
    void openFile(const QString& path);
    // At start without a file named: the last logbook again, when the option asks for it and
    // the file is still there.
    void reopenLastLogbook();
    // Runs job once from the event loop after the shown window has painted for the first
    // time, so that a long command at start-up (opening a large logbook) runs over a painted
    // window telling its progress, never over a blank one. A window that is not exposed
    // (started minimised) runs it after half a second all the same.
    void whenPainted(std::function<void()> job);
    // The progress of the document's opens: a dialog over this window.
    QtProgress& openProgress() { return *m_progress; }
    // A second start in the same data folder handed its command line over: the window comes
    // to the front and opens the logbook named first. While a dialog is open or a trip is
    // being written the file waits until that is over, so nothing unsaved is posted; while a
    // file is being opened it waits without a word.
    void takeHandOver(const QStringList& files);
    // Trip commands.
    void addTrip();
    void correctTrip();
    void deleteTrip();
    // Totals: following a post or a delete, "Přepočítat celkové hodnoty", showing or hiding
    // the totals window.
    void followTotals();
    void recalculateTotals();
    void toggleTotals();
    // "Použít filtr...": the filter off.
    void removeFilter();
    // The indicator's half-second blink.
    void blinkFilterIndicator();

    // Logbook tools, in TForm1Tools.cpp: statistics, odometer, search filter, range delete
    // and go-to.
    void showStatistics();
    void recalculateOdometer();
    void searchTrips();
    void deleteTripRange();
    void goToTrip();
    TSearch* searchDialog();
    TDelFromTo* deleteRangeDialog();
    TGotoRecNo* goToDialog();

    // Reactions of Tab.
    void TabAfterOpen();
    void TabAfterClose();
    void TabAfterInsert();
    void TabAfterPost();
    void TabAfterDelete();

    // Shutdown: the close question, then what closing stores and closes.
    bool confirmClose();
    void shutDown();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Puts the totals window back above this window, which window managers do not all do for
    // a tool window when its main window is raised, moved over it or maximised.
    void keepToolWindowsAbove();
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Rule
    {
        QAction* action;
        bool needsLogbook;
        bool available;
        bool needsFuelLog = false;
    };

    // Construction, in TForm1.cpp.
    QAction* newAction(const QString& name, const QString& text, const QKeySequence& shortcut = {});
    QAction* command(const QString& name, const QString& text, bool needsLogbook, bool available,
                     const QKeySequence& shortcut = {});
    QAction* forwarder(QMenu* menu, const QString& name, const QString& text, QAction* target);
    void createActions();
    void createMenus();
    void createToolBar();
    void createCentral();
    void createStatusBar();
    void createContextMenus();
    void connectTools();
    void connectData();
    void setAvailable(QAction* action, bool available);
    void updateCommands();
    void updateStatusBar();
    void updateRecentCaptions();
    // The grid with a logbook open, the start page without one.
    void showGridOrStart();
    void restorePlacement();
    void storePlacement();
    // A tool window without a stored position opens beside this window, clear of the trip
    // form.
    void placeToolWindowBeside(QWidget& toolWindow);
    QStringList gridFieldNames() const;
    QVariant rowBackground(int row) const;

    // The logbook's history, in TForm1History.cpp: the changes of the current trip or of the
    // whole logbook; in TForm1Verify.cpp the verdict of walking the chain and the trips.
    void showTripHistory();
    void showLogbookHistory();
    // The history dialog, made at the first use, on one trip or the whole logbook.
    void openHistory(std::optional<std::int64_t> record);
    void verifyLogbook();
    // The day's copies of the files, in TForm1Backups.cpp.
    void restoreFromBackup();

    // Commands, in TForm1Commands.cpp.
    // Runs a command; what it throws is shown through the prompts and goes no further.
    bool run(const std::function<void()>& command);
    void takeHandOverNow(const QStringList& files);
    void logbookOpened(const QString& path);
    bool requireLogbook();
    void gridDeleteKey();
    void openOptions(bool fontFirst);
    void openAbout();
    void startCalculator();
    void applyShowHide(bool shown);
    void showToolWindow(QWidget& toolWindow);
    void showError(const QString& text);
    // Whether a dialog is open, a trip is being written or a file is being opened, so that
    // opening another file now would post what the user has not saved or start over the open.
    bool isBusyForHandOver() const;
    // Opens the waiting handed-over file once nothing is in the way.
    void openHandedOverWhenFree();
    // The side logs, in TForm1Logs.cpp.
    void deleteLogWindows();
    // The document opened a side log: its recent entry and its list.
    void sideLogOpened(LogbookDocument::SideLog log, const QString& path);
    void showSideLogWindow(LogbookDocument::SideLog log);

    // Printing, in TForm1Print.cpp.
    void connectPrint();
    void openPrintDialog();

    Prompts& m_prompts;
    Registry& m_registry;
    LogbookDocument m_document;
    // The document's datasets, which the window shows.
    DataModule& m_data;
    std::unique_ptr<QtProgress> m_progress;
    QuestionCheck m_questionCheck;
    CalculatorLauncher m_calculator;
    ReferenceEditorOpeners m_referenceEditors;
    Options m_options;
    QDate m_lastSaved;
    int m_soukromeField = -1;
    bool m_closeAccepted = false;
    bool m_shownOnce = false;

    QPointer<TDefaultF> m_defaultF;
    QPointer<TResults> m_results;
    QPointer<TOptions> m_optionsDialog;
    QPointer<TSearch> m_searchDialog;
    QPointer<TDelFromTo> m_deleteRangeDialog;
    QPointer<TGotoRecNo> m_goToDialog;
    QPointer<THistorie> m_historyDialog;
    TripFormOpener m_tripForm;
    // A handed-over file waiting for a dialog to close, and what looks for that moment.
    QString m_handedOverFile;
    QTimer* m_handOverWait = nullptr;
    // The side logs' windows and what only they enable.
    QPointer<TNakupPHM> m_fuelWindow;
    QPointer<TNakupPridat> m_fuelEntry;
    QPointer<TOpravy> m_repairWindow;
    QPointer<TOpravyPridat> m_repairEntry;
    QAction* m_addTripWithPurchase = nullptr;
    QAction* m_gridPurchase = nullptr;
    DefaultsOpener m_openDefaults;

    QList<Rule> m_rules;

    DBGrid* Grid = nullptr;
    GridHeader* m_header = nullptr;
    DataSetModel* m_gridModel = nullptr;
    QLabel* FiltrLabel = nullptr;
    QStackedWidget* m_gridStack = nullptr;
    StartPage* m_startPage = nullptr;
    QTimer* Timer1 = nullptr;
    std::array<QLabel*, 4> m_panels{};
    DBEdit* m_routeEdit = nullptr;
    DBEdit* m_purposeEdit = nullptr;
    DBEdit* m_noteEdit = nullptr;
    QFrame* m_routeBand = nullptr;
    QToolBar* m_toolBar = nullptr;
    QMenu* m_gridMenu = nullptr;
    QMenu* m_routeMenu = nullptr;

    // Menu "Trasovník ".
    QAction* Nov1 = nullptr;
    QAction* Otevt1 = nullptr;
    QAction* m_newFuelLog = nullptr;
    QAction* m_openFuelLog = nullptr;
    QAction* m_newRepairLog = nullptr;
    QAction* m_openRepairLog = nullptr;
    QAction* m_information = nullptr;
    QAction* m_odometer = nullptr;
    QAction* m_print = nullptr;
    QAction* m_printerSetup = nullptr;
    QAction* m_exportCsv = nullptr;
    QAction* m_logbookHistory = nullptr;
    QAction* m_tripHistory = nullptr;
    QAction* m_verifyLogbook = nullptr;
    QAction* m_restoreBackup = nullptr;
    QAction* LastTR = nullptr;
    QAction* LastPHM = nullptr;
    QAction* LastOpravy = nullptr;
    QAction* m_quit = nullptr;
    // Menu "Jízdy".
    QAction* ShowHide = nullptr;
    QAction* m_addTrip = nullptr;
    QAction* m_correctTrip = nullptr;
    QAction* m_deleteTrip = nullptr;
    QAction* m_deleteRange = nullptr;
    QAction* m_search = nullptr;
    QAction* m_applyFilter = nullptr;
    QAction* m_goTo = nullptr;
    QAction* ReCalc = nullptr;
    // Menu "Nastavení".
    QAction* m_drivers = nullptr;
    QAction* m_vehicles = nullptr;
    QAction* m_frequentRoutes = nullptr;
    QAction* m_municipalities = nullptr;
    QAction* m_fuelPrices = nullptr;
    QAction* m_basicRates = nullptr;
    QAction* m_mealRates = nullptr;
    QAction* m_optionsAction = nullptr;
    // Menus "Ostatní" and "Nápověda".
    QAction* m_calculatorAction = nullptr;
    QAction* m_calendar = nullptr;
    QAction* m_about = nullptr;
    // Tool bar.
    QAction* BitBtn1 = nullptr;
    QAction* BitBtn3 = nullptr;
    QAction* BitBtn2 = nullptr;
    QAction* m_newButton = nullptr;
    QAction* m_openButton = nullptr;
    QAction* m_vehiclesButton = nullptr;
    QAction* m_driversButton = nullptr;
    QAction* m_mealRatesButton = nullptr;
    QAction* m_printButton = nullptr;
};

} // namespace trasovnik
