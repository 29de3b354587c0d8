// SPDX-License-Identifier: MIT
// The editor's command line: `Brevant [FILE]`, `--help` and `--version`. It is read before any
// window or display is touched, so the answers work where no display exists.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

struct StartRequest {
    enum class Action {
        Run,      // start the editor, and open `file` when there is one
        Help,     // print the help and exit 0
        Version,  // print "Brevant VERSION" and exit 0
        Misuse,   // print `problem` and the usage line on standard error and exit 64
    };
    Action action = Action::Run;
    std::optional<std::string> file;  // as given: bytes in the file-system encoding
    std::string problem;
};

// `--` ends the options, so a FILE may begin with "-". --help wins over --version, both over
// a FILE. Anything else that begins with "-", and a second FILE, is a misuse.
StartRequest parseStartArguments(int argc, const char* const argv[]);

// Prints what a Help, Version or Misuse request prints; returns the exit status.
int answerStartRequest(const StartRequest& request, std::ostream& out, std::ostream& err);
