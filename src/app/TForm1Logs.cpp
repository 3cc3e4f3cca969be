// The main window's side logs: the fuel-purchase and repair file commands, their list
// windows, adding a trip with a fuel purchase, and the link from a list to the logbook.

#include "app/TForm1.h"

#include "data/StoreError.h"
#include "logs/SideLogFile.h"
#include "logs/TNakupPHM.h"
#include "logs/TNakupPridat.h"
#include "logs/TOpravy.h"
#include "logs/TOpravyPridat.h"
#include "logs/TripLink.h"
#include "platform/Prompts.h"
#include "platform/Settings.h"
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
    if (!window.property("placed").toBool()) {
        place(window);
        window.setProperty("placed", true);
        if (other && other->isVisible() &&
            other->frameGeometry().intersects(QRect(window.pos(), window.size()))) {
            const QPoint below = other->frameGeometry().bottomLeft() + QPoint(0, 1);
            const QScreen* screen = other->screen();
            if (!screen || below.y() + window.height() <= screen->availableGeometry().bottom())
                window.move(below);
        }
    }
    window.showBeside();
}

FileRequest fuelFile(const QString& title, const QString& directory)
{
    return {title, u"Nákup PHM (*.phm)"_s, u"phm"_s, directory};
}

FileRequest repairFile(const QString& title, const QString& directory)
{
    return {title, u"Opravy vozidel (*.opr)"_s, u"opr"_s, directory};
}

} // namespace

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
    wire(m_newFuelLog, fuel, &TForm1::NovNkupPHM1Click);
    wire(m_openFuelLog, fuel, &TForm1::OtevtNkupPHM1Click);
    wire(LastPHM, fuel, &TForm1::LastPHMClick);
    wire(m_gridPurchase, fuel, &TForm1::gridPurchaseClick);
    wire(m_addTripWithPurchase, fuel && m_tripForm, &TForm1::Button1Click);
    wire(m_newRepairLog, repairs, &TForm1::NovsouborOpravyvozidel1Click);
    wire(m_openRepairLog, repairs, &TForm1::OtevtsouborOpravyvozidel1Click);
    wire(LastOpravy, repairs, &TForm1::LastOpravyClick);

    // A list closes with its log. Its selections may move the logbook.
    if (m_fuelWindow) {
        m_fuelWindow->setParent(this, m_fuelWindow->windowFlags());
        connect(&m_data.Nakup, &DataSet::afterClose, m_fuelWindow, &QWidget::hide);
        m_fuelWindow->setLink([this] {
            if (m_fuelWindow)
                Spoj(*m_fuelWindow, m_data.Nakup);
        });
    }
    if (m_repairWindow) {
        m_repairWindow->setParent(this, m_repairWindow->windowFlags());
        connect(&m_data.OpravyTab, &DataSet::afterClose, m_repairWindow, &QWidget::hide);
        m_repairWindow->setLink([this] {
            if (m_repairWindow)
                Spoj(*m_repairWindow, m_data.OpravyTab);
        });
    }
}

TNakupPHM* TForm1::fuelWindow() const
{
    return m_fuelWindow;
}

TOpravy* TForm1::repairWindow() const
{
    return m_repairWindow;
}

void TForm1::deleteLogWindows()
{
    // The entry dialogs and lists show the datasets, which go before the window's children.
    delete m_fuelWindow;
    delete m_fuelEntry;
    delete m_repairWindow;
    delete m_repairEntry;
}

// ---- fuel purchases ------------------------------------------------------------------

void TForm1::fuelLogOpened(const QString& path)
{
    LastPHM->setText(u"Nákupy PHM : "_s + path);
    settings::write(m_registry, Setting::LastPHM, path);
    if (m_fuelWindow)
        showLogWindow(
            *m_fuelWindow, [this](QWidget& window) { placeToolWindowBeside(window); },
            m_repairWindow);
}

void TForm1::NovNkupPHM1Click()
{
    const QString path =
        m_prompts.saveFileName(fuelFile(u"Nákupy PHM / Nový soubor"_s, m_startUpDirectory));
    const LogbookOutcome outcome = sidelog::create(
        m_data.Nakup, path, [this](const QString& question) { return Quest(question); });
    if (outcome.kind == LogbookOutcome::Kind::Failed)
        m_prompts.message(outcome.message);
    else if (outcome.kind == LogbookOutcome::Kind::Done)
        fuelLogOpened(path);
}

void TForm1::OtevtNkupPHM1Click()
{
    openFuelLog(m_prompts.openFileName(fuelFile(u"Nákup PHM / Otevření"_s, m_startUpDirectory)));
}

void TForm1::openFuelLog(const QString& path)
{
    if (path.isEmpty())
        return;
    const LogbookOutcome outcome = sidelog::open(m_data.Nakup, path);
    if (outcome.kind == LogbookOutcome::Kind::Failed)
        m_prompts.message(outcome.message);
    else if (outcome.kind == LogbookOutcome::Kind::Done)
        fuelLogOpened(path);
}

void TForm1::LastPHMClick()
{
    const LogbookOutcome outcome =
        sidelog::reopen(m_data.Nakup, settings::readString(m_registry, Setting::LastPHM));
    if (outcome.kind == LogbookOutcome::Kind::Skipped)
        return;
    if (outcome.kind == LogbookOutcome::Kind::Failed)
        m_prompts.message(outcome.message);
    // Shown also after a failure, empty: the user sees where the purchases would be.
    if (m_fuelWindow)
        showLogWindow(
            *m_fuelWindow, [this](QWidget& window) { placeToolWindowBeside(window); },
            m_repairWindow);
}

void TForm1::Button1Click()
{
    if (!requireLogbook() || !m_tripForm || !m_fuelWindow)
        return;
    try {
        TripSession(m_data, *this).appendWithProposedDate();
    } catch (const StoreError& error) {
        showError(error.text());
        return;
    }
    m_tripForm(TripFormMode::AddWithPurchase);
    QString vehicle;
    QDate date;
    if (m_data.Tab.isActive()) {
        vehicle = m_data.Tab.field(u"Vozidlo").editText();
        date = m_data.Tab.field(u"Datum").asDate();
    }
    if (m_fuelWindow)
        m_fuelWindow->PridejNakup(vehicle, date);
}

void TForm1::gridPurchaseClick()
{
    if (!requireLogbook() || !m_fuelWindow)
        return;
    if (!m_data.Nakup.isActive()) {
        m_prompts.message(u"Nejprve otevřete soubor s nákupy PHM."_s);
        return;
    }
    DataSet& tab = m_data.Tab;
    m_fuelWindow->PridejNakup(tab.field(u"Vozidlo").editText(), tab.field(u"Datum").asDate());
}

// ---- repairs --------------------------------------------------------------------------

void TForm1::repairLogOpened(const QString& path)
{
    LastOpravy->setText(u"Opravy vozidel : "_s + path);
    settings::write(m_registry, Setting::LastOpravy, path);
    if (m_repairWindow)
        showLogWindow(
            *m_repairWindow, [this](QWidget& window) { placeToolWindowBeside(window); },
            m_fuelWindow);
}

void TForm1::NovsouborOpravyvozidel1Click()
{
    const QString path =
        m_prompts.saveFileName(repairFile(u"Opravy vozidel / Nový soubor"_s, m_startUpDirectory));
    const LogbookOutcome outcome = sidelog::create(
        m_data.OpravyTab, path, [this](const QString& question) { return Quest(question); });
    if (outcome.kind == LogbookOutcome::Kind::Failed)
        m_prompts.message(outcome.message);
    else if (outcome.kind == LogbookOutcome::Kind::Done)
        repairLogOpened(path);
}

void TForm1::OtevtsouborOpravyvozidel1Click()
{
    openRepairLog(
        m_prompts.openFileName(repairFile(u"Opravy vozidel / Otevření"_s, m_startUpDirectory)));
}

void TForm1::openRepairLog(const QString& path)
{
    if (path.isEmpty())
        return;
    const LogbookOutcome outcome = sidelog::open(m_data.OpravyTab, path);
    if (outcome.kind == LogbookOutcome::Kind::Failed)
        m_prompts.message(outcome.message);
    else if (outcome.kind == LogbookOutcome::Kind::Done)
        repairLogOpened(path);
}

void TForm1::LastOpravyClick()
{
    const LogbookOutcome outcome =
        sidelog::reopen(m_data.OpravyTab, settings::readString(m_registry, Setting::LastOpravy));
    if (outcome.kind == LogbookOutcome::Kind::Skipped)
        return;
    if (outcome.kind == LogbookOutcome::Kind::Failed)
        m_prompts.message(outcome.message);
    if (m_repairWindow)
        showLogWindow(
            *m_repairWindow, [this](QWidget& window) { placeToolWindowBeside(window); },
            m_fuelWindow);
}

// ---- the link to the logbook ----------------------------------------------------------

void TForm1::Spoj(const QWidget& list, DataSet& sideLog)
{
    if (!list.isActiveWindow() || !m_data.Tab.isActive() || !m_options.Spojit ||
        !sideLog.isActive())
        return;
    try {
        linkTripOf(m_data.Tab, sideLog);
    } catch (const StoreError& error) {
        showError(error.text());
    }
}

} // namespace trasovnik
