// SPDX-License-Identifier: MIT
#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

#include "tools/Commands.h"
#include "core/ExitStatus.h"
#include "tools/ReadReport.h"
#include "tools/RecordFileIO.h"
#include "tools/RecordJson.h"
#include "tools/TerminalText.h"

namespace {

constexpr std::size_t kWindow = 4096;         // files read ahead of the report, at most
constexpr std::size_t kFilesPerThread = 256;  // fewer files are not worth a thread
constexpr unsigned kMaxThreads = 4;

unsigned threadsFor(std::size_t files, unsigned requested) {
    unsigned threads = requested ? requested : std::min(std::max(1u, std::thread::hardware_concurrency()), kMaxThreads);
    return static_cast<unsigned>(std::clamp<std::size_t>(files / kFilesPerThread, 1, threads));
}

// Files are claimed in order by every thread, read into a window of slots, and reported
// in the order given by the calling thread, which reads too whenever the next line is not
// ready yet. A thread waits only when it is a whole window ahead of the report.
class VerifyRun {
public:
    VerifyRun(const std::vector<std::string>& files, bool json, Streams io)
        : m_files(files),
          m_json(json),
          m_io(io),
          m_slots(std::min(files.size(), kWindow)),
          m_ready(std::make_unique<std::atomic<bool>[]>(m_slots.size())) {}

    void read() {
        for (std::size_t i; (i = m_next.fetch_add(1, std::memory_order_relaxed)) < m_files.size();) {
            while (i >= m_reported.load(std::memory_order_acquire) + m_slots.size()) std::this_thread::yield();
            readInto(i);
        }
    }

    int readAndReport() {
        int status = kExitOk;
        std::optional<std::size_t> claimed;  // claimed by this thread, not read yet
        for (std::size_t r = 0; r < m_files.size();) {
            std::atomic<bool>& ready = m_ready[r % m_slots.size()];
            if (ready.load(std::memory_order_acquire)) {
                status = worseStatus(status, report(r));
                ready.store(false, std::memory_order_relaxed);
                m_reported.store(++r, std::memory_order_release);
                continue;
            }
            if (!claimed) {
                const std::size_t i = m_next.fetch_add(1, std::memory_order_relaxed);
                if (i < m_files.size()) claimed = i;
            }
            if (claimed && *claimed < r + m_slots.size()) {
                readInto(*claimed);
                claimed.reset();
                continue;
            }
            std::this_thread::yield();  // another thread is reading line r
        }
        return status;
    }

private:
    void readInto(std::size_t i) {
        m_slots[i % m_slots.size()] = readRecordInput(m_files[i], m_io.in);
        m_ready[i % m_slots.size()].store(true, std::memory_order_release);
    }

    int report(std::size_t i) {
        const RecordRead& read = m_slots[i % m_slots.size()];
        if (m_json) {
            writeJsonLine(m_io.out, recordJson(m_files[i], read, false));
        } else {
            m_line.clear();
            appendForTerminal(m_line, m_files[i]);
            m_line += ": ";
            m_line += readVerdict(read);
            m_line += '\n';
            m_io.out.write(m_line.data(), static_cast<std::streamsize>(m_line.size()));
        }
        return readStatus(read);
    }

    const std::vector<std::string>& m_files;
    const bool m_json;
    Streams m_io;
    std::vector<RecordRead> m_slots;
    std::unique_ptr<std::atomic<bool>[]> m_ready;
    std::atomic<std::size_t> m_next{0};
    std::atomic<std::size_t> m_reported{0};
    std::string m_line;
};

}  // namespace

int runVerify(const std::vector<std::string>& files, bool json, Streams io, unsigned threads) {
    if (files.empty()) return kExitOk;
    VerifyRun run(files, json, io);
    std::vector<std::jthread> helpers;
    // The calling thread reads too: where no more threads can be started (a container's
    // process limit), those there are do the work.
    try {
        for (unsigned t = 1; t < threadsFor(files.size(), threads); ++t) helpers.emplace_back([&run] { run.read(); });
    } catch (const std::system_error&) {
    }
    return run.readAndReport();
}
