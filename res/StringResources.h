// SPDX-License-Identifier: MIT
// The string table: string 101 and the framework's standard strings the program shows.
#pragma once

#include <span>
#include <string_view>

struct StringResource {
    unsigned id;
    std::string_view text;  // bytes of the 8-bit code page
};

// Every string of the table, each id once.
std::span<const StringResource> stringResources();
