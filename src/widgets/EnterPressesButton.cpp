/*
 * An application-wide event filter turns an unmodified Return or Enter on a focused, enabled push
 * button or non-checkable tool button into a click, or into opening its menu. It consumes only
 * those presses and passes every other event on unchanged.
 */
#include "widgets/EnterPressesButton.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace trasovnik {

void EnterPressesButton::install(QCoreApplication& app)
{
    // The named direct child marks an installed filter, so a second install finds it and adds no
    // second filter that would click twice.
    const QString name = u"EnterPressesButton"_s;
    if (app.findChild<EnterPressesButton*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* filter = new EnterPressesButton(&app);
    filter->setObjectName(name);
    app.installEventFilter(filter);
}

bool EnterPressesButton::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    // Keypad Enter carries KeypadModifier, and stripping it lets that key count as plain Enter,
    // while Shift, Ctrl or Alt with Enter pass on.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier)
        return false;
    if (auto* button = qobject_cast<QPushButton*>(watched)) {
        if (!button->hasFocus() || !button->isEnabled())
            return false;
        // A menu button opens its menu, as Space does.
        if (button->menu())
            button->showMenu();
        else
            button->click();
        // Returning true stops the press here, so it never reaches the button or propagates on to
        // a dialog's default-button handling.
        return true;
    }
    // The navigator bars' buttons are tool buttons that the keyboard reaches too.
    if (auto* button = qobject_cast<QToolButton*>(watched)) {
        if (!button->hasFocus() || !button->isEnabled() || button->isCheckable())
            return false;
        button->click();
        return true;
    }
    return false;
}

} // namespace trasovnik
