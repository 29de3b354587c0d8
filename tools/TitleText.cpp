// SPDX-License-Identifier: MIT
#include "tools/TitleText.h"

#include "core/CodePage.h"
#include "tools/TerminalText.h"

namespace {

// C0 controls, DEL, and the bytes the code page maps to C1 controls.
bool isControlByte(unsigned char b) {
    const char32_t cp = cp1252ToCodePoint(b);
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
}

}  // namespace

std::string titleToUtf8(const std::string& titleBytes) { return cp1252ToUtf8(titleBytes); }

std::string titleForTerminal(const std::string& titleBytes) {
    std::string out;
    for (unsigned char b : titleBytes) {
        if (isControlByte(b)) {
            appendHexEscape(out, b);
        } else {
            out += cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(&b), 1));
        }
    }
    return out;
}
