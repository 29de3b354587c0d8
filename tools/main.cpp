// SPDX-License-Identifier: MIT
// brevant-cfg: read, check and write Orvo record files from scripts.
#include <unistd.h>

#include <iostream>

#include "tools/CommandLine.h"
#include "core/TemporaryFile.h"

int main(int argc, char** argv) {
    removeTemporaryFilesOnInterrupt();  // an interrupted save leaves no temporary file
    std::ios::sync_with_stdio(false);   // verify writes one line per file; keep it buffered
    return runCommandLine(argc, argv, std::cin, std::cout, std::cerr, ::isatty(STDOUT_FILENO) == 1);
}
