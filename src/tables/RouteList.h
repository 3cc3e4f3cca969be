#pragma once

#include <QString>
#include <QStringList>

namespace trasovnik {

// The route builder's list of places, without widgets: the places in order, the selected
// one, the commands that change them, the joined route text, the button captions and which
// commands are enabled.
class RouteList
{
public:
    // The place that stands for one not known yet.
    static QString undetermined();
    // The fixed separator of the builder's route text (not the trip form's option).
    static QString separator();
    // "&Přidat" and M give "&Přidat "M""; a text over 25 characters shows its first 24 and
    // "...". Only the caption is shortened, never what the command uses.
    static QString caption(const QString& command, const QString& text);

    const QStringList& places() const { return m_places; }
    int count() const { return int(m_places.size()); }
    bool isEmpty() const { return m_places.isEmpty(); }
    // -1: nothing selected.
    int selected() const { return m_selected; }
    QString selectedText() const;
    void select(int index);

    // The places joined by " - ", in order.
    QString routeText() const;
    bool hasUndetermined() const;

    // The commands; those that need a selection do nothing without one.
    void append(const QString& place);
    void replaceSelected(const QString& place);
    void renameSelected(const QString& text) { replaceSelected(text); }
    void moveFirst();
    void moveUp();
    void moveDown();
    void moveLast();
    // The place before the deleted one becomes selected; none when the first went.
    void removeSelected();
    void clear();

    // Which commands are enabled (the rename button also needs the rename box's focus).
    struct States
    {
        bool write = false;        // "Zapsat &trasu / zavřít"
        bool remove = false;       // "Vy&mazat", "Vymazat vš&e", "Zamě&nit za" M, rename box
        bool up = false;           // "Posunout na&horu", "Na začátek"
        bool down = false;         // "Posunout &dolů", "Na konec"
        bool addTyped = false;     // "Př&idat" T
        bool replaceTyped = false; // "Za&měnit za" T
    };
    States states(const QString& searchText) const;

private:
    void moveTo(int to);

    QStringList m_places;
    int m_selected = -1;
};

} // namespace trasovnik
