// SPDX-License-Identifier: MIT
// brevant-cfg's whole command line: parses the arguments, runs the command, and returns
// the exit status. "-" reads `in` and writes `out`; results go to `out`, diagnostics to `err`.
// `outIsTerminal` says that `out` is a terminal, which gets no binary record.
#pragma once

#include <istream>
#include <ostream>

int runCommandLine(int argc, char** argv, std::istream& in, std::ostream& out, std::ostream& err,
                   bool outIsTerminal = false);
