// SPDX-License-Identifier: MIT
// JSON input read within bounds: apply's lines and the --from-json object are read up to a
// fixed size without holding more, and parsed only as far as a record's object goes: one
// flat object, each key once. No input, whatever its size or shape, costs more memory
// than the bound or escapes as an exception.
#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// The most bytes of one line or one --from-json input; a record's object is under 1 KiB.
inline constexpr std::size_t kMaxJsonInputBytes = 64 * 1024;

// Reads `in` line by line. A line longer than the limit is skipped to its end without
// being kept, and counts as one line.
class JsonLineReader {
public:
    explicit JsonLineReader(std::istream& in);

    enum class Result { Line, TooLong, End, ReadError };
    // The next line, without its newline, in `line`.
    Result next(std::string& line);
    // The number of the line last read, from 1.
    std::size_t number() const { return m_number; }

private:
    std::istream& m_in;
    std::vector<char> m_buffer;
    std::size_t m_number = 0;
};

// All of `in` in `text`, when it holds at most the limit; no more than one byte beyond the
// limit is read.
enum class WholeInput { Read, TooLong, ReadError };
WholeInput readWholeJsonInput(std::istream& in, std::string& text);

// One record's object, or why the text is not one.
struct ParsedObject {
    std::optional<nlohmann::json> object;  // a flat object: each value a text, number, boolean or null
    std::string refusal;
    bool notJson = false;  // the refusal is the parser's: the text is not JSON at all
};

// Parses `text` as one JSON object of a record's shape, refusing without building them
// an array or object as a value, a repeated key, a number beyond a double's range and
// anything but one object.
ParsedObject parseRecordObject(std::string_view text);
