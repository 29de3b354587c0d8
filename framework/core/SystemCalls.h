// SPDX-License-Identifier: MIT
// The one seam between the file layer and the kernel: every system call CFile makes
// goes through SystemCalls, so tests can make any one of them fail.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

#include "core/Seam.h"

// Each call behaves as its POSIX or Linux namesake: -1 (nullptr for getcwd) and errno
// on failure.
class SystemCalls {
public:
    virtual ~SystemCalls() = default;

    virtual int open(const char* path, int flags, mode_t mode) = 0;
    virtual int openat(int folder, const char* path, int flags, mode_t mode) = 0;
    virtual int fstat(int fd, struct ::stat* info) = 0;
    virtual int fstatat(int folder, const char* path, struct ::stat* info, int flags) = 0;
    virtual ssize_t readlinkat(int folder, const char* path, char* buffer, std::size_t size) = 0;
    virtual char* getcwd(char* buffer, std::size_t size) = 0;
    virtual ssize_t read(int fd, void* buffer, std::size_t count) = 0;
    virtual ssize_t pread(int fd, void* buffer, std::size_t count, off_t offset) = 0;
    virtual ssize_t write(int fd, const void* buffer, std::size_t count) = 0;
    virtual ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset) = 0;
    virtual int ftruncate(int fd, off_t length) = 0;
    virtual int fsync(int fd) = 0;
    virtual int fchmod(int fd, mode_t mode) = 0;
    virtual int fchown(int fd, uid_t owner, gid_t group) = 0;
    virtual ssize_t flistxattr(int fd, char* names, std::size_t size) = 0;
    virtual ssize_t fgetxattr(int fd, const char* name, void* value, std::size_t size) = 0;
    virtual int fsetxattr(int fd, const char* name, const void* value, std::size_t size, int flags) = 0;
    virtual int fremovexattr(int fd, const char* name) = 0;
    virtual int flock(int fd, int operation) = 0;
    virtual int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) = 0;
    virtual int renameat(int fromFolder, const char* from, int toFolder, const char* to) = 0;
    virtual int unlinkat(int folder, const char* path, int flags) = 0;
    virtual int close(int fd) = 0;
};

// The real calls. Tests derive from it and override the call they break.
class PosixSystemCalls : public SystemCalls {
public:
    int open(const char* path, int flags, mode_t mode) override;
    int openat(int folder, const char* path, int flags, mode_t mode) override;
    int fstat(int fd, struct ::stat* info) override;
    int fstatat(int folder, const char* path, struct ::stat* info, int flags) override;
    ssize_t readlinkat(int folder, const char* path, char* buffer, std::size_t size) override;
    char* getcwd(char* buffer, std::size_t size) override;
    ssize_t read(int fd, void* buffer, std::size_t count) override;
    ssize_t pread(int fd, void* buffer, std::size_t count, off_t offset) override;
    ssize_t write(int fd, const void* buffer, std::size_t count) override;
    ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset) override;
    int ftruncate(int fd, off_t length) override;
    int fsync(int fd) override;
    int fchmod(int fd, mode_t mode) override;
    int fchown(int fd, uid_t owner, gid_t group) override;
    ssize_t flistxattr(int fd, char* names, std::size_t size) override;
    ssize_t fgetxattr(int fd, const char* name, void* value, std::size_t size) override;
    int fsetxattr(int fd, const char* name, const void* value, std::size_t size, int flags) override;
    int fremovexattr(int fd, const char* name) override;
    int flock(int fd, int operation) override;
    int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) override;
    int renameat(int fromFolder, const char* from, int toFolder, const char* to) override;
    int unlinkat(int folder, const char* path, int flags) override;
    int close(int fd) override;
};

// The calls in force: the real ones unless a test holds a ScopedSystemCalls.
Seam<SystemCalls>& systemCallsSeam();
inline SystemCalls& systemCalls() { return systemCallsSeam().get(); }

// Puts other calls in force for its lifetime: ScopedSystemCalls scoped(faulty);
class ScopedSystemCalls : public Seam<SystemCalls>::Override {
public:
    explicit ScopedSystemCalls(SystemCalls& calls) : Override(systemCallsSeam(), calls) {}
};
