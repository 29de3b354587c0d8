// SPDX-License-Identifier: MIT
#include "Commands.h"
#include "DumpFormat.h"
#include "ExitStatus.h"
#include "ReadReport.h"
#include "RecordFileIO.h"
#include "TerminalText.h"

int runDump(const std::vector<std::string>& files, bool json, Streams io) {
    int status = kExitOk;
    bool first = true;
    for (const std::string& name : files) {
        const RecordRead read = readRecordInput(name, io.in, /*readPartial=*/true);
        status = worseStatus(status, readStatus(read));
        if (json) {
            writeJsonLine(io.out, dumpJson(name, read));
        } else if (read.status == RecordRead::Status::CannotOpen || read.status == RecordRead::Status::ReadError) {
            diagnostic(io.err) << forTerminal(name) << ": " << readVerdict(read) << '\n';
        } else {
            if (!first) io.out << '\n';
            first = false;
            writeDump(io.out, name, read);
        }
    }
    return status;
}
