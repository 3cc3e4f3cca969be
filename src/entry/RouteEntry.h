#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace trasovnik {

class DataSet;

// What the route box does after Enter.
enum class RouteEnterAction {
    OpenRouteBuilder, // empty route: open the municipalities dialog, then focus back to the route
    StayInRoute,      // new routes are not remembered: the focus stays in the route box
    AcceptRoute,      // known route: the trip's Misto becomes the text, focus to the purpose
    AskDistance,      // new route: open the distance dialog (see RouteEntry::enter)
};

// Whether Enter offers a new route for the frequent routes; the option NoAddToUsed says not
// to, and the focus then stays in the route box.
enum class NewRoutes { Remember, DoNotRemember };

struct RouteEnterResult
{
    RouteEnterAction action = RouteEnterAction::OpenRouteBuilder;
    QString text;                         // what the route box shows now
    std::optional<std::int64_t> distance; // km of a known route, for the trip's UjetoKm
};

// One change of the route box's text, as the form saw it.
struct RouteChange
{
    QString text; // the text after the change
    int cursor = 0;
    // The last key typed in the route box: its character, u'\b' for Backspace, null when
    // the change did not come from a key.
    QChar lastKey;
};

struct RouteChangeResult
{
    std::optional<std::int64_t> distance; // km of the route when the whole text is known
    bool rewrite = false;                 // false: leave the box as it is
    QString text;                         // the text to put into the box when rewriting
    int selectionStart = 0;               // caret; the selection runs from here to the end
    int selectionLength = 0;
};

// The logic behind the trip form's route box, without widgets: Enter, the separator key and
// each change of the text. It reads and extends the frequent routes (Used) and reads the
// municipalities (Mesta, indexed on Mesto); the form only applies the results.
class RouteEntry
{
public:
    RouteEntry(DataSet& used, DataSet& mesta);

    // The separator that joins places: the first character of the chosen option, "-" when
    // the choice is empty or blank.
    static QString routeSeparator(const QString& option);
    void setSeparator(const QString& option) { m_separator = routeSeparator(option); }
    const QString& separator() const { return m_separator; }

    // Only a to z change; other first characters stay as typed.
    static QString withCapitalFirst(QString text);

    // Enter in the route box. AskDistance: when the dialog closes with OK, call
    // rememberRoute() and add the route to the route list; otherwise the trip's Misto
    // becomes the text. Either way the focus then moves to the purpose.
    RouteEnterResult enter(const QString& text, NewRoutes newRoutes);

    // Appends a confirmed new route to Used with the whole part of its distance.
    // Store errors (a distance over the field's maximum) come out as StoreError.
    void rememberRoute(const QString& route, double distance);

    // km of a frequent route named exactly so (case-sensitive); nothing for an unknown route
    // or when the lookup fails.
    std::optional<std::int64_t> knownDistance(const QString& route);

    // When the typed key is the separator, the caret position to set (the end of the text,
    // nothing selected) before the separator goes in, so that it accepts a completion.
    std::optional<int> caretBeforeSeparator(QChar key, const QString& text) const;

    // Whether a typed key may complete: the characters whose Windows-1250 codes run from
    // 'a' (0x61) to 'Ž' (0x8E).
    static bool isCompletionKey(QChar key);

    // A change of the text while the route box has the focus: the distance of a known route,
    // then the tidied separator and the completed place name when the caret is at the end.
    RouteChangeResult change(const RouteChange& input);

private:
    std::optional<QString> nearestMunicipality(const QString& fragment);
    // The distance stored for a route named exactly so; nothing when it is not stored.
    std::optional<std::int64_t> storedDistance(const QString& route) const;

    DataSet& m_used;
    DataSet& m_mesta;
    QString m_separator = QStringLiteral("-");
};

} // namespace trasovnik
