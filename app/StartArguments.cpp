// SPDX-License-Identifier: MIT
#include "app/StartArguments.h"

#include <ostream>
#include <string_view>

#include "core/ExitStatus.h"
#include "res/BrevantVersion.h"

namespace {
constexpr std::string_view kUsage = "Usage: Brevant [--help] [--version] [FILE]";
}  // namespace

// Scans argv from index 1 and returns as soon as it meets an unknown option or a second FILE, so a
// misuse anywhere wins over a --help seen earlier: "--help --bogus" yields Misuse. A lone "-" also
// counts as an unknown option unless it follows "--".
StartRequest parseStartArguments(int argc, const char* const argv[]) {
    StartRequest request;
    bool help = false;
    bool version = false;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg == "--help") {
            help = true;
        } else if (!optionsEnded && arg == "--version") {
            version = true;
        } else if (!optionsEnded && arg.starts_with('-')) {
            return {StartRequest::Action::Misuse, std::nullopt, "unknown option '" + std::string(arg) + "'"};
        } else if (request.file) {
            return {StartRequest::Action::Misuse, std::nullopt, "only one FILE can be opened"};
        } else {
            request.file = std::string(arg);
        }
    }
    // Help is tested first, so "--version --help" prints the help; any FILE named alongside is
    // dropped.
    if (help) return {StartRequest::Action::Help, std::nullopt, {}};
    if (version) return {StartRequest::Action::Version, std::nullopt, {}};
    return request;
}

int answerStartRequest(const StartRequest& request, std::ostream& out, std::ostream& err) {
    switch (request.action) {
    case StartRequest::Action::Help:
        out << kUsage << "\n"
            << "Edit an Orvo configuration record: a 52-byte .cfg or .sdx file.\n"
            << "\n"
            << "With FILE, the editor opens it at start as its Open button would.\n"
            << "\n"
            << "  --help     show this help and exit\n"
            << "  --version  show the version and exit\n"
            << "\n"
            << "In the editor, F1 opens the manual.\n";
        return kExitOk;
    case StartRequest::Action::Version: out << "Brevant " << brevant_version::kProductVersion << "\n"; return kExitOk;
    case StartRequest::Action::Misuse:
        err << "Brevant: " << request.problem << "\n" << kUsage << "\n";
        return kExitUsage;
    // Run writes nothing to either stream.
    case StartRequest::Action::Run: break;
    }
    // Reached after Run, so such a request answers kExitOk.
    return kExitOk;
}
