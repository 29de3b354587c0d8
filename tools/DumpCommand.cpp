// SPDX-License-Identifier: MIT
#include "tools/Commands.h"
#include "tools/DumpFormat.h"
#include "core/ExitStatus.h"
#include "tools/ReadReport.h"
#include "tools/RecordFileIO.h"
#include "tools/TerminalText.h"

// Each file is read with readPartial, so a short or damaged file is still dumped byte by byte, and
// a failing file does not stop the later ones.
int runDump(const std::vector<std::string>& files, bool json, Streams io) {
    int status = kExitOk;
    bool first = true;
    for (const std::string& name : files) {
        const RecordRead read = readRecordInput(name, io.in, /*readPartial=*/true);
        // The exit status is the worst seen over all files.
        status = worseStatus(status, readStatus(read));
        if (json) {
            writeJsonLine(io.out, dumpJson(name, read));
        } else if (read.status == RecordRead::Status::CannotOpen || read.status == RecordRead::Status::ReadError) {
            diagnostic(io.err) << forTerminal(name) << ": " << readVerdict(read) << '\n';
        } else {
            // A blank line separates dumps; `first` changes only when a dump is written, so files
            // reported on `err` never lead to a blank line.
            if (!first) io.out << '\n';
            first = false;
            writeDump(io.out, name, read);
        }
    }
    return status;
}
