// SPDX-License-Identifier: MIT
// Writing a file over its own bytes, for a target that cannot be replaced (several hard
// links, a folder that refuses new files, a refused rename). The old bytes are read
// first; the new ones are written over them without emptying the file first; finish()
// trims and flushes; on any failure restore() writes the old bytes back.
#pragma once

#include <cstdint>
#include <vector>

class InPlaceWrite {
public:
    // Above this size a file is not written in place: its old bytes could not be kept.
    static constexpr std::uint64_t kMaxBytes = 16u << 20;

    // Reads the old bytes of `fd` (open for reading and writing, `size` bytes long).
    // Returns 0 or an errno.
    int begin(int fd, std::uint64_t size);
    // Writes are about to change the file: restore() has work to do from now on.
    void touch() { m_touched = true; }
    // Writes `bytes` from the start of the file; for a fallback that has them in memory.
    int writeAll(const std::vector<std::uint8_t>& bytes);
    // After `length` new bytes are written: trims the rest of the old file and flushes.
    // On failure the old bytes are back and the errno is returned.
    int finish(std::uint64_t length);
    // Puts the old bytes back if writes changed the file. Never fails loudly.
    void restore();

private:
    int m_fd = -1;
    std::vector<std::uint8_t> m_old;
    bool m_touched = false;
};
