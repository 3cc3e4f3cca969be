#pragma once

// A main window made as the application makes it, in a temporary start-up directory with its
// own settings file, answering through scripted prompts.

#include "app/Application.h"
#include "app/StartUp.h"
#include "app/TForm1.h"
#include "platform/Clock.h"
#include "platform/Registry.h"
#include "platform/ScriptedPrompts.h"
#include "support/OnModal.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <memory>

namespace testsupport {

// Copies the shipped reference tables into dir, as ./run seeds the data directory.
inline bool seedReferenceTables(const QString& dir)
{
    const QDir source(QStringLiteral(TRASOVNIK_REFERENCE_DIR));
    const QStringList tables = source.entryList({QStringLiteral("*.db")}, QDir::Files);
    if (tables.size() != 8)
        return false;
    for (const QString& table : tables) {
        if (!QFile::copy(source.filePath(table), QDir(dir).filePath(table)))
            return false;
    }
    return true;
}

class MainWindowFixture
{
public:
    enum class Tables { Shipped, None };

    explicit MainWindowFixture(Tables tables = Tables::Shipped)
    {
        registry = std::make_unique<trasovnik::Registry>(settingsPath());
        if (tables == Tables::Shipped && !seedReferenceTables(startDir.path()))
            qFatal("the shipped reference tables could not be copied");
    }

    QString settingsPath() const { return configDir.filePath(QStringLiteral("trasovnik.ini")); }
    QString file(const QString& name) const { return startDir.filePath(name); }

    // Makes the window and runs the start-up; false when the start-up ended the application.
    bool start(int screenWidth = 1024)
    {
        form = std::make_unique<trasovnik::TForm1>(prompts, *registry, startDir.path());
        progress.clear();
        return trasovnik::StartUp::run(*form, screenWidth,
                                       [this](int percent) { progress.append(percent); });
    }

    // Ends the window without the close question, as a crash of the test would.
    void drop() { form.reset(); }
    // Reads the settings again from the file, as the next run does.
    void reloadSettings()
    {
        registry->sync();
        registry = std::make_unique<trasovnik::Registry>(settingsPath());
    }

    QAction* action(const QString& name) const { return form->findChild<QAction*>(name); }

    // Declared in the order they are needed: the window goes first, its prompts and settings
    // after it.
    QTemporaryDir startDir;
    QTemporaryDir configDir;
    std::unique_ptr<trasovnik::Registry> registry;
    trasovnik::ScriptedPrompts prompts;
    std::unique_ptr<trasovnik::TForm1> form;
    QList<int> progress;
};

// A window started for one test function: "today" fixed at 3 May 1999, the start-up run with
// the shipped tables, and uncaught errors shown through the window's scripted prompts.
class StartedMainWindow : public MainWindowFixture
{
public:
    StartedMainWindow() : clock(QDate(1999, 5, 3))
    {
        started = start();
        if (auto* app = qobject_cast<trasovnik::Application*>(qApp))
            app->setErrorPrompts(&prompts);
    }
    ~StartedMainWindow()
    {
        if (auto* app = qobject_cast<trasovnik::Application*>(qApp))
            app->setErrorPrompts(nullptr);
        form.reset(); // before the clock goes back to the system's
    }
    StartedMainWindow(const StartedMainWindow&) = delete;
    StartedMainWindow& operator=(const StartedMainWindow&) = delete;

    trasovnik::Clock::Fixed clock;
    bool started = false;
};

// Creates a logbook through the window's command, answering its file dialog.
inline void createLogbook(MainWindowFixture& f, const QString& name)
{
    f.prompts.answer(f.file(name));
    f.form->newLogbook();
}

// Appends and posts a trip with its date, route and other values by field name.
inline void addTrip(trasovnik::DataSet& tab, const QDate& date, const QString& route,
                    const QVariantMap& values = {})
{
    tab.append();
    tab.field(u"Datum").setAsDate(date);
    tab.field(u"Misto").setAsString(route);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        tab.field(it.key()).setValue(it.value());
    tab.post();
}

} // namespace testsupport
