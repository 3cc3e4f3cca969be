#pragma once

#include "widgets/DataSetModel.h"

#include <QDialog>

#include <functional>

class QMenu;
class QPushButton;

namespace trasovnik {

class DBGrid;
class DBNavigator;
class DataSet;
class Prompts;

// A list window of a side log (the fuel purchases or the repairs): the log's records in a
// grid, the buttons to move through them, and "Přidat", "Opravit", "Smazat", "Zavřít" with
// the same commands in the grid's context menu. It stays above the main window without
// blocking it and can be minimised. Adding appends a record and opens the entry dialog on
// it, correcting opens the entry dialog on the current record, deleting asks first.
// Selecting a record tells the main window (link), which may move the logbook to its trip.
class SideLogWindow : public QDialog
{
    Q_OBJECT

public:
    struct Captions
    {
        QString title;
        QString add;     // context menu
        QString correct; // context menu
        QString remove;  // context menu
    };

    SideLogWindow(DataSet& log, QDialog& entry, Prompts& prompts, const Captions& captions,
                  const QList<DataSetColumn>& columns, QWidget* parent = nullptr);

    DataSet& log() const { return m_log; }
    DBGrid* grid() const { return m_grid; }
    QMenu* contextMenu() const { return m_menu; }
    // What selecting a record does beyond making it current (the main window's Spoj).
    void setLink(std::function<void()> link) { m_link = std::move(link); }

    // Shows the window without taking the keyboard from the window the user works in.
    void showBeside();
    // Shows the window from a modal dialog (the trip form), which blocks every window beneath
    // it: the list runs modally above the dialog until it is closed, then stays shown.
    void showOverModal();

    // Appends a record and opens the entry dialog on it.
    void addClick();
    // Opens the entry dialog on the current record.
    void correctClick();
    // Deletes the current record after the question.
    void deleteClick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Runs the entry dialog modally; the store's errors are shown.
    void runEntry();
    void showError(const QString& text);

    QPushButton* addButton() const { return m_add; }
    QPushButton* correctButton() const { return m_correct; }

private:
    DataSet& m_log;
    QDialog& m_entry;
    Prompts& m_prompts;
    std::function<void()> m_link;
    DBGrid* m_grid = nullptr;
    DBNavigator* m_navigator = nullptr;
    QMenu* m_menu = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_correct = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace trasovnik
