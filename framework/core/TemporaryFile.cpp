// SPDX-License-Identifier: MIT
#include "core/TemporaryFile.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>
#include <thread>

namespace {

constexpr char kOwnSuffix[] = ".brevant.tmp";
constexpr std::size_t kRandomLetters = 6;  // ".XXXXXX.tmp", no longer than the record's own suffix
constexpr int kTempAttempts = 100;
// What may stand before the suffix: with the leading dot and the suffix, under NAME_MAX
// (and so under exFAT's 255 UTF-16 units, which a name never has more of than bytes).
constexpr std::size_t kMaxBase = NAME_MAX - 1 - (sizeof kOwnSuffix - 1);
constexpr std::size_t kCutMark = 9;  // "~" and 8 hex digits of the whole name
constexpr int kLost = -1;            // a new name another save removed before it was locked

// The names a signal handler may have to remove. A slot is free (0), being filled (1)
// or live (2); lock-free atomics keep the handler's reads safe.
struct LiveName {
    std::atomic<int> state{0};
    int folder = -1;
    char name[NAME_MAX + 1] = {};
};
constexpr int kSlots = 64;  // saves in progress at once in one process
LiveName g_live[kSlots];

int remember(int folder, const std::string& name) {
    for (int i = 0; i < kSlots; ++i) {
        int expected = 0;
        if (!g_live[i].state.compare_exchange_strong(expected, 1)) continue;
        g_live[i].folder = folder;
        std::memcpy(g_live[i].name, name.c_str(), name.size() + 1);
        g_live[i].state.store(2);
        return i;
    }
    return -1;  // all taken: this name is not removed on interruption
}

void onFatalSignal(int signal) {
    removeLiveTemporaryFiles();
    ::raise(signal);  // the action was reset to the default: it ends the process on return
}

// The name of the target before the suffix: whole, or cut at a character (UTF-8 lead or
// single byte) and marked with a hash of the whole name, so that two long names that
// begin alike still get names of their own.
std::string baseOf(const std::string& targetName) {
    if (targetName.size() <= kMaxBase) return targetName;
    std::size_t end = kMaxBase - kCutMark;
    while (end > 0 && (static_cast<unsigned char>(targetName[end]) & 0xC0) == 0x80) --end;
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (const char c : targetName) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    char mark[kCutMark + 1];
    std::snprintf(mark, sizeof mark, "~%08x", static_cast<unsigned>(hash));
    return targetName.substr(0, end) + mark;
}

std::string randomName(const std::string& targetName) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string name = "." + baseOf(targetName) + ".";
    for (std::size_t i = 0; i < kRandomLetters; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    return name + ".tmp";
}

// Frees `name` in `folder` if what holds it is a temporary file that a killed save left:
// a regular file of one link that no live save holds locked. True when the name is free.
bool removeLeftover(int folder, const std::string& name) {
    SystemCalls& sys = systemCalls();
    const int fd = sys.openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
    if (fd < 0) return errno == ENOENT;
    FileDescriptor held(fd);
    struct ::stat info {};
    if (sys.fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1) return false;
    // Where files cannot be locked, no save holds one: what stands there is left over.
    if (sys.flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return false;
    struct ::stat now {};  // still the file under that name
    if (sys.fstatat(folder, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
    if (now.st_dev != info.st_dev || now.st_ino != info.st_ino) return false;
    return sys.unlinkat(folder, name.c_str(), 0) == 0 || errno == ENOENT;
}

// Links the unnamed file `fd` as `name`: through /proc, which needs no privilege;
// without /proc, AT_EMPTY_PATH may do.
int linkUnnamed(int fd, int folder, const char* name) {
    SystemCalls& sys = systemCalls();
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (sys.linkat(AT_FDCWD, self.c_str(), folder, name, AT_SYMLINK_FOLLOW) == 0) return 0;
    if (errno != ENOENT) return errno;
    return sys.linkat(fd, "", folder, name, AT_EMPTY_PATH) == 0 ? 0 : errno;
}

// How a file system that cannot rename without replacing answers RENAME_NOREPLACE.
bool withoutNoReplace(int osError) { return osError == EINVAL || osError == ENOSYS || osError == EOPNOTSUPP; }

// The folder's lock, for claims by a check and a rename: held a moment by each, so waited for.
int lockFolder(int folder, FileDescriptor& lock) {
    SystemCalls& sys = systemCalls();
    const int fd = sys.openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return errno == EACCES ? 0 : errno;  // a folder we may only search: unlocked
    lock.reset(fd);
    for (int attempt = 0; attempt < 2000; ++attempt) {
        if (sys.flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return EWOULDBLOCK;
}

}  // namespace

std::string temporaryNameOf(const std::string& targetName) { return "." + baseOf(targetName) + kOwnSuffix; }

void removeLiveTemporaryFiles() noexcept {
    for (LiveName& live : g_live)
        if (live.state.load() == 2) ::unlinkat(live.folder, live.name, 0);
}

void removeTemporaryFilesOnInterrupt() {
    // Every signal whose default is to end the process (with a core or without) and that a
    // handler can catch.
    static constexpr int kFatal[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,
                                     SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU,
                                     SIGXFSZ, SIGVTALRM, SIGPROF, SIGPOLL, SIGPWR,  SIGSYS};
    const auto install = [](int signal) {
        struct ::sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;
        struct ::sigaction action {};
        action.sa_handler = onFatalSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        ::sigaction(signal, &action, nullptr);
    };
    for (const int signal : kFatal) install(signal);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) install(signal);
}

int TemporaryFile::create(int folder, const std::string& targetName, mode_t mode, bool named) {
    discard();
    m_folder = folder;
    m_linksRefused = false;
    if (!named) {
        const int fd = systemCalls().openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
        if (fd >= 0) {
            m_fd.reset(fd);
            // Locked before it has a name: no other save takes it for a leftover.
            systemCalls().flock(fd, LOCK_EX | LOCK_NB);
            return 0;
        }
        // EOPNOTSUPP: a file system without unnamed files; EISDIR: a kernel without them.
        if (errno != EOPNOTSUPP && errno != EISDIR) return errno;
    }
    return nameBeside(targetName, true, mode);
}

// Gives the file its name beside the target: a new file when `create`, else a link to the
// unnamed file. The record's own name first, freed if a killed save left it; random names
// when it is held.
int TemporaryFile::nameBeside(const std::string& targetName, bool create, mode_t mode) {
    std::string name = temporaryNameOf(targetName);
    bool own = true, cleaned = false;
    for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
        const int result = makeName(name, create, mode);
        if (result == 0) return 0;
        if (result == kLost) continue;  // the same name again
        if (result != EEXIST) return result;
        if (own && !cleaned && removeLeftover(m_folder, name)) {
            cleaned = true;
            continue;
        }
        own = false;
        name = randomName(targetName);
    }
    return EEXIST;
}

// One try at `name`: 0, EEXIST when it is taken, kLost when another save took the new file
// for a leftover before it was locked, or another errno.
int TemporaryFile::makeName(const std::string& name, bool create, mode_t mode) {
    SystemCalls& sys = systemCalls();
    // Known to the signal handler before it exists: a signal that arrives while the name is
    // made is handled just after the call returns, before anything else.
    m_slot = remember(m_folder, name);
    if (!create) {
        const int e = linkUnnamed(m_fd.get(), m_folder, name.c_str());
        if (e != 0) {
            forgetName();
            m_linksRefused = withoutHardLinks(e);
            return e;
        }
        m_name = name;
        return 0;
    }
    const int fd = sys.openat(m_folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
        const int e = errno;
        forgetName();
        return e;
    }
    m_fd.reset(fd);
    m_name = name;
    // Until it is locked another save may take it for a leftover: one that holds it now, or
    // removed it meanwhile, has made it useless. (Where nothing can be locked, nothing is.)
    const bool held = sys.flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    struct ::stat info {};
    if (held || (sys.fstat(fd, &info) == 0 && info.st_nlink == 0)) {
        m_fd.reset();
        forgetName();
        return kLost;
    }
    return 0;
}

int TemporaryFile::complete(const std::string& targetName) {
    if (systemCalls().fsync(m_fd.get()) != 0) return errno;
    if (m_name.empty())
        if (const int e = nameBeside(targetName, false, 0)) return e;
    return m_fd.close();
}

int TemporaryFile::rename(const std::string& targetName) {
    if (systemCalls().renameat(m_folder, m_name.c_str(), m_folder, targetName.c_str()) != 0) return errno;
    forgetName();  // it is the target's name now
    return 0;
}

int TemporaryFile::claim(const std::string& targetName) {
    SystemCalls& sys = systemCalls();
    if (sys.fsync(m_fd.get()) != 0) return errno;
    if (!m_name.empty()) {
        if (const int e = m_fd.close()) return e;
        return claimNamed(targetName);
    }
    // The unnamed file takes the name at once, or nothing does.
    if (const int e = linkUnnamed(m_fd.get(), m_folder, targetName.c_str())) {
        m_linksRefused = withoutHardLinks(e);
        return e;
    }
    if (const int e = m_fd.close()) {
        sys.unlinkat(m_folder, targetName.c_str(), 0);  // not known to be whole: not left standing
        return e;
    }
    return 0;
}

// A named file takes the name by a rename that never replaces; where the file system has
// none, by a link; where it has neither (FAT and exFAT through FUSE), by a rename after
// checking the name is free, with the folder locked against other saves doing the same.
int TemporaryFile::claimNamed(const std::string& targetName) {
    SystemCalls& sys = systemCalls();
    const char* from = m_name.c_str();
    const char* to = targetName.c_str();
    if (sys.renameat2(m_folder, from, m_folder, to, RENAME_NOREPLACE) == 0) {
        forgetName();
        return 0;
    }
    if (!withoutNoReplace(errno)) return errno;
    if (sys.linkat(m_folder, from, m_folder, to, 0) == 0) {
        discard();  // the file lives on under the target's name
        return 0;
    }
    if (!withoutHardLinks(errno)) return errno;
    FileDescriptor lock;
    if (const int e = lockFolder(m_folder, lock)) return e;
    struct ::stat info {};
    if (sys.fstatat(m_folder, to, &info, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
    if (errno != ENOENT) return errno;
    return rename(targetName);
}

void TemporaryFile::discard() {
    m_fd.reset();
    if (!m_name.empty()) systemCalls().unlinkat(m_folder, m_name.c_str(), 0);
    forgetName();
}

void TemporaryFile::forgetName() {
    if (m_slot >= 0) g_live[m_slot].state.store(0);
    m_slot = -1;
    m_name.clear();
}
