#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace trasovnik {

// What a box with this Qt input mask shows when every place is filled: digits for digit
// places, a wide letter for letter places, the separators as they stand.
QString fullMaskText(const QString& inputMask);

// The width the box needs to show text whole in its font, with its frame, margins and the
// cursor.
int widthToShow(const QLineEdit& edit, const QString& text);

// The width a window needs for its whole title, with the application's name the window system
// shows after it, beside the title bar's icon and buttons, in the title bar's font (a bold
// title is allowed for).
int titleBarWidth(const QWidget& window);

// Gives a masked box the width of its whole mask: typing "010326" into a date box then shows
// "01.03.26", not ".26".
void fitToMask(QLineEdit& edit);

} // namespace trasovnik
