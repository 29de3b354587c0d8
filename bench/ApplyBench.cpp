// SPDX-License-Identifier: MIT
// brevant-cfg apply over JSON Lines naming 10,000 new records, on the disk (the temp
// folder): records per second against the same records saved one at a time, as apply
// saved them before its lines ran together (writeRecordFile after writeRecordFile), and
// a plain open/write/close of 52 bytes, all measured in the same run, in turn.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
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

std::vector<Device> devices(const std::filesystem::path& folder, int count) {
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

void removeRecords(const std::vector<Device>& all) {
    for (const Device& d : all) ::unlink(d.path.c_str());
    ::sync();  // the next figure does not pay for this one's removals
}

void BM_ApplyNewRecords(benchmark::State& state) {
    BenchFolder folder("brevant-apply", BenchMedium::disk);
    const std::vector<Device> all = devices(folder.path(), benchCount("BREVANT_BENCH_LINES", 10000));
    const std::string table = (folder.path() / "devices.jsonl").string();
    std::ofstream(table) << jsonLines(all);
    std::ofstream sink("/dev/null");
    std::istringstream noInput;

    double applyTime = 0, oneAtATimeTime = 0, plainTime = 0;
    for (auto _ : state) {
        removeRecords(all);
        auto start = Clock::now();
        if (runApply(table, false, Streams{noInput, sink, sink, sink}) != 0) std::abort();
        const double apply = secondsSince(start);
        applyTime += apply;
        state.SetIterationTime(apply);

        removeRecords(all);
        start = Clock::now();
        for (const Device& d : all)
            if (writeRecordFile(d.path, d.values).status != RecordWrite::Status::Ok) std::abort();
        oneAtATimeTime += secondsSince(start);

        removeRecords(all);
        std::uint8_t bytes[ConfigRecord::kSize];
        start = Clock::now();
        for (const Device& d : all) {
            encodeRecord(d.values, bytes);
            const int fd = ::open(d.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd < 0 || ::write(fd, bytes, sizeof bytes) != sizeof bytes || ::close(fd) != 0) std::abort();
        }
        plainTime += secondsSince(start);
    }
    const double n = static_cast<double>(all.size()) * static_cast<double>(state.iterations());
    state.counters["lines"] = static_cast<double>(all.size());
    state.counters["records_per_s"] = n / applyTime;
    state.counters["one_at_a_time_per_s"] = n / oneAtATimeTime;
    state.counters["apply_speedup"] = oneAtATimeTime / applyTime;  // goal: at least 5 on a disk
    state.counters["plain_ratio"] = applyTime / plainTime;         // against open, write, close
}
BENCHMARK(BM_ApplyNewRecords)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
