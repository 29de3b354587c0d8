// SPDX-License-Identifier: MIT
// Real files for tests: a fresh folder per test, removed afterwards, and small helpers.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

// Removes everything below the folder `fd` without naming any path longer than one name,
// so that folders deeper than PATH_MAX go too (std::filesystem::remove_all cannot).
inline void removeBelow(int fd) {
    DIR* dir = ::fdopendir(::dup(fd));
    if (!dir) return;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        if (::unlinkat(fd, name.c_str(), 0) == 0) continue;
        const int below = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (below >= 0) {
            removeBelow(below);
            ::close(below);
        }
        ::unlinkat(fd, name.c_str(), AT_REMOVEDIR);
    }
    ::closedir(dir);
}

// Makes `depth` folders named `name`, each in the one before, below the folder `top`;
// returns the deepest, open (or -1).
inline int makeDeepFolder(const std::string& top, const std::string& name, int depth) {
    int fd = ::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; i < depth && fd >= 0; ++i) {
        const int next = ::mkdirat(fd, name.c_str(), 0700) == 0
                             ? ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
                             : -1;
        ::close(fd);
        fd = next;
    }
    return fd;
}

class TempFolder {
public:
    // Where the folder is made: the temporary folder, or memory (/dev/shm, where it is a
    // writable folder) for tests that make thousands of small files and folders.
    enum class Medium { disk, memory };

    explicit TempFolder(Medium medium = Medium::disk) {
        std::filesystem::path base = std::filesystem::temp_directory_path();
        if (medium == Medium::memory && ::access("/dev/shm", W_OK | X_OK) == 0) base = "/dev/shm";
        std::string pattern = (base / "brevant-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~TempFolder() {
        const int fd = ::open(m_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {  // however deep a test made it
            removeBelow(fd);
            ::close(fd);
        }
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string path(const std::string& name) const { return m_path + "/" + name; }
    const std::string& path() const { return m_path; }

    // Names in the folder, hidden ones (temporary files) included.
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& entry : std::filesystem::directory_iterator(m_path))
            result.push_back(entry.path().filename().string());
        return result;
    }

private:
    std::string m_path;
};

inline void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

inline std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline int openDescriptorCount() {
    int count = 0;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (::readdir(dir)) ++count;
        ::closedir(dir);
    }
    return count;
}

inline mode_t modeOf(const std::string& path) {
    struct ::stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_mode;
}

// Another process holding an exclusive flock on a file until destroyed.
class LockHolder {
public:
    explicit LockHolder(const std::string& path) {
        int ready[2], release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0) throw std::runtime_error("pipe");
        m_child = ::fork();
        if (m_child == 0) {
            ::close(ready[0]);
            ::close(release[1]);  // else the read below never sees the end
            const int fd = ::open(path.c_str(), O_RDONLY);
            const char ok = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
            (void)!::write(ready[1], &ok, 1);
            char c;
            (void)!::read(release[0], &c, 1);  // returns when the parent closes its end
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        char ok = 'n';
        (void)!::read(ready[0], &ok, 1);
        ::close(ready[0]);
        m_release = release[1];
        if (ok != 'y') {
            ::close(m_release);
            ::waitpid(m_child, nullptr, 0);
            throw std::runtime_error("child could not lock " + path);
        }
    }
    ~LockHolder() {
        ::close(m_release);
        int status = 0;
        ::waitpid(m_child, &status, 0);
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

private:
    pid_t m_child = -1;
    int m_release = -1;
};
