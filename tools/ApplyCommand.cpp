// SPDX-License-Identifier: MIT
#include <cerrno>
#include <exception>
#include <fstream>

#include "tools/Commands.h"
#include "core/ExitStatus.h"
#include "tools/JsonInput.h"
#include "tools/JsonValues.h"
#include "tools/NamedInput.h"
#include "tools/ReadReport.h"
#include "tools/RecordFileIO.h"
#include "tools/TakeAndWrite.h"
#include "tools/TerminalText.h"

namespace {

// One line: the file it names is updated when it holds a record, created when it does
// not exist, and left alone when it is refused. A record it updates is held with the
// writer's lock from its read to its replace.
int applyLine(const std::string& line, std::size_t number, bool strict, Streams io) {
    WriteReport report;
    report.where = "line " + std::to_string(number) + ": ";
    report.nameTheFile = true;
    std::string file;
    const ParsedObject parsed = parseRecordObject(line);
    const std::optional<nlohmann::json>& object = parsed.object;
    if (!object) {
        diagnostic(io.err) << report.where << (parsed.notJson ? "not JSON: " : "") << forTerminal(parsed.refusal)
                           << '\n';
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

    ReplaceLock lock;
    const RecordRead read = readRecordFile(file, false, &lock);
    const bool create = read.status == RecordRead::Status::CannotOpen && read.osError == ENOENT;
    if (read.status != RecordRead::Status::Ok && !create) {
        diagnostic(io.err) << report.where << forTerminal(file) << ": " << readToReplaceVerdict(read) << '\n';
        return readToReplaceStatus(read);
    }
    const int status = takeAndWrite(create ? ConfigValues{} : read.values, texts, strict, file,
                                    create ? WriteMode::Create : WriteMode::Replace, report, io, &lock);
    if (status == kExitOk) io.out << forTerminal(file) << (create ? ": created\n" : ": updated\n");
    return status;
}

std::string lineWhere(std::size_t number) { return "line " + std::to_string(number) + ": "; }

// Every line gets its answer: whatever fails in one is reported and the batch goes on.
int applyLineOrReport(const std::string& line, std::size_t number, bool strict, Streams io) {
    try {
        return applyLine(line, number, strict, io);
    } catch (const std::exception& e) {
        diagnostic(io.err) << lineWhere(number) << "cannot be applied: " << forTerminal(e.what()) << '\n';
        return kExitIoErr;
    }
}

}  // namespace

int runApply(const std::string& lines, bool strict, Streams io) {
    std::ifstream file;
    std::istream* const input = openNamedInput(lines, file, io);
    if (!input) return kExitNoInput;
    JsonLineReader reader(*input);
    int status = kExitOk;
    std::string line;
    for (JsonLineReader::Result got; (got = reader.next(line)) != JsonLineReader::Result::End;) {
        if (got == JsonLineReader::Result::ReadError) {
            diagnostic(io.err) << forTerminal(lines) << ": read error\n";
            return kExitIoErr;
        }
        if (got == JsonLineReader::Result::TooLong) {
            diagnostic(io.err) << lineWhere(reader.number()) << "longer than " << kMaxJsonInputBytes
                               << " bytes; not read\n";
            status = worseStatus(status, kExitDataErr);
            continue;
        }
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;  // blank lines separate nothing
        status = worseStatus(status, applyLineOrReport(line, reader.number(), strict, io));
    }
    return status;
}
