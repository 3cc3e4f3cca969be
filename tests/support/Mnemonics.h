#pragma once

// The Alt letters of a window, to check that each does one thing.

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QStringList>
#include <QWidget>

namespace testsupport {

// The letter after a single '&' in a caption, lower case; none for "&&" or no '&'.
inline QString mnemonicOf(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != u'&')
            continue;
        if (caption.at(i + 1) == u'&') {
            ++i;
            continue;
        }
        return caption.mid(i + 1, 1).toLower();
    }
    return {};
}

// "x: caption" for every control of the window that shows a caption with an Alt letter and
// would be visible with the window.
inline QStringList mnemonicsOf(const QWidget& window)
{
    QStringList found;
    const auto add = [&found](const QString& caption) {
        if (const QString letter = mnemonicOf(caption); !letter.isEmpty())
            found << letter + QStringLiteral(": ") + caption;
    };
    for (const QWidget* child : window.findChildren<QWidget*>()) {
        if (!child->isVisibleTo(&window) || child->window() != &window)
            continue;
        if (const auto* button = qobject_cast<const QAbstractButton*>(child))
            add(button->text());
        else if (const auto* label = qobject_cast<const QLabel*>(child))
            add(label->text());
        else if (const auto* box = qobject_cast<const QGroupBox*>(child))
            add(box->title());
    }
    return found;
}

// The same for the entries of one menu.
inline QStringList mnemonicsOf(const QMenu& menu)
{
    QStringList found;
    for (const QAction* action : menu.actions()) {
        if (const QString letter = mnemonicOf(action->text()); !letter.isEmpty())
            found << letter + QStringLiteral(": ") + action->text();
    }
    return found;
}

// The entries whose letter another entry has too; empty when every letter does one thing.
inline QStringList clashes(const QStringList& mnemonics)
{
    QStringList result;
    for (const QString& entry : mnemonics) {
        const QStringView letter = QStringView(entry).left(1);
        int count = 0;
        for (const QString& other : mnemonics)
            count += QStringView(other).left(1) == letter ? 1 : 0;
        if (count > 1)
            result << entry;
    }
    return result;
}

} // namespace testsupport
