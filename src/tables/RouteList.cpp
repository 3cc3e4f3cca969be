/*
 * Keeps an ordered list of places and one selected index, with -1 for none. Every command that
 * changes the list or the selection keeps that index within the list or at -1. selectedText,
 * replaceSelected and the moves rely on this and index without checking the range again. states
 * reads the same two values to decide which buttons are enabled.
 */
#include "tables/RouteList.h"

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

constexpr qsizetype CaptionLength = 25;

} // namespace

QString RouteList::undetermined()
{
    return u"(Neurčeno)"_s;
}

QString RouteList::separator()
{
    return u" - "_s;
}

QString RouteList::caption(const QString& command, const QString& text)
{
    // With 25 as the limit, a 30-character text becomes its first 24 characters and "...", 27 in
    // all; a text of exactly 25 is kept whole.
    const QString shown =
        text.size() > CaptionLength ? text.left(CaptionLength - 1) + u"..."_s : text;
    return command + u" \""_s + shown + u'"';
}

QString RouteList::selectedText() const
{
    return m_selected >= 0 ? m_places.at(m_selected) : QString();
}

void RouteList::select(int index)
{
    // An index outside the list, such as 5 in a three-place list, clears the selection rather than
    // keeping the old one.
    m_selected = index >= 0 && index < count() ? index : -1;
}

QString RouteList::routeText() const
{
    return m_places.join(separator());
}

bool RouteList::hasUndetermined() const
{
    return m_places.contains(undetermined());
}

void RouteList::append(const QString& place)
{
    m_places.append(place);
}

void RouteList::replaceSelected(const QString& place)
{
    if (m_selected >= 0)
        m_places[m_selected] = place;
}

void RouteList::moveTo(int to)
{
    // moveFirst and moveLast share this check; on an empty list count() - 1 is -1, which the range
    // check turns into no move.
    if (m_selected < 0 || to < 0 || to >= count())
        return;
    m_places.move(m_selected, to);
    m_selected = to;
}

void RouteList::moveFirst()
{
    moveTo(0);
}

void RouteList::moveUp()
{
    if (m_selected <= 0)
        return;
    m_places.swapItemsAt(m_selected, m_selected - 1);
    --m_selected;
}

void RouteList::moveDown()
{
    if (m_selected < 0 || m_selected + 1 >= count())
        return;
    m_places.swapItemsAt(m_selected, m_selected + 1);
    ++m_selected;
}

void RouteList::moveLast()
{
    moveTo(count() - 1);
}

void RouteList::removeSelected()
{
    if (m_selected < 0)
        return;
    m_places.removeAt(m_selected);
    --m_selected;
}

void RouteList::clear()
{
    m_places.clear();
    m_selected = -1;
}

RouteList::States RouteList::states(const QString& searchText) const
{
    States s;
    const bool any = m_selected >= 0;
    s.write = !isEmpty();
    s.remove = any;
    s.up = any && m_selected > 0;
    // With three places, "down" is enabled for rows 0 and 1 but not for row 2, the last.
    s.down = any && m_selected + 1 < count();
    s.addTyped = !searchText.isEmpty();
    s.replaceTyped = any;
    return s;
}

} // namespace trasovnik
