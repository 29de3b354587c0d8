// Centring a dialog with its frame. The window manager frames a window only once it is shown,
// so the window is placed first with the frame it is expected to get (its owner's), and placed
// again as soon as its real frame is known, if that differs.
#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

// Places `window` (not yet shown) centred with its frame over `over`, inside `workArea`
// (centredPosition in DialogPlacement.h), and keeps it so while its frame settles: until it
// is hidden or for two seconds. A window moved by the user keeps its place: only a new frame
// size places it again.
void centreWithFrame(QWidget& window, const QRect& over, const QRect& workArea, const QMargins& expectedFrame);

// The frame the window manager gave `window`: zero where there is none (or none known yet).
QMargins frameMargins(const QWidget& window);
