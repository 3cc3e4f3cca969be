/*
 * Finds and starts a calculator through two injected functions: one resolves a program to a path,
 * the other starts it. The default constructor wires them to a PATH lookup and a detached start.
 * The user's command is read from the settings into m_program and m_arguments, and launch tries it
 * before the built-in list.
 */
#include "platform/CalculatorLauncher.h"

#include "platform/Registry.h"
#include "platform/Settings.h"

#include <QProcess>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace trasovnik {

CalculatorLauncher::CalculatorLauncher()
    : CalculatorLauncher(
          [](const QString& program) { return QStandardPaths::findExecutable(program); },
          [](const QString& path, const QStringList& arguments) {
              return QProcess::startDetached(path, arguments);
          })
{}

CalculatorLauncher::CalculatorLauncher(FindFunction find, StartFunction start)
    : m_find(std::move(find)), m_start(std::move(start))
{}

void CalculatorLauncher::setCustomCommand(const QString& program, const QStringList& arguments)
{
    m_program = program.trimmed();
    // Arguments without a program are dropped, so a blank program with stored arguments leaves no
    // custom command at all.
    m_arguments = m_program.isEmpty() ? QStringList() : arguments;
}

void CalculatorLauncher::readCustomCommand(const Registry& registry)
{
    const QString program = settings::readString(registry, Setting::Kalkulacka);
    const QString arguments = settings::readString(registry, Setting::KalkulackaArgumenty);
    // splitCommand honours quotes, so an argument that holds blanks stays one argument.
    setCustomCommand(program, QProcess::splitCommand(arguments));
}

QStringList CalculatorLauncher::knownCalculators()
{
#ifdef Q_OS_WIN
    return {u"calc.exe"_s};
#else
    return {u"gnome-calculator"_s, u"kcalc"_s,         u"galculator"_s,
            u"mate-calc"_s,        u"qalculate-gtk"_s, u"xcalc"_s};
#endif
}

bool CalculatorLauncher::launch() const
{
    if (!m_program.isEmpty()) {
        // findExecutable takes an absolute path as it is when that file is executable.
        const QString path = m_find(m_program);
        if (!path.isEmpty() && m_start(path, m_arguments))
            return true;
    }
    for (const QString& program : knownCalculators()) {
        const QString path = m_find(program);
        // Built-in calculators start without arguments; the user's arguments apply only to the
        // user's own program.
        if (!path.isEmpty() && m_start(path, {}))
            return true;
    }
    return false;
}

QString CalculatorLauncher::failureText()
{
    return u"Nepodařilo se spustit kalkulačku. Nainstalujte některou z kalkulaček ("_s +
           knownCalculators().join(u", "_s) +
           u"), nebo zapište příkaz své kalkulačky do nastavení (sekce „Nastavení“, "
           u"hodnota „Kalkulacka“)."_s;
}

} // namespace trasovnik
