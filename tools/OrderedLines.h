// SPDX-License-Identifier: MIT
// The lines of a batch run on several threads and answered in their order. On a disk a
// save waits for its syncs; saves that sync at the same time are committed together, so
// a batch of records goes at the disk's pace rather than one sync after another. A line
// that names a file an earlier line still works on waits for it, so lines naming the
// same file take effect in their order.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/Commands.h"
#include "tools/FileIdentity.h"

class OrderedLines {
public:
    // Writes its answer to the streams it is given (a result on out, diagnostics on err)
    // and returns its status.
    using Line = std::function<int(Streams)>;

    // Answers go to io.out and io.err; `threads` run the lines, started as they are needed.
    OrderedLines(Streams io, unsigned threads);
    ~OrderedLines();
    OrderedLines(const OrderedLines&) = delete;
    OrderedLines& operator=(const OrderedLines&) = delete;

    // Runs `line` once every earlier line that shares one of `files` has finished; writes
    // the answers of the lines before it that have finished meanwhile.
    void add(std::vector<FileIdentity> files, Line line);

    // Waits for every line and writes the remaining answers; returns the worst status.
    int finish();

private:
    struct Slot;

    void work();
    void run(Slot* slot, std::unique_lock<std::mutex>& lock);
    bool busyWith(const std::vector<FileIdentity>& files) const;  // an unfinished line shares one
    void writeFinished(std::unique_lock<std::mutex>& lock);

    Streams m_io;
    const unsigned m_maxThreads;
    std::vector<std::jthread> m_threads;
    unsigned m_idle = 0;

    mutable std::mutex m_mutex;
    std::condition_variable m_work;              // a line to run, or the end
    std::condition_variable m_finished;          // a line finished
    std::deque<std::unique_ptr<Slot>> m_window;  // lines not answered yet, in order
    std::deque<Slot*> m_runnable;
    bool m_stopping = false;
    bool m_writing = false;  // a thread is writing answers
    int m_status = 0;
};
