// SPDX-License-Identifier: MIT
// Where a save writes: the folder that holds the file and its name there, found by
// walking the path one name at a time. Symbolic links are followed as the kernel
// follows them with fs.protected_symlinks set, whatever the machine's setting: a link
// in a sticky world-writable folder is followed only when its owner is the folder's
// owner or the user who saves. Any other link there is refused with EACCES.
#pragma once

#include <sys/stat.h>

#include <string>

#include "core/FileDescriptor.h"

struct TargetPath {
    FileDescriptor folder;  // O_PATH descriptor of the folder that holds (or will hold) the file
    std::string name;       // the file's name in that folder, never a link
    bool exists = false;
    bool viaLink = false;   // the path's last name was a symbolic link
    struct ::stat info {};  // the existing entry, when there is one
};

// Resolves `path` (absolute, or relative to the working folder). A missing last name is
// no error: the file will be created there. Returns 0 or an errno.
int resolveTarget(const std::string& path, TargetPath& target);
