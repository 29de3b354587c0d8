// SPDX-License-Identifier: MIT
#include "core/FolderSyncs.h"

#include <sys/stat.h>

void FolderSyncs::add(FileDescriptor folder) {
    struct ::stat info {};
    const bool known = systemCalls().fstat(folder.get(), &info) == 0;
    std::lock_guard<std::mutex> guard(m_mutex);
    if (known)
        for (const Folder& f : m_folders)
            if (f.device == info.st_dev && f.inode == info.st_ino) return;
    m_folders.push_back({info.st_dev, info.st_ino, std::move(folder)});
}

int FolderSyncs::syncAll() {
    std::vector<Folder> folders;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        folders.swap(m_folders);
    }
    int first = 0;
    for (const Folder& f : folders)
        if (systemCalls().fsync(f.fd.get()) != 0 && errno != EINVAL && first == 0) first = errno;
    return first;
}

std::size_t FolderSyncs::size() const {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_folders.size();
}
