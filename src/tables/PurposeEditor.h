#pragma once

#include <QStringList>

#include <functional>

namespace trasovnik {

class Prompts;

// The purposes dialog's list without the dialog: a copy of the trip form's purposes that the
// user adds to, changes and deletes from, handed back on "&Vybrat" and "Zavřít". Entries may
// repeat and may be empty. A row of -1 means no entry is selected.
class PurposeEditor
{
public:
    using HandBack = std::function<void(const QStringList& list)>;
    using Pick = std::function<void(const QString& purpose)>;

    explicit PurposeEditor(Prompts& prompts);

    // A fresh copy of the trip form's list, with the two ways back to the form.
    void start(const QStringList& list, HandBack handBack, Pick pick);
    const QStringList& list() const { return m_list; }

    // "&Přidat": the typed text appended at the end (nothing on Cancel); returns its row or -1.
    int add();
    // "Upravit": the entry replaced by the typed text; false when nothing is selected (the
    // message was shown) or on Cancel.
    bool change(int row);
    // "&Vymazat": removes the entry; nothing when none is selected.
    void remove(int row);
    // "&Vybrat": hands the list back, then the entry goes into the trip. False when nothing
    // is selected: the message was shown and the dialog stays open.
    bool choose(int row);
    // "Zavřít": hands the list back.
    void close();

private:
    bool selected(int row) const { return row >= 0 && row < m_list.size(); }

    Prompts& m_prompts;
    QStringList m_list;
    HandBack m_handBack;
    Pick m_pick;
};

} // namespace trasovnik
