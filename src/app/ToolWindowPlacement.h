#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace trasovnik {

// Where a tool window of the main window (the totals, later the go-to and the fuel and repair
// lists) opens when no position of its own is stored: beside the main window's right edge
// where the screen leaves room, else beside its left edge, else inside it at its top right
// corner, then at its bottom right corner. A place that would cover the trip form is passed
// over, because the form is where the user types; when every place does, the window goes to
// the screen's right edge.
//
// All rectangles are frame geometries in global coordinates; available is the free area of
// the screen the main window is on.
QPoint placeToolWindow(const QRect& mainWindow, const QRect& available, const QSize& toolWindow,
                       const QRect& tripForm);

// Where the trip form comes when it is first shown: centred on the main window across, and
// on the free area of the screen up and down.
QRect expectedTripFormFrame(const QRect& mainWindow, const QRect& available, const QSize& frame);

} // namespace trasovnik
