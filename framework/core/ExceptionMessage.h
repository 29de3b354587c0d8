// SPDX-License-Identifier: MIT
// What the user is told about an exception that stopped a command or a field exchange.
#pragma once

#include <string>

struct FailureMessage {
    std::string text;
    bool outOfMemory;  // a lack of memory is a warning; every other failure stops the command
};

// Describes the exception being handled; call only inside a catch block. "Out of memory."
// for a lack of memory, "An unsupported operation was attempted." for a field that does not
// exist, a framework exception's own text (a file error's), else "Internal application error.".
FailureMessage AfxCurrentExceptionMessage();
