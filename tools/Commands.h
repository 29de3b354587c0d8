// SPDX-License-Identifier: MIT
// The commands of brevant-cfg. Each reads "-" from `in`, reports on `out` and `err`, and
// returns its exit status.
#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tools/Diagnostic.h"
#include "tools/ValueOptions.h"

struct Streams {
    std::istream& in;    // standard input: what "-" reads
    std::ostream& out;   // results
    std::ostream& err;   // diagnostics, each line begun by diagnostic()
    std::ostream& data;  // standard output as a record file: what "-" writes
};

// What set, new and apply write: the value options given, over the values of a JSON
// object (--from-json: a file, or "-"). With `strict`, a value the editor would clamp or
// change is refused instead of taken with a warning.
struct WriteRequest {
    ValueTexts texts;
    std::optional<std::string> fromJson;
    bool strict = false;
};

// With `json`, one JSON object per file per line.
int runShow(const std::vector<std::string>& files, bool json, Streams io);
// Files are read by up to `threads` threads (0: as many as the machine has, at most 4);
// the report keeps the order given.
int runVerify(const std::vector<std::string>& files, bool json, Streams io, unsigned threads = 0);
int runDump(const std::vector<std::string>& files, bool json, Streams io);
// Writes to `output`, or back to `file`.
int runSet(const std::string& file, const std::optional<std::string>& output, const WriteRequest& request, Streams io);
// Refuses an existing `output` unless `force`.
int runNew(const std::string& output, bool force, const WriteRequest& request, Streams io);
// Lines apply saves at once. On a disk a save mostly waits for its syncs, and syncs made
// at the same time are written together: on an ext4 disk with two cores, 32 threads saved
// about 5 times as many records a second as one, 16 about 4 times (bench/run.sh).
constexpr unsigned kApplySavingThreads = 32;

// JSON Lines from `lines` (a file, or "-"): each object names a file and the values to set
// in it, or to create it with. Every line is reported; the worst status wins. Up to
// `savingThreads` lines are saved at once (1: one after the other).
int runApply(const std::string& lines, bool strict, Streams io, unsigned savingThreads = kApplySavingThreads);
