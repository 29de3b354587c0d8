// SPDX-License-Identifier: MIT
// Centring a dialog with its frame. The window manager frames a window only once it is shown,
// so the window is placed first with the frame it is expected to get (its owner's), and placed
// again as soon as its real frame is known, if that differs.
#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

// Places `window` (made, not yet shown) centred with its frame over `over`, inside `workArea`
// (centredPosition in DialogPlacement.h). On X11 it is placed with `expectedFrame` and kept so
// while its real frame settles: until the first key or click meant for it, it is hidden, or
// two seconds have passed.
void centreWithFrame(QWidget& window, const QRect& over, const QRect& workArea, const QMargins& expectedFrame);

// The frame the window manager gave `window`: zero where there is none (or none known yet).
QMargins frameMargins(const QWidget& window);

// Where `window`'s frame is on the screen (on X11 asked of the server: Qt keeps the position
// it asked for).
QRect frameGeometryOf(const QWidget& window);
