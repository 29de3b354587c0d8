// SPDX-License-Identifier: MIT
// Where the benchmarks make their files: memory-backed when the machine has /dev/shm,
// since writing 100,000 files to a busy disk can stall for minutes and the reads come
// from the page cache in any case; the temp folder for what the disk's syncs decide.
// BREVANT_BENCH_DIR chooses another place.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// Where a benchmark's files go: memory, unless the disk is what it measures.
enum class BenchMedium { memory, disk };

inline std::filesystem::path benchFolderBase(BenchMedium medium = BenchMedium::memory) {
    if (const char* base = std::getenv("BREVANT_BENCH_DIR")) return base;
    if (medium == BenchMedium::memory && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

// A fresh folder under benchFolderBase(), removed with everything in it when destroyed.
class BenchFolder {
public:
    explicit BenchFolder(const char* prefix, BenchMedium medium = BenchMedium::memory) {
        std::string pattern = (benchFolderBase(medium) / (std::string(prefix) + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) std::abort();
        m_path = pattern;
    }
    ~BenchFolder() { std::filesystem::remove_all(m_path); }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// A size from the environment, or the default.
inline int benchCount(const char* variable, int fallback) {
    const char* text = std::getenv(variable);
    return text ? std::atoi(text) : fallback;
}
