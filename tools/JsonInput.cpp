// SPDX-License-Identifier: MIT
#include "tools/JsonInput.h"

#include <limits>

namespace {

using nlohmann::json;

// A reason longer than this is cut off and ends in "...".
constexpr std::size_t kMaxReasonBytes = 160;  // of a parser's reason, which quotes the input

std::string quotedKey(const std::string& key) { return "\"" + key + "\""; }

// The parser's events, kept only while they fit a record's object: the first event that
// does not stops the parse, so nothing deep or large is ever built.
class RecordObjectHandler : public nlohmann::json_sax<json> {
public:
    // Each scalar goes through value(), which refuses it unless it is inside the top-level object.
    bool null() override { return value(nullptr); }
    bool boolean(bool b) override { return value(b); }
    bool number_integer(number_integer_t n) override { return value(n); }
    bool number_unsigned(number_unsigned_t n) override { return value(n); }
    bool number_float(number_float_t n, const string_t&) override { return value(n); }
    bool string(string_t& s) override { return value(std::move(s)); }
    bool binary(binary_t&) override { return refuse("not a JSON object"); }

    // Nesting stops the parse at once, so m_depth is only ever 0 or 1; a second start while at
    // depth 1 is an object held as a value.
    bool start_object(std::size_t) override {
        if (m_depth > 0) return refuse(quotedKey(m_key) + " holds an object; a record's values are numbers and texts");
        m_depth = 1;
        m_object = json::object();
        return true;
    }
    bool key(string_t& k) override {
        // m_object holds the keys already given values, so a repeat is refused before its value
        // can overwrite the first.
        if (m_object.contains(k)) return refuse(quotedKey(k) + " is given twice");
        m_key = std::move(k);
        return true;
    }
    bool end_object() override {
        m_depth = 0;
        return true;
    }
    // At depth 0 the whole input is an array; inside the object, an array is a value of the wrong
    // shape.
    bool start_array(std::size_t) override {
        if (m_depth == 0) return refuse("not a JSON object");
        return refuse(quotedKey(m_key) + " holds an array; a record's values are numbers and texts");
    }
    bool end_array() override { return true; }

    bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception& e) override {
        // Error 406 is an out-of-range number; its token is cut to 40 characters plus "...", so a
        // huge number cannot flood the reason.
        if (e.id == 406) {  // a number beyond a double: the lexer read it, the parser refuses it
            const std::string number = token.size() > 40 ? token.substr(0, 40) + "..." : token;
            return refuse(m_depth == 0 ? std::string("not a JSON object")
                                       : quotedKey(m_key) + ": the number " + number + " is out of any range");
        }
        std::string reason = e.what();
        // "[json.exception.parse_error.101] parse error at ...": the tag says nothing to a user.
        if (const auto end = reason.find("] "); reason.rfind("[json.", 0) == 0 && end != std::string::npos)
            reason.erase(0, end + 2);
        if (reason.size() > kMaxReasonBytes) reason = reason.substr(0, kMaxReasonBytes) + "...";
        // This marks a syntax failure, as opposed to valid JSON of the wrong shape.
        m_result.notJson = true;
        return refuse(std::move(reason));
    }

    // The object is given out only when the parse finished and nothing was refused; otherwise only
    // the refusal and the flag are set.
    ParsedObject result(bool parsed) {
        if (parsed && m_result.refusal.empty()) m_result.object = std::move(m_object);
        return std::move(m_result);
    }

private:
    template <typename T>
    bool value(T&& v) {
        if (m_depth == 0) return refuse("not a JSON object");
        // m_key is the key just read, already checked to be new.
        m_object[m_key] = json(std::forward<T>(v));
        return true;
    }
    bool refuse(std::string reason) {
        m_result.refusal = std::move(reason);
        return false;
    }

    int m_depth = 0;
    json m_object;
    std::string m_key;
    ParsedObject m_result;
};

}  // namespace

// One byte beyond the limit, because getline keeps room for its terminating NUL, so a line of
// exactly the limit still fits whole.
JsonLineReader::JsonLineReader(std::istream& in) : m_in(in), m_buffer(kMaxJsonInputBytes + 1) {}

JsonLineReader::Result JsonLineReader::next(std::string& line) {
    line.clear();
    if (m_in.bad()) return Result::ReadError;
    // Stores at most the limit; a longer line sets failbit with its rest unread.
    m_in.getline(m_buffer.data(), static_cast<std::streamsize>(m_buffer.size()));
    const auto taken = static_cast<std::size_t>(m_in.gcount());
    if (m_in.bad()) return Result::ReadError;
    // Nothing taken at end of input means no line is left; a last line without a newline still has
    // bytes taken and is returned.
    if (taken == 0 && m_in.eof()) return Result::End;
    ++m_number;
    // failbit without eof means the buffer filled before any newline: the rest of the line is
    // discarded up to its newline and the line still counts once.
    if (m_in.fail() && !m_in.eof()) {
        m_in.clear();
        m_in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        return m_in.bad() ? Result::ReadError : Result::TooLong;
    }
    // Only failbit is cleared; eof stays set so the next call returns End.
    m_in.clear(m_in.rdstate() & ~std::ios::failbit);
    // gcount counts the newline taken, which is not stored.
    line.assign(m_buffer.data(), m_in.eof() ? taken : taken - 1);
    return Result::Line;
}

// Asks for one byte more than the limit: an input of 65536 bytes is Read, while one of 65537 or
// more is TooLong after reading only 65537 bytes.
WholeInput readWholeJsonInput(std::istream& in, std::string& text) {
    text.resize(kMaxJsonInputBytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) return WholeInput::ReadError;
    if (text.size() > kMaxJsonInputBytes) return WholeInput::TooLong;
    return WholeInput::Read;
}

ParsedObject parseRecordObject(std::string_view text) {
    RecordObjectHandler handler;
    // The strict argument makes anything after the one value a parse error; the false keeps
    // comments refused as not JSON.
    const bool parsed = json::sax_parse(text.begin(), text.end(), &handler, json::input_format_t::json, true, false);
    return handler.result(parsed);
}
