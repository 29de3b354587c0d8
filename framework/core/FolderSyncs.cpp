// SPDX-License-Identifier: MIT
#include "core/FolderSyncs.h"

#include <sys/stat.h>

#include <cerrno>

#include "core/SystemCalls.h"

namespace {

// EINVAL means the file system cannot sync folders, so it counts as success.
int syncNow(int folder) {
    if (systemCalls().fsync(folder) == 0 || errno == EINVAL) return 0;
    return errno;
}

}  // namespace

FolderSyncs::Folder& FolderSyncs::folderOf(dev_t device, ino_t inode) {
    for (Folder& f : m_folders)
        if (f.device == device && f.inode == inode) return f;
    Folder& added = m_folders.emplace_back();
    added.device = device;
    added.inode = inode;
    return added;
}

int FolderSyncs::sync(int folder) {
    struct ::stat info {};
    // A folder that cannot be identified cannot share a sync, so it is synced at once, alone.
    if (systemCalls().fstat(folder, &info) != 0) return syncNow(folder);  // unknown: synced alone

    std::unique_lock lock(m_mutex);
    Folder& f = folderOf(info.st_dev, info.st_ino);
    const std::uint64_t mine = ++f.requested;
    while (f.synced < mine) {
        // A running sync may have begun before this request got its number, so it may not cover
        // it. Example: synced 2, a sync covering up to 3 is running, and this request is 4. It
        // waits, then starts its own sync.
        if (f.syncing) {  // begun before this request, perhaps: wait and look again
            m_synced.wait(lock);
            continue;
        }
        // This thread syncs for every request made so far.
        f.syncing = true;
        // covers is read before unlocking. Requests numbered during the sync are higher and need a
        // later sync.
        const std::uint64_t covers = f.requested, after = f.synced;
        lock.unlock();
        const int error = syncNow(folder);
        lock.lock();
        f.syncing = false;
        f.synced = covers;
        ++m_made;
        // The failure is recorded for requests after+1 through covers. For example, after=2 and
        // covers=5 gives requests 3, 4 and 5 this errno.
        if (error != 0) f.failures.push_back({after, covers, error});
        m_synced.notify_all();
    }
    for (const Failure& failure : f.failures)
        if (failure.after < mine && mine <= failure.upTo) return failure.osError;
    return 0;
}

std::uint64_t FolderSyncs::made() const {
    std::lock_guard guard(m_mutex);
    return m_made;
}
