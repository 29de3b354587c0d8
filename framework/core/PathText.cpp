// SPDX-License-Identifier: MIT
#include "core/PathText.h"

#include "core/CodePage.h"

namespace {

// Characters a field would not show faithfully: they move the caret's text or are invisible.
bool writtenAsEscape(char32_t c) {
    // Covers C0 controls, DEL, C1 controls, and the bidi embedding/override and isolate ranges.
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The byte of the escape "\xNN" at `pos`, or -1 when none starts there.
int escapeAt(std::string_view text, std::size_t pos) {
    if (pos + 4 > text.size() || text[pos] != '\\' || text[pos + 1] != 'x') return -1;
    const int high = hexValue(text[pos + 2]), low = hexValue(text[pos + 3]);
    return high < 0 || low < 0 ? -1 : high << 4 | low;
}

}  // namespace

std::string pathToText(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t start = pos;
        const auto c = decodeUtf8(bytes, pos);
        // A backslash that starts a valid "\xNN" is escaped itself. The literal bytes "\x41"
        // become "\x5C" followed by "x41", so pathFromText gives back a backslash and "x41", not
        // "A".
        const bool plain = c && !writtenAsEscape(*c) && !(*c == '\\' && escapeAt(bytes, start) >= 0);
        if (plain) {
            text.append(bytes.substr(start, pos - start));
        } else {
            // Each byte of the sequence gets its own escape, so a two-byte C1 control becomes two
            // "\xNN" escapes.
            for (std::size_t i = start; i < pos; ++i) appendHexEscape(text, static_cast<unsigned char>(bytes[i]));
        }
    }
    return text;
}

std::string pathFromText(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        // A valid escape consumes four characters. Anything else, including a lone "\x4" or
        // "\xZZ", passes through byte by byte.
        if (const int byte = escapeAt(text, pos); byte >= 0) {
            bytes += static_cast<char>(byte);
            pos += 4;
        } else {
            bytes += text[pos++];
        }
    }
    return bytes;
}
