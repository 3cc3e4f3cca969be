/*
 * Stores the purpose list in the settings as a "Count" value plus one "Item0", "Item1", … string
 * per entry, in list order. load reads as many items as the count says, and save rewrites the
 * whole section.
 */
#include "entry/PurposeList.h"

#include "platform/Registry.h"

using namespace Qt::StringLiterals;

namespace trasovnik::purposes {

namespace {

constexpr auto section = Registry::Section::Ucely;
// Far more than anyone keeps; a damaged count must not make the start-up read forever.
constexpr int maxCount = 10000;

QString itemName(int index)
{
    return u"Item%1"_s.arg(index);
}

} // namespace

QStringList defaults()
{
    return {u"Dodávka zboží"_s, u"Nákup materiálu"_s, u"Rozvoz zboží"_s,     u"Nabídka služeb"_s,
            u"Školení"_s,       u"Porada"_s,          u"Obchodní jednání"_s, u"Dovoz zboží"_s};
}

QStringList load(const Registry& registry)
{
    // The count is read with the bounds 0 and maxCount, and the list reserves that many entries
    // before the items are read.
    const int count = registry.readInt(section, u"Count"_s, 0, 0, maxCount);
    QStringList list;
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list.append(registry.readString(section, itemName(i), QString()));
    return list;
}

void save(Registry& registry, const QStringList& list)
{
    // Erasing first drops the items beyond the new count: saving 3 purposes after 8 leaves no
    // Item3 to Item7 behind.
    registry.eraseSection(section);
    registry.writeInt(section, u"Count"_s, int(list.size()));
    for (int i = 0; i < list.size(); ++i)
        registry.writeString(section, itemName(i), list[i]);
}

} // namespace trasovnik::purposes
