// SPDX-License-Identifier: MIT
// A path as the text of a field. Linux file names are bytes and need not be UTF-8; a field
// holds text. The text shows every character of the name, except that a byte outside well-formed
// UTF-8, a control character (C0, DEL, C1) and a bidi control are written as "\xNN" for each
// of their bytes, as brevant-cfg writes names: "caf\xE9.cfg". A backslash that would read as
// such an escape is written "\x5C", so the text gives back exactly the bytes it was made from.
#pragma once

#include <string>
#include <string_view>

// The text of a path's bytes (UTF-8).
std::string pathToText(std::string_view bytes);

// The bytes of a path's text: each "\xNN" (NN two hex digits, either case) is the byte NN,
// everything else stands for itself. pathFromText(pathToText(b)) == b for all bytes b.
std::string pathFromText(std::string_view text);
