// SPDX-License-Identifier: MIT
#include "tools/JsonValues.h"

#include <algorithm>
#include <cstdint>

#include "record/RecordFields.h"
#include "tools/HexText.h"
#include "tools/RecordJson.h"
#include "tools/TitleText.h"

namespace {

using nlohmann::json;

// A number as the text it would be typed as. A fraction or an exponent stays in the text,
// so the editor's rules refuse it as they refuse it typed.
std::optional<std::string> numberText(const json& value) {
    // Unsigned is tested first because an unsigned number also counts as an integer; a text is
    // passed on exactly as typed.
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
    if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
    if (value.is_number_float()) return value.dump();
    return std::nullopt;
}

std::optional<std::string> stringOf(const json& object, const char* key, std::string& text) {
    // at() assumes the key is there; each caller checks contains() first.
    const json& value = object.at(key);
    if (!value.is_string()) return std::string("\"") + key + "\" is not a text";
    text = value.get<std::string>();
    return std::nullopt;
}

std::optional<std::string> hexOf(const json& object, const char* key, std::string& bytes) {
    std::string hex;
    if (auto error = stringOf(object, key, hex)) return error;
    const auto decoded = bytesFromHex(hex);
    // E.g. an odd length or a digit such as 'g' is refused.
    if (!decoded) return std::string("\"") + key + "\" is not pairs of hex digits";
    bytes = *decoded;
    return std::nullopt;
}

// A value given as text under `textKey`, as hex bytes under `hexKey`, or both; then the
// bytes read as text (`asText`) must be the text. Neither may hold a zero byte.
struct TextOrBytes {
    std::optional<std::string> text, bytes;
};

std::optional<std::string> textOrHex(const json& object, const char* textKey, const char* hexKey,
                                     std::string (*asText)(const std::string&), TextOrBytes& value) {
    std::string text, bytes;
    if (object.contains(textKey)) {
        if (auto error = stringOf(object, textKey, text)) return error;
        value.text = text;
    }
    if (object.contains(hexKey)) {
        if (auto error = hexOf(object, hexKey, bytes)) return error;
        value.bytes = bytes;
    }
    // When both are given, the bytes as read through `asText` must equal the text exactly, or the
    // object is refused.
    if (value.text && value.bytes && asText(bytes) != text)
        return std::string("\"") + textKey + "\" and \"" + hexKey + "\" disagree; give one of them";
    if ((value.bytes ? bytes : text).find('\0') != std::string::npos)
        return std::string("\"") + (value.bytes ? hexKey : textKey) + "\" holds a zero byte";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> valueTextsFromJson(const json& object, ValueTexts& texts) {
    if (!object.is_object()) return std::string("not a JSON object");
    // An object carrying "error" describes an input that was not read; the error is quoted, as
    // text or as its JSON form.
    if (object.contains("error")) {
        const json& error = object.at("error");
        return "the object holds no record: " + (error.is_string() ? error.get<std::string>() : error.dump());
    }
    // Comparing against "ok" fails for any value that is not that string, a non-string value
    // included.
    if (object.contains("checksum") && object.at("checksum") != "ok")
        return std::string("the object holds no record: its checksum does not hold");

    // What show --json says about the file.
    static const char* const kAbout[] = {"file", "fileHex", "length", "checksum"};
    ValueTexts read;
    for (const auto& item : object.items()) {
        const std::string& key = item.key();
        const auto& value = item.value();
        // File details and the title's hex key are passed over here; the hex key is read with the
        // title below.
        if (std::find(std::begin(kAbout), std::end(kAbout), key) != std::end(kAbout) || key == kTitleHexKey) continue;
        const auto field = std::find_if(std::begin(kRecordFields), std::end(kRecordFields),
                                        [&](const RecordField& f) { return key == f.jsonKey; });
        // A key that is not a field's JSON key is refused rather than ignored, so a misspelt key
        // cannot silently drop a value.
        if (field == std::end(kRecordFields)) return "unknown key \"" + key + "\"";
        if (field->kind == FieldKind::Text) continue;  // read below, with its hex form
        read[*field] = numberText(value);
        if (!read[*field]) return "\"" + key + "\" is neither a number nor a text";
    }
    TextOrBytes title;
    const std::string titleKey(kTitleField.jsonKey);
    if (auto error = textOrHex(object, titleKey.c_str(), kTitleHexKey, titleToUtf8, title)) return error;
    // Bytes win when given because they carry the title exactly; otherwise the UTF-8 text is kept
    // for the editor's rules.
    if (title.bytes)
        read.titleBytes = title.bytes;  // the exact bytes
    else
        read[kTitleField] = title.text;
    // `texts` changes only on success, so a refused object leaves it as it was.
    texts = read;
    return std::nullopt;
}

std::optional<std::string> fileFromJson(const json& object, std::string& file) {
    if (!object.is_object()) return std::string("not a JSON object");
    TextOrBytes name;
    if (auto error = textOrHex(object, "file", "fileHex", markedUtf8, name)) return error;
    if (!name.text && !name.bytes) return std::string("names no \"file\"");
    // The fileHex bytes are used as they are, so a name that is not UTF-8 survives; e.g. "file":
    // "" or "fileHex": "" is refused below.
    file = name.bytes ? *name.bytes : *name.text;
    if (file.empty()) return std::string("an empty file name");
    return std::nullopt;
}
