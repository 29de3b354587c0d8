// SPDX-License-Identifier: MIT
// The one seam between the file layer and the kernel: every system call CFile makes
// goes through SystemCalls, so tests can make any one of them fail.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

#include "core/Seam.h"

// Every call of the seam, one line each: X(name, result, (parameters), (arguments)).
// Each behaves as its POSIX or Linux namesake: -1 (nullptr for a pointer) and errno on failure.
// The interface, the real calls, the tests' FaultySystemCalls and the fault sweep's list of
// calls are all made from this list, so adding a call is adding its line here. The real call
// is ::name(arguments); where the C library has no such function, define one of that name
// in SystemCalls.cpp, above the real calls.
#define BREVANT_SYSTEM_CALLS(X)                                                                                    \
    X(open, int, (const char* path, int flags, mode_t mode), (path, flags, mode))                                  \
    X(openat, int, (int folder, const char* path, int flags, mode_t mode), (folder, path, flags, mode))            \
    X(fstat, int, (int fd, struct ::stat* info), (fd, info))                                                       \
    X(fstatat, int, (int folder, const char* path, struct ::stat* info, int flags), (folder, path, info, flags))   \
    X(readlinkat, ssize_t, (int folder, const char* path, char* buffer, std::size_t size),                         \
      (folder, path, buffer, size))                                                                                \
    X(getcwd, char*, (char* buffer, std::size_t size), (buffer, size))                                             \
    X(read, ssize_t, (int fd, void* buffer, std::size_t count), (fd, buffer, count))                               \
    X(pread, ssize_t, (int fd, void* buffer, std::size_t count, off_t offset), (fd, buffer, count, offset))        \
    X(write, ssize_t, (int fd, const void* buffer, std::size_t count), (fd, buffer, count))                        \
    X(pwrite, ssize_t, (int fd, const void* buffer, std::size_t count, off_t offset), (fd, buffer, count, offset)) \
    X(ftruncate, int, (int fd, off_t length), (fd, length))                                                        \
    X(fsync, int, (int fd), (fd))                                                                                  \
    X(fchmod, int, (int fd, mode_t mode), (fd, mode))                                                              \
    X(fchown, int, (int fd, uid_t owner, gid_t group), (fd, owner, group))                                         \
    X(flistxattr, ssize_t, (int fd, char* names, std::size_t size), (fd, names, size))                             \
    X(fgetxattr, ssize_t, (int fd, const char* name, void* value, std::size_t size), (fd, name, value, size))      \
    X(fsetxattr, int, (int fd, const char* name, const void* value, std::size_t size, int flags),                  \
      (fd, name, value, size, flags))                                                                              \
    X(fremovexattr, int, (int fd, const char* name), (fd, name))                                                   \
    X(flock, int, (int fd, int operation), (fd, operation))                                                        \
    X(linkat, int, (int fromFolder, const char* from, int toFolder, const char* to, int flags),                    \
      (fromFolder, from, toFolder, to, flags))                                                                     \
    X(renameat, int, (int fromFolder, const char* from, int toFolder, const char* to),                             \
      (fromFolder, from, toFolder, to))                                                                            \
    X(renameat2, int, (int fromFolder, const char* from, int toFolder, const char* to, unsigned flags),            \
      (fromFolder, from, toFolder, to, flags))                                                                     \
    X(unlinkat, int, (int folder, const char* path, int flags), (folder, path, flags))                             \
    X(close, int, (int fd), (fd))

class SystemCalls {
public:
    virtual ~SystemCalls() = default;

#define BREVANT_DECLARE_CALL(name, Result, parameters, arguments) virtual Result name parameters = 0;
    BREVANT_SYSTEM_CALLS(BREVANT_DECLARE_CALL)
#undef BREVANT_DECLARE_CALL
};

// The real calls. Tests derive from it and override the call they break.
class PosixSystemCalls : public SystemCalls {
public:
#define BREVANT_DECLARE_CALL(name, Result, parameters, arguments) Result name parameters override;
    BREVANT_SYSTEM_CALLS(BREVANT_DECLARE_CALL)
#undef BREVANT_DECLARE_CALL
};

// The calls in force: the real ones unless a test holds a ScopedSystemCalls.
Seam<SystemCalls>& systemCallsSeam();
inline SystemCalls& systemCalls() { return systemCallsSeam().get(); }

// Puts other calls in force for its lifetime: ScopedSystemCalls scoped(faulty);
class ScopedSystemCalls : public Seam<SystemCalls>::Override {
public:
    explicit ScopedSystemCalls(SystemCalls& calls) : Override(systemCallsSeam(), calls) {}
};
