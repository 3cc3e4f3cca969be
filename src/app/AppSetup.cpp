#include "app/AppSetup.h"

#include "platform/CzFormat.h"
#include "widgets/EnterPressesButton.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QStandardPaths>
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
    setUpIcons();

    auto* translator = new QTranslator(&app);
    if (translator->load(fmt::czechLocale(), u"qtbase"_s, u"_"_s,
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    else
        delete translator;
}

void useCzechSystemDates()
{
    qputenv("LC_TIME", "cs_CZ.UTF-8");
}

void setUpIcons()
{
    // Looked up when the desktop's theme lacks a name, and the theme itself where the
    // platform names none (a bare X server, the offscreen platform).
    QIcon::setFallbackThemeName(u"Tango"_s);
    if (QIcon::themeName().isEmpty())
        QIcon::setThemeName(u"Tango"_s);
    // Some platforms search only Qt's resources; the themes live in the data folders.
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& folder : QStandardPaths::locateAll(
             QStandardPaths::GenericDataLocation, u"icons"_s, QStandardPaths::LocateDirectory)) {
        if (!paths.contains(folder))
            paths << folder;
    }
    QIcon::setThemeSearchPaths(paths);
}

} // namespace trasovnik
