// SPDX-License-Identifier: MIT
// The writer's lock on a file that a command reads in order to replace it (brevant-cfg set
// onto its own input, each line of apply). CFile takes it, exclusive and without waiting,
// when it opens the file for reading with a ReplaceLock, and leaves it here when it closes;
// the save that replaces the file then runs under it. Held from the read to the replace, it
// makes a second writer fail instead of silently undoing this one's change. One per file
// and per command (or per line); release() or the destructor lets it go.
#pragma once

#include <sys/types.h>

#include "core/FileDescriptor.h"

class ReplaceLock {
public:
    ReplaceLock() = default;
    ReplaceLock(ReplaceLock&&) noexcept = default;
    ReplaceLock& operator=(ReplaceLock&&) noexcept = default;

    // The file was read under this lock, which still holds it.
    bool held() const { return m_fd.isOpen(); }
    void release() { m_fd.reset(); }

private:
    friend class CFile;
    FileDescriptor m_fd;  // the file as read, locked (where the file system has locks)
    dev_t m_device = 0;
    ino_t m_inode = 0;
};
