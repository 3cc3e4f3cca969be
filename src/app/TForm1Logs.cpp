// The main window's side logs: the fuel-purchase and repair file commands, their list
// windows, adding a trip with a fuel purchase, and the link from a list to the logbook.

#include "app/TForm1.h"

#include "data/FieldNames.h"
#include "document/CommandGuard.h"
#include "logs/TNakupPHM.h"
#include "logs/TNakupPridat.h"
#include "logs/TOpravy.h"
#include "logs/TOpravyPridat.h"
#include "platform/Prompts.h"
#include "widgets/DBGrid.h"

#include <QAction>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

// A list window comes up beside the main window the first time, then where the user left it;
// below the other list when that one is up where this one would come.
void showLogWindow(SideLogWindow& window, const std::function<void(QWidget&)>& place,
                   const QWidget* other)
{
    // The "placed" property marks a window that has already been positioned once. Later shows skip
    // placing it, so a window the user moved stays where it was left.
    if (!window.property("placed").toBool()) {
        place(window);
        window.setProperty("placed", true);
        // The test uses the window's rectangle as placed just now, against the other list's frame,
        // frame included.
        if (other && other->isVisible() &&
            other->frameGeometry().intersects(QRect(window.pos(), window.size()))) {
            // The point just under the other list's frame. For example, a frame whose bottom edge
            // is at y 499 gives a top of 500 for this window.
            const QPoint below = other->frameGeometry().bottomLeft() + QPoint(0, 1);
            const QScreen* screen = other->screen();
            // The window moves below only if it then fits inside the screen's available area. With
            // no screen known, it is moved without that check; if it would not fit, it stays where
            // it was placed.
            if (!screen || below.y() + window.height() <= screen->availableGeometry().bottom())
                window.move(below);
        }
    }
    // Runs on every call, whether or not the window was placed now.
    window.showBeside();
}

} // namespace

// Keeps the list windows and entry dialogs and wires the side-log commands to them. Commands whose
// window is null stay unavailable. Each wiring disconnects first, so a repeated call does not
// double the handlers.
void TForm1::setLogWindows(const LogWindows& windows)
{
    m_fuelWindow = windows.fuel;
    m_fuelEntry = windows.fuelEntry;
    m_repairWindow = windows.repairs;
    m_repairEntry = windows.repairEntry;
    const bool fuel = m_fuelWindow != nullptr;
    const bool repairs = m_repairWindow != nullptr;

    const auto wire = [this](QAction* action, bool available, void (TForm1::*handler)()) {
        disconnect(action, &QAction::triggered, this, nullptr);
        if (available)
            connect(action, &QAction::triggered, this, handler);
        setAvailable(action, available);
    };
    wire(m_newFuelLog, fuel, &TForm1::newFuelLog);
    wire(m_openFuelLog, fuel, &TForm1::openFuelLog);
    wire(LastPHM, fuel, &TForm1::openLastFuelLog);
    wire(m_gridPurchase, fuel, &TForm1::addPurchaseForCurrentTrip);
    // Adding a trip with a purchase needs both the fuel list and the trip form, since it runs one
    // after the other.
    wire(m_addTripWithPurchase, fuel && m_tripForm, &TForm1::addTripWithPurchase);
    wire(m_newRepairLog, repairs, &TForm1::newRepairLog);
    wire(m_openRepairLog, repairs, &TForm1::openRepairLog);
    wire(LastOpravy, repairs, &TForm1::openLastRepairLog);

    // A list closes with its log. Its selections may move the logbook.
    using SideLog = LogbookDocument::SideLog;
    if (m_fuelWindow) {
        // Passing the window's own flags keeps its window type. The one-argument setParent would
        // drop it and embed the list inside the main window.
        m_fuelWindow->setParent(this, m_fuelWindow->windowFlags());
        // With the list as the context object, the connection ends when the list is destroyed. The
        // QPointer check covers the time in between.
        connect(&m_document, &LogbookDocument::sideLogClosed, m_fuelWindow, [this](SideLog log) {
            if (log == SideLog::Fuel && m_fuelWindow)
                m_fuelWindow->hide();
        });
        // The link runs when the list's selection moves; followSideLog decides whether the logbook
        // follows.
        m_fuelWindow->setLink([this] {
            if (m_fuelWindow)
                followSideLog(*m_fuelWindow, m_data.Nakup);
        });
    }
    if (m_repairWindow) {
        m_repairWindow->setParent(this, m_repairWindow->windowFlags());
        connect(&m_document, &LogbookDocument::sideLogClosed, m_repairWindow, [this](SideLog log) {
            if (log == SideLog::Repairs && m_repairWindow)
                m_repairWindow->hide();
        });
        m_repairWindow->setLink([this] {
            if (m_repairWindow)
                followSideLog(*m_repairWindow, m_data.OpravyTab);
        });
    }
}

// Null once the list was not handed in or has been destroyed.
TNakupPHM* TForm1::fuelWindow() const
{
    return m_fuelWindow;
}

TOpravy* TForm1::repairWindow() const
{
    return m_repairWindow;
}

// Deleting through the QPointers leaves them null, so later checks in this window see no list.
void TForm1::deleteLogWindows()
{
    // The entry dialogs and lists show the datasets, which go before the window's children.
    delete m_fuelWindow;
    delete m_fuelEntry;
    delete m_repairWindow;
    delete m_repairEntry;
}

// ---- the files of the side logs ------------------------------------------------------

void TForm1::sideLogOpened(LogbookDocument::SideLog log, const QString& path)
{
    // Any log other than Fuel is labelled as the repairs log.
    if (log == LogbookDocument::SideLog::Fuel)
        LastPHM->setText(u"Nákupy PHM : "_s + path);
    else
        LastOpravy->setText(u"Opravy vozidel : "_s + path);
    // Every open of a side log brings its list window up.
    showSideLogWindow(log);
}

void TForm1::showSideLogWindow(LogbookDocument::SideLog log)
{
    const bool fuel = log == LogbookDocument::SideLog::Fuel;
    // The casts give both branches of the conditional one type, the common base. The other list is
    // needed only as a widget, for the overlap test.
    SideLogWindow* window = fuel ? static_cast<SideLogWindow*>(m_fuelWindow.data())
                                 : static_cast<SideLogWindow*>(m_repairWindow.data());
    const QWidget* other = fuel ? static_cast<QWidget*>(m_repairWindow.data())
                                : static_cast<QWidget*>(m_fuelWindow.data());
    // With no window for this log, nothing is shown.
    if (window)
        showLogWindow(
            *window, [this](QWidget& shown) { placeToolWindowBeside(shown); }, other);
}

void TForm1::newFuelLog()
{
    m_document.newSideLog(LogbookDocument::SideLog::Fuel);
}

void TForm1::openFuelLog()
{
    m_document.openSideLog(LogbookDocument::SideLog::Fuel);
}

void TForm1::openFuelLog(const QString& path)
{
    m_document.openSideLog(LogbookDocument::SideLog::Fuel, path);
}

void TForm1::openLastFuelLog()
{
    // Shown also after a failure, empty: the user sees where the purchases would be.
    if (m_document.openLastSideLog(LogbookDocument::SideLog::Fuel))
        showSideLogWindow(LogbookDocument::SideLog::Fuel);
}

void TForm1::newRepairLog()
{
    m_document.newSideLog(LogbookDocument::SideLog::Repairs);
}

void TForm1::openRepairLog()
{
    m_document.openSideLog(LogbookDocument::SideLog::Repairs);
}

void TForm1::openRepairLog(const QString& path)
{
    m_document.openSideLog(LogbookDocument::SideLog::Repairs, path);
}

void TForm1::openLastRepairLog()
{
    // Works as for the fuel log: the list is shown only when the open reports success.
    if (m_document.openLastSideLog(LogbookDocument::SideLog::Repairs))
        showSideLogWindow(LogbookDocument::SideLog::Repairs);
}

// ---- trips with purchases ------------------------------------------------------------

void TForm1::addTripWithPurchase()
{
    // The short-circuit keeps startNewTrip last, so a new trip is started only when the form and
    // the fuel list both exist.
    if (!requireLogbook() || !m_tripForm || !m_fuelWindow || !m_document.startNewTrip(*this))
        return;
    // Form and purchase run in one guarded command, so a failure in the form skips the purchase.
    runCommand(m_prompts, [this] {
        m_tripForm(TripFormMode::AddWithPurchase);
        QString vehicle;
        QDate date;
        // The vehicle and date come from the current trip after the form has finished. If the
        // logbook is inactive, an empty vehicle and a null date are passed on.
        if (m_data.Tab.isActive()) {
            vehicle = m_data.Tab.field(trip::Vozidlo).editText();
            date = m_data.Tab.field(trip::Datum).asDate();
        }
        // Checked again because the modal form ran in between and the list may have been
        // destroyed.
        if (m_fuelWindow)
            m_fuelWindow->PridejNakup(vehicle, date);
    });
}

void TForm1::addPurchaseForCurrentTrip()
{
    if (!requireLogbook() || !m_fuelWindow)
        return;
    // A fuel window is not enough: the purchases file itself must be open.
    if (!m_data.Nakup.isActive()) {
        m_prompts.message(u"Nejprve otevřete soubor s nákupy PHM."_s);
        return;
    }
    runCommand(m_prompts, [this] {
        DataSet& tab = m_data.Tab;
        // The purchase is prefilled with the vehicle, as shown text, and the date of the marked
        // trip.
        m_fuelWindow->PridejNakup(tab.field(trip::Vozidlo).editText(),
                                  tab.field(trip::Datum).asDate());
    });
}

// ---- the link to the logbook ----------------------------------------------------------

void TForm1::followSideLog(const QWidget& list, DataSet& sideLog)
{
    // Selection moves made while the list is not the active window, or with the Spojit option off,
    // leave the logbook where it is.
    if (!list.isActiveWindow() || !m_options.Spojit)
        return;
    // The side log is told by the dataset's identity: any dataset other than Nakup is taken as the
    // repairs log.
    m_document.goToTripOf(&sideLog == &m_data.Nakup ? LogbookDocument::SideLog::Fuel
                                                    : LogbookDocument::SideLog::Repairs);
}

} // namespace trasovnik
