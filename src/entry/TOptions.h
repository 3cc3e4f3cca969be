#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace trasovnik {

class Prompts;
class Registry;
struct Options;

// The options dialog (" Editace položky "). Created once at start-up over the application's
// options, which it edits as the user changes a control; they are written to the registry
// section "Nastavení" when the dialog closes. Its group "Zálohy" edits the settings of the
// day's copies (the folder and the days kept), which are not options of the run: the
// document reads them from the settings when it makes a copy.
class TOptions : public QDialog
{
    Q_OBJECT

public:
    TOptions(Options& options, Registry& registry, Prompts& prompts, QWidget* parent = nullptr);

    // Shown in RowHeight when the dialog opens: the grid's current row height.
    void setRowHeight(int height);
    // Opens the dialog with SpeedButton1 ("Písmo") focused (the grid's context menu does).
    void focusFontButton();

signals:
    // RowHeight changed to a usable value (5 to 40): the grid takes it at once.
    void rowHeightChanged(int height);
    // A font chosen with "Písmo" (sizes 5 to 50): the grid takes it at once.
    void gridFontChanged(const QFont& font);
    // The dialog closed: the grid is refreshed.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Shows the options in the controls.
    void showOptions();
    void showColor();
    void colorClicked();
    void fontClicked();
    void browseBackupFolder();
    void saveBackupSettings();
    void finishedClosing();

    Options& m_options;
    Registry& m_registry;
    Prompts& m_prompts;

    QSpinBox* m_dny;
    QLabel* m_dnyWord;
    QCheckBox* m_nahradaNoWarning;
    QCheckBox* m_noAddToUsed;
    QCheckBox* m_oznacSoukrome;
    QPushButton* m_soukromeColor;
    QCheckBox* m_spojit;
    QCheckBox* m_canIfFiremni;
    QCheckBox* m_stravneCheck;
    QCheckBox* m_reopenLast;
    QComboBox* m_sepCombo;
    QSpinBox* m_rowHeight;
    QPushButton* m_fontButton;
    QLineEdit* m_backupFolder;
    QPushButton* m_backupBrowse;
    QSpinBox* m_backupDays;
    QPushButton* m_ok;

    bool m_focusFontOnShow = false;
};

} // namespace trasovnik
