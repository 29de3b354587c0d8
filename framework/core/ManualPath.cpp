// SPDX-License-Identifier: MIT
#include "core/ManualPath.h"

#include "core/ProcessValue.h"

#include <filesystem>
#include <utility>

std::string manualPathFor(const std::string& executablePath) {
    // Two parent_path calls drop the file name and its folder, e.g. /usr/bin/Brevant gives /usr. A
    // bare "Brevant" gives an empty prefix and the relative result
    // "share/brevant/manual/index.html".
    const std::filesystem::path prefix = std::filesystem::path(executablePath).parent_path().parent_path();
    return (prefix / "share" / "brevant" / "manual" / "index.html").string();
}

namespace {
ProcessValue<std::string> g_manualPath;
}  // namespace

const std::string& AfxGetManualPath() { return g_manualPath.get(); }
void AfxSetManualPath(std::string path) { g_manualPath.set(std::move(path)); }
