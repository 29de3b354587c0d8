// SPDX-License-Identifier: MIT
// Which file a name reaches, in terms that other names of the same file share: its folder
// and its name there, and the file itself where it exists. Two lines of apply that name
// one file, by any of its names, share one of these.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    std::string name;  // in the folder (device, inode); empty: the file (device, inode) itself

    bool operator==(const FileIdentity&) const = default;
};

// The identities of `path`: the file it reaches (links followed) when it exists, the
// folder it is in with its last component, and the path as written when the folder
// cannot be found.
std::vector<FileIdentity> fileIdentities(const std::string& path);
