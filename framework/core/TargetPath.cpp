// SPDX-License-Identifier: MIT
#include "core/TargetPath.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <deque>

namespace {

constexpr int kMaxLinkHops = 40;  // as the kernel allows

// The names of `path` in order; "." and empty names dropped. A trailing slash keeps a
// final "." so that the last real name must be a folder.
void prependNames(const std::string& path, std::deque<std::string>& names) {
    // "a//./b/" gives a, b, and a final "."; an empty path gives no names.
    std::deque<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string::npos ? path.size() : slash;
        std::string part = path.substr(start, end - start);
        if (!part.empty() && part != ".") parts.push_back(std::move(part));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    if (!path.empty() && path.back() == '/') parts.push_back(".");
    // Inserted before the remaining names, so a link's target is walked before whatever followed
    // the link in the path.
    names.insert(names.begin(), parts.begin(), parts.end());
}

int openFolder(int at, const char* name, FileDescriptor& folder) {
    // O_PATH needs no read permission on the folder. O_NOFOLLOW makes a link here fail instead of
    // being followed, because links are handled by the walk's own checks.
    const int fd = systemCalls().openat(at, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC, 0);
    if (fd < 0) return errno;
    folder.reset(fd);
    return 0;
}

// The kernel's protected-symlinks rule for a link owned by `linkOwner` in `folder`.
bool mayFollow(uid_t linkOwner, const struct ::stat& folder) {
    // Following is refused only when the folder is sticky and world-writable and the link's owner
    // is neither the folder's owner nor the effective user.
    const bool stickyAndOpen = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return !stickyAndOpen || linkOwner == folder.st_uid || linkOwner == ::geteuid();
}

}  // namespace

int resolveTarget(const std::string& path, TargetPath& target) {
    SystemCalls& sys = systemCalls();
    FileDescriptor folder;
    const bool absolute = !path.empty() && path.front() == '/';
    // A relative path starts at the working directory and an absolute one at the root; the walk
    // then moves by descriptor, one name at a time.
    if (const int e = openFolder(AT_FDCWD, absolute ? "/" : ".", folder)) return e;
    std::deque<std::string> names;
    prependNames(path, names);

    int hops = 0;
    while (!names.empty()) {
        const std::string name = std::move(names.front());
        names.pop_front();
        // A "." that is the last name ends the loop with EISDIR below.
        if (name == ".") continue;  // only ever last: the path names a folder
        const bool last = names.empty();
        struct ::stat info {};
        if (sys.fstatat(folder.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            // Only a missing last name is a result: the caller gets its folder and name with
            // exists false, for example to create it. A missing middle name returns ENOENT.
            if (errno != ENOENT || !last) return errno;
            target.folder = std::move(folder);
            target.name = name;
            target.exists = false;
            return 0;
        }
        if (S_ISLNK(info.st_mode)) {
            // The hop count covers every link met in the whole walk, so the 41st link gives ELOOP.
            if (++hops > kMaxLinkHops) return ELOOP;
            if (last) target.viaLink = true;
            struct ::stat folderInfo {};
            if (sys.fstat(folder.get(), &folderInfo) != 0) return errno;
            if (!mayFollow(info.st_uid, folderInfo)) return EACCES;
            char buffer[PATH_MAX];
            const ssize_t n = sys.readlinkat(folder.get(), name.c_str(), buffer, sizeof buffer);
            if (n < 0) return errno;
            if (n == 0) return ENOENT;
            // A target that fills the whole buffer may be cut off, so it is refused instead of
            // being followed.
            if (static_cast<std::size_t>(n) == sizeof buffer) return ENAMETOOLONG;
            const std::string link(buffer, static_cast<std::size_t>(n));
            // An absolute target restarts at the root. A relative one goes on from the link's own
            // folder, which `folder` still holds.
            if (link.front() == '/')
                if (const int e = openFolder(AT_FDCWD, "/", folder)) return e;
            prependNames(link, names);
            continue;
        }
        if (last) {
            target.folder = std::move(folder);
            target.name = name;
            target.exists = true;
            target.info = info;
            return 0;
        }
        // Every name before the last must be a folder; a file in the middle gives ENOTDIR.
        if (!S_ISDIR(info.st_mode)) return ENOTDIR;
        FileDescriptor next;
        // The next folder is opened relative to the current descriptor, not by a path string, so
        // each step starts from the folder already reached.
        if (const int e = openFolder(folder.get(), name.c_str(), next)) return e;
        folder = std::move(next);
    }
    return EISDIR;  // the path names a folder
}
