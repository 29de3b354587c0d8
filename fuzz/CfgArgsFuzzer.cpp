// SPDX-License-Identifier: MIT
// Fuzz target: brevant-cfg's argument handling, run in-process on a folder of record files.
// Input: the arguments, separated by zero bytes. Any command line ends in one of the
// documented exit statuses without escaping exception or crash; every file it leaves in
// the folder is a record that verifies or a seed it refused, unchanged; no descriptor
// stays open.
//
// Every argument is kept inside the work folder: "/" becomes "_", so no path leaves it.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "tools/CommandLine.h"
#include "core/ExitStatus.h"

#include "support/TempFolder.h"
#include "record/ConfigRecord.h"
#include "FuzzCheck.h"
#include "SeedFolder.h"
#include "FuzzInput.h"

namespace {

constexpr std::size_t kMaxArguments = 12;
constexpr std::size_t kMaxArgumentLength = 64;

class DiscardBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// The folder the commands work in, filled afresh for every input.
const TempFolder& workFolder() {
    static TempFolder folder;
    static const bool entered = ::chdir(folder.path().c_str()) == 0;
    FUZZ_CHECK(entered);
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const TempFolder& folder = workFolder();
    resetSeedFolder(folder);

    FuzzInput in(data, size);
    std::vector<std::string> arguments{"brevant-cfg"};
    while (!in.empty() && arguments.size() <= kMaxArguments) {
        std::string argument = in.until('\0').substr(0, kMaxArgumentLength);
        std::replace(argument.begin(), argument.end(), '/', '_');
        arguments.push_back(argument);
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    const int descriptors = openDescriptorCount();
    DiscardBuffer discard;
    std::ostream nowhere(&discard);
    std::istringstream noInput;
    const int status = runCommandLine(static_cast<int>(arguments.size()), argv.data(), noInput, nowhere, nowhere);

    constexpr std::array kStatuses = {kExitOk, kExitUsage, kExitDataErr, kExitNoInput, kExitCantCreate, kExitIoErr};
    FUZZ_CHECK(std::find(kStatuses.begin(), kStatuses.end(), status) != kStatuses.end());
    FUZZ_CHECK(openDescriptorCount() == descriptors);
    checkOnlyRecordsOrRefusedSeeds(folder);
    return 0;
}
