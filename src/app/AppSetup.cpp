#include "app/AppSetup.h"

#include "platform/CzFormat.h"
#include "widgets/EnterPressesButton.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace trasovnik {

void setUpApplication(QApplication& app)
{
    QApplication::setApplicationName(u"Trasovník"_s);
    QApplication::setApplicationDisplayName(u"Trasovník"_s);
    QApplication::setApplicationVersion(QStringLiteral(TRASOVNIK_VERSION));
    QLocale::setDefault(fmt::czechLocale());
    EnterPressesButton::install(app);

    auto* translator = new QTranslator(&app);
    if (translator->load(fmt::czechLocale(), u"qtbase"_s, u"_"_s,
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace trasovnik
