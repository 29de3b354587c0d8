// SPDX-License-Identifier: MIT
#include "tools/Commands.h"
#include "core/ExitStatus.h"
#include "tools/ReadReport.h"
#include "tools/RecordFileIO.h"
#include "tools/RecordJson.h"
#include "tools/ShowFormat.h"
#include "tools/TerminalText.h"

int runShow(const std::vector<std::string>& files, bool json, Streams io) {
    // Statuses accumulate through worseStatus, so one bad file among good ones sets the result,
    // while every file is still tried.
    int status = kExitOk;
    const bool several = files.size() > 1;
    bool first = true;
    for (const std::string& name : files) {
        const RecordRead read = readRecordInput(name, io.in);
        status = worseStatus(status, readStatus(read));
        if (json) {
            writeJsonLine(io.out, recordJson(name, read, true));
            // With --json every file gets its own line, failed ones included with their error, and
            // nothing goes to err.
            continue;
        }
        if (read.status != RecordRead::Status::Ok) {
            diagnostic(io.err) << forTerminal(name) << ": " << readVerdict(read) << '\n';
            continue;
        }
        if (several) io.out << (first ? "" : "\n") << forTerminal(name) << ":\n";
        // `first` only clears on a file actually shown, so a failed file adds no blank separator
        // line.
        first = false;
        writeValueLines(io.out, read.values);
    }
    return status;
}
