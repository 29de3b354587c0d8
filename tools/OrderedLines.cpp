// SPDX-License-Identifier: MIT
#include "tools/OrderedLines.h"

#include <algorithm>
#include <exception>
#include <sstream>
#include <system_error>

#include "core/ExitStatus.h"
#include "tools/TerminalText.h"

namespace {

// Lines given out and not yet answered, at most: each holds at most one line's text.
constexpr std::size_t kWindow = 64;

}  // namespace

struct OrderedLines::Slot {
    std::vector<FileIdentity> files;
    Line line;
    std::string out, err;
    int status = 0;
    bool finished = false;
};

OrderedLines::OrderedLines(Streams io, unsigned threads) : m_io(io), m_maxThreads(std::max(1u, threads)) {}

OrderedLines::~OrderedLines() { finish(); }

void OrderedLines::add(std::vector<FileIdentity> files, Line line) {
    std::unique_lock lock(m_mutex);
    // Room in the window, and no earlier line still at work on the same file.
    for (;;) {
        writeFinished(lock);
        if (m_window.size() < kWindow && !busyWith(files)) break;
        m_finished.wait(lock);
    }
    auto slot = std::make_unique<Slot>();
    slot->files = std::move(files);
    slot->line = std::move(line);
    m_runnable.push_back(slot.get());
    m_window.push_back(std::move(slot));
    if (m_idle == 0 && m_threads.size() < m_maxThreads) {
        try {
            m_threads.emplace_back([this] { work(); });
            return;
        } catch (const std::system_error&) {  // no more threads (a container's limit): those there are do
            if (m_threads.empty()) {            // none at all: the line runs here
                Slot* const only = m_runnable.front();
                m_runnable.pop_front();
                run(only, lock);
                return;
            }
        }
    }
    m_work.notify_one();
}

int OrderedLines::finish() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        writeFinished(lock);
        if (m_window.empty()) break;
        m_finished.wait(lock);
    }
    if (m_stopping) return m_status;
    m_stopping = true;
    lock.unlock();
    m_work.notify_all();
    m_threads.clear();  // joins
    return m_status;
}

bool OrderedLines::busyWith(const std::vector<FileIdentity>& files) const {
    for (const auto& slot : m_window) {
        if (slot->finished) continue;
        for (const FileIdentity& file : files)
            if (std::find(slot->files.begin(), slot->files.end(), file) != slot->files.end()) return true;
    }
    return false;
}

// The answers of the finished lines at the front of the window, in their order, written
// by one thread at a time: the one that finds them first. Written outside the lock, so
// that a slow reader of the answers holds up only that thread; and as soon as they are
// known, since a script may wait for an answer before it writes the next line.
void OrderedLines::writeFinished(std::unique_lock<std::mutex>& lock) {
    if (m_writing) return;  // the thread writing looks again before it stops
    m_writing = true;
    for (;;) {
        std::vector<std::unique_ptr<Slot>> done;
        while (!m_window.empty() && m_window.front()->finished) {
            done.push_back(std::move(m_window.front()));
            m_window.pop_front();
        }
        if (done.empty()) break;
        lock.unlock();
        int status = kExitOk;
        for (const auto& slot : done) {
            m_io.err << slot->err;
            m_io.out << slot->out;
            status = worseStatus(status, slot->status);
        }
        m_io.err.flush();
        m_io.out.flush();
        lock.lock();
        m_status = worseStatus(m_status, status);
        m_finished.notify_all();  // room in the window
    }
    m_writing = false;
}

void OrderedLines::work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        ++m_idle;
        m_work.wait(lock, [this] { return m_stopping || !m_runnable.empty(); });
        --m_idle;
        if (m_runnable.empty()) return;
        Slot* const slot = m_runnable.front();
        m_runnable.pop_front();
        run(slot, lock);
    }
}

// Runs the slot's line outside the lock, keeps its answer, and writes the answers due.
void OrderedLines::run(Slot* slot, std::unique_lock<std::mutex>& lock) {
    std::istringstream noInput;
    lock.unlock();
    {
        std::ostringstream out, err;
        int status;
        try {
            status = slot->line(Streams{noInput, out, err, err});
        } catch (const std::exception& e) {  // the line answers for itself; this is the last resort
            diagnostic(err) << forTerminal(e.what()) << '\n';
            status = kExitIoErr;
        } catch (...) {
            diagnostic(err) << "unknown failure\n";
            status = kExitIoErr;
        }
        slot->line = nullptr;  // its text is no longer needed
        lock.lock();
        slot->out = std::move(out).str();
        slot->err = std::move(err).str();
        slot->status = status;
        slot->finished = true;
        m_finished.notify_all();
    }
    writeFinished(lock);
}
