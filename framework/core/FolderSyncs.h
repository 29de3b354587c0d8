// SPDX-License-Identifier: MIT
// Folder syncs shared by saves on several threads (CFile::LeaveFolderSyncTo). A save that
// has renamed its file waits for a sync of the folder that began after its rename; one
// sync serves every save waiting for it, so a batch of saves into one folder makes far
// fewer folder syncs than saves, and each save still returns only once its name is on
// the disk.
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

class FolderSyncs {
public:
    // Returns once everything renamed into `folder` (open for reading) before the call has
    // been synced: 0, or the errno of the sync that should have covered it (EINVAL, a file
    // system that cannot sync folders, is none).
    int sync(int folder);

    // Folder syncs made so far.
    std::uint64_t made() const;

private:
    struct Failure {
        std::uint64_t after, upTo;  // the requests the failed sync covered: (after, upTo]
        int osError;
    };
    struct Folder {
        dev_t device = 0;
        ino_t inode = 0;
        std::uint64_t requested = 0, synced = 0;
        bool syncing = false;
        std::vector<Failure> failures;
    };
    Folder& folderOf(dev_t device, ino_t inode);

    mutable std::mutex m_mutex;
    std::condition_variable m_synced;
    std::deque<Folder> m_folders;  // a folder stays where it is while others are added
    std::uint64_t m_made = 0;
};
