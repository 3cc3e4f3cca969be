#include "app/AppSetup.h"
#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/QtPrompts.h"
#include "app/SingleInstance.h"
#include "app/StartUp.h"
#include "app/TAboutForm.h"
#include "app/TForm1.h"
#include "data/ShippedTables.h"
#include "platform/Registry.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;
using namespace trasovnik;

namespace {

// The files named on the command line, as absolute paths, before the data folder becomes
// the current one.
QStringList absolute(const QStringList& files)
{
    QStringList paths;
    for (const QString& file : files)
        paths << QFileInfo(file).absoluteFilePath();
    return paths;
}

void sayOnStandardError(const QString& line)
{
    std::fputs(qPrintable(line + u'\n'), stderr);
}

} // namespace

int main(int argc, char* argv[])
{
    useCzechSystemDates();
    // A job of the command line (a report, the help) runs without a window and without
    // claiming the data folder, so it can run beside the application.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (CommandLine::isJob(arguments))
        return CommandLine::runJob(argc, argv);

    Application app(argc, argv);
    CommandLine commandLine;
    commandLine.parse(QCoreApplication::arguments());
    if (commandLine.mode() != CommandLine::Mode::Window) {
        sayOnStandardError(commandLine.error() + u"\nNápověda: trasovnik --help"_s);
        return 2;
    }
    // A name whose bytes are not UTF-8 would be looked for under another name and reported
    // as missing.
    if (const QString undecodable = CommandLine::undecodable(argc, argv); !undecodable.isEmpty()) {
        sayOnStandardError(undecodable);
        return 2;
    }
    const QStringList files = absolute(commandLine.files());

    // The data folder holds the reference tables; an installed program fills a new one with
    // the shipped tables, never over the user's own.
    const QString shippedDir = shipped::directory(QCoreApplication::applicationDirPath());
    // The same rule as every job of the command line.
    const QString dataDir = CommandLine::dataFolder(commandLine.dataDir());
    for (const QString& failure : shipped::provide(shippedDir, dataDir).failed)
        sayOnStandardError(u"Číselník nelze zkopírovat do složky dat: "_s + failure);
    if (!QDir::setCurrent(dataDir)) {
        sayOnStandardError(
            u"Složku dat %1 nelze otevřít."_s.arg(QDir::toNativeSeparators(dataDir)));
        return 1;
    }

    // A second start in the same data folder goes to the window that is already there.
    SingleInstance instance(QDir::currentPath());
    if (!instance.claim()) {
        if (!instance.error().isEmpty()) {
            sayOnStandardError(instance.error());
            return 1;
        }
        if (instance.handOver(files)) {
            sayOnStandardError(u"Trasovník už v této složce dat běží; předáno jeho oknu."_s);
            return 0;
        }
        sayOnStandardError(u"Trasovník už v této složce dat běží, ale neodpovídá."_s);
        return 1;
    }

    auto splash = std::make_unique<TAboutForm>();
    splash->showNow();
    setUpApplication(app);
    splash->setProgress(1);
    splash->setProgress(5);

    Registry registry;
    // Messages of the start-up come over the splash window, later ones over the main window.
    QtPrompts prompts(splash.get());
    app.setErrorPrompts(&prompts);

    int result = 1;
    {
        TForm1 form(prompts, registry, QDir::currentPath());
        // Hand-overs that come while the splash is up wait in the instance until the window
        // is ready for them.
        QObject::connect(&instance, &SingleInstance::handedOver, &form, &TForm1::takeHandOver);
        const QScreen* screen = QGuiApplication::primaryScreen();
        const int screenWidth = screen ? screen->geometry().width() : TForm1::MinimumScreenWidth;
        if (StartUp::run(form, screenWidth,
                         [&splash](int percent) { splash->setProgress(percent); })) {
            prompts.setParentWindow(&form);
            splash.reset();
            form.show();
            // The logbook opens once the window has painted, so that a large one shows its
            // progress over the window instead of leaving it blank. Hand-overs still wait:
            // the window is ready for them when the start-up's own file is open.
            form.whenPainted([&form, &instance, &files] {
                if (!files.isEmpty())
                    form.openFile(files.first());
                else
                    form.reopenLastLogbook();
                instance.setReady();
            });
            result = app.exec();
        }
        // The handler must not show errors over a window that is going.
        app.setErrorPrompts(nullptr);
    }
    return result;
}
