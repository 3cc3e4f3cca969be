#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace trasovnik {

class Registry;

// Starts the desktop's calculator for "Kalkulačka...". It tries, in order, the command the
// user set (a program and its arguments, run directly, never through a shell), then the
// calculators a desktop usually has: calc.exe on Windows, elsewhere gnome-calculator, kcalc,
// galculator, mate-calc, qalculate-gtk and xcalc. The first that is found and starts wins;
// the program runs on its own and outlives the application.
class CalculatorLauncher
{
public:
    // Gives the full path of an executable, or an empty text when there is none.
    using FindFunction = std::function<QString(const QString& program)>;
    // Starts a program detached; true when it started.
    using StartFunction = std::function<bool(const QString& path, const QStringList& arguments)>;

    // Looks programs up on PATH and starts them with QProcess::startDetached.
    CalculatorLauncher();
    // For tests: finds and starts through the given functions.
    CalculatorLauncher(FindFunction find, StartFunction start);

    // The user's own calculator, tried first; an empty program sets none.
    void setCustomCommand(const QString& program, const QStringList& arguments = {});
    // Reads the user's command from the section "Nastavení": the program from the value
    // "Kalkulacka", its arguments from "KalkulackaArgumenty" (split like a command line, with
    // quotes for arguments that hold blanks).
    void readCustomCommand(const Registry& registry);
    QString customProgram() const { return m_program; }
    QStringList customArguments() const { return m_arguments; }

    // The programs tried after the user's own, in order.
    static QStringList knownCalculators();

    // Starts the first calculator that is found and starts; false when none did.
    bool launch() const;

    // What the caller shows when launch() fails.
    static QString failureText();

private:
    FindFunction m_find;
    StartFunction m_start;
    QString m_program;
    QStringList m_arguments;
};

} // namespace trasovnik
