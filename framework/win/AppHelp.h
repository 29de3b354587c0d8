// SPDX-License-Identifier: MIT
// Running the help viewer for a topic, and the dialog whose topic is in front.
#pragma once

#include <cstdint>
#include <functional>

// Starts the help viewer on the program's manual at `topic`, with the wait cursor
// meanwhile. When the viewer cannot be started, or fails later, `reportFailure` shows the
// failure message; while that message is open a further request does nothing.
void AfxRunHelp(std::uint32_t topic, const std::function<void()>& reportFailure);

// The template number of the dialog in front: the innermost framework dialog under the
// active modal window, else the main window's; 0 when there is none.
int AfxFrontDialogId();
