// SPDX-License-Identifier: MIT
// Names and texts in the text reports: control characters are written as \xNN, so a
// file name can neither forge a report line nor drive the terminal.
#pragma once

#include <string>
#include <string_view>

inline bool isTerminalControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// "\xNN" for a byte.
inline void appendHexEscape(std::string& out, unsigned char c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
}

inline void appendForTerminal(std::string& out, std::string_view text) {
    for (unsigned char c : text) {
        if (isTerminalControl(c))
            appendHexEscape(out, c);
        else
            out += static_cast<char>(c);
    }
}

inline std::string forTerminal(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    appendForTerminal(out, text);
    return out;
}
