// SPDX-License-Identifier: MIT
// The help key, the same in every window of the program: F1 with no modifier held asks the
// main window for help (the command ID_HELP); F1 with Shift, Ctrl, Alt or Meta does nothing
// (the desktop keeps Meta+F1 for itself).
#pragma once

#include <Qt>

// F1 with no modifier; a keypad flag does not count as one.
bool isHelpKey(int key, Qt::KeyboardModifiers modifiers);

// Sends ID_HELP to the main window, as the help key does; nothing when there is none.
void AfxSendHelpCommand();

// F1 in a framework message box: a box has no dialog keys of the framework, so the key is
// caught here for the whole application.
void installMessageBoxHelpKey();
