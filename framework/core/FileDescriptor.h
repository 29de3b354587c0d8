// SPDX-License-Identifier: MIT
// FileDescriptor: owns one open descriptor and closes it, through the system-call seam,
// when it goes out of scope. Move-only.
#pragma once

#include <cerrno>
#include <utility>

#include "core/SystemCalls.h"

class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) reset(std::exchange(other.m_fd, -1));
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }

    // Closes what it holds (its error is not wanted) and takes `fd`.
    void reset(int fd = -1) {
        if (m_fd >= 0) systemCalls().close(m_fd);
        m_fd = fd;
    }
    // Closes and reports: 0 or the errno of close. The descriptor is gone either way.
    int close() {
        if (m_fd < 0) return 0;
        const int result = systemCalls().close(std::exchange(m_fd, -1));
        return result == 0 ? 0 : errno;
    }

private:
    int m_fd = -1;
};
