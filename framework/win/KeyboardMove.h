// SPDX-License-Identifier: MIT
// Moving a window from the keyboard (the system command Move): the arrow keys move it,
// Enter or a click keeps the place, Escape puts it back. Until then every key is the move's:
// none reaches the window's controls, so the Enter that ends the move never presses OK.
#pragma once

class QWidget;

// Starts the move of top-level `window`; nothing when one is already under way.
void startKeyboardMove(QWidget* window);
