// SPDX-License-Identifier: MIT
// The program's name, derived from the executable's path.
#pragma once

#include <string>

// The executable's file name without its extension. Only the file name is searched for its
// last "." (a dot in a folder name is not an extension). "/", "\" and ":" all end a folder
// part, so Windows-style paths work too.
std::string programNameFor(const std::string& executablePath);

// The running program's name: set once at start-up, used as every message box's caption.
const std::string& AfxGetAppName();
void AfxSetAppName(std::string name);
