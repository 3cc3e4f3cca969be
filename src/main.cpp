#include "app/AppSetup.h"
#include "app/Application.h"
#include "app/QtPrompts.h"
#include "app/StartUp.h"
#include "app/TAboutForm.h"
#include "app/TForm1.h"
#include "platform/Registry.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>

#include <memory>

using namespace trasovnik;

int main(int argc, char* argv[])
{
    Application app(argc, argv);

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
        const QScreen* screen = QGuiApplication::primaryScreen();
        const int screenWidth = screen ? screen->geometry().width() : TForm1::MinimumScreenWidth;
        if (StartUp::run(form, screenWidth,
                         [&splash](int percent) { splash->setProgress(percent); })) {
            prompts.setParentWindow(&form);
            splash.reset();
            form.show();
            result = app.exec();
        }
        // The handler must not show errors over a window that is going.
        app.setErrorPrompts(nullptr);
    }
    return result;
}
