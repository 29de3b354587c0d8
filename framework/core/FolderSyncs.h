// SPDX-License-Identifier: MIT
// Folders whose sync saves left to their caller (CFile::LeaveFolderSyncTo): a command that
// saves many files syncs each folder once, after all of them, instead of once per file.
// One FolderSyncs may be shared by saves on several threads.
#pragma once

#include <sys/types.h>

#include <mutex>
#include <utility>
#include <vector>

#include "core/FileDescriptor.h"

class FolderSyncs {
public:
    // Takes `folder` (open for reading) to sync later; a folder already taken is not taken twice.
    void add(FileDescriptor folder);
    // Syncs every folder taken and lets them go. Returns 0 or the first errno (EINVAL, a
    // file system that cannot sync folders, is none).
    int syncAll();
    std::size_t size() const;

private:
    struct Folder {
        dev_t device;
        ino_t inode;
        FileDescriptor fd;
    };
    mutable std::mutex m_mutex;
    std::vector<Folder> m_folders;
};
