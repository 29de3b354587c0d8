// SPDX-License-Identifier: MIT
// The string table: the program's string 101 and the framework's standard messages, by id.
#pragma once

#include <string>
#include <string_view>

#include "core/Seam.h"

// Where the strings come from: the program's resources (res/StringResources.h) unless a
// test puts another source in force.
class StringSource {
public:
    virtual ~StringSource() = default;
    // The string with that id; empty when there is none.
    virtual std::string load(unsigned id) const = 0;
};

Seam<StringSource>& stringTableSeam();

// The string with that id; empty when the table has no such string.
std::string AfxLoadString(unsigned id);

// `pattern` with every "%1" replaced by `arg`; `arg` itself is not searched for markers.
std::string AfxFormatString1(std::string_view pattern, std::string_view arg);
// Loads string `id` and replaces its "%1" by `arg`.
std::string AfxFormatString1(unsigned id, std::string_view arg);
