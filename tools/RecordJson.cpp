// SPDX-License-Identifier: MIT
#include "tools/RecordJson.h"

#include <cstdio>
#include <optional>
#include <type_traits>

#include "core/CodePage.h"
#include "record/RecordFields.h"
#include "tools/HexText.h"
#include "tools/ReadReport.h"
#include "tools/TerminalText.h"
#include "tools/TitleText.h"

namespace {

std::string compact(const OrderedJson& value) {
    return value.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

// The dump escapes only C0; DEL and the hidden characters get \u escapes too, so a
// terminal shows them as text and a JSON reader still reads the same characters. The
// dump is well-formed UTF-8, and outside its strings it is ASCII.
std::string withControlsEscaped(std::string dumped) {
    std::string out;
    std::size_t copied = 0;
    for (std::size_t pos = 0; pos < dumped.size();) {
        const std::size_t start = pos;
        char32_t c = static_cast<unsigned char>(dumped[pos]);
        if (c < 0x80) {
            ++pos;
        } else if (const std::optional<char32_t> decoded = decodeUtf8(dumped, pos)) {
            c = *decoded;
        } else {
            continue;
        }
        if (c != 0x7F && !isHiddenCharacter(c)) continue;
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
        out.append(dumped, copied, start - copied).append(escape);
        copied = pos;
    }
    if (copied == 0) return dumped;
    return out.append(dumped, copied);
}

// A text as UTF-8, a number as a JSON number.
OrderedJson valueJson(const RecordField& field, const ConfigValues& values) {
    return visitFieldValue(field, values, [](const auto& value) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, std::string>)
            return OrderedJson(titleToUtf8(value));
        else
            return OrderedJson(value);
    });
}

}  // namespace

OrderedJson nameJson(const std::string& name) {
    OrderedJson j;
    j["file"] = name;
    if (!isValidUtf8(name)) j["fileHex"] = hexBytes(name);
    return j;
}

OrderedJson recordJson(const std::string& name, const RecordRead& read, bool values) {
    OrderedJson j = nameJson(name);
    using S = RecordRead::Status;
    if (read.status == S::CannotOpen || read.status == S::ReadError) {  // length not reliably known
        j["error"] = readVerdict(read);
        return j;
    }
    j["length"] = read.length;
    switch (read.status) {
    case S::Ok: {
        j["checksum"] = "ok";
        if (!values) break;
        for (const RecordField* field : kFieldsInRecordOrder)
            j[std::string(field->jsonKey)] = valueJson(*field, read.values);
        j[kTitleHexKey] = hexBytes(read.values.titleName);
        break;
    }
    case S::ChecksumMismatch: j["checksum"] = "mismatch"; break;
    default: j["error"] = readVerdict(read); break;
    }
    return j;
}

void writeJsonLine(std::ostream& out, const OrderedJson& object) {
    out << withControlsEscaped(compact(object)) << '\n';
}

std::string markedUtf8(const std::string& text) {
    return OrderedJson::parse(compact(OrderedJson(text))).get<std::string>();
}
