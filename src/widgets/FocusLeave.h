#pragma once

#include <QFocusEvent>

namespace trasovnik {

// Whether losing the focus means the user left the control. Focus that goes to a popup (the
// control's own drop-down or context menu) or to another window (a dialog opened from the
// control, the user switching applications) comes back to the same control, so the control
// is not left and nothing is written or checked yet.
inline bool leavesControl(const QFocusEvent& event)
{
    return event.reason() != Qt::ActiveWindowFocusReason && event.reason() != Qt::PopupFocusReason;
}

} // namespace trasovnik
