// SPDX-License-Identifier: MIT
#include <cerrno>
#include <exception>
#include <fstream>
#include <memory>
#include <sstream>

#include "core/ExitStatus.h"
#include "core/FolderSyncs.h"
#include "tools/Commands.h"
#include "tools/JsonInput.h"
#include "tools/JsonValues.h"
#include "tools/NamedInput.h"
#include "tools/OrderedLines.h"
#include "tools/ReadReport.h"
#include "tools/RecordFileIO.h"
#include "tools/TakeAndWrite.h"
#include "tools/TerminalText.h"

namespace {

std::string lineWhere(std::size_t number) { return "line " + std::to_string(number) + ": "; }

// A line read and found to name a file and values.
struct LineRequest {
    std::size_t number = 0;
    std::string file;
    ValueTexts texts;
};

// The line's file and values, or its refusal written to `err` (with the status to answer).
std::unique_ptr<LineRequest> readLine(const std::string& line, std::size_t number, std::ostream& err, int& status) {
    const std::string where = lineWhere(number);
    status = kExitDataErr;
    const ParsedObject parsed = parseRecordObject(line);
    if (!parsed.object) {
        diagnostic(err) << where << (parsed.notJson ? "not JSON: " : "") << forTerminal(parsed.refusal) << '\n';
        return nullptr;
    }
    auto request = std::make_unique<LineRequest>();
    request->number = number;
    if (const auto refused = fileFromJson(*parsed.object, request->file)) {
        diagnostic(err) << where << forTerminal(*refused) << '\n';
        return nullptr;
    }
    if (isStandardStream(request->file)) {  // records go to files here; a file of that name is "./-"
        diagnostic(err) << where << "\"-\" names no file here; write \"./-\"\n";
        return nullptr;
    }
    if (const auto refused = valueTextsFromJson(*parsed.object, request->texts)) {
        diagnostic(err) << where << forTerminal(request->file) << ": " << forTerminal(*refused) << '\n';
        return nullptr;
    }
    status = kExitOk;
    return request;
}

// The file a line names is updated when it holds a record, created when it does not
// exist, and left alone when it is refused. A record it updates is held with the
// writer's lock from its read to its replace; it is reported only once it is on the disk.
int applyRequest(const LineRequest& request, bool strict, FolderSyncs& folderSyncs, Streams io) {
    WriteReport report;
    report.where = lineWhere(request.number);
    report.nameTheFile = true;
    const std::string& file = request.file;
    ReplaceLock lock;
    const RecordRead read = readRecordFile(file, false, &lock);
    const bool create = read.status == RecordRead::Status::CannotOpen && read.osError == ENOENT;
    if (read.status != RecordRead::Status::Ok && !create) {
        diagnostic(io.err) << report.where << forTerminal(file) << ": " << readToReplaceVerdict(read) << '\n';
        return readToReplaceStatus(read);
    }
    const int status = takeAndWrite(create ? ConfigValues{} : read.values, request.texts, strict, file,
                                    create ? WriteMode::Create : WriteMode::Replace, report, io, &lock, &folderSyncs);
    if (status == kExitOk) io.out << forTerminal(file) << (create ? ": created\n" : ": updated\n");
    return status;
}

// Whatever fails in one line is that line's answer, and the batch goes on.
int applyOrReport(const LineRequest& request, bool strict, FolderSyncs& folderSyncs, Streams io) {
    try {
        return applyRequest(request, strict, folderSyncs, io);
    } catch (const std::exception& e) {
        diagnostic(io.err) << lineWhere(request.number) << "cannot be applied: " << forTerminal(e.what()) << '\n';
        return kExitIoErr;
    }
}

// An answer already known when the line is read.
OrderedLines::Line answered(std::string err, int status) {
    return [err = std::move(err), status](Streams io) {
        io.err << err;
        return status;
    };
}

}  // namespace

int runApply(const std::string& lines, bool strict, Streams io, unsigned savingThreads) {
    std::ifstream file;
    std::istream* const input = openNamedInput(lines, file, io);
    if (!input) return kExitNoInput;
    // Answers are written by the saving threads; standard input must not flush them (it is
    // tied to standard output) while a line is read.
    std::ostream* const tied = input->tie(nullptr);
    struct Retie {
        std::istream& input;
        std::ostream* tied;
        ~Retie() { input.tie(tied); }
    } retie{*input, tied};
    JsonLineReader reader(*input);
    FolderSyncs folderSyncs;
    OrderedLines batch(io, savingThreads);
    std::string line;
    for (JsonLineReader::Result got; (got = reader.next(line)) != JsonLineReader::Result::End;) {
        if (got == JsonLineReader::Result::ReadError) {
            const int status = batch.finish();
            diagnostic(io.err) << forTerminal(lines) << ": read error\n";
            return worseStatus(status, kExitIoErr);
        }
        std::ostringstream refusal;
        if (got == JsonLineReader::Result::TooLong) {
            diagnostic(refusal) << lineWhere(reader.number()) << "longer than " << kMaxJsonInputBytes
                                << " bytes; not read\n";
            batch.add({}, answered(std::move(refusal).str(), kExitDataErr));
            continue;
        }
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;  // blank lines separate nothing
        int status = kExitOk;
        std::shared_ptr<const LineRequest> request = readLine(line, reader.number(), refusal, status);
        if (!request) {
            batch.add({}, answered(std::move(refusal).str(), status));
            continue;
        }
        batch.add(fileIdentities(request->file), [request, strict, &folderSyncs](Streams lineIo) {
            return applyOrReport(*request, strict, folderSyncs, lineIo);
        });
    }
    return batch.finish();
}
