// SPDX-License-Identifier: MIT
// Fuzz target: the JSON that brevant-cfg reads, run in-process on a folder of record files.
// Input: JSON Lines, given to apply, and then whole to set --from-json. Whatever the
// input, apply answers every line that is not blank, in order and once (a report on
// standard output or a refusal naming its line), never on a forged line; both end in a
// documented status without escaping exception or crash; every file left in the folder
// is a record that verifies or a seed it refused, unchanged; no descriptor stays open.
//
// Every file stays inside the work folder: a line naming a path with "/" is blanked
// before the run (its number stays), so no name leaves it.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/CommandLine.h"
#include "tools/JsonInput.h"
#include "tools/JsonValues.h"
#include "core/ExitStatus.h"

#include "support/TempFolder.h"
#include "record/ConfigRecord.h"
#include "FuzzCheck.h"
#include "SeedFolder.h"

namespace {

// The folder the commands work in, in memory: saves sync files and folders.
const TempFolder& workFolder() {
    static TempFolder folder(TempFolder::Medium::memory);
    static const bool entered = ::chdir(folder.path().c_str()) == 0;
    FUZZ_CHECK(entered);
    return folder;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool blank(const std::string& line) { return line.find_first_not_of(" \t\r") == std::string::npos; }

// The lines with every one that names a path outside the folder blanked.
std::string withinTheFolder(const std::vector<std::string>& lines) {
    std::string kept;
    for (const std::string& line : lines) {
        const ParsedObject parsed = parseRecordObject(line);
        std::string file;
        const bool leaves = parsed.object && !fileFromJson(*parsed.object, file) && file.find('/') != std::string::npos;
        kept += (leaves ? std::string() : line) + '\n';
    }
    return kept;
}

int run(std::vector<std::string> arguments, const std::string& input, std::string& out, std::string& err) {
    arguments.insert(arguments.begin(), "brevant-cfg");
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::istringstream in(input);
    std::ostringstream outStream, errStream;
    const int status = runCommandLine(static_cast<int>(arguments.size()), argv.data(), in, outStream, errStream);
    out = outStream.str();
    err = errStream.str();
    constexpr std::array kStatuses = {kExitOk, kExitUsage, kExitDataErr, kExitNoInput, kExitCantCreate, kExitIoErr};
    FUZZ_CHECK(std::find(kStatuses.begin(), kStatuses.end(), status) != kStatuses.end());
    return status;
}

// Each line not blank is answered once: a report, or refusals naming it, in line order.
void checkEveryLineAnswered(const std::vector<std::string>& lines, const std::string& out, const std::string& err) {
    std::size_t reports = 0;
    for (const std::string& line : splitLines(out)) {
        const bool report = line.size() > 9 && (line.ends_with(": created") || line.ends_with(": updated"));
        FUZZ_CHECK(report);
        ++reports;
    }
    std::set<std::size_t> refused;
    std::size_t last = 0;
    for (const std::string& line : splitLines(err)) {
        constexpr std::string_view kLine = "brevant-cfg: line ";
        FUZZ_CHECK(line.starts_with(kLine));
        std::size_t digits = 0;
        const std::size_t number = std::stoul(line.substr(kLine.size()), &digits);
        FUZZ_CHECK(number >= last && number >= 1 && number <= lines.size());
        FUZZ_CHECK(!blank(lines[number - 1]));
        last = number;
        // A warning says so right after its line's number; a refusal may quote the input.
        if (line.compare(kLine.size() + digits, 11, ": warning: ") != 0) refused.insert(number);
    }
    const auto answered =
        static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [](const auto& l) { return !blank(l); }));
    FUZZ_CHECK(reports + refused.size() == answered);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const TempFolder& folder = workFolder();
    resetSeedFolder(folder);
    const std::string input = withinTheFolder(splitLines(std::string(reinterpret_cast<const char*>(data), size)));
    const std::vector<std::string> lines = splitLines(input);

    const int descriptors = openDescriptorCount();
    std::string out, err;
    run({"apply", "-"}, input, out, err);
    checkEveryLineAnswered(lines, out, err);
    run({"set", "a.cfg", "--from-json", "-", "-o", "from-json.cfg"}, input, out, err);
    FUZZ_CHECK(openDescriptorCount() == descriptors);

    checkOnlyRecordsOrRefusedSeeds(folder);
    return 0;
}
