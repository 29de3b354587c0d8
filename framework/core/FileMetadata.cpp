// SPDX-License-Identifier: MIT
#include "core/FileMetadata.h"

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "core/SystemCalls.h"

namespace {

constexpr const char* kAccessAcl = "system.posix_acl_access";
constexpr std::size_t kFirstGuess = 256;  // most files have no attributes, or a few small ones

// Calls `get(buffer, size)` (flistxattr or fgetxattr) with a buffer that grows until the
// answer fits. Returns its length, or -1 and errno.
template <class Get>
ssize_t fetch(std::vector<char>& buffer, Get get) {
    buffer.resize(kFirstGuess);
    for (;;) {
        const ssize_t n = get(buffer.data(), buffer.size());
        if (n >= 0 || errno != ERANGE) return n;
        const ssize_t needed = get(nullptr, 0);  // grown since: ask again
        if (needed < 0) return needed;
        buffer.resize(static_cast<std::size_t>(needed) + kFirstGuess);
    }
}

// The kernel or the file system will not do it for this user, or keeps no such thing
// (ENOTSUP; ENOSYS from FAT through FUSE; EPERM from the kernel's FAT): the save goes on
// with less. Anything else (ENOSPC, EDQUOT, E2BIG, EIO) fails the save.
bool refused(int osError) {
    return osError == EPERM || osError == EACCES || osError == ENOTSUP || osError == EOPNOTSUPP || osError == ENOSYS ||
           osError == EINVAL;
}

// No attributes at all on this file system.
bool keepsNoAttributes(int osError) { return osError == ENOTSUP || osError == EOPNOTSUPP || osError == ENOSYS; }

// Owner and group; owner alone may fail where the group may still be kept.
int keepOwner(const struct ::stat& old, int newFd, bool& groupKept) {
    SystemCalls& sys = systemCalls();
    struct ::stat now {};
    if (sys.fstat(newFd, &now) != 0) return errno;
    groupKept = now.st_gid == old.st_gid;
    if (now.st_uid == old.st_uid && groupKept) return 0;
    if (sys.fchown(newFd, old.st_uid, old.st_gid) == 0) {
        groupKept = true;
        return 0;
    }
    if (!refused(errno)) return errno;
    if (groupKept) return 0;
    if (sys.fchown(newFd, static_cast<uid_t>(-1), old.st_gid) == 0) {
        groupKept = true;
        return 0;
    }
    return refused(errno) ? 0 : errno;
}

// Every extended attribute the user may copy. `aclKept` says whether the new file's
// access ACL is exactly the old one's (or both have none).
int keepAttributes(int oldFd, int newFd, bool& aclKept) {
    SystemCalls& sys = systemCalls();
    std::vector<char> names;
    const ssize_t listed = fetch(names, [&](char* b, std::size_t n) { return sys.flistxattr(oldFd, b, n); });
    if (listed < 0) {
        if (keepsNoAttributes(errno)) return 0;  // no attributes, no ACL here
        aclKept = false;                         // unknown: assume the worst
        return refused(errno) ? 0 : errno;
    }
    // The access ACL first: it takes the place of the one a default ACL of the folder may
    // have given the new file (or, where the old file has none, that one goes), so that the
    // old file's attributes find the room they had there.
    std::vector<const char*> order;
    bool oldHasAcl = false;
    for (const char* name = names.data(); name < names.data() + listed; name += std::strlen(name) + 1) {
        const bool isAcl = std::string_view(name) == kAccessAcl;
        oldHasAcl = oldHasAcl || isAcl;
        order.insert(isAcl ? order.begin() : order.end(), name);
    }
    if (!oldHasAcl && sys.fremovexattr(newFd, kAccessAcl) != 0 && errno != ENODATA) {
        if (keepsNoAttributes(errno)) return 0;
        aclKept = false;
        if (!refused(errno)) return errno;
    }
    std::vector<char> value;
    for (const char* name : order) {
        const bool isAcl = std::string_view(name) == kAccessAcl;
        const ssize_t size = fetch(value, [&](char* b, std::size_t n) { return sys.fgetxattr(oldFd, name, b, n); });
        if (size < 0 || sys.fsetxattr(newFd, name, value.data(), static_cast<std::size_t>(size), 0) != 0) {
            if (isAcl) aclKept = false;
            if (!refused(errno) && errno != ENODATA) return errno;  // ENODATA: removed since it was listed
        }
    }
    return 0;
}

}  // namespace

int keepMetadata(int oldFd, const struct ::stat& old, int newFd) {
    // Owner first: changing it clears the set-id bits, which the mode then restores.
    bool groupKept = false;
    if (const int e = keepOwner(old, newFd, groupKept)) return e;
    bool aclKept = true;
    if (const int e = keepAttributes(oldFd, newFd, aclKept)) return e;
    mode_t mode = old.st_mode & 07777;
    if (!groupKept) mode &= ~mode_t{S_ISGID | 0070};
    if (!aclKept) mode &= ~mode_t{S_ISGID | 0077};
    if (systemCalls().fchmod(newFd, mode) != 0 && !refused(errno)) return errno;
    return 0;
}
