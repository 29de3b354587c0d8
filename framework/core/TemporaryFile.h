// SPDX-License-Identifier: MIT
// The file a save writes before it replaces the target. Where the file system allows it,
// it is unnamed (O_TMPFILE): no one can open it, and it gets a name beside the target
// only once it is complete, just before it is renamed over the target. Elsewhere it is
// a named file created 0600.
//
// Its name is the record's own, ".NAME.brevant.tmp" (NAME cut to fit, never inside a
// character), so the next save of the same record finds what a killed save left there and
// removes it. A live save keeps its temporary file locked (flock) from its creation, and a
// locked file is never removed; where a live save or a stranger holds that name, a random
// one (".NAME.XXXXXX.tmp") is taken instead. A name it holds is removed by discard(), and
// by removeLiveTemporaryFiles() when a signal ends the process.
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
    // applies); unnamed unless `named` or the file system has no unnamed files. Returns 0
    // or an errno; EACCES, EPERM or EROFS when the folder refuses it.
    int create(int folder, const std::string& targetName, mode_t mode, bool named = false);
    int fd() const { return m_fd.get(); }
    // complete() or claim() failed because the file system keeps no hard links: an unnamed
    // file cannot get a name there, and a named one must be written instead.
    bool linksRefused() const { return m_linksRefused; }

    // Flushes the file to disk, gives it its name if it has none, and closes it. Returns 0
    // or an errno; discard() then removes whatever name the file got.
    int complete(const std::string& targetName);
    // Renames the completed file over `targetName`. Returns 0 or an errno; on failure
    // the target is as it was.
    int rename(const std::string& targetName);
    // Flushes the file and gives it `targetName` only if no file has that name (EEXIST
    // otherwise); no other name of it stays. Returns 0 or an errno.
    int claim(const std::string& targetName);
    // Closes the file and removes any name it has. Never fails.
    void discard();

private:
    int nameBeside(const std::string& targetName, bool create, mode_t mode);
    int makeName(const std::string& name, bool create, mode_t mode);
    int claimNamed(const std::string& targetName);
    void forgetName();

    FileDescriptor m_fd;
    int m_folder = -1;  // the folder's descriptor, owned by the caller
    std::string m_name;
    int m_slot = -1;  // where removeLiveTemporaryFiles() finds the name
    bool m_linksRefused = false;
};

// How a file system that keeps no hard links answers a link (FAT, exFAT).
inline bool withoutHardLinks(int osError) { return osError == EPERM || osError == EOPNOTSUPP || osError == ENOSYS; }

// The name a save of `targetName` gives its temporary file (what the next save looks for).
std::string temporaryNameOf(const std::string& targetName);

// Removes every temporary file of a save in progress in this process. Async-signal-safe.
void removeLiveTemporaryFiles() noexcept;

// From now on every catchable signal that would end the process (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT, SIGALRM, SIGUSR1, SIGXCPU, SIGPIPE, the real-time signals, ...) first removes
// them, then ends the process as the signal would have. A signal the process ignores or
// handles itself is left as it is.
void removeTemporaryFilesOnInterrupt();
