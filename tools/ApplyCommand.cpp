// SPDX-License-Identifier: MIT
#include <cerrno>
#include <fstream>

#include "tools/Commands.h"
#include "core/ExitStatus.h"
#include "tools/JsonValues.h"
#include "tools/NamedInput.h"
#include "tools/ReadReport.h"
#include "tools/RecordFileIO.h"
#include "tools/TakeAndWrite.h"
#include "tools/TerminalText.h"

namespace {

// One line: the file it names is updated when it holds a record, created when it does
// not exist, and left alone when it is refused.
int applyLine(const std::string& line, std::size_t number, bool strict, Streams io) {
    WriteReport report;
    report.where = "line " + std::to_string(number) + ": ";
    report.nameTheFile = true;
    std::string error, file;
    const auto object = parseJson(line, error);
    if (!object) {
        diagnostic(io.err) << report.where << "not JSON: " << forTerminal(error) << '\n';
        return kExitDataErr;
    }
    if (const auto refused = fileFromJson(*object, file)) {
        diagnostic(io.err) << report.where << forTerminal(*refused) << '\n';
        return kExitDataErr;
    }
    if (isStandardStream(file)) {  // records go to files here; a file of that name is "./-"
        diagnostic(io.err) << report.where << "\"-\" names no file here; write \"./-\"\n";
        return kExitDataErr;
    }
    ValueTexts texts;
    if (const auto refused = valueTextsFromJson(*object, texts)) {
        diagnostic(io.err) << report.where << forTerminal(file) << ": " << forTerminal(*refused) << '\n';
        return kExitDataErr;
    }

    const RecordRead read = readRecordFile(file);
    const bool create = read.status == RecordRead::Status::CannotOpen && read.osError == ENOENT;
    if (read.status != RecordRead::Status::Ok && !create) {
        diagnostic(io.err) << report.where << forTerminal(file) << ": " << readVerdict(read) << '\n';
        return readStatus(read);
    }
    const int status = takeAndWrite(create ? ConfigValues{} : read.values, texts, strict, file,
                                    create ? WriteMode::Create : WriteMode::Replace, report, io);
    if (status == kExitOk) io.out << forTerminal(file) << (create ? ": created\n" : ": updated\n");
    return status;
}

}  // namespace

int runApply(const std::string& lines, bool strict, Streams io) {
    std::ifstream file;
    std::istream* const input = openNamedInput(lines, file, io);
    if (!input) return kExitNoInput;
    std::istream& in = *input;
    int status = kExitOk;
    std::size_t number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;  // blank lines separate nothing
        status = worseStatus(status, applyLine(line, number, strict, io));
    }
    if (in.bad()) {
        diagnostic(io.err) << forTerminal(lines) << ": read error\n";
        return kExitIoErr;
    }
    return status;
}
