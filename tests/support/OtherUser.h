// SPDX-License-Identifier: MIT
// Another user for tests that need one: a child process that drops from root to that
// user's ids and runs a function. Only root can do this; tests skip elsewhere.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

struct Identity {
    uid_t uid;
    gid_t gid;
    std::vector<gid_t> groups;  // supplementary groups
};

// The unprivileged "nobody" of every Debian system (65534 where the name is missing).
inline Identity nobody(std::vector<gid_t> groups = {}) {
    const passwd* entry = ::getpwnam("nobody");
    return {entry ? entry->pw_uid : 65534, entry ? entry->pw_gid : 65534, std::move(groups)};
}

inline bool canActAsAnotherUser() { return ::geteuid() == 0; }

// Runs `body` in a child process as `who`; returns its result (0 to 125), 126 when the
// ids could not be taken, 127 when the child did not exit normally.
inline int runAs(const Identity& who, const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        const bool dropped =
            ::setgroups(who.groups.size(), who.groups.data()) == 0 && ::setgid(who.gid) == 0 && ::setuid(who.uid) == 0;
        ::_exit(dropped ? body() : 126);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 127;
    return WEXITSTATUS(status);
}
