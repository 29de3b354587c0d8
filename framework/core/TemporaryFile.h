// SPDX-License-Identifier: MIT
// The file a save writes before it replaces the target. Where the file system allows it,
// it is unnamed (O_TMPFILE): no one can open it, and it gets a name beside the target
// only once it is complete, just before it is renamed over the target. Elsewhere it is
// a named file ".NAME.XXXXXX.tmp" created 0600. A name it holds is removed by discard(),
// and by removeLiveTemporaryFiles() when the process is interrupted.
#pragma once

#include <sys/types.h>

#include <string>

#include "core/FileDescriptor.h"

class TemporaryFile {
public:
    TemporaryFile() = default;
    ~TemporaryFile() { discard(); }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // A new file in `folder` for the target `targetName`, created with `mode` (umask
    // applies). Returns 0 or an errno; EACCES, EPERM or EROFS when the folder refuses it.
    int create(int folder, const std::string& targetName, mode_t mode);
    int fd() const { return m_fd.get(); }

    // Flushes the file to disk, gives it a name if it has none, and closes it. Returns 0
    // or an errno; discard() then removes whatever name the file got.
    int complete(const std::string& targetName);
    // Renames the completed file over `targetName`. Returns 0 or an errno; on failure
    // the target is as it was.
    int rename(const std::string& targetName);
    // Gives the completed file `targetName` only if no file has that name (EEXIST
    // otherwise), then drops its own name. Returns 0 or an errno.
    int linkAs(const std::string& targetName);
    // Closes the file and removes any name it has. Never fails.
    void discard();

private:
    int nameBeside(const std::string& targetName, bool create, mode_t mode);
    void forgetName();

    FileDescriptor m_fd;
    int m_folder = -1;  // the folder's descriptor, owned by the caller, while a name exists
    std::string m_name;
    int m_slot = -1;  // where removeLiveTemporaryFiles() finds the name
};

// Removes every temporary file of a save in progress in this process. Async-signal-safe.
void removeLiveTemporaryFiles() noexcept;

// From now on SIGINT, SIGTERM and SIGHUP first remove them, then end the process as the
// signal would have. A signal the process ignores stays ignored.
void removeTemporaryFilesOnInterrupt();
