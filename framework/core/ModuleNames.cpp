// SPDX-License-Identifier: MIT
#include "core/ModuleNames.h"

#include <utility>

#include "core/ProcessValue.h"

std::string programNameFor(const std::string& executablePath) {
    const auto nameStart = executablePath.find_last_of("/\\:");
    const std::size_t fileStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    const auto dot = executablePath.rfind('.');
    // "dot >= fileStart" ignores dots in folder names: "/opt/a.b/Brevant" gives "Brevant",
    // "C:\x\tool.exe" gives "tool". A leading dot counts as an extension, so ".cfg" gives an empty
    // name.
    const bool hasExtension = dot != std::string::npos && dot >= fileStart;
    const std::size_t stemEnd = hasExtension ? dot : executablePath.size();
    return executablePath.substr(fileStart, stemEnd - fileStart);
}

namespace {
ProcessValue<std::string> g_appName;
}  // namespace

const std::string& AfxGetAppName() { return g_appName.get(); }
void AfxSetAppName(std::string name) { g_appName.set(std::move(name)); }
