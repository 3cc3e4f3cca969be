/*
 * Builds the list window around a DataSetModel on the log and routes each command to addClick,
 * correctClick or deleteClick. A command can come from a button, the context menu or a double
 * click. These methods act on the dataset and run the shared entry dialog. The window is shown in
 * two ways: showBeside leaves the keyboard where it was, and showOverModal makes the window modal
 * for one exec, then restores the non-modal state. Closing only hides it, so the grid and the
 * model stay bound to the log; errors from the model, the navigator and the commands all reach the
 * prompts.
 */
#include "logs/SideLogWindow.h"

#include "data/DataSet.h"
#include "data/StoreError.h"
#include "platform/Prompts.h"
#include "widgets/CsvExportAction.h"
#include "widgets/DBGrid.h"
#include "widgets/DBNavigator.h"
#include "widgets/Named.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace trasovnik {

// The window flags give a title bar, a system menu, a minimise button and a close button, but no
// maximise button.
SideLogWindow::SideLogWindow(DataSet& log, QDialog& entry, Prompts& prompts,
                             const Captions& captions, const QList<DataSetColumn>& columns,
                             QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_log(log), m_entry(entry), m_prompts(prompts)
{
    setWindowTitle(captions.title);
    setModal(false);
    // A glance at the list must not take the keyboard from the grid or the trip form.
    setAttribute(Qt::WA_ShowWithoutActivating);

    auto* model = new DataSetModel(&log, columns, this);
    m_grid = named<DBGrid>(u"DBGrid1"_s, this);
    m_grid->setDataSetModel(model);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(false);
    // The grid keeps at least eight rows of the default height.
    m_grid->setMinimumHeight(m_grid->verticalHeader()->defaultSectionSize() * 8);
    connect(model, &DataSetModel::storeError, this, &SideLogWindow::showError);
    // The grid then emits customContextMenuRequested, which the lambda below turns into a popup of
    // m_menu.
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);

    m_navigator = named<DBNavigator>(u"DBNavigator1"_s, this);
    m_navigator->setDataSet(&log);
    connect(m_navigator, &DBNavigator::storeError, this, &SideLogWindow::showError);

    m_add = named<QPushButton>(u"Pridat"_s, u"Přidat"_s, this);
    m_correct = named<QPushButton>(u"Opravit"_s, u"Opravit"_s, this);
    m_delete = named<QPushButton>(u"Smazat"_s, u"Smazat"_s, this);
    m_close = named<QPushButton>(u"Zavrit"_s, u"Zavřít"_s, this);
    // No button becomes default, so Enter in the grid clicks none of them.
    for (QPushButton* button : {m_add, m_correct, m_delete, m_close})
        button->setAutoDefault(false);

    m_menu = named<QMenu>(u"PopupMenu1"_s, this);
    QAction* add = m_menu->addAction(captions.add);
    add->setObjectName(u"menuAdd"_s);
    QAction* correct = m_menu->addAction(captions.correct);
    correct->setObjectName(u"menuCorrect"_s);
    QAction* remove = m_menu->addAction(captions.remove);
    remove->setObjectName(u"menuDelete"_s);
    m_menu->addSeparator();
    QAction* exportCsv = m_menu->addAction(u"Exportovat do CSV..."_s);
    exportCsv->setObjectName(u"exportCsv"_s);
    // The export works on the grid as shown, with errors going to the same prompts.
    connect(exportCsv, &QAction::triggered, this, [this] { exportGrid(*m_grid, m_prompts); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_navigator);
    buttons->addStretch();
    for (QPushButton* button : {m_add, m_correct, m_delete, m_close})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);

    connect(m_add, &QPushButton::clicked, this, &SideLogWindow::addClick);
    connect(m_correct, &QPushButton::clicked, this, &SideLogWindow::correctClick);
    connect(m_delete, &QPushButton::clicked, this, &SideLogWindow::deleteClick);
    // "Zavřít" only hides the window, which is reused on the next show.
    connect(m_close, &QPushButton::clicked, this, &QWidget::hide);
    connect(add, &QAction::triggered, this, &SideLogWindow::addClick);
    connect(correct, &QAction::triggered, this, &SideLogWindow::correctClick);
    connect(remove, &QAction::triggered, this, &SideLogWindow::deleteClick);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_menu->popup(m_grid->viewport()->mapToGlobal(at)); });
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &SideLogWindow::correctClick);
    // Any single click calls the link when one is set, even a click on the row that is already
    // current.
    connect(m_grid, &QAbstractItemView::clicked, this, [this] {
        if (m_link)
            m_link();
    });
}

void SideLogWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The keyboard starts in the list, where the arrows and Enter work on the purchases.
    m_grid->setFocus(Qt::OtherFocusReason);
}

void SideLogWindow::showBeside()
{
    // The active window is read before show, which on some window systems activates this one.
    QWidget* active = QApplication::activeWindow();
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    // Not every window system honours "show without activating".
    if (active && active != this)
        active->activateWindow();
}

void SideLogWindow::showOverModal()
{
    // A window's modality changes only while it is hidden.
    hide();
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    // exec blocks until the window is hidden. Showing without activating is turned off for that
    // time, so the modal list can take the keyboard.
    exec();
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    setWindowModality(Qt::NonModal);
    // The window is shown again beside the others only while a file is open.
    if (m_log.isActive())
        showBeside();
}

void SideLogWindow::showError(const QString& text)
{
    m_prompts.message(text);
}

void SideLogWindow::runEntry()
{
    m_entry.exec();
}

void SideLogWindow::addClick()
{
    if (!m_log.isActive())
        return;
    try {
        // The entry dialog then works on the appended record; its "Zpět" cancels it.
        m_log.append();
    } catch (const StoreError& error) {
        showError(error.text());
        return;
    }
    runEntry();
}

void SideLogWindow::correctClick()
{
    if (!m_log.isActive())
        return;
    runEntry();
}

void SideLogWindow::deleteClick()
{
    // An empty log has nothing to delete unless it is in insert mode, where the new record is
    // still there to remove.
    if (!m_log.isActive() || (m_log.isEmpty() && m_log.state() != DataSet::State::Insert))
        return;
    if (!m_prompts.question(u"Opravdu chcete smazat označenou položku ?"_s))
        return;
    try {
        m_log.remove();
    } catch (const StoreError& error) {
        showError(error.text());
    }
}

void SideLogWindow::keyPressEvent(QKeyEvent* event)
{
    // Esc closes the list (hides it; it lives for the run), as "Zavřít" does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // A plain Esc is handled here, so QDialog's own Esc handling is not reached.
        hide();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace trasovnik
