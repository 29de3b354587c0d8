// SPDX-License-Identifier: MIT
// Every byte of a record file with its place in the record, stored and plain.
#pragma once

#include <ostream>
#include <string>

#include "tools/RecordFileIO.h"
#include "tools/RecordJson.h"

// The field a byte offset belongs to, e.g. "Title Name[3]", "checksum[0]".
std::string fieldAtOffset(int offset);

// One line per byte read, then the values the plain bytes hold, the checksum computed
// against the one stored, and the verdict.
void writeDump(std::ostream& out, const std::string& name, const RecordRead& read);

// The same as one object: the name, "length", the bytes read as "stored" and "plain" hex,
// "checksumComputed" (from 48 bytes on), "checksumStored" (from 52 bytes on) and "verdict".
// An input that could not be opened or read has only its name and "verdict".
OrderedJson dumpJson(const std::string& name, const RecordRead& read);
