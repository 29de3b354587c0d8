// SPDX-License-Identifier: MIT
// A home of the test process's own: HOME and the XDG folders point into a fresh temporary
// folder while the object lives, so nothing a test or a library writes there (Qt's file
// dialog keeps its settings under XDG_CONFIG_HOME) reaches the user's real home.
#pragma once

#include <map>
#include <optional>
#include <string>

class PrivateHome {
public:
    // The variables it sets, each to a folder of its own with mode 0700.
    static constexpr const char* kVariables[] = {"HOME",           "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                                 "XDG_CACHE_HOME", "XDG_STATE_HOME",  "XDG_RUNTIME_DIR"};

    // Makes the folders and sets the variables; throws std::runtime_error when it cannot.
    PrivateHome();
    // Puts the variables back as they were and removes the folder with everything in it.
    ~PrivateHome();
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

    // The temporary folder that holds all of them.
    const std::string& root() const { return m_root; }

private:
    std::string m_root;
    std::map<std::string, std::optional<std::string>> m_previous;
};
