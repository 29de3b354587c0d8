// SPDX-License-Identifier: MIT
// The system command Move, as the platform allows it. Where the program may place its own
// windows (X11, and the offscreen platform of the tests) it is the keyboard move
// (KeyboardMove.h). On Wayland only the compositor moves windows, and only while a pointer
// button is held on the window: Move readies the compositor's interactive move, shown by the
// move cursor, and the next press on the window starts it; the window then follows the
// pointer until the button is let go. A key, another button or leaving the window gives up
// the readied move, and the key goes where it would have gone. Elsewhere there is no Move,
// and the system menu leaves it out.
#pragma once

#include <QString>

class QWidget;

enum class WindowMoveKind { Keyboard, Compositor, None };

// The move a Qt platform plugin (QGuiApplication::platformName) offers.
WindowMoveKind windowMoveKindFor(const QString& platformName);
// The move of the running application's platform.
WindowMoveKind windowMoveKind();

// Starts the move of top-level `window` that `kind` names (on Wayland: readies it); false
// when there is none.
bool startWindowMove(QWidget* window, WindowMoveKind kind = windowMoveKind());
