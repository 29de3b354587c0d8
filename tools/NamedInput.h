// SPDX-License-Identifier: MIT
// An input named on the command line: a file, or standard input for "-".
#pragma once

#include <fstream>
#include <istream>
#include <string>

#include "tools/Commands.h"

// The stream `name` stands for: the file, opened into `file`, or io.in for "-". A file
// that cannot be opened is reported on io.err, and nothing is returned.
std::istream* openNamedInput(const std::string& name, std::ifstream& file, Streams io);
