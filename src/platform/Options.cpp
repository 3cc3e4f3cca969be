#include "platform/Options.h"

#include "platform/Settings.h"

#include <QGuiApplication>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace trasovnik {

const QStringList& Options::separators()
{
    static const QStringList list{u"-"_s,      u"/"_s, u";"_s,      u","_s,      u">"_s, u"+"_s,
                                  u"\u2026"_s, u"*"_s, u"\u2022"_s, u"\u00BB"_s, u"|"_s};
    return list;
}

QString Options::separator() const
{
    return separatorIndex >= 0 && separatorIndex < separators().size()
               ? separators().at(separatorIndex)
               : separators().first();
}

QFont Options::withUsableSize(QFont font)
{
    if (font.pointSizeF() > 0.0)
        font.setPointSizeF(std::clamp(font.pointSizeF(), double(minFontSize), double(maxFontSize)));
    else if (font.pixelSize() > 0)
        font.setPixelSize(std::clamp(font.pixelSize(), minFontSize, maxFontSize));
    return font;
}

void Options::chooseGridFont(const QFont& font)
{
    gridFont = withUsableSize(font);
    gridFontChosen = true;
}

Options Options::load(const Registry& registry)
{
    Options options;
    options.dny = settings::readInt(registry, Setting::Dny);
    options.NahradaNoWarning = settings::readBool(registry, Setting::NahradaNoWarning);
    options.NoAddToUsed = settings::readBool(registry, Setting::NoAddToUsed);
    options.OznacSoukrome = settings::readBool(registry, Setting::OznacSoukrome);
    options.SoukromeColor = settings::readColor(registry, Setting::SoukromeColor);
    options.Spojit = settings::readBool(registry, Setting::Spojit);
    options.CanIfFiremni = settings::readBool(registry, Setting::CanIfFiremni);
    options.StravneNoWarning = settings::readBool(registry, Setting::StravneCheck);
    options.ReopenLast = settings::readBool(registry, Setting::ReopenLast);
    // A stored index outside the list leaves no separator chosen; one that is not a number
    // at all counts as absent.
    const int index = settings::readInt(registry, Setting::MestaSep);
    options.separatorIndex = index >= 0 && index < separators().size() ? index : -1;

    // An unreadable font reads as the application's, which is then not stored again.
    const QFont application = QGuiApplication::font();
    const QFont stored = settings::readFont(registry, Setting::GridFont, application);
    options.gridFontChosen = stored.toString() != application.toString();
    options.gridFont = withUsableSize(stored);
    return options;
}

void Options::save(Registry& registry) const
{
    settings::write(registry, Setting::Dny, dny);
    settings::write(registry, Setting::NahradaNoWarning, NahradaNoWarning);
    settings::write(registry, Setting::NoAddToUsed, NoAddToUsed);
    settings::write(registry, Setting::OznacSoukrome, OznacSoukrome);
    settings::write(registry, Setting::SoukromeColor, SoukromeColor);
    settings::write(registry, Setting::Spojit, Spojit);
    settings::write(registry, Setting::CanIfFiremni, CanIfFiremni);
    settings::write(registry, Setting::StravneCheck, StravneNoWarning);
    settings::write(registry, Setting::ReopenLast, ReopenLast);
    // The application's font is not pinned: the grid follows it until the user picks one.
    if (gridFontChosen)
        settings::write(registry, Setting::GridFont, gridFont);
    else
        settings::remove(registry, Setting::GridFont);
    settings::write(registry, Setting::MestaSep, separatorIndex);
    // A file that cannot be written keeps the options for this run; there is nothing the
    // user could do about it here.
    registry.sync();
}

} // namespace trasovnik
