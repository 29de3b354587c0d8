// SPDX-License-Identifier: MIT
// brevant-cfg verify over a folder of record files, against figures measured in the same
// run: a minimal loop that opens, reads and closes the same files (the floor), and a plain
// Python script that checks them (the peer a user might write instead).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchFolder.h"
#include "tools/Commands.h"
#include "record/ConfigRecord.h"
#include "core/File.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The folder is made once per process and removed at exit.
struct RecordFolder {
    BenchFolder folder{"brevant-verify"};
    std::vector<std::string> paths;

    RecordFolder() {
        const int n = benchCount("BREVANT_BENCH_FILES", 100000);
        paths.reserve(n);
        for (int i = 0; i < n; ++i) {
            ConfigValues v;
            v.titleName = "record " + std::to_string(i);
            v.customerId = static_cast<std::uint32_t>(i);
            v.keyAddr = static_cast<std::uint32_t>(i) * 16u;
            v.hwType = static_cast<std::uint8_t>(i);
            v.jpegAddr = -i;
            std::uint8_t bytes[ConfigRecord::kSize];
            encodeRecord(v, bytes);
            char name[32];
            std::snprintf(name, sizeof name, "r%06d.cfg", i);
            paths.push_back((folder.path() / name).string());
            const int fd = ::open(paths.back().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0 || ::write(fd, bytes, sizeof bytes) != sizeof bytes || ::close(fd) != 0) std::abort();
        }
    }
};

RecordFolder& records() {
    static RecordFolder f;
    return f;
}

// The least any checker must do per file; with `lock`, also the shared lock every reader
// takes (open, lock, read, close): what refusing a file held by a writer costs by itself.
double floorPass(std::span<const std::string> paths, bool lock = false) {
    const auto start = Clock::now();
    std::uint8_t buffer[ConfigRecord::kSize];
    long total = 0;
    for (const std::string& p : paths) {
        const int fd = ::open(p.c_str(), O_RDONLY);
        if (fd < 0 || (lock && ::flock(fd, LOCK_SH | LOCK_NB) != 0)) std::abort();
        total += ::read(fd, buffer, sizeof buffer);
        ::close(fd);
    }
    benchmark::DoNotOptimize(total);
    return secondsSince(start);
}

// The floor split over threads as equal runs of files: how far this machine lets any
// reader gain from its cores.
double threadedFloorPass(const std::vector<std::string>& paths, unsigned threads) {
    const auto start = Clock::now();
    std::vector<std::jthread> workers;
    const std::span<const std::string> all(paths);
    const std::size_t share = (all.size() + threads - 1) / threads;
    for (std::size_t first = 0; first < all.size(); first += share)
        workers.emplace_back([part = all.subspan(first, std::min(share, all.size() - first))] { floorPass(part); });
    workers.clear();
    return secondsSince(start);
}

// The editor's way of reading each file (CFile: open, lock, measure, read, close) with
// nothing else: shows how much of verify's time is the file layer's.
double cfilePass(const std::vector<std::string>& paths) {
    const auto start = Clock::now();
    std::uint8_t buffer[ConfigRecord::kSize];
    long total = 0;
    for (const std::string& p : paths) {
        CFile file;
        if (!file.Open(p.c_str(), CFile::modeRead) || file.GetLength() != ConfigRecord::kSize) std::abort();
        total += file.Read(buffer, sizeof buffer);
        file.Close();
    }
    benchmark::DoNotOptimize(total);
    return secondsSince(start);
}

double verifyPass(const std::vector<std::string>& paths, std::ostream& sink, unsigned threads) {
    std::istringstream noInput;
    const auto start = Clock::now();
    const int status = runVerify(paths, false, Streams{noInput, sink, sink, sink}, threads);
    sink.flush();
    if (status != 0) std::abort();
    return secondsSince(start);
}

// The Python peer over the whole folder, its report written to /dev/null.
double peerPass(const std::filesystem::path& folder) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::string python = BREVANT_PYTHON, script = BREVANT_VERIFY_PEER, dir = folder.string();
    char* argv[] = {python.data(), script.data(), dir.data(), nullptr};
    const auto start = Clock::now();
    pid_t pid = -1;
    if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) != 0) std::abort();
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double seconds = secondsSince(start);
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
    return seconds;
}

// Argument: verify's reading threads. With 1 it is held to the floor (ratio); with 0, the
// threads the tool chooses (one per core, at most 4), it must beat the floor (speedup) and
// the Python peer (peer_ratio). Floor and verify alternate, so a busy machine slows both.
void BM_VerifyFolder(benchmark::State& state) {
    const std::vector<std::string>& paths = records().paths;
    const auto threads = static_cast<unsigned>(state.range(0));
    std::ofstream sink("/dev/null");  // the report is written and formatted, then dropped
    floorPass(paths);                 // every pass sees a warm cache
    verifyPass(paths, sink, threads);
    double floorTime = 0, verifyTime = 0, cfileTime = 0, peerTime = 0, lockedTime = 0, floorThreadsTime = 0;
    bool floorFirst = true;
    for (auto _ : state) {
        double f = 0, v = 0;
        if (floorFirst) {
            f = floorPass(paths);
            v = verifyPass(paths, sink, threads);
        } else {
            v = verifyPass(paths, sink, threads);
            f = floorPass(paths);
        }
        floorFirst = !floorFirst;
        floorTime += f;
        verifyTime += v;
        if (threads == 1) {
            cfileTime += cfilePass(paths);
            lockedTime += floorPass(paths, true);
        } else {
            peerTime += peerPass(records().folder.path());
            floorThreadsTime += threadedFloorPass(paths, std::max(1u, std::thread::hardware_concurrency()));
        }
        state.SetIterationTime(v);
    }
    const double n = static_cast<double>(paths.size()) * static_cast<double>(state.iterations());
    state.counters["files"] = static_cast<double>(paths.size());
    state.counters["verify_files_per_s"] = n / verifyTime;
    state.counters["floor_files_per_s"] = n / floorTime;
    if (threads == 1) {
        state.counters["ratio"] = verifyTime / floorTime;            // goal: at most 1.25
        state.counters["cfile_loop_ratio"] = cfileTime / floorTime;  // the file layer alone
        state.counters["lock_ratio"] = lockedTime / floorTime;       // the shared lock alone
    } else {
        state.counters["cores"] = std::thread::hardware_concurrency();
        state.counters["speedup"] = floorTime / verifyTime;              // goal: at least 1.6 on two cores
        state.counters["peer_ratio"] = peerTime / verifyTime;            // goal: at least 10
        state.counters["floor_speedup"] = floorTime / floorThreadsTime;  // the most any reader gains here
    }
}
BENCHMARK(BM_VerifyFolder)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
