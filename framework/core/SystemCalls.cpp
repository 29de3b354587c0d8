// SPDX-License-Identifier: MIT
#include "core/SystemCalls.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>

int PosixSystemCalls::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
int PosixSystemCalls::openat(int folder, const char* path, int flags, mode_t mode) {
    return ::openat(folder, path, flags, mode);
}
int PosixSystemCalls::fstat(int fd, struct ::stat* info) { return ::fstat(fd, info); }
int PosixSystemCalls::fstatat(int folder, const char* path, struct ::stat* info, int flags) {
    return ::fstatat(folder, path, info, flags);
}
ssize_t PosixSystemCalls::readlinkat(int folder, const char* path, char* buffer, std::size_t size) {
    return ::readlinkat(folder, path, buffer, size);
}
char* PosixSystemCalls::getcwd(char* buffer, std::size_t size) { return ::getcwd(buffer, size); }
ssize_t PosixSystemCalls::read(int fd, void* buffer, std::size_t count) { return ::read(fd, buffer, count); }
ssize_t PosixSystemCalls::pread(int fd, void* buffer, std::size_t count, off_t offset) {
    return ::pread(fd, buffer, count, offset);
}
ssize_t PosixSystemCalls::write(int fd, const void* buffer, std::size_t count) { return ::write(fd, buffer, count); }
ssize_t PosixSystemCalls::pwrite(int fd, const void* buffer, std::size_t count, off_t offset) {
    return ::pwrite(fd, buffer, count, offset);
}
int PosixSystemCalls::ftruncate(int fd, off_t length) { return ::ftruncate(fd, length); }
int PosixSystemCalls::fsync(int fd) { return ::fsync(fd); }
int PosixSystemCalls::fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int PosixSystemCalls::fchown(int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); }
ssize_t PosixSystemCalls::flistxattr(int fd, char* names, std::size_t size) { return ::flistxattr(fd, names, size); }
ssize_t PosixSystemCalls::fgetxattr(int fd, const char* name, void* value, std::size_t size) {
    return ::fgetxattr(fd, name, value, size);
}
int PosixSystemCalls::fsetxattr(int fd, const char* name, const void* value, std::size_t size, int flags) {
    return ::fsetxattr(fd, name, value, size, flags);
}
int PosixSystemCalls::fremovexattr(int fd, const char* name) { return ::fremovexattr(fd, name); }
int PosixSystemCalls::flock(int fd, int operation) { return ::flock(fd, operation); }
int PosixSystemCalls::linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
    return ::linkat(fromFolder, from, toFolder, to, flags);
}
int PosixSystemCalls::renameat(int fromFolder, const char* from, int toFolder, const char* to) {
    return ::renameat(fromFolder, from, toFolder, to);
}
int PosixSystemCalls::unlinkat(int folder, const char* path, int flags) { return ::unlinkat(folder, path, flags); }
int PosixSystemCalls::close(int fd) { return ::close(fd); }

Seam<SystemCalls>& systemCallsSeam() {
    static PosixSystemCalls posix;
    static Seam<SystemCalls> seam(posix);
    return seam;
}
