#pragma once

#include "calc/CompensationOptions.h"

#include <QColor>
#include <QDialog>
#include <QFont>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace trasovnik {

class Prompts;
class Registry;

// The options dialog (" Editace položky "). Created once at start-up; its controls are the
// live options for the rest of the application, which asks them whenever it needs one. The
// options are loaded from the registry section "Nastavení" on creation and saved when the
// dialog closes (and by save()).
class TOptions : public QDialog, public CompensationOptions
{
    Q_OBJECT

public:
    TOptions(Registry& registry, Prompts& prompts, QWidget* parent = nullptr);

    // The live options.
    int dny() const;
    bool NahradaNoWarning() const override;
    bool NoAddToUsed() const;
    bool OznacSoukrome() const;
    QColor SoukromeColor() const;
    bool Spojit() const;
    bool CanIfFiremni() const override;
    bool StravneCheck() const override;
    // The chosen route separator; "-" when none is chosen (a stored index out of range).
    QString separator() const;
    int separatorIndex() const; // -1 when none
    QFont gridFont() const;

    // Shown in RowHeight when the dialog opens: the grid's current row height.
    void setRowHeight(int height);
    // Opens the dialog with SpeedButton1 ("Písmo") focused (the grid's context menu does).
    void focusFontButton();

    // Writes every option and "MestaSep" to the registry.
    void save();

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
    void load();
    void setColor(const QColor& color);
    void setGridFont(const QFont& font);
    void colorClicked();
    void fontClicked();
    void finishedClosing();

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
    QComboBox* m_sepCombo;
    QSpinBox* m_rowHeight;
    QPushButton* m_fontButton;
    QPushButton* m_ok;

    QColor m_color;
    QFont m_gridFont;
    bool m_fontStored = false; // chosen or read from the registry, not the application's
    bool m_focusFontOnShow = false;
};

} // namespace trasovnik
