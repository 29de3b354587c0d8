// SPDX-License-Identifier: MIT
#include "core/InPlaceWrite.h"

#include <cerrno>

#include "core/SystemCalls.h"

namespace {

// Loops because pwrite may write fewer bytes than asked, and retries EINTR. A zero-byte write
// becomes ENOSPC, so the loop cannot spin forever. Offsets count from the start of the file, so
// the file position is left as it was.
int writeAt(int fd, const std::uint8_t* bytes, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = systemCalls().pwrite(fd, bytes + done, count - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return ENOSPC;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

}  // namespace

int InPlaceWrite::begin(int fd, std::uint64_t size) {
    // The size is checked before allocating, so an oversized file costs no memory. m_touched is
    // reset so that a fresh begin has nothing to restore.
    if (size > kMaxBytes) return EFBIG;
    m_fd = fd;
    m_touched = false;
    m_old.assign(static_cast<std::size_t>(size), 0);
    std::size_t done = 0;
    while (done < m_old.size()) {
        const ssize_t n = systemCalls().pread(fd, m_old.data() + done, m_old.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) break;  // cut short since it was measured: keep what is there
        done += static_cast<std::size_t>(n);
    }
    // Trimmed to what was actually read, so restore() writes back only bytes that existed.
    m_old.resize(done);
    return 0;
}

int InPlaceWrite::writeAll(const std::vector<std::uint8_t>& bytes) {
    // Marked before the first byte, so a write that fails half-way is undone by restore().
    touch();
    if (const int e = writeAt(m_fd, bytes.data(), bytes.size())) {
        restore();
        return e;
    }
    return finish(bytes.size());
}

int InPlaceWrite::finish(std::uint64_t length) {
    SystemCalls& sys = systemCalls();
    int osError = 0;
    // Only a shorter new content needs trimming; a longer one has already overwritten every old
    // byte.
    if (length < m_old.size() && sys.ftruncate(m_fd, static_cast<off_t>(length)) != 0) osError = errno;
    if (osError == 0 && sys.fsync(m_fd) != 0) osError = errno;
    if (osError != 0) {
        restore();
        return osError;
    }
    m_touched = false;  // done: nothing to put back
    return 0;
}

void InPlaceWrite::restore() {
    if (!m_touched) return;
    m_touched = false;
    SystemCalls& sys = systemCalls();
    // Old length first where the new bytes ran longer, then the old bytes over the new.
    sys.ftruncate(m_fd, static_cast<off_t>(m_old.size()));
    // Failures inside restore() are ignored on purpose: the caller reports the errno of the write
    // or flush that went wrong.
    writeAt(m_fd, m_old.data(), m_old.size());
    sys.fsync(m_fd);
}
