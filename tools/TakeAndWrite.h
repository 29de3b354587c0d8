// SPDX-License-Identifier: MIT
// The end of every writing command: given values taken through the editor's rules, then
// the record written.
#pragma once

#include <string>

#include "tools/Commands.h"
#include "tools/RecordFileIO.h"

// How the messages of one write are introduced on standard error.
struct WriteReport {
    std::string where;            // before every message: "line 3: " for apply, else nothing
    bool nameTheFile = false;     // name the output before a refused or changed value too
    const char* existsHint = "";  // after "already exists"
};

// Takes `texts` onto `values` with the editor's exchange and writes them to `output` (a
// file, or io.data for "-"), under `lock` where the record was read to be replaced, its
// folder synced through `folderSyncs` where given. A
// refused value, or with `strict` a value the editor would change, writes nothing.
// Returns the exit status.
int takeAndWrite(ConfigValues values, const ValueTexts& texts, bool strict, const std::string& output, WriteMode mode,
                 const WriteReport& report, Streams io, ReplaceLock* lock = nullptr,
                 FolderSyncs* folderSyncs = nullptr);
