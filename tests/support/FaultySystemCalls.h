// SPDX-License-Identifier: MIT
// Test seam: the real system calls, except one chosen call that fails with a chosen errno.
// Syncs are skipped (they only cost time here); a sync can still be made to fail.
// A few standing refusals stand in for file systems and folders a test cannot make.
#pragma once

#include <fcntl.h>
#include <signal.h>

#include <unistd.h>

#include <cerrno>
#include <map>
#include <string>
#include <vector>

#include "core/SystemCalls.h"

enum class Call {
    open,
    openat,
    fstat,
    fstatat,
    readlinkat,
    getcwd,
    read,
    pread,
    write,
    pwrite,
    ftruncate,
    fsync,
    fchmod,
    fchown,
    flistxattr,
    fgetxattr,
    fsetxattr,
    fremovexattr,
    flock,
    linkat,
    renameat,
    unlinkat,
    close
};

// Whether a closed descriptor (FaultySystemCalls::closed()) was a save's temporary file:
// a named one, or an unnamed one ("#1234 (deleted)"), which is closed before the target's.
inline bool isTemporary(const std::string& closed) {
    return closed.find(".tmp") != std::string::npos || closed.find("/#") != std::string::npos;
}

class FaultySystemCalls : public PosixSystemCalls {
public:
    // The `nth` call (1-based, counted from now) of `call` fails with `osError`.
    void failOn(Call call, int osError, int nth = 1) {
        m_failing = call;
        m_osError = osError;
        m_nth = nth;
        m_counts.clear();
        m_closed.clear();
    }
    // Each read or write moves at most this many bytes (0: no limit).
    void limitTransfer(std::size_t bytes) { m_limit = bytes; }
    // Every write stores nothing and reports no error, as a device that is full may.
    void storeNothing() { m_storeNothing = true; }
    // A file system without unnamed files: O_TMPFILE is refused with EOPNOTSUPP.
    void withoutUnnamedFiles() { m_noUnnamedFiles = true; }
    // A folder that refuses new files (with EACCES: for every user, root included).
    void refuseNewFiles(int osError = EACCES) { m_refuseNewFiles = osError; }
    // Every rename refused with EPERM, as a sticky folder refuses a user who owns
    // neither the folder nor the file.
    void refuseRename() { m_refuseRename = true; }

    // The process kills itself (SIGKILL) just before its `nth` system call of any kind
    // (1-based, counted from now), as a crash or kill -9 would stop it there.
    void killBeforeCall(int nth) {
        m_killAt = nth;
        m_total = 0;
    }
    // The process sends itself `signal` just after its `nth` system call of any kind
    // returns, as a signal arriving during that call is handled on its return.
    void signalAfterCall(int nth, int signal) {
        m_signalAt = nth;
        m_signal = signal;
        m_total = 0;
    }
    // System calls of any kind so far.
    int total() const { return m_total; }

    int count(Call call) const {
        const auto it = m_counts.find(call);
        return it == m_counts.end() ? 0 : it->second;
    }
    bool fired() const { return m_fired; }
    // What each close closed, in order: "/tmp/x/a.cfg", "/tmp/x/#1234 (deleted)", ...
    const std::vector<std::string>& closed() const { return m_closed; }

    int open(const char* p, int f, mode_t m) override {
        return hit(Call::open) ? -1 : after(PosixSystemCalls::open(p, f, m));
    }
    int openat(int d, const char* p, int f, mode_t m) override {
        if (hit(Call::openat)) return -1;
        const bool unnamed = (f & O_TMPFILE) == O_TMPFILE;
        if ((unnamed || (f & O_CREAT)) && m_refuseNewFiles != 0) return after(refuse(m_refuseNewFiles));
        if (unnamed && m_noUnnamedFiles) return after(refuse(EOPNOTSUPP));
        return after(PosixSystemCalls::openat(d, p, f, m));
    }
    int fstat(int fd, struct ::stat* s) override {
        return hit(Call::fstat) ? -1 : after(PosixSystemCalls::fstat(fd, s));
    }
    int fstatat(int d, const char* p, struct ::stat* s, int f) override {
        return hit(Call::fstatat) ? -1 : after(PosixSystemCalls::fstatat(d, p, s, f));
    }
    ssize_t readlinkat(int d, const char* p, char* b, std::size_t n) override {
        return hit(Call::readlinkat) ? -1 : after(PosixSystemCalls::readlinkat(d, p, b, n));
    }
    char* getcwd(char* b, std::size_t n) override {
        return hit(Call::getcwd) ? nullptr : after(PosixSystemCalls::getcwd(b, n));
    }
    ssize_t read(int fd, void* b, std::size_t n) override {
        return hit(Call::read) ? -1 : after(PosixSystemCalls::read(fd, b, limited(n)));
    }
    ssize_t pread(int fd, void* b, std::size_t n, off_t o) override {
        return hit(Call::pread) ? -1 : after(PosixSystemCalls::pread(fd, b, limited(n), o));
    }
    ssize_t write(int fd, const void* b, std::size_t n) override {
        if (hit(Call::write)) return -1;
        return m_storeNothing ? 0 : after(PosixSystemCalls::write(fd, b, limited(n)));
    }
    ssize_t pwrite(int fd, const void* b, std::size_t n, off_t o) override {
        if (hit(Call::pwrite)) return -1;
        return m_storeNothing ? 0 : after(PosixSystemCalls::pwrite(fd, b, limited(n), o));
    }
    int ftruncate(int fd, off_t n) override {
        return hit(Call::ftruncate) ? -1 : after(PosixSystemCalls::ftruncate(fd, n));
    }
    // A sync that does not fail is skipped: no test can tell, and a real one may take a second.
    int fsync(int fd) override {
        if (hit(Call::fsync)) return -1;
        return after(fd >= 0 ? 0 : PosixSystemCalls::fsync(fd));  // a bad descriptor still fails
    }
    int fchmod(int fd, mode_t m) override { return hit(Call::fchmod) ? -1 : after(PosixSystemCalls::fchmod(fd, m)); }
    int fchown(int fd, uid_t u, gid_t g) override {
        return hit(Call::fchown) ? -1 : after(PosixSystemCalls::fchown(fd, u, g));
    }
    ssize_t flistxattr(int fd, char* b, std::size_t n) override {
        return hit(Call::flistxattr) ? -1 : after(PosixSystemCalls::flistxattr(fd, b, n));
    }
    ssize_t fgetxattr(int fd, const char* k, void* v, std::size_t n) override {
        return hit(Call::fgetxattr) ? -1 : after(PosixSystemCalls::fgetxattr(fd, k, v, n));
    }
    int fsetxattr(int fd, const char* k, const void* v, std::size_t n, int f) override {
        return hit(Call::fsetxattr) ? -1 : after(PosixSystemCalls::fsetxattr(fd, k, v, n, f));
    }
    int fremovexattr(int fd, const char* k) override {
        return hit(Call::fremovexattr) ? -1 : after(PosixSystemCalls::fremovexattr(fd, k));
    }
    int flock(int fd, int op) override { return hit(Call::flock) ? -1 : after(PosixSystemCalls::flock(fd, op)); }
    int linkat(int d1, const char* a, int d2, const char* b, int f) override {
        return hit(Call::linkat) ? -1 : after(PosixSystemCalls::linkat(d1, a, d2, b, f));
    }
    int renameat(int d1, const char* a, int d2, const char* b) override {
        if (hit(Call::renameat)) return -1;
        return m_refuseRename ? after(refuse(EPERM)) : after(PosixSystemCalls::renameat(d1, a, d2, b));
    }
    int unlinkat(int d, const char* p, int f) override {
        return hit(Call::unlinkat) ? -1 : after(PosixSystemCalls::unlinkat(d, p, f));
    }
    // As on Linux, a failing close still releases the descriptor.
    int close(int fd) override {
        char target[4096];
        const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target);
        m_closed.emplace_back(target, n > 0 ? static_cast<std::size_t>(n) : 0);
        const bool fail = hit(Call::close);
        const int result = after(PosixSystemCalls::close(fd));
        if (!fail) return result;
        errno = m_osError;
        return -1;
    }

private:
    bool hit(Call call) {
        if (++m_total == m_killAt) ::kill(::getpid(), SIGKILL);
        const int n = ++m_counts[call];
        if (call != m_failing || n != m_nth) return false;
        m_fired = true;
        errno = m_osError;
        return true;
    }
    template <class Result>
    Result after(Result result) {
        if (m_total == m_signalAt) {
            const int saved = errno;
            ::kill(::getpid(), m_signal);
            errno = saved;
        }
        return result;
    }
    static int refuse(int osError) {
        errno = osError;
        return -1;
    }
    std::size_t limited(std::size_t n) const { return m_limit != 0 && n > m_limit ? m_limit : n; }

    std::map<Call, int> m_counts;
    std::vector<std::string> m_closed;
    int m_total = 0;
    int m_killAt = 0;  // 0: never
    int m_signalAt = 0;
    int m_signal = 0;
    Call m_failing = Call::open;
    int m_osError = 0;
    int m_nth = 0;  // 0: nothing fails
    std::size_t m_limit = 0;
    bool m_fired = false;
    bool m_storeNothing = false;
    bool m_noUnnamedFiles = false;
    int m_refuseNewFiles = 0;
    bool m_refuseRename = false;
};
