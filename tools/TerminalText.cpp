// SPDX-License-Identifier: MIT
#include "tools/TerminalText.h"

#include <cstdio>

#include "core/CodePage.h"

bool isHiddenCharacter(char32_t c) {
    // This tests decoded code points, so the C1 range here means U+0080-U+009F as UTF-8
    // characters; raw stray bytes in that range are handled by appendForTerminal itself.
    return (c >= 0x80 && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

void appendForTerminal(std::string& out, std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        const auto c = static_cast<unsigned char>(text[pos]);
        // ASCII is judged one byte at a time: a newline byte 0x0A becomes an escape, so a name
        // cannot start a new report line.
        if (c < 0x80) {
            if (isTerminalControl(c))
                appendHexEscape(out, c);
            else
                out += static_cast<char>(c);
            ++pos;
            continue;
        }
        const std::optional<char32_t> decoded = decodeUtf8(text, pos);
        if (!decoded) {  // a byte of no character: judged alone, the bytes after it afresh
            // Only the lead byte is consumed, so a valid character right after a stray byte still
            // decodes.
            pos = start + 1;
            // Stray bytes 0x80-0x9F are escaped because an 8-bit terminal could take them as C1
            // controls; higher stray bytes are kept raw.
            if (c <= 0x9F)
                appendHexEscape(out, c);
            else
                out += static_cast<char>(c);
        } else if (isHiddenCharacter(*decoded)) {
            char escape[16];
            std::snprintf(escape, sizeof escape, "\\u{%X}", static_cast<unsigned>(*decoded));
            out += escape;
        } else {
            // The character's own original bytes are copied unchanged.
            out.append(text.substr(start, pos - start));
        }
    }
}
