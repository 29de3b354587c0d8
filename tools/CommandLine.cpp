// SPDX-License-Identifier: MIT
// The command line of brevant-cfg: its options, and which command runs.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <exception>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "core/ExitStatus.h"
#include "record/RecordFields.h"
#include "res/BrevantVersion.h"
#include "tools/CommandLine.h"
#include "tools/Commands.h"
#include "tools/RecordFileIO.h"
#include "tools/TerminalText.h"

namespace {

// Where --quiet sends results and diagnostics.
class DiscardBuffer : public std::streambuf {
protected:
    // Both overrides report success, so a stream writing here never fails and --quiet never causes
    // an error of its own.
    int overflow(int c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// After a usage error: where the usage is.
constexpr std::string_view kSeeHelp = " (see brevant-cfg --help)\n";

// set and new bind the same `request`; only the one subcommand that is parsed fills it in.
void addValueOptions(CLI::App& cmd, WriteRequest& request) {
    // Texts, not numbers: the editor's number rules and messages decide, not the parser.
    for (const RecordField* field : kFieldsInRecordOrder)
        cmd.add_option(std::string(field->option), request.texts[*field], valueOptionHelp(*field));
    cmd.add_option("--from-json", request.fromJson, "Values of one object as show --json prints it; options win")
        ->type_name("JSON");
    cmd.add_flag("--strict", request.strict, "Refuse a value the editor would clamp or store with ?, not warn");
}

int usageError(std::ostream& err, const std::string& what) {
    diagnostic(err) << what << kSeeHelp;
    return kExitUsage;
}

}  // namespace

int runCommandLine(int argc, char** argv, std::istream& in, std::ostream& out, std::ostream& err, bool outIsTerminal) {
    CLI::App app{"Read, check and write Orvo configuration records (.cfg, .sdx).", "brevant-cfg"};
    app.set_version_flag("--version", std::string("brevant-cfg ") + brevant_version::kProductVersion);
    // Exactly one subcommand must be given; none, or a second one, is a parse error and ends with
    // status 64.
    app.require_subcommand(1);
    app.fallthrough();  // -q works after the command too
    app.failure_message([](const CLI::App*, const CLI::Error& e) {
        std::ostringstream line;
        // The message goes through forTerminal because CLI11 quotes the arguments, and these can
        // hold control characters.
        diagnostic(line) << forTerminal(e.what()) << kSeeHelp;  // it quotes the arguments
        return line.str();
    });
    app.footer(
        "A FILE or JSON of - is standard input, an OUT of - standard output; a file named - is ./-.\n"
        "Exit status: 0 all good, 64 usage, 65 a record or value refused, 66 input cannot be opened,\n"
        "73 output cannot be created, 74 I/O error. With several files or lines the worst status wins.");
    bool quiet = false;
    app.add_flag("-q,--quiet", quiet, "Print nothing; only the exit status tells");

    // show, verify and dump share `files` and `json`; only the subcommand that was given fills
    // them.
    std::vector<std::string> files;
    bool json = false;
    auto* show =
        app.add_subcommand("show", "Print the " + std::string(recordFieldCountInWords()) + " values of each record");
    auto* verify = app.add_subcommand("verify", "Check each record's length and checksum");
    auto* dump = app.add_subcommand("dump", "Print every byte of each record file with its field");
    for (CLI::App* reading : {show, verify, dump}) {
        reading->add_flag("--json", json, "One JSON object per file, one per line (JSON Lines)");
        reading->add_option("FILE", files, "Record files (- for standard input)")->required();
    }

    std::string setFile;
    std::optional<std::string> setOutput;
    WriteRequest request;
    auto* set = app.add_subcommand("set", "Change the given values of a record and write it");
    set->add_option("FILE", setFile, "Record file to read (- for standard input)")->required();
    set->add_option("-o,--output", setOutput, "File to write (default: FILE; - for standard output)")->type_name("OUT");
    addValueOptions(*set, request);

    std::string newOutput;
    bool force = false;
    auto* create = app.add_subcommand("new", "Write a record of the empty values with the given ones set");
    create->add_option("OUT", newOutput, "File to write (- for standard output)")->required();
    create->add_flag("--force", force, "Replace OUT if it exists");
    addValueOptions(*create, request);

    std::string applyLines = kStandardStream;
    bool applyStrict = false;
    auto* apply = app.add_subcommand("apply", "Set or create records from JSON Lines naming \"file\" and values");
    apply->add_option("JSON", applyLines, "JSON Lines to read (default: - for standard input)");
    apply->add_flag("--strict", applyStrict, "Refuse a line with a value the editor would clamp or store with ?");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // app.exit prints the help or version to `out`, or the error to `err`. It returns 0 only
        // for help and --version.
        const int status = app.exit(e, out, err);
        return status == 0 ? kExitOk : kExitUsage;  // help and --version end well
    }

    // For example, "verify - -", or "set - --from-json -", reads standard input twice and ends
    // with status 64.
    const bool readsStandardInputTwice =
        std::count(files.begin(), files.end(), kStandardStream) > 1 ||
        (*set && isStandardStream(setFile) && request.fromJson && isStandardStream(*request.fromJson));
    if (readsStandardInputTwice) return usageError(err, "standard input (-) can be read only once");
    if (*set && request.texts.empty() && !request.fromJson)
        return usageError(err, "set needs a value: a value option or --from-json");

    // As compressors do: a record's bytes would only garble a terminal (a title can hold
    // escape sequences), so they go to a file or a pipe.
    const bool writesRecordOut =
        (*create && isStandardStream(newOutput)) || (*set && isStandardStream(setOutput.value_or(setFile)));
    if (writesRecordOut && outIsTerminal)
        return usageError(err, "a record is not written to a terminal; redirect standard output to a file or a pipe");

    DiscardBuffer discard;
    std::ostream nowhere(&discard);
    // Under --quiet the first three streams discard their text, while the fourth is always the
    // real `out`.
    Streams io{in, quiet ? nowhere : out, quiet ? nowhere : err, out};
    // The status stays 64 if no branch below runs.
    int status = kExitUsage;
    try {
        if (*show)
            status = runShow(files, json, io);
        else if (*verify)
            status = runVerify(files, json, io);
        else if (*dump)
            status = runDump(files, json, io);
        else if (*set)
            status = runSet(setFile, setOutput, request, io);
        else if (*create)
            status = runNew(newOutput, force, request, io);
        else if (*apply)
            status = runApply(applyLines, applyStrict, io);
    } catch (const std::exception& e) {  // out of memory, or a fault: said, never an abort
        diagnostic(io.err) << forTerminal(e.what()) << '\n';
        status = kExitIoErr;
    }
    // Flushing makes a failed write show in the state of `out`. That error ends with status 74
    // whatever the command returned.
    out.flush();
    if (!out) {
        diagnostic(io.err) << "error writing the output\n";
        return kExitIoErr;
    }
    return status;
}
