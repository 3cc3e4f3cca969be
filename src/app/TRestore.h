#pragma once

#include "data/Backups.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace trasovnik {

class Prompts;

// "Obnovit ze zálohy": the day's copies in the backup folder, newest first, with their records
// and the head of their history. "Obnovit..." verifies the chosen copy, tells the verdict,
// asks for a new file and restores the copy there (backups::restore); a restored logbook may
// be opened, which the caller does once the dialog has closed (logbookToOpen). Made for each
// use.
class TRestore : public QDialog
{
    Q_OBJECT

public:
    struct Setup
    {
        QString folder;        // the backup folder
        QStringList openFiles; // every file a table of the program holds open
        QString directory;     // where the file dialog starts
    };

    TRestore(Prompts& prompts, Setup setup, QWidget* parent = nullptr);

    // The restored logbook that the user chose to open; empty when none.
    const QString& logbookToOpen() const { return m_logbookToOpen; }
    // Reads the folder again.
    void fill();
    // "Obnovit...": the chosen copy restored, with every question on the way.
    void restoreChosen();

private:
    const backups::Copy* chosen() const;
    void restore(const backups::Copy& copy);
    // Whether a copy whose history does not hold is to be restored all the same; No unless
    // the user says otherwise.
    bool restoreBrokenAnyway(const QString& verdict);

    Prompts& m_prompts;
    Setup m_setup;
    std::vector<backups::Copy> m_copies;
    QString m_logbookToOpen;

    QLabel* m_folder;
    QTreeWidget* m_list;
    QLabel* m_empty;
    QPushButton* m_restore;
    QPushButton* m_close;
};

} // namespace trasovnik
