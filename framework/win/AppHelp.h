// SPDX-License-Identifier: MIT
// The help command: the help viewer started at the topic of what is in front.
#pragma once

#include <cstdint>
#include <functional>

// The handler of the help command (ID_HELP), which the application binds in its message map:
// starts the help viewer at the topic of what is in front (the open framework message box,
// else the dialog in front); when the viewer cannot be started, "Failed to launch help.".
void AfxHelpCommand();

// Starts the help viewer on the program's manual at `topic`, with the wait cursor
// meanwhile. When the viewer cannot be started, or fails later, `reportFailure` shows the
// failure message; while that message is open a further request does nothing.
void AfxRunHelp(std::uint32_t topic, const std::function<void()>& reportFailure);
