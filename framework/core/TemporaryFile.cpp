// SPDX-License-Identifier: MIT
#include "core/TemporaryFile.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <random>

namespace {

constexpr std::size_t kMaxTempBase = 200;  // keeps the temporary name under NAME_MAX
constexpr int kTempAttempts = 100;

// The names a signal handler may have to remove. A slot is free (0), being filled (1)
// or live (2); lock-free atomics keep the handler's reads safe.
struct LiveName {
    std::atomic<int> state{0};
    int folder = -1;
    char name[NAME_MAX + 1] = {};
};
constexpr int kSlots = 16;  // saves in progress at once in one process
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

void onInterrupt(int signal) {
    removeLiveTemporaryFiles();
    ::raise(signal);  // the action was reset to the default: it ends the process on return
}

std::string randomName(const std::string& targetName) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string name = "." + targetName.substr(0, kMaxTempBase) + ".";
    for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    return name + ".tmp";
}

}  // namespace

void removeLiveTemporaryFiles() noexcept {
    for (LiveName& live : g_live)
        if (live.state.load() == 2) ::unlinkat(live.folder, live.name, 0);
}

void removeTemporaryFilesOnInterrupt() {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct ::sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
        struct ::sigaction action {};
        action.sa_handler = onInterrupt;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        ::sigaction(signal, &action, nullptr);
    }
}

int TemporaryFile::create(int folder, const std::string& targetName, mode_t mode) {
    discard();
    m_folder = folder;
    const int fd = systemCalls().openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (fd >= 0) {
        m_fd.reset(fd);
        return 0;
    }
    // EISDIR: a kernel without unnamed files; EOPNOTSUPP: a file system without them.
    if (errno != EOPNOTSUPP && errno != EISDIR) return errno;
    return nameBeside(targetName, true, mode);
}

// Gives the file a fresh random name beside the target: a new file when `create`, else
// a link to the unnamed file.
int TemporaryFile::nameBeside(const std::string& targetName, bool create, mode_t mode) {
    SystemCalls& sys = systemCalls();
    for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
        const std::string name = randomName(targetName);
        // Known to the signal handler before it exists: a signal that arrives while the
        // name is made is handled just after the call returns, before anything else.
        m_slot = remember(m_folder, name);
        int result;
        if (create) {
            result = sys.openat(m_folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
            if (result >= 0) m_fd.reset(result);
        } else {
            // Through /proc, which needs no privilege; without /proc, AT_EMPTY_PATH may do.
            const std::string self = "/proc/self/fd/" + std::to_string(m_fd.get());
            result = sys.linkat(AT_FDCWD, self.c_str(), m_folder, name.c_str(), AT_SYMLINK_FOLLOW);
            if (result != 0 && errno == ENOENT)
                result = sys.linkat(m_fd.get(), "", m_folder, name.c_str(), AT_EMPTY_PATH);
        }
        if (result >= 0) {
            m_name = name;
            return 0;
        }
        const int osError = errno;
        forgetName();
        if (osError != EEXIST) return osError;
    }
    return EEXIST;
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

int TemporaryFile::linkAs(const std::string& targetName) {
    if (systemCalls().linkat(m_folder, m_name.c_str(), m_folder, targetName.c_str(), 0) != 0) return errno;
    discard();  // the file lives on under the target's name
    return 0;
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
