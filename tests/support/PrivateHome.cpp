// SPDX-License-Identifier: MIT
#include "support/PrivateHome.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace {

// Where each variable points, below the root.
const char* folderOf(const std::string& variable) {
    // Maps each variable to its folder below the root, following the XDG base-directory defaults
    // under HOME; any other name, which among kVariables is only XDG_RUNTIME_DIR, goes to
    // "runtime".
    if (variable == "HOME") return "home";
    if (variable == "XDG_CONFIG_HOME") return "home/.config";
    if (variable == "XDG_DATA_HOME") return "home/.local/share";
    if (variable == "XDG_CACHE_HOME") return "home/.cache";
    if (variable == "XDG_STATE_HOME") return "home/.local/state";
    return "runtime";
}

// mkdir fails on a folder that already exists, so each path in the list is made exactly once, or
// the constructor throws.
void makeFolder(const std::string& path) {
    // chmod as well: the umask may take bits away, and the runtime folder must be exactly 0700.
    if (::mkdir(path.c_str(), 0700) != 0 || ::chmod(path.c_str(), 0700) != 0)
        throw std::runtime_error("cannot make " + path + ": " + std::strerror(errno));
}

}  // namespace

PrivateHome::PrivateHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brevant-home-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a private home: " + std::string(std::strerror(errno)));
    m_root = pattern;
    try {
        // Parents come before their children: "home/.local" has to exist before
        // "home/.local/share" and "home/.local/state" can be made.
        for (const char* sub : {"home", "home/.local", "home/.config", "home/.local/share", "home/.cache",
                                "home/.local/state", "runtime"})
            makeFolder(m_root + "/" + sub);
    } catch (...) {
        // A constructor that throws runs no destructor, so the half-made tree is removed here
        // before rethrowing.
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
        throw;
    }
    // Each previous value is saved before it is overwritten, with nullopt for a variable that was
    // unset, so the destructor can tell unset from empty.
    for (const char* variable : kVariables) {
        const char* was = std::getenv(variable);
        m_previous[variable] = was ? std::optional<std::string>(was) : std::nullopt;
        ::setenv(variable, (m_root + "/" + folderOf(variable)).c_str(), 1);
    }
}

PrivateHome::~PrivateHome() {
    // Unset variables are unset again rather than set to an empty string.
    for (const auto& [variable, value] : m_previous) {
        if (value)
            ::setenv(variable.c_str(), value->c_str(), 1);
        else
            ::unsetenv(variable.c_str());
    }
    // Errors are ignored so that the destructor never throws.
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
}
