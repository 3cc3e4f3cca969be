#include "app/AppSetup.h"
#include "app/Application.h"

#include <QMainWindow>

using namespace Qt::StringLiterals;

int main(int argc, char* argv[])
{
    trasovnik::Application app(argc, argv);
    trasovnik::setUpApplication(app);

    QMainWindow window;
    window.setWindowTitle(u"Trasovník"_s);
    window.resize(800, 560);
    window.show();
    return app.exec();
}
