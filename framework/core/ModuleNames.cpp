// SPDX-License-Identifier: MIT
#include "core/ModuleNames.h"

#include <utility>

#include "core/ProcessValue.h"

ModuleNames deriveModuleNames(const std::string& executablePath) {
    const auto nameStart = executablePath.find_last_of("/\\:");
    const std::size_t fileStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    const auto dot = executablePath.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot >= fileStart;
    const std::size_t stemEnd = hasExtension ? dot : executablePath.size();

    ModuleNames names;
    names.programName = executablePath.substr(fileStart, stemEnd - fileStart);
    names.helpFilePath = executablePath.substr(0, stemEnd) + ".HLP";
    return names;
}

namespace {
ProcessValue<std::string> g_appName;
}  // namespace

const std::string& AfxGetAppName() { return g_appName.get(); }
void AfxSetAppName(std::string name) { g_appName.set(std::move(name)); }
