// SPDX-License-Identifier: MIT
#include "core/ManualPath.h"

#include <filesystem>
#include <utility>

std::string manualPathFor(const std::string& executablePath) {
    const std::filesystem::path prefix = std::filesystem::path(executablePath).parent_path().parent_path();
    return (prefix / "share" / "brevant" / "manual" / "index.html").string();
}

namespace {
std::string& manualPath() {
    static std::string path;
    return path;
}
}  // namespace

const std::string& AfxGetManualPath() { return manualPath(); }
void AfxSetManualPath(std::string path) { manualPath() = std::move(path); }
