#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

namespace trasovnik {

class Registry;

// The user's options for the run: what the options dialog edits and every other part reads.
// A plain value; it is read from the settings at start and written back when the dialog
// closes and at shutdown.
struct Options
{
    static constexpr int minFontSize = 5;
    static constexpr int maxFontSize = 50;

    // Days added to the last saved trip's date for the next trip (0 to 10).
    int dny = 0;
    // "Při výpočtu náhrady na 1 km neupzorňovat na chyby": the rate's warnings are not shown,
    // the editor for the missing value is opened all the same.
    bool NahradaNoWarning = false;
    bool NoAddToUsed = false;
    bool OznacSoukrome = true;
    QColor SoukromeColor{255, 128, 0};
    bool Spojit = false;
    // "Při použití firemního vozidla povolit editaci náhrad": trips in a company vehicle are
    // computed like any other.
    bool CanIfFiremni = false;
    // "Při výpočtu stravného neupozorňovat na chyby": true silences the meal allowance's
    // warnings: a missing period falls back to the first row, a missing value reads 0, and
    // no message is shown nor editor opened. Stored under its old name "StravneCheck".
    bool StravneNoWarning = false;
    // "Při spuštění otevřít naposledy otevřenou knihu jízd".
    bool ReopenLast = true;
    // The index of the route separator in separators(); -1 when none is chosen.
    int separatorIndex = 0;
    // The grid's font; without a choice of the user's it is the application's and is not
    // stored, so that the grid follows the desktop.
    QFont gridFont;
    bool gridFontChosen = false;

    // The route separators, in the order of their stored index.
    static const QStringList& separators();
    // The chosen route separator; "-" when none is chosen.
    QString separator() const;
    // A font the grid can use: a size outside 5 to 50 is brought to the nearest end, so that
    // a choice keeps its family and style instead of being thrown away.
    static QFont withUsableSize(QFont font);
    void chooseGridFont(const QFont& font);

    // The options as stored; a missing or damaged value reads as its default.
    static Options load(const Registry& registry);
    // Writes every option to the settings file at once, so that a crash keeps them.
    void save(Registry& registry) const;
};

} // namespace trasovnik
