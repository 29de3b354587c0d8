// SPDX-License-Identifier: MIT
// brevant-cfg apply over JSON Lines naming 10,000 new records, on the disk (the temp
// folder): records per second against the same lines applied one at a time, as apply
// saved them before its lines ran together, and a plain open/write/close of 52 bytes,
// all measured in the same run, in turn.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "BenchFolder.h"
#include "tools/Commands.h"
#include "tools/RecordFileIO.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

struct Device {
    std::string path;
    ConfigValues values;
};

std::vector<Device> makeDevices(const std::filesystem::path& folder, int count) {
    std::vector<Device> all(count);
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "d%06d.cfg", i);
        all[i].path = (folder / name).string();
        ConfigValues& v = all[i].values;
        v.titleName = "device " + std::to_string(i);
        v.customerId = 1000u + static_cast<std::uint32_t>(i);
        v.keyAddr = 65536u;
        v.hwType = static_cast<std::uint8_t>(i);
        v.style = 1;
        v.jpegAddr = -i;
    }
    return all;
}

// One line per device, as a script would write them from a table.
std::string jsonLines(const std::vector<Device>& all) {
    std::string lines;
    for (const Device& d : all) {
        const ConfigValues& v = d.values;
        lines += nlohmann::json{{"file", d.path},        {"titleName", v.titleName}, {"customerId", v.customerId},
                                {"keyAddr", v.keyAddr},  {"hwType", v.hwType},       {"style", v.style},
                                {"jpegAddr", v.jpegAddr}}
                     .dump() +
                 "\n";
    }
    return lines;
}

// A fresh folder for each figure, kept until the end: on ext4 without a journal, a new
// file's inode is looked for past the ones freed in the last minutes, so removing one
// figure's files would charge the next figure for them. A batch of new records is not
// made right after thousands of files were removed.
class PhaseFolder {
public:
    PhaseFolder(const BenchFolder& base, const std::string& name, int count) : m_path(base.path() / name) {
        std::filesystem::create_directory(m_path);
        m_devices = makeDevices(m_path, count);
        m_table = (base.path() / (name + ".jsonl")).string();
        std::ofstream(m_table) << jsonLines(m_devices);
        ::sync();  // this figure does not pay for writing what the one before wrote
    }
    const std::vector<Device>& devices() const { return m_devices; }
    const std::string& table() const { return m_table; }

private:
    std::filesystem::path m_path;
    std::vector<Device> m_devices;
    std::string m_table;
};

void BM_ApplyNewRecords(benchmark::State& state) {
    BenchFolder folder("brevant-apply", BenchMedium::disk);
    const int count = benchCount("BREVANT_BENCH_LINES", 10000);
    std::ofstream sink("/dev/null");
    std::istringstream noInput;
    const Streams io{noInput, sink, sink, sink};

    double applyTime = 0, oneAtATimeTime = 0, plainTime = 0;
    int round = 0;
    for (auto _ : state) {
        const std::string r = std::to_string(++round);
        {
            const PhaseFolder phase(folder, "apply" + r, count);
            const auto start = Clock::now();
            if (runApply(phase.table(), false, io) != 0) std::abort();
            const double apply = secondsSince(start);
            applyTime += apply;
            state.SetIterationTime(apply);
        }
        {
            // apply as it was: one line after the other, each saved with its own syncs.
            const PhaseFolder phase(folder, "one-at-a-time" + r, count);
            const auto start = Clock::now();
            if (runApply(phase.table(), false, io, 1) != 0) std::abort();
            oneAtATimeTime += secondsSince(start);
        }
        {
            const PhaseFolder phase(folder, "plain" + r, count);
            std::uint8_t bytes[ConfigRecord::kSize];
            const auto start = Clock::now();
            for (const Device& d : phase.devices()) {
                encodeRecord(d.values, bytes);
                const int fd = ::open(d.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
                if (fd < 0 || ::write(fd, bytes, sizeof bytes) != sizeof bytes || ::close(fd) != 0) std::abort();
            }
            plainTime += secondsSince(start);
        }
    }
    const double n = static_cast<double>(count) * static_cast<double>(state.iterations());
    state.counters["lines"] = static_cast<double>(count);
    state.counters["records_per_s"] = n / applyTime;
    state.counters["one_at_a_time_per_s"] = n / oneAtATimeTime;
    state.counters["apply_speedup"] = oneAtATimeTime / applyTime;  // goal: at least 5 on a disk
    state.counters["plain_ratio"] = applyTime / plainTime;         // against open, write, close
}
BENCHMARK(BM_ApplyNewRecords)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
