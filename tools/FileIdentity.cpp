// SPDX-License-Identifier: MIT
#include "tools/FileIdentity.h"

#include <sys/stat.h>

std::vector<FileIdentity> fileIdentities(const std::string& path) {
    std::vector<FileIdentity> identities;
    struct ::stat info {};
    // stat follows links, so this entry is the file reached, and is added only when the file
    // exists.
    if (::stat(path.c_str(), &info) == 0) identities.push_back({info.st_dev, info.st_ino, {}});
    const std::size_t slash = path.find_last_of('/');
    // E.g. "name" gives folder ".", "/name" gives "/", and "a/b/c" gives "a/b".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // A path ending in '/' leaves an empty name; then, as when the folder cannot be found, the
    // path as written stands in.
    if (!name.empty() && ::stat(folder.c_str(), &info) == 0)
        identities.push_back({info.st_dev, info.st_ino, name});
    else
        identities.push_back({0, 0, path});
    return identities;
}
