// SPDX-License-Identifier: MIT
#include "tools/NamedInput.h"

#include <cerrno>
#include <cstring>

#include "tools/RecordFileIO.h"
#include "tools/TerminalText.h"

// For "-" the file stream is left unopened and `io.in` is returned.
std::istream* openNamedInput(const std::string& name, std::ifstream& file, Streams io) {
    if (isStandardStream(name)) return &io.in;
    file.open(name, std::ios::binary);
    if (file) return &file;
    // The reason is the one errno holds after the failed open, such as a missing file.
    diagnostic(io.err) << forTerminal(name) << ": cannot be opened: " << std::strerror(errno) << '\n';
    return nullptr;
}
