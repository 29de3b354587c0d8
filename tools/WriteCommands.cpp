// SPDX-License-Identifier: MIT
#include <fstream>
#include <iterator>

#include "tools/Commands.h"
#include "core/ExitStatus.h"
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
        std::istream& in = *input;
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (in.bad()) {
            diagnostic(io.err) << forTerminal(source) << ": read error\n";
            return kExitIoErr;
        }
        std::string error;
        const auto object = parseJson(text, error);
        const std::optional<std::string> refused =
            object ? valueTextsFromJson(*object, texts) : std::optional("not one JSON object: " + error);
        if (refused) {
            diagnostic(io.err) << forTerminal(source) << ": " << forTerminal(*refused) << '\n';
            return kExitDataErr;
        }
    }
    texts.overlay(request.texts);
    return kExitOk;
}

}  // namespace

int runSet(const std::string& file, const std::optional<std::string>& output, const WriteRequest& request, Streams io) {
    const RecordRead read = readRecordInput(file, io.in);
    if (read.status != RecordRead::Status::Ok) {
        diagnostic(io.err) << forTerminal(file) << ": " << readVerdict(read) << '\n';
        return readStatus(read);
    }
    ValueTexts texts;
    if (const int status = requestedTexts(request, io, texts)) return status;
    return takeAndWrite(read.values, texts, request.strict, output.value_or(file), WriteMode::Replace, {}, io);
}

int runNew(const std::string& output, bool force, const WriteRequest& request, Streams io) {
    ValueTexts texts;
    if (const int status = requestedTexts(request, io, texts)) return status;
    WriteReport report;
    report.existsHint = " (--force replaces it)";
    return takeAndWrite(ConfigValues{}, texts, request.strict, output, force ? WriteMode::Replace : WriteMode::Create,
                        report, io);
}
