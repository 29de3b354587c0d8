// SPDX-License-Identifier: MIT
#include <sys/stat.h>

#include <fstream>
#include <iterator>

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

// The values of the one JSON object in `source` (a file, or "-"), under the ones given as
// options. Returns the exit status of a failure.
int requestedTexts(const WriteRequest& request, Streams io, ValueTexts& texts) {
    texts = {};
    if (request.fromJson) {
        const std::string& source = *request.fromJson;
        std::ifstream file;
        std::istream* const input = openNamedInput(source, file, io);
        if (!input) return kExitNoInput;
        std::string text;
        switch (readWholeJsonInput(*input, text)) {
        case WholeInput::Read: break;
        case WholeInput::TooLong:
            diagnostic(io.err) << forTerminal(source) << ": longer than " << kMaxJsonInputBytes
                               << " bytes; not one record's JSON object\n";
            return kExitDataErr;
        case WholeInput::ReadError: diagnostic(io.err) << forTerminal(source) << ": read error\n"; return kExitIoErr;
        }
        const ParsedObject parsed = parseRecordObject(text);
        const std::optional<std::string> refused =
            parsed.object ? valueTextsFromJson(*parsed.object, texts)
                          : std::optional((parsed.notJson ? "not one JSON object: " : "") + parsed.refusal);
        if (refused) {
            diagnostic(io.err) << forTerminal(source) << ": " << forTerminal(*refused) << '\n';
            return kExitDataErr;
        }
    }
    texts.overlay(request.texts);
    return kExitOk;
}

// Whether `output` is the file `input` names, by name or by another name of it.
bool sameFile(const std::string& input, const std::string& output) {
    if (isStandardStream(input) || isStandardStream(output)) return false;
    if (input == output) return true;
    struct ::stat in {
    }, out{};
    return ::stat(input.c_str(), &in) == 0 && ::stat(output.c_str(), &out) == 0 && in.st_dev == out.st_dev &&
           in.st_ino == out.st_ino;
}

}  // namespace

int runSet(const std::string& file, const std::optional<std::string>& output, const WriteRequest& request, Streams io) {
    const std::string& target = output.value_or(file);
    // Changing a record in its own file: the writer's lock from the read to the replace,
    // so that no other save in between is undone.
    ReplaceLock lock;
    ReplaceLock* const held = sameFile(file, target) ? &lock : nullptr;
    const RecordRead read = readRecordInput(file, io.in, false, held);
    if (read.status != RecordRead::Status::Ok) {
        diagnostic(io.err) << forTerminal(file) << ": " << (held ? readToReplaceVerdict(read) : readVerdict(read))
                           << '\n';
        return held ? readToReplaceStatus(read) : readStatus(read);
    }
    ValueTexts texts;
    if (const int status = requestedTexts(request, io, texts)) return status;
    return takeAndWrite(read.values, texts, request.strict, target, WriteMode::Replace, {}, io, held);
}

int runNew(const std::string& output, bool force, const WriteRequest& request, Streams io) {
    ValueTexts texts;
    if (const int status = requestedTexts(request, io, texts)) return status;
    WriteReport report;
    report.existsHint = " (--force replaces it)";
    return takeAndWrite(ConfigValues{}, texts, request.strict, output, force ? WriteMode::Replace : WriteMode::Create,
                        report, io);
}
