// SPDX-License-Identifier: MIT
// Names and texts in the reports: characters that drive a terminal or reorder what it
// shows are escaped, so a file name or a title can neither forge a report line nor hide one.
#pragma once

#include <string>
#include <string_view>

#include "core/CodePage.h"  // appendHexEscape

// C0 controls (newline too: a report line ends only where the tool ends it) and DEL.
inline bool isTerminalControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// Characters that UTF-8 text carries but a reader must not meet raw: the C1 controls
// U+0080-U+009F (CSI and the others on 8-bit terminals) and the bidi controls that
// reorder the text around them (U+061C, U+200E, U+200F, U+202A-U+202E, U+2066-U+2069).
bool isHiddenCharacter(char32_t c);

// Appends `text` with every control written as an escape: a byte as \xNN (C0, DEL, and a
// byte 0x80-0x9F that is not part of a UTF-8 character), a hidden character as \u{NNNN}.
// Other bytes, well-formed or not, are kept.
void appendForTerminal(std::string& out, std::string_view text);

inline std::string forTerminal(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    appendForTerminal(out, text);
    return out;
}
