// SPDX-License-Identifier: MIT
// The JSON Lines the commands print with --json: one object per file, one line each.
#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "tools/RecordFileIO.h"

using OrderedJson = nlohmann::ordered_json;

// The key of the title's code-page bytes, in hex, beside its UTF-8 text.
inline constexpr const char* kTitleHexKey = "titleHex";

// {"file": NAME}; a name that is not UTF-8 also gets "fileHex" with its bytes, and its
// "file" shows each byte that is not UTF-8 as U+FFFD.
OrderedJson nameJson(const std::string& name);

// The name, then "length" and "checksum" ("ok" or "mismatch"), then with `values` the
// values in record order and "titleHex" when the checksum holds. A file of another length has "error"
// instead of "checksum"; one that could not be opened or read has only the name and "error".
OrderedJson recordJson(const std::string& name, const RecordRead& read, bool values);

// The object on one line. Text that is not UTF-8 is marked with U+FFFD, never refused.
void writeJsonLine(std::ostream& out, const OrderedJson& object);

// What a reader of writeJsonLine's output gets for `text`: itself when it is UTF-8.
std::string markedUtf8(const std::string& text);
