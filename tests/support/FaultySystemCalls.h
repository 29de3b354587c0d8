// SPDX-License-Identifier: MIT
// Test seam: the real system calls, except one chosen call that fails with a chosen errno.
// Syncs are skipped (they only cost time here); a sync can still be made to fail.
// A few standing refusals stand in for file systems and folders a test cannot make.
// Every call of the seam's list (core/SystemCalls.h) can fail here without a line of its own.
#pragma once

#include <fcntl.h>
#include <signal.h>

#include <unistd.h>

#include <cerrno>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "core/SystemCalls.h"

// Every call of the seam (core/SystemCalls.h), by name.
enum class Call {
#define BREVANT_CALL_NAME(name, Result, parameters, arguments) name,
    BREVANT_SYSTEM_CALLS(BREVANT_CALL_NAME)
#undef BREVANT_CALL_NAME
};

// Whether a closed descriptor (FaultySystemCalls::closed()) was a save's temporary file:
// a named one, or an unnamed one ("#1234 (deleted)"), which is closed before the target's.
inline bool isTemporary(const std::string& closed) {
    return closed.find(".tmp") != std::string::npos || closed.find("/#") != std::string::npos;
}

// The real calls under standing conditions that a test cannot make for real: short transfers,
// a full device, a file system without unnamed files, hard links, renames that never
// replace, modes and owners, or attributes (FAT and exFAT, through the kernel or FUSE), a
// folder that refuses new files or renames. Syncs are skipped; what each close closed and
// each sync synced is written down.
class ConditionedSystemCalls : public PosixSystemCalls {
public:
    // Each read or write moves at most this many bytes (0: no limit).
    void limitTransfer(std::size_t bytes) { m_limit = bytes; }
    // Every write stores nothing and reports no error, as a device that is full may.
    void storeNothing() { m_storeNothing = true; }
    // A file system without unnamed files: O_TMPFILE is refused with EOPNOTSUPP (or as a
    // kernel without them refuses it, EISDIR).
    void withoutUnnamedFiles(int osError = EOPNOTSUPP) { m_noUnnamedFiles = osError; }
    // A folder that refuses new files (with EACCES: for every user, root included).
    void refuseNewFiles(int osError = EACCES) { m_refuseNewFiles = osError; }
    // Every rename refused: EPERM as a sticky folder refuses a user who owns neither the
    // folder nor the file, EBUSY or EXDEV as the kernel refuses a file mounted over another.
    void refuseRename(int osError = EPERM) { m_refuseRename = osError; }
    // A file system without hard links: every link refused with `osError` (EPERM from FAT
    // and exFAT).
    void withoutHardLinks(int osError = EPERM) { m_noHardLinks = osError; }
    // A file system whose rename cannot refuse to replace: RENAME_NOREPLACE refused with
    // EINVAL (FAT and exFAT through FUSE).
    void withoutRenameNoReplace() { m_noRenameNoReplace = true; }
    // A file system that keeps no modes and owners: fchmod and fchown refused with
    // `osError` (ENOSYS from FAT through FUSE, EPERM from the kernel's FAT).
    void withoutModes(int osError) { m_noModes = osError; }
    // A file system without extended attributes: each xattr call refused with `osError`.
    void withoutAttributes(int osError = EOPNOTSUPP) { m_noAttributes = osError; }

    // What each close closed, in order: "/tmp/x/a.cfg", "/tmp/x/#1234 (deleted)", ...
    const std::vector<std::string>& closed() const { return m_closed; }
    // What each sync that succeeded synced, in order, as closed() names it.
    const std::vector<std::string>& synced() const { return m_synced; }

    int openat(int d, const char* p, int f, mode_t m) override {
        const bool unnamed = (f & O_TMPFILE) == O_TMPFILE;
        if ((unnamed || (f & O_CREAT)) && m_refuseNewFiles != 0) return refuse(m_refuseNewFiles);
        if (unnamed && m_noUnnamedFiles) return refuse(m_noUnnamedFiles);
        return PosixSystemCalls::openat(d, p, f, m);
    }
    ssize_t read(int fd, void* b, std::size_t n) override { return PosixSystemCalls::read(fd, b, limited(n)); }
    ssize_t pread(int fd, void* b, std::size_t n, off_t o) override {
        return PosixSystemCalls::pread(fd, b, limited(n), o);
    }
    ssize_t write(int fd, const void* b, std::size_t n) override {
        return m_storeNothing ? 0 : PosixSystemCalls::write(fd, b, limited(n));
    }
    ssize_t pwrite(int fd, const void* b, std::size_t n, off_t o) override {
        return m_storeNothing ? 0 : PosixSystemCalls::pwrite(fd, b, limited(n), o);
    }
    // No test can tell a skipped sync, and a real one may take a second; a bad descriptor
    // still fails.
    int fsync(int fd) override {
        if (fd < 0) return PosixSystemCalls::fsync(fd);
        m_synced.push_back(describe(fd));
        return 0;
    }
    int renameat(int d1, const char* a, int d2, const char* b) override {
        return m_refuseRename ? refuse(m_refuseRename) : PosixSystemCalls::renameat(d1, a, d2, b);
    }
    int renameat2(int d1, const char* a, int d2, const char* b, unsigned flags) override {
        if (flags != 0 && m_noRenameNoReplace) return refuse(EINVAL);
        return PosixSystemCalls::renameat2(d1, a, d2, b, flags);
    }
    int linkat(int d1, const char* a, int d2, const char* b, int flags) override {
        return m_noHardLinks ? refuse(m_noHardLinks) : PosixSystemCalls::linkat(d1, a, d2, b, flags);
    }
    int fchmod(int fd, mode_t mode) override {
        return m_noModes ? refuse(m_noModes) : PosixSystemCalls::fchmod(fd, mode);
    }
    int fchown(int fd, uid_t owner, gid_t group) override {
        return m_noModes ? refuse(m_noModes) : PosixSystemCalls::fchown(fd, owner, group);
    }
    ssize_t flistxattr(int fd, char* names, std::size_t size) override {
        return m_noAttributes ? refuse(m_noAttributes) : PosixSystemCalls::flistxattr(fd, names, size);
    }
    ssize_t fgetxattr(int fd, const char* name, void* value, std::size_t size) override {
        return m_noAttributes ? refuse(m_noAttributes) : PosixSystemCalls::fgetxattr(fd, name, value, size);
    }
    int fsetxattr(int fd, const char* name, const void* value, std::size_t size, int flags) override {
        return m_noAttributes ? refuse(m_noAttributes) : PosixSystemCalls::fsetxattr(fd, name, value, size, flags);
    }
    int fremovexattr(int fd, const char* name) override {
        return m_noAttributes ? refuse(m_noAttributes) : PosixSystemCalls::fremovexattr(fd, name);
    }
    int close(int fd) override {
        m_closed.push_back(describe(fd));
        return PosixSystemCalls::close(fd);
    }

protected:
    std::vector<std::string> m_closed;
    std::vector<std::string> m_synced;

private:
    static int refuse(int osError) {
        errno = osError;
        return -1;
    }
    static std::string describe(int fd) {
        char target[4096];
        const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target);
        return std::string(target, n > 0 ? static_cast<std::size_t>(n) : 0);
    }
    std::size_t limited(std::size_t n) const { return m_limit != 0 && n > m_limit ? m_limit : n; }

    std::size_t m_limit = 0;
    bool m_storeNothing = false;
    int m_noUnnamedFiles = 0;
    int m_refuseNewFiles = 0;
    int m_refuseRename = 0;
    int m_noHardLinks = 0;
    bool m_noRenameNoReplace = false;
    int m_noModes = 0;
    int m_noAttributes = 0;
};

// Test seam: the conditioned calls, except one chosen call that fails with a chosen errno;
// also a kill or a signal at a chosen call.
class FaultySystemCalls : public ConditionedSystemCalls {
public:
    // The `nth` call (1-based, counted from now) of `call` fails with `osError`.
    void failOn(Call call, int osError, int nth = 1) {
        m_failing = call;
        m_osError = osError;
        m_nth = nth;
        m_counts.clear();
        m_closed.clear();
        m_synced.clear();
    }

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

#define BREVANT_FAULTY_CALL(name, Result, parameters, arguments)                                   \
    Result name parameters override {                                                              \
        return faulty<Result>(Call::name, [&] { return ConditionedSystemCalls::name arguments; }); \
    }
    BREVANT_SYSTEM_CALLS(BREVANT_FAULTY_CALL)
#undef BREVANT_FAULTY_CALL

private:
    // What a failed call returns: nullptr for a pointer, else -1.
    template <class Result>
    static Result failed() {
        if constexpr (std::is_pointer_v<Result>)
            return nullptr;
        else
            return -1;
    }
    template <class Result, class Real>
    Result faulty(Call call, Real real) {
        const bool fail = hit(call);
        // As on Linux, a failing close still releases the descriptor.
        if (fail && call != Call::close) return failed<Result>();
        const Result result = after(real());
        if (!fail) return result;
        errno = m_osError;
        return failed<Result>();
    }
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

    std::map<Call, int> m_counts;
    int m_total = 0;
    int m_killAt = 0;  // 0: never
    int m_signalAt = 0;
    int m_signal = 0;
    Call m_failing = Call::open;
    int m_osError = 0;
    int m_nth = 0;  // 0: nothing fails
    bool m_fired = false;
};
