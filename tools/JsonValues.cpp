#include "JsonValues.h"

#include <algorithm>
#include <cstdint>

#include "CodePage.h"
#include "HexText.h"
#include "RecordJson.h"

namespace {

using nlohmann::json;

// A number as the text it would be typed as. A fraction or an exponent stays in the text,
// so the editor's rules refuse it as they refuse it typed.
std::optional<std::string> numberText(const json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
    if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
    if (value.is_number_float()) return value.dump();
    return std::nullopt;
}

std::optional<std::string> stringOf(const json& object, const char* key, std::string& text) {
    const json& value = object.at(key);
    if (!value.is_string()) return std::string("\"") + key + "\" is not a text";
    text = value.get<std::string>();
    return std::nullopt;
}

std::optional<std::string> hexOf(const json& object, const char* key, std::string& bytes) {
    std::string hex;
    if (auto error = stringOf(object, key, hex)) return error;
    const auto decoded = bytesFromHex(hex);
    if (!decoded) return std::string("\"") + key + "\" is not pairs of hex digits";
    bytes = *decoded;
    return std::nullopt;
}

std::optional<std::string> titleFromJson(const json& object, ValueTexts& texts) {
    std::string name, bytes;
    const bool hasName = object.contains("titleName"), hasHex = object.contains("titleHex");
    if (hasName)
        if (auto error = stringOf(object, "titleName", name)) return error;
    if (hasHex)
        if (auto error = hexOf(object, "titleHex", bytes)) return error;
    if (hasName && hasHex && utf8ToCp1252(name) != bytes)
        return std::string("\"titleName\" and \"titleHex\" disagree; give one of them");
    if ((hasName ? name : bytes).find('\0') != std::string::npos)
        return std::string("a title cannot hold a zero character");
    if (hasHex)
        texts.titleBytes = bytes;
    else if (hasName)
        texts.title = name;
    return std::nullopt;
}

}  // namespace

std::optional<json> parseJson(const std::string& text, std::string& error) {
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        error = e.what();
        // "[json.exception.parse_error.101] parse error at ...": the tag says nothing to a user.
        if (const auto end = error.find("] "); error.rfind("[json.", 0) == 0 && end != std::string::npos)
            error.erase(0, end + 2);
        return std::nullopt;
    }
}

std::optional<std::string> valueTextsFromJson(const json& object, ValueTexts& texts) {
    if (!object.is_object()) return std::string("not a JSON object");
    if (object.contains("error")) {
        const json& error = object.at("error");
        return "the object holds no record: " + (error.is_string() ? error.get<std::string>() : error.dump());
    }
    if (object.contains("checksum") && object.at("checksum") != "ok")
        return std::string("the object holds no record: its checksum does not hold");

    static const char* const kAbout[] = {"file", "fileHex", "length", "checksum", "titleName", "titleHex"};
    static const std::pair<const char*, std::optional<std::string> ValueTexts::*> kNumbers[] = {
        {"customerId", &ValueTexts::customerId}, {"keyAddr", &ValueTexts::keyAddr},   {"hwType", &ValueTexts::hwType},
        {"style", &ValueTexts::style},           {"jpegAddr", &ValueTexts::jpegAddr},
    };
    ValueTexts read;
    for (const auto& [key, value] : object.items()) {
        if (std::find(std::begin(kAbout), std::end(kAbout), key) != std::end(kAbout)) continue;
        const auto number = std::find_if(std::begin(kNumbers), std::end(kNumbers),
                                         [&](const auto& entry) { return key == entry.first; });
        if (number == std::end(kNumbers)) return "unknown key \"" + key + "\"";
        read.*number->second = numberText(value);
        if (!(read.*number->second)) return "\"" + key + "\" is neither a number nor a text";
    }
    if (auto error = titleFromJson(object, read)) return error;
    texts = read;
    return std::nullopt;
}

std::optional<std::string> fileFromJson(const json& object, std::string& file) {
    if (!object.is_object()) return std::string("not a JSON object");
    std::string name, bytes;
    const bool hasName = object.contains("file"), hasHex = object.contains("fileHex");
    if (!hasName && !hasHex) return std::string("names no \"file\"");
    if (hasName)
        if (auto error = stringOf(object, "file", name)) return error;
    if (hasHex)
        if (auto error = hexOf(object, "fileHex", bytes)) return error;
    if (hasName && hasHex && markedUtf8(bytes) != name)
        return std::string("\"file\" and \"fileHex\" disagree; give one of them");
    const std::string& chosen = hasHex ? bytes : name;
    if (chosen.empty()) return std::string("an empty file name");
    if (chosen.find('\0') != std::string::npos) return std::string("a file name cannot hold a zero character");
    file = chosen;
    return std::nullopt;
}
