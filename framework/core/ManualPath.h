// SPDX-License-Identifier: MIT
// Where the help key finds the program's manual: beside the program's folder, in
// share/brevant/manual, both where the package installs it (/usr/bin/Brevant reads
// /usr/share/brevant/manual/index.html) and in the build tree (app/Brevant reads
// share/brevant/manual/index.html of the build folder).
#pragma once

#include <string>

// The manual of the executable at `executablePath` (a full path).
std::string manualPathFor(const std::string& executablePath);

// The running program's manual: set once at start-up, handed to the help viewer.
const std::string& AfxGetManualPath();
void AfxSetManualPath(std::string path);
