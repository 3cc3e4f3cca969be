/*
 * Pure geometry with no widgets. placeToolWindow tries four fixed points in order and falls back
 * to the screen's right edge, and expectedTripFormFrame predicts the trip form's frame, which the
 * placement avoids.
 */
#include "app/ToolWindowPlacement.h"

#include <algorithm>
#include <array>

namespace trasovnik {

QPoint placeToolWindow(const QRect& mainWindow, const QRect& available, const QSize& toolWindow,
                       const QRect& tripForm)
{
    const int w = toolWindow.width();
    const int h = toolWindow.height();
    // QRect::right is left + width - 1, hence the +1. For example, a main window at x 0 with width
    // 1000 has right 999, so the first place starts at x 1000.
    const std::array candidates{
        QPoint(mainWindow.right() + 1, mainWindow.top()),
        QPoint(mainWindow.left() - w, mainWindow.top()),
        QPoint(mainWindow.right() + 1 - w, mainWindow.top()),
        QPoint(mainWindow.right() + 1 - w, mainWindow.bottom() + 1 - h),
    };
    for (const QPoint& place : candidates) {
        const QRect rect(place, toolWindow);
        if (available.contains(rect) && !rect.intersects(tripForm))
            return place;
    }
    // The clamp keeps the top on the screen. The inner max keeps clamp's upper bound at or above
    // its lower bound when the tool window is taller than the free area.
    const int top = std::clamp(mainWindow.top(), available.top(),
                               std::max(available.top(), available.bottom() + 1 - h));
    return {available.right() + 1 - w, top};
}

QRect expectedTripFormFrame(const QRect& mainWindow, const QRect& available, const QSize& frame)
{
    QRect rect(QPoint(), frame);
    rect.moveCenter(QPoint(mainWindow.center().x(), available.center().y()));
    return rect;
}

} // namespace trasovnik
