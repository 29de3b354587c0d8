// SPDX-License-Identifier: MIT
// What a failed read means for the command line: the reason in the editor's words
// and the exit status.
#pragma once

#include <string>

#include "tools/RecordFileIO.h"

// "ok", "Length Error! (N bytes)", "check data error!", or the system's reason.
std::string readVerdict(const RecordRead& read);

int readStatus(const RecordRead& read);

// A record read in order to be replaced is refused as its write would be: a file another
// program holds "cannot be created" (73), like any output that cannot be written.
std::string readToReplaceVerdict(const RecordRead& read);
int readToReplaceStatus(const RecordRead& read);
